#pragma once

// The slice of the Windows API that the framework's platform layer calls, with
// the names and types it expects, backed by POSIX threads, /proc and fcntl.
// Wide text is UTF-16 (char16_t), never the 32-bit wchar_t of this platform.

#include <pthread.h>

#include <cstdint>

using DWORD = std::uint32_t;
using BOOL = int;
using UINT = unsigned int;
using LONG = std::int32_t;
using HANDLE = void*;
using LPVOID = void*;
using WCHAR = char16_t;
using LPCWSTR = const WCHAR*;

// Macros, as other C headers (the toolkit's among them) define them too.
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x80;
inline constexpr DWORD WAIT_TIMEOUT = 0x102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

inline constexpr DWORD TLS_OUT_OF_INDEXES = 0xFFFFFFFF;

inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
// What GetThreadPriority answers for a handle it cannot read.
inline constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

inline constexpr DWORD THREAD_QUERY_INFORMATION = 0x0040;
inline constexpr DWORD TH32CS_SNAPTHREAD = 0x00000004;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct THREADENTRY32 {
    DWORD dwSize;
    DWORD cntUsage;
    DWORD th32ThreadID;
    DWORD th32OwnerProcessID;
    LONG tpBasePri;
    LONG tpDeltaPri;
    DWORD dwFlags;
};
static_assert(sizeof(THREADENTRY32) == 28, "callers pass 28 as the entry size");

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_PRECOMPOSED = 0x00000001;

// A re-entrant lock that never leaves the process.
struct CRITICAL_SECTION {
    pthread_mutex_t mutex;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_WRITE_PROTECT = 19;
inline constexpr DWORD ERROR_GEN_FAILURE = 31;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_HANDLE_EOF = 38;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr DWORD ERROR_NOT_OWNER = 288;
inline constexpr DWORD ERROR_TIMEOUT = 1460;

// Last error, kept per thread.
DWORD GetLastError();
void SetLastError(DWORD code);
DWORD winapiErrorFromErrno(int err);
void setLastErrorFromErrno(int err);

// Critical sections.
void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);

// Thread-local slots.
DWORD TlsAlloc();
BOOL TlsFree(DWORD index);
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);

// Handles: events, mutexes, threads and snapshots.
BOOL CloseHandle(HANDLE handle);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

HANDLE CreateEventW(void* security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

HANDLE CreateMutexW(void* security, BOOL initialOwner, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// Threads.
std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*), void* arg,
                              unsigned initFlag, unsigned* threadId);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
void Sleep(DWORD milliseconds);
DWORD SleepEx(DWORD milliseconds, BOOL alertable);

// Thread snapshots and thread times.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
BOOL Thread32First(HANDLE snapshot, THREADENTRY32* entry);
BOOL Thread32Next(HANDLE snapshot, THREADENTRY32* entry);
HANDLE OpenThread(DWORD access, BOOL inheritHandle, DWORD threadId);
BOOL GetThreadTimes(HANDLE thread, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user);

// The ANSI code page (Windows-1252, whatever the locale) and UTF-8.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, WCHAR* dst, int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefault);

// ---- Locale information and GUID records -------------------------------------
// Locale data comes from the program's own table of Windows locale ids; the
// user's default locale from the environment (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG), as the desktop sets it.

using LCID = DWORD;
using LCTYPE = DWORD;
using LPWSTR = WCHAR*;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCTYPE LOCALE_SABBREVLANGNAME = 0x00000003;
inline constexpr LCTYPE LOCALE_SABBREVCTRYNAME = 0x00000007;
inline constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x00000059;
inline constexpr LCTYPE LOCALE_SISO3166CTRYNAME = 0x0000005A;
inline constexpr int LOCALE_NAME_MAX_LENGTH = 85;
inline constexpr DWORD ERROR_INVALID_FLAGS = 1004;

// Both return the characters written including the NUL, or with size 0 the
// characters needed; 0 on failure (last error set).
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);
int GetUserDefaultLocaleName(LPWSTR name, int size);

#ifndef GUID_DEFINED
#define GUID_DEFINED
struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    unsigned char Data4[8];
};
static_assert(sizeof(GUID) == 16, "a GUID record is 16 bytes");
#endif

// ---- System error texts ---------------------------------------------------------
// FormatMessageW answers from a table of English texts, for system codes only
// (FORMAT_MESSAGE_FROM_SYSTEM); inserts are never filled in.

using HLOCAL = void*;

inline constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
inline constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
inline constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;
inline constexpr DWORD ERROR_REQUEST_ABORTED = 1235;

// Returns the characters written without the NUL, 0 on failure (last error
// set). With FORMAT_MESSAGE_ALLOCATE_BUFFER, `buffer` is really an LPWSTR* that
// receives a buffer to be released with LocalFree.
DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     void* arguments);
HLOCAL LocalFree(HLOCAL memory);

// ---- Registry -------------------------------------------------------------------
// One hive per base key and process, loaded from its file on first use and
// saved atomically when a handle through which something changed is closed,
// at RegFlushKey, and at exit. HKEY_CURRENT_USER lives in $PARLAVO_REGISTRY_USER, else
// $XDG_CONFIG_HOME/parlavo/registry (~/.config/...); HKEY_LOCAL_MACHINE in
// $PARLAVO_REGISTRY_MACHINE, else /etc/parlavo/registry. A hive whose file or
// folder may not be written refuses changes with ERROR_ACCESS_DENIED;
// HKEY_CLASSES_ROOT and HKEY_USERS are empty and refuse them too. The
// functions return their error code and leave the last error alone.

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;
using BYTE = unsigned char;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::intptr_t(std::int32_t(0x80000000)));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::intptr_t(std::int32_t(0x80000001)));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::intptr_t(std::int32_t(0x80000002)));
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(std::intptr_t(std::int32_t(0x80000003)));

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

inline constexpr DWORD ERROR_MORE_DATA = 234;
inline constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
inline constexpr DWORD ERROR_KEY_DELETED = 1018;

// Sub-key paths use "\" between names; names compare ignoring case. An empty
// path opens a new handle on the key itself.
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Creates the missing keys of the path (the parent handle needs
// KEY_CREATE_SUB_KEY for that) or opens the existing one.
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                        void* security, PHKEY result, LPDWORD disposition);
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Sub-keys come in the order of their names ignoring case, values in the order
// they were created.
LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved, LPWSTR keyClass,
                      LPDWORD classLength, FILETIME* lastWriteTime);
LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved, LPDWORD type,
                      LPBYTE data, LPDWORD dataSize);
LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                         LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                         LPDWORD maxValueLength, LPDWORD securityDescriptor, FILETIME* lastWriteTime);
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name);
// Refuses a key that still has sub-keys; SHDeleteKeyW takes them along.
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);
LSTATUS SHDeleteKeyW(HKEY key, LPCWSTR subKey);
LSTATUS RegFlushKey(HKEY key);
LSTATUS RegCloseKey(HKEY key);

// Tests only: forgets every hive and open handle without saving, as a process
// that ended abruptly would; the next call loads the hives again from the
// folders the environment names then.
void registryResetForTesting();

// ---- Clock, calendar, time zones and the system version --------------------------
// The clock is the system's real-time clock. Time zones are the C library's
// zone database for the zone the environment names (TZ, else the system's);
// a zone's rules for a year are derived from the transitions the database
// lists for that year, the smaller of its two offsets counting as standard
// time. Calendar records cover the years 1601 to 30827 as the platform's do.
// Dates and times are formatted in fixed, locale-independent forms:
// "yyyy-MM-dd" for the short date, "HH:mm" (or "HH:mm:ss") for the time.
// The system version answers as a current Windows 10 would (10.0, build
// 19045, NT family), so that the version tests pick what a current system has.

using WORD = std::uint16_t;
using USHORT = std::uint16_t;
using HRESULT = LONG;
#ifndef S_OK
#define S_OK HRESULT(0)
#endif

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// StandardDate and DaylightDate are transition rules: wYear 0, wMonth, the
// weekday wDayOfWeek, its occurrence wDay in the month (5 = the last) and
// the local wall time of the change. A month of 0 means no daylight saving.
struct TIME_ZONE_INFORMATION {
    LONG Bias;  // minutes, universal minus local standard time
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
};

struct DYNAMIC_TIME_ZONE_INFORMATION {
    LONG Bias;
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
    WCHAR TimeZoneKeyName[128];
    BOOL DynamicDaylightTimeDisabled;
};

inline constexpr DWORD TIME_ZONE_ID_UNKNOWN = 0;
inline constexpr DWORD TIME_ZONE_ID_STANDARD = 1;
inline constexpr DWORD TIME_ZONE_ID_DAYLIGHT = 2;
inline constexpr DWORD TIME_ZONE_ID_INVALID = 0xFFFFFFFF;

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOW) == 276, "callers pass 276 as the record size");

struct OSVERSIONINFOEXW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    unsigned char wProductType;
    unsigned char wReserved;
};
static_assert(sizeof(OSVERSIONINFOEXW) == 284, "callers pass 284 as the extended record size");

inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
inline constexpr unsigned char VER_NT_WORKSTATION = 1;

inline constexpr DWORD DATE_SHORTDATE = 0x00000001;
inline constexpr DWORD TIME_NOSECONDS = 0x00000002;

// The current time; milliseconds are filled in.
void GetSystemTime(SYSTEMTIME* time);
void GetLocalTime(SYSTEMTIME* time);
HRESULT CoFileTimeNow(FILETIME* time);

// The rules of the current year.
DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone);
DWORD GetDynamicTimeZoneInformation(DYNAMIC_TIME_ZONE_INFORMATION* zone);
// Only the current zone is known: the dynamic zone must be null.
BOOL GetTimeZoneInformationForYear(USHORT year, DYNAMIC_TIME_ZONE_INFORMATION* dynamicZone,
                                   TIME_ZONE_INFORMATION* zone);
// With a null zone the conversions follow the current zone through its whole
// history; with a zone they apply its rules to every year. A local time that
// a change skips or repeats is read with the larger of the two offsets (for
// a daylight-saving change, as daylight time). Both fail
// (ERROR_INVALID_PARAMETER) for a record outside 1601 to 30827, with a field
// out of its range, or whose result leaves that span.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universal, SYSTEMTIME* local);
BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* local, SYSTEMTIME* universal);

// Accepts a record of 276 or 284 bytes (OSVERSIONINFOEXW).
BOOL GetVersionExW(OSVERSIONINFOW* version);

// Only the forms above: no format picture (ERROR_INVALID_PARAMETER), no other
// flags (ERROR_INVALID_FLAGS). A null time is the current local time. Dates
// run from year 1 to 9999. Both return the characters written including the
// NUL, or with size 0 the characters needed; 0 on failure (last error set).
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer, int size);
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int size);

// ---- Windows, window timers and message queues ------------------------------------
// Every thread gets its own message queue on first use; a window belongs to the
// thread that created it and its messages go to that thread's queue. Posted
// messages are handed out first, in the order they came; WM_TIMER is made up
// when the queue is read and a timer of the thread is due, once however many
// periods passed. Windows never appear on screen: they only carry messages.
// A window procedure runs on the thread that dispatches its message, with no
// lock of the stand-in held, so it may post, peek and dispatch again.

#include <functional>

struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HICON = void*;
using HCURSOR = void*;
using HBRUSH = void*;
using HMENU = void*;
using ATOM = std::uint16_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

struct POINT {
    LONG x;
    LONG y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_USER = 0x0400;

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr int GWLP_USERDATA = -21;
inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;
inline constexpr DWORD ERROR_NOT_ENOUGH_QUOTA = 1816;

// Only the program's own module is known: a null name.
HMODULE GetModuleHandleW(LPCWSTR moduleName);

// Class names ignore case, as the system's do.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
// Styles, position, size, menu, instance and creation data are accepted and
// not used; the parent must be a live window.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Destroys the window and the windows it owns, with their timers and the
// messages still queued for them. Any thread may destroy a window, so that an
// object released away from the window's thread leaves nothing that could
// still reach it.
BOOL DestroyWindow(HWND window);
// Pointer-sized user data (GWLP_USERDATA) is the only value kept.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND window, int index);

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A null window posts to the calling thread's own queue. A queue takes at most
// 10000 messages; more fail with ERROR_NOT_ENOUGH_QUOTA.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The filters select a window (null: any) and a range of messages (0, 0: all),
// WM_QUIT included: a read filtered to one window or range never takes it.
BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits for a message; 0 for WM_QUIT, -1 when the window filter is no window
// of the calling thread.
BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// No keyboard messages exist here, so there is never anything to translate.
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure of the message's window on the calling thread,
// which must own the window; thread messages go nowhere. lParam is never
// taken for a timer callback.
LRESULT DispatchMessageW(const MSG* msg);

// Timers of a window of the calling thread; the result is the id. Periods are
// kept between USER_TIMER_MINIMUM and USER_TIMER_MAXIMUM. Timer callbacks are
// not supported: a callback is refused with ERROR_INVALID_PARAMETER.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC callback);
BOOL KillTimer(HWND window, UINT_PTR id);

namespace plv::winapi {

// What the toolkit's main loop needs to drain the GUI thread's queue. The
// wake-up is called whenever a message is posted to the calling thread's queue
// (from any thread) or one of its timers is set; it runs under the queue's
// lock, so it must be quick and must not touch the queue itself. An empty
// function removes it.
void setMessageQueueWakeUp(std::function<void()> wakeUp);
// Milliseconds until the calling thread's queue has something to hand out: 0
// when a message waits or a timer is due, INFINITE when nothing is posted and
// no timer runs.
DWORD getMessageQueueWaitTime();

}  // namespace plv::winapi

// ---- Folders, the shell and system queries -----------------------------------------
// Folders come from the process and the desktop's conventions: the program's
// file is /proc/self/exe; the temporary folder is the user's own folder
// "parlavo-<uid>" (mode 0700, made on first use) below $TMPDIR, else /tmp;
// shell folders are the XDG base folders and the user folders named in
// $XDG_CONFIG_HOME/user-dirs.dirs. The system has no Windows folder, no
// shell DLLs and no power requests: those calls fail with ERROR_NOT_SUPPORTED.
// Names and texts are UTF-16 (user, host, locale); sizes count characters.

#include <cstddef>

using DWORDLONG = std::uint64_t;
using DWORD_PTR = std::uintptr_t;
using EXECUTION_STATE = DWORD;

inline constexpr DWORD MAX_PATH = 260;
inline constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;
inline constexpr DWORD ERROR_NONE_MAPPED = 1332;
inline constexpr HRESULT E_FAIL = HRESULT(0x80004005);
inline constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057);

// The program's own file; only the null module is known. A path longer than
// the buffer is cut to size - 1 characters and returns `size` with
// ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
// Both return the characters written without the NUL, or when the buffer is
// too small the characters needed with the NUL; 0 on failure. The
// temporary path ends with "/"; its folder is refused (ERROR_ACCESS_DENIED)
// when it is no folder (a link among them), somebody else owns it, or
// others may use it at all.
DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
DWORD GetTempPathW(DWORD size, LPWSTR buffer);
UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);

// Known folders by CSIDL number.
inline constexpr int CSIDL_PERSONAL = 5;
inline constexpr int CSIDL_STARTUP = 7;
inline constexpr int CSIDL_BITBUCKET = 10;
inline constexpr int CSIDL_MYMUSIC = 13;
inline constexpr int CSIDL_MYVIDEO = 14;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 16;
inline constexpr int CSIDL_DRIVES = 17;
inline constexpr int CSIDL_NETWORK = 18;
inline constexpr int CSIDL_LOCAL_APPDATA = 28;
inline constexpr int CSIDL_MYPICTURES = 39;
inline constexpr int CSIDL_PROFILE = 40;
inline constexpr int CSIDL_COMMON_MUSIC = 53;
inline constexpr int CSIDL_COMMON_PICTURES = 54;
inline constexpr int CSIDL_COMMON_VIDEO = 55;

// The folder's path into MAX_PATH characters, without a trailing "/": the
// profile is the home folder; local application data $XDG_DATA_HOME; the
// recycle bin the "files" folder of the home trash; startup
// $XDG_CONFIG_HOME/autostart; documents, music, videos, pictures and the
// desktop the user folders (a desktop not named there is ~/Desktop, a user
// folder set to the home folder is none). E_FAIL when this system has no
// such folder or it does not exist (the computer, the network, the shared
// media folders among them), E_INVALIDARG for a CSIDL not listed above.
// Owner, token and flags are not used.
HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path);

// Opens the file (a path) or the web address with the desktop's program for
// it (xdg-open, started on its own, never through a shell; a name that
// begins with "-" goes as "./name", not as an option). Only the verb
// "open" (or none) without parameters; the result is above 32 when the
// program was started, SE_ERR_NOASSOC otherwise. The window, the folder and
// the show command are not used.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr std::intptr_t SE_ERR_NOASSOC = 31;
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show);

// The program that opens a file of the path's type (ASSOCSTR_EXECUTABLE for
// the verb "open" or none): the type from the file name's extension by the
// desktop's MIME globs, its default application from the mimeapps.list files
// (then mimeinfo.cache), that application's program from the Exec line of its
// desktop entry, looked up in PATH. `size` holds the buffer's characters and
// receives the characters needed with the NUL (E_POINTER when they do not
// fit). E_FAIL when the type or its program is not known; flags other than
// these are not used.
using ASSOCF = DWORD;
using ASSOCSTR = int;
inline constexpr ASSOCF ASSOCF_INIT_DEFAULTTOSTAR = 0x00000004;
inline constexpr ASSOCSTR ASSOCSTR_EXECUTABLE = 2;
inline constexpr HRESULT E_POINTER = HRESULT(0x80004003);
HRESULT AssocQueryStringW(ASSOCF flags, ASSOCSTR what, LPCWSTR association, LPCWSTR verb, LPWSTR out, DWORD* size);

// The shell's allocator: item-id lists are allocated and freed with it.
void* CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(void* memory);

// Item-id lists: items that each begin with their 16-bit size (counting the
// size field), ended by a 16-bit zero.
#pragma pack(push, 1)
struct SHITEMID {
    USHORT cb;
    BYTE abID[1];
};
struct ITEMIDLIST {
    SHITEMID mkid;
};
#pragma pack(pop)
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using IID = GUID;
using REFIID = const IID&;
struct IShellFolder;
struct IShellLinkW;

// The locale of the system: here the same as the user's (GetLocaleInfoW's
// LOCALE_SYSTEM_DEFAULT). Returns the characters written including the NUL,
// 0 on failure.
int GetSystemDefaultLocaleName(LPWSTR name, int size);
// The host name (gethostname). `size` holds the buffer's characters and
// receives the characters written without the NUL, or with
// ERROR_BUFFER_OVERFLOW the characters needed with it.
BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size);
// The login name of the effective user (the password database). `size`
// receives the characters written with the NUL, or with
// ERROR_INSUFFICIENT_BUFFER the characters needed; ERROR_NONE_MAPPED when
// the user has no entry.
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);

struct MEMORYSTATUSEX {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    DWORDLONG ullTotalPhys;
    DWORDLONG ullAvailPhys;
    DWORDLONG ullTotalPageFile;
    DWORDLONG ullAvailPageFile;
    DWORDLONG ullTotalVirtual;
    DWORDLONG ullAvailVirtual;
    DWORDLONG ullAvailExtendedVirtual;
};
static_assert(sizeof(MEMORYSTATUSEX) == 64, "callers pass 64 as the record length");

// Physical memory from /proc/meminfo (MemTotal, MemAvailable), the page file
// as memory plus swap; the virtual figures are the process's address space:
// its limit (RLIMIT_AS, else the user half of a 64-bit or the 3 GiB of a
// 32-bit address space) and what of it is not mapped. The length must be 64.
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status);

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};

inline constexpr WORD PROCESSOR_ARCHITECTURE_INTEL = 0;
inline constexpr WORD PROCESSOR_ARCHITECTURE_ARM = 5;
inline constexpr WORD PROCESSOR_ARCHITECTURE_IA64 = 6;
inline constexpr WORD PROCESSOR_ARCHITECTURE_AMD64 = 9;
inline constexpr WORD PROCESSOR_ARCHITECTURE_ARM64 = 12;
inline constexpr WORD PROCESSOR_ARCHITECTURE_UNKNOWN = 0xFFFF;

// The architecture (from uname), the page size (also the allocation
// granularity), the processors online and the mask of those the process may
// run on (the first 64). Application addresses, processor type, level and
// revision are not filled in (0).
void GetSystemInfo(SYSTEM_INFO* info);

// Only SM_DIGITIZER is known: NID_READY | NID_MULTI_INPUT |
// NID_INTEGRATED_TOUCH when an input device of the kernel reports direct
// multi-touch (a touch screen), else 0. Other indexes give 0.
inline constexpr int SM_DIGITIZER = 94;
inline constexpr int NID_INTEGRATED_TOUCH = 0x01;
inline constexpr int NID_MULTI_INPUT = 0x40;
inline constexpr int NID_READY = 0x80;
int GetSystemMetrics(int index);

// Keeping the display or the system awake needs the desktop's session
// services, which the platform layer does not reach: always 0 with
// ERROR_NOT_SUPPORTED.
inline constexpr EXECUTION_STATE ES_SYSTEM_REQUIRED = 0x00000001;
inline constexpr EXECUTION_STATE ES_DISPLAY_REQUIRED = 0x00000002;
inline constexpr EXECUTION_STATE ES_CONTINUOUS = 0x80000000;
EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE flags);

namespace plv::winapi {

// Tests only: the folder whose entries stand for the kernel's input devices
// (normally /sys/class/input); the empty text puts the normal one back.
void setInputDeviceFolderForTesting(const char* folder);

}  // namespace plv::winapi

// ---- Processes, processor identification, displays, network adapters, services ----
// Processes come from /proc; names are the kernel's process names, completed
// from the command line where the kernel cut them short. Monitors and display
// devices are those GDK reports for the default display (opened on first use
// when the program has not opened one; without a display there are none), in
// the pixels that windows are placed in. Network adapters come from
// getifaddrs, /sys/class/net and the kernel's address list. There is no
// service manager: every service is one that does not exist.

#include <sys/socket.h>  // AF_UNSPEC, the same value on both systems

// Process snapshots: CreateToolhelp32Snapshot with TH32CS_SNAPPROCESS lists
// the processes visible in /proc when the snapshot is taken; one that ends
// meanwhile is left out. pcPriClassBase is the normal priority class (8).
inline constexpr DWORD TH32CS_SNAPPROCESS = 0x00000002;
inline constexpr DWORD ERROR_BAD_LENGTH = 24;

struct PROCESSENTRY32W {
    DWORD dwSize;
    DWORD cntUsage;
    DWORD th32ProcessID;
    // Kept 32 bits wide, as callers pass the record size of 556.
    DWORD th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;
    DWORD dwFlags;
    WCHAR szExeFile[260];
};
static_assert(sizeof(PROCESSENTRY32W) == 556, "callers pass 556 as the entry size");

// ERROR_BAD_LENGTH for a record smaller than 556 bytes, ERROR_NO_MORE_FILES
// past the last process.
BOOL Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry);
BOOL Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry);

// The process runs natively: the same answer as GetSystemInfo.
void GetNativeSystemInfo(SYSTEM_INFO* info);

// Milliseconds since the system started (suspended time included), wrapping
// after 49.7 days.
DWORD GetTickCount();

// Goes to the standard error stream while a debugger is attached to the
// process, nowhere otherwise, as the system's debugger output does.
void OutputDebugStringW(LPCWSTR text);

// ---- Monitors and display devices
struct HMONITOR__;
using HMONITOR = HMONITOR__*;
struct HDC__;
using HDC = HDC__*;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;

struct POINTL {
    LONG x;
    LONG y;
};

using MONITORENUMPROC = BOOL (*)(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data);

inline constexpr int BITSPIXEL = 12;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr UINT SPI_GETWORKAREA = 0x0030;
inline constexpr int MDT_EFFECTIVE_DPI = 0;

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONWARNING = 0x00000030;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr int IDOK = 1;

inline constexpr DWORD DISPLAY_DEVICE_ATTACHED_TO_DESKTOP = 0x00000001;
inline constexpr DWORD DISPLAY_DEVICE_PRIMARY_DEVICE = 0x00000004;
inline constexpr DWORD EDD_GET_DEVICE_INTERFACE_NAME = 0x00000001;
inline constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFF;
inline constexpr DWORD ENUM_REGISTRY_SETTINGS = 0xFFFFFFFE;

inline constexpr DWORD DM_POSITION = 0x00000020;
inline constexpr DWORD DM_LOGPIXELS = 0x00020000;
inline constexpr DWORD DM_BITSPERPEL = 0x00040000;
inline constexpr DWORD DM_PELSWIDTH = 0x00080000;
inline constexpr DWORD DM_PELSHEIGHT = 0x00100000;
inline constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;

struct DISPLAY_DEVICEW {
    DWORD cb;
    WCHAR DeviceName[32];
    WCHAR DeviceString[128];
    DWORD StateFlags;
    WCHAR DeviceID[128];
    WCHAR DeviceKey[128];
};
static_assert(sizeof(DISPLAY_DEVICEW) == 840, "callers pass 840 as the record size");

// The display form of the record (the printer fields are left out).
struct DEVMODEW {
    WCHAR dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    POINTL dmPosition;
    DWORD dmDisplayOrientation;
    DWORD dmDisplayFixedOutput;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    WCHAR dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODEW) == 220, "callers pass 220 as the record size");

// Calls back for every monitor with its rectangle; no monitor without a
// display. Only the whole desktop: the device context and the clipping
// rectangle must be null.
BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC callback, LPARAM data);
// Only the screen's context (a null window); null when no display is open.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// BITSPIXEL (the bits a pixel of the screen takes) and LOGPIXELSX/Y (the
// desktop's font resolution in pixels per inch, 96 when it names none);
// 0 for anything else.
int GetDeviceCaps(HDC dc, int index);
// Windows are placed in pixels that already carry a monitor's scale factor,
// so every monitor has the desktop's resolution here. E_INVALIDARG (last
// error ERROR_INVALID_PARAMETER) for a monitor that is gone or another type.
HRESULT GetDpiForMonitor(HMONITOR monitor, int dpiType, UINT* dpiX, UINT* dpiY);
// Only SPI_GETWORKAREA, into a RECT: the primary monitor's work area.
BOOL SystemParametersInfoW(UINT action, UINT param, void* data, UINT winIni);
// A modal GTK message dialog with an OK button and the icon of the type;
// IDOK once it is closed. The parent is not used: a platform window handle
// names no GTK window. Other button sets fail with ERROR_NOT_SUPPORTED, and
// without a display the call fails (0).
int MessageBoxW(HWND parent, LPCWSTR text, LPCWSTR caption, UINT type);
// One device per monitor, named "\\.\DISPLAY1" and on, described by the
// monitor's maker and model; attached to the desktop, the primary monitor
// flagged. Only the top level (a null device name); `cb` must be 840.
BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, DISPLAY_DEVICEW* record, DWORD flags);
// Only the mode in use is known: mode 0, ENUM_CURRENT_SETTINGS and
// ENUM_REGISTRY_SETTINGS give it, further mode numbers fail. Sizes and
// positions in the monitor's device pixels. A null name is the primary
// device; `dmSize` must be at least 220.
BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNumber, DEVMODEW* mode);

// ---- Network adapters
inline constexpr DWORD ERROR_NO_DATA = 232;
inline constexpr DWORD GAA_FLAG_INCLUDE_PREFIX = 0x0010;
inline constexpr DWORD IP_ADAPTER_DHCP_ENABLED = 0x0004;
inline constexpr DWORD MAX_ADAPTER_ADDRESS_LENGTH = 8;
inline constexpr DWORD IF_TYPE_OTHER = 1;
inline constexpr DWORD IF_TYPE_ETHERNET_CSMACD = 6;
inline constexpr DWORD IF_TYPE_PPP = 23;
inline constexpr DWORD IF_TYPE_SOFTWARE_LOOPBACK = 24;
inline constexpr DWORD IF_TYPE_IEEE80211 = 71;
inline constexpr DWORD IF_TYPE_TUNNEL = 131;

// The fields the program reads; no address lists.
struct IP_ADAPTER_ADDRESSES {
    DWORD Length;
    DWORD IfIndex;
    IP_ADAPTER_ADDRESSES* Next;
    char* AdapterName;
    WCHAR* DnsSuffix;
    WCHAR* Description;
    WCHAR* FriendlyName;
    BYTE PhysicalAddress[MAX_ADAPTER_ADDRESS_LENGTH];
    DWORD PhysicalAddressLength;
    DWORD Flags;
    DWORD IfType;
};

// Every interface, in the kernel's order: the adapter name is the interface
// name, the friendly name its alias when it has one, else the name; the
// description and the DNS suffix are empty (the kernel keeps neither). DHCP
// counts as enabled when an IPv4 address of the interface has a lease time.
// Only AF_UNSPEC (else ERROR_NOT_SUPPORTED). ERROR_BUFFER_OVERFLOW with the
// size needed when the buffer is smaller; ERROR_NO_DATA without interfaces.
DWORD GetAdaptersAddresses(DWORD family, DWORD flags, void* reserved, IP_ADAPTER_ADDRESSES* adapters, DWORD* size);

namespace plv::winapi {

// What the device behind a network interface is: whether it is hardware and
// the bus it sits on as the system's bus-type numbers count them (5 PCI,
// 15 plug-and-play buses such as USB, 8 PCMCIA, 17 ACPI, 0 on the chip
// itself, -1 an unknown bus); a virtual interface is no hardware with bus
// type 0. False when there is no such interface.
bool getNetworkAdapterDevice(const char* adapterName, bool* physical, LONG* busType);

// The processor's identification instruction: EAX, EBX, ECX and EDX of the
// leaf and sub-leaf. False (and zeros) for a leaf the processor does not have
// and on processors without the instruction.
bool identifyProcessor(DWORD leaf, DWORD subLeaf, DWORD registers[4]);

}  // namespace plv::winapi

// ---- Services: there is no service manager. The manager opens for any access
// and finds no service (ERROR_SERVICE_DOES_NOT_EXIST); every call on a service
// handle fails with ERROR_INVALID_HANDLE, since none can be opened.
struct SC_HANDLE__;
using SC_HANDLE = SC_HANDLE__*;

inline constexpr DWORD SC_MANAGER_CONNECT = 0x0001;
inline constexpr DWORD SC_MANAGER_ALL_ACCESS = 0xF003F;
inline constexpr DWORD SERVICE_QUERY_STATUS = 0x0004;
inline constexpr DWORD SERVICE_STOP = 0x0020;
inline constexpr DWORD SERVICE_ALL_ACCESS = 0xF01FF;
inline constexpr DWORD SERVICE_ACTIVE = 0x00000001;
inline constexpr DWORD SERVICE_CONTROL_STOP = 0x00000001;
inline constexpr int SC_STATUS_PROCESS_INFO = 0;

inline constexpr DWORD SERVICE_STOPPED = 1;
inline constexpr DWORD SERVICE_START_PENDING = 2;
inline constexpr DWORD SERVICE_STOP_PENDING = 3;
inline constexpr DWORD SERVICE_RUNNING = 4;
inline constexpr DWORD SERVICE_CONTINUE_PENDING = 5;
inline constexpr DWORD SERVICE_PAUSE_PENDING = 6;
inline constexpr DWORD SERVICE_PAUSED = 7;

inline constexpr DWORD ERROR_SERVICE_REQUEST_TIMEOUT = 1053;
inline constexpr DWORD ERROR_SERVICE_ALREADY_RUNNING = 1056;
inline constexpr DWORD ERROR_SERVICE_DOES_NOT_EXIST = 1060;

struct SERVICE_STATUS {
    DWORD dwServiceType;
    DWORD dwCurrentState;
    DWORD dwControlsAccepted;
    DWORD dwWin32ExitCode;
    DWORD dwServiceSpecificExitCode;
    DWORD dwCheckPoint;
    DWORD dwWaitHint;
};

struct SERVICE_STATUS_PROCESS {
    DWORD dwServiceType;
    DWORD dwCurrentState;
    DWORD dwControlsAccepted;
    DWORD dwWin32ExitCode;
    DWORD dwServiceSpecificExitCode;
    DWORD dwCheckPoint;
    DWORD dwWaitHint;
    DWORD dwProcessId;
    DWORD dwServiceFlags;
};
static_assert(sizeof(SERVICE_STATUS_PROCESS) == 36, "callers pass 36 as the record size");

struct ENUM_SERVICE_STATUSW {
    LPWSTR lpServiceName;
    LPWSTR lpDisplayName;
    SERVICE_STATUS ServiceStatus;
};

// Machine and database must be null (the local machine's only database).
SC_HANDLE OpenSCManagerW(LPCWSTR machine, LPCWSTR database, DWORD access);
SC_HANDLE OpenServiceW(SC_HANDLE manager, LPCWSTR name, DWORD access);
BOOL QueryServiceStatusEx(SC_HANDLE service, int infoLevel, BYTE* buffer, DWORD size, DWORD* needed);
BOOL StartServiceW(SC_HANDLE service, DWORD argumentCount, LPCWSTR* arguments);
BOOL ControlService(SC_HANDLE service, DWORD control, SERVICE_STATUS* status);
BOOL EnumDependentServicesW(SC_HANDLE service, DWORD state, ENUM_SERVICE_STATUSW* services, DWORD size, DWORD* needed,
                            DWORD* count);
BOOL CloseServiceHandle(SC_HANDLE handle);

// ---- Volumes, storage devices, device tree and file version resources -------------
// There are no drive letters: the drives are the mounted file systems of
// /proc/self/mountinfo. A volume is a mount of a disk (its source a device
// under /dev), of a network file system or of ZFS, or the root folder; its
// name is the first folder it is mounted at, with a trailing "/", and its
// other mount points are the further folders that show the same file system.
// Pseudo file systems (proc, sysfs, cgroup, tmpfs and the like) are mount
// points but no volumes. Labels come from /dev/disk/by-label, else from the
// device manager's (udev's) data; disks and their properties from /sys. Paths
// are UTF-16; folder paths end with "/".

#include <cstddef>
#include <string>

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

inline constexpr DWORD ERROR_NOT_A_REPARSE_POINT = 4390;
inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    std::uint64_t QuadPart;
};

// The volumes' root folders, each followed by a NUL, and a final NUL. Returns
// the characters written without the final NUL, or when the buffer is too
// small the characters needed with it.
DWORD GetLogicalDriveStringsW(DWORD bufferLength, WCHAR* buffer);
// The kind of the file system mounted exactly at the folder (a null root: the
// one holding the current folder): DRIVE_REMOTE for network file systems,
// DRIVE_RAMDISK for memory ones, DRIVE_CDROM for optical disks,
// DRIVE_REMOVABLE for disks whose media the kernel calls removable,
// DRIVE_UNKNOWN for pseudo file systems, DRIVE_FIXED otherwise;
// DRIVE_NO_ROOT_DIR for a folder at which nothing is mounted.
UINT GetDriveTypeW(LPCWSTR rootPathName);
// From statvfs of any folder: the blocks free for the caller, in all, and
// free in all (each output may be null).
BOOL GetDiskFreeSpaceExW(LPCWSTR directoryName, ULARGE_INTEGER* freeBytesAvailableToCaller,
                         ULARGE_INTEGER* totalNumberOfBytes, ULARGE_INTEGER* totalNumberOfFreeBytes);
// The same counted in clusters of one block: one sector per cluster, the block
// size as the sector size; counts above 32 bits are capped.
BOOL GetDiskFreeSpaceW(LPCWSTR rootPathName, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                       DWORD* numberOfFreeClusters, DWORD* totalNumberOfClusters);
// The label (empty when the volume has none) and the file system's type of the
// file system mounted exactly at the folder. The serial number, the component
// length and the flags are not known here: when asked for they are 0.
// ERROR_PATH_NOT_FOUND for a missing folder, ERROR_INVALID_NAME for a folder
// at which nothing is mounted.
BOOL GetVolumeInformationW(LPCWSTR rootPathName, LPWSTR volumeNameBuffer, DWORD volumeNameSize,
                           DWORD* volumeSerialNumber, DWORD* maximumComponentLength, DWORD* fileSystemFlags,
                           LPWSTR fileSystemNameBuffer, DWORD fileSystemNameSize);
// The name of the volume mounted at the folder, or of the volume on the disk
// device (a path under /dev). ERROR_PATH_NOT_FOUND when the path does not
// exist, ERROR_NOT_A_REPARSE_POINT when no volume is mounted there.
BOOL GetVolumeNameForVolumeMountPointW(LPCWSTR volumeMountPoint, LPWSTR volumeName, DWORD bufferLength);
// The mount point that holds the path (a relative path is taken from the
// current folder, links are followed as far as the path exists).
BOOL GetVolumePathNameW(LPCWSTR fileName, LPWSTR volumePathName, DWORD bufferLength);
// The volume's mount points, each followed by a NUL, and a final NUL;
// `returnLength` receives the characters written, or with ERROR_MORE_DATA the
// characters needed. ERROR_INVALID_NAME for a name that is no volume's.
BOOL GetVolumePathNamesForVolumeNameW(LPCWSTR volumeName, LPWSTR volumePathNames, DWORD bufferLength,
                                      DWORD* returnLength);
// Walks the volumes as they were at FindFirstVolumeW; ERROR_NO_MORE_FILES at
// the end, ERROR_FILENAME_EXCED_RANGE for a name that does not fit.
HANDLE FindFirstVolumeW(LPWSTR volumeName, DWORD bufferLength);
BOOL FindNextVolumeW(HANDLE findVolume, LPWSTR volumeName, DWORD bufferLength);
BOOL FindVolumeClose(HANDLE findVolume);

// The storage properties of a disk, laid out as the system's storage query
// returns them: the fixed part, then the texts (code page, NUL-terminated)
// that the offsets point at (an offset of 0: no such text).
struct STORAGE_DEVICE_DESCRIPTOR {
    DWORD Version;
    DWORD Size;
    BYTE DeviceType;
    BYTE DeviceTypeModifier;
    BYTE RemovableMedia;
    BYTE CommandQueueing;
    DWORD VendorIdOffset;
    DWORD ProductIdOffset;
    DWORD ProductRevisionOffset;
    DWORD SerialNumberOffset;
    DWORD BusType;
    DWORD RawPropertiesLength;
    BYTE RawDeviceProperties[1];
};
static_assert(offsetof(STORAGE_DEVICE_DESCRIPTOR, RemovableMedia) == 10 &&
                  offsetof(STORAGE_DEVICE_DESCRIPTOR, SerialNumberOffset) == 24 &&
                  offsetof(STORAGE_DEVICE_DESCRIPTOR, BusType) == 28,
              "readers take the removable flag, the serial number and the bus type at these offsets");

inline constexpr DWORD BusTypeUnknown = 0;
inline constexpr DWORD BusTypeScsi = 1;
inline constexpr DWORD BusType1394 = 4;
inline constexpr DWORD BusTypeFibre = 6;
inline constexpr DWORD BusTypeUsb = 7;
inline constexpr DWORD BusTypeSata = 11;
inline constexpr DWORD BusTypeSd = 12;
inline constexpr DWORD BusTypeMmc = 13;
inline constexpr DWORD BusTypeFileBackedVirtual = 15;
inline constexpr DWORD BusTypeNvme = 17;

// Device information sets over the device tree of /sys/devices. Only the
// volume interface class is served: its interfaces are the block devices
// that carry a file system of their own (partitions, and disks without
// partitions), named by their path under /dev. A device instance stands for
// one folder of /sys/devices, its id being the folder's path below it. The
// registry properties are the class (SPDRP_CLASS: "DiskDrive" for a disk,
// "Volume" for a partition, else the kernel's subsystem name) and the
// location (SPDRP_LOCATION_INFORMATION: the device's path below
// /sys/devices); any other property fails with ERROR_INVALID_DATA.

using HDEVINFO = void*;
using DEVINST = DWORD;
using CONFIGRET = DWORD;

inline constexpr DWORD DIGCF_PRESENT = 0x00000002;
inline constexpr DWORD DIGCF_DEVICEINTERFACE = 0x00000010;
inline constexpr DWORD SPDRP_CLASS = 7;
inline constexpr DWORD SPDRP_LOCATION_INFORMATION = 13;
inline constexpr CONFIGRET CR_SUCCESS = 0;
inline constexpr CONFIGRET CR_INVALID_DEVNODE = 5;
inline constexpr CONFIGRET CR_BUFFER_SMALL = 0x1A;
inline constexpr CONFIGRET CR_NO_SUCH_DEVNODE = 0x0D;
inline constexpr DWORD ERROR_INVALID_DATA = 13;
inline constexpr DWORD ERROR_NO_SUCH_DEVINST = 0xE000020B;

inline constexpr GUID GUID_DEVINTERFACE_VOLUME = {
    0x53F5630D, 0xB6BF, 0x11D0, {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}};

struct SP_DEVINFO_DATA {
    DWORD cbSize;
    GUID ClassGuid;
    DWORD DevInst;
    std::uintptr_t Reserved;
};

struct SP_DEVICE_INTERFACE_DATA {
    DWORD cbSize;
    GUID InterfaceClassGuid;
    DWORD Flags;
    std::uintptr_t Reserved;
};

struct SP_DEVICE_INTERFACE_DETAIL_DATA_W {
    DWORD cbSize;
    WCHAR DevicePath[1];
};

// Record sizes must be those of the records above (cbSize), else
// ERROR_INVALID_USER_BUFFER.
inline constexpr DWORD ERROR_INVALID_USER_BUFFER = 1784;

HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR enumerator, HWND parent, DWORD flags);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO deviceInfoSet);
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO deviceInfoSet, SP_DEVINFO_DATA* deviceInfoData,
                                 const GUID* interfaceClassGuid, DWORD memberIndex,
                                 SP_DEVICE_INTERFACE_DATA* deviceInterfaceData);
BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO deviceInfoSet, SP_DEVICE_INTERFACE_DATA* deviceInterfaceData,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_W* deviceInterfaceDetailData,
                                      DWORD deviceInterfaceDetailDataSize, DWORD* requiredSize,
                                      SP_DEVINFO_DATA* deviceInfoData);
BOOL SetupDiOpenDeviceInfoW(HDEVINFO deviceInfoSet, LPCWSTR deviceInstanceId, HWND parent, DWORD openFlags,
                            SP_DEVINFO_DATA* deviceInfoData);
BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO deviceInfoSet, SP_DEVINFO_DATA* deviceInfoData, DWORD property,
                                       DWORD* propertyRegDataType, BYTE* propertyBuffer, DWORD propertyBufferSize,
                                       DWORD* requiredSize);
CONFIGRET CM_Get_Parent(DEVINST* parent, DEVINST device, DWORD flags);
CONFIGRET CM_Get_Child(DEVINST* child, DEVINST device, DWORD flags);
CONFIGRET CM_Get_Sibling(DEVINST* sibling, DEVINST device, DWORD flags);
// The length of the id without the NUL.
CONFIGRET CM_Get_Device_ID_Size(DWORD* length, DEVINST device, DWORD flags);
CONFIGRET CM_Get_Device_IDW(DEVINST device, WCHAR* buffer, DWORD bufferLength, DWORD flags);

// File version resources are a feature of the system's executable format;
// files here carry none. The size is 0 (ERROR_RESOURCE_TYPE_NOT_FOUND, or
// ERROR_FILE_NOT_FOUND for a missing file), so no block is ever read.
struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, DWORD* handle);
BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD handle, DWORD length, void* data);
BOOL VerQueryValueW(const void* block, LPCWSTR subBlock, void** buffer, UINT* length);

namespace plv::winapi {

// Where the volume and device functions read the system's tables; tests point
// them at a tree of their own. Empty texts restore the system's.
struct DeviceDataFolders {
    std::string mountTable;  // /proc/self/mountinfo
    std::string sys;         // /sys
    std::string udev;        // /run/udev/data
    std::string disks;       // /dev/disk
};
void setDeviceDataFoldersForTesting(const DeviceDataFolders& folders);
// The folders in use, the system's where no test has set its own.
DeviceDataFolders getDeviceDataFolders();

// The storage properties of the disk that holds the path's file system, in
// the layout above. ERROR_INVALID_NAME for a relative path, ERROR_NOT_SUPPORTED
// when no disk carries the file system, ERROR_INSUFFICIENT_BUFFER when not
// even the fixed part fits; texts that do not fit are left out.
BOOL queryStorageDeviceDescriptor(LPCWSTR path, STORAGE_DEVICE_DESCRIPTOR* descriptor, DWORD size);

}  // namespace plv::winapi

// ---- The shell namespace, file types and icons ---------------------------------------
// The namespace is built over the file system. Its root, the desktop, stands
// for the XDG desktop folder and holds the computer (its items are the
// volumes, each named by its mount point), the user's home folder, the trash
// (the "files" folder of the home trash) and the items of the desktop folder.
// There is no network neighbourhood, control panel or printers folder. The
// items of an item-id list hold UTF-8 names: an item's name in its folder, a
// volume's mount point below the computer, and "/computer", "/home" and
// "/trash" below the desktop (no file name holds a "/"). Names "." and "..",
// empty names and names that hold a "/" or a NUL name nothing. Lists handed
// in must be well formed (every item at least 2 bytes, a 16-bit zero at the
// end); a null list is the desktop. Symbolic links are the shell's links.
//
// File types come from the shared MIME database of the XDG data folders
// (globs2, the English comments of the packages, generic-icons, icons,
// subclasses, aliases) and the default applications of the desktop; the
// registry has no HKEY_CLASSES_ROOT to read them from.
//
// Icons and bitmaps are objects of the stand-in: an icon is an ARGB picture
// with its mask, a bitmap a buffer of 32-bit (blue, green, red, alpha) or
// 1-bit pixels. Pictures come from GTK's icon theme and from the image files
// GdkPixbuf reads (PNG, ICO, SVG...). Handles are numbers that are never
// used twice, so a handle that was destroyed is refused, never mistaken for
// another object. Program files carry no icon resources here.

#include <string>
#include <string_view>
#include <vector>

using ULONG = std::uint32_t;
using SFGAOF = ULONG;
using SHCONTF = DWORD;
using SHGDNF = DWORD;
struct IBindCtx;

inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002);
inline constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000E);
inline constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001);
// HRESULT_FROM_WIN32 of ERROR_FILE_NOT_FOUND and ERROR_NO_ASSOCIATION.
inline constexpr HRESULT E_FILE_NOT_FOUND = HRESULT(0x80070002);
inline constexpr HRESULT E_NO_ASSOCIATION = HRESULT(0x80070483);

inline bool IsEqualIID(REFIID a, REFIID b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellIcon = {0x000214E5, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellFolder = {0x000214E6, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumIDList = {0x000214F2, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellLinkW = {0x000214F9, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IExtractIconW = {0x000214FA, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Counted interfaces: an object goes when its last reference is released.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

// Hands out the items one at a time (S_FALSE and nothing at the end); each
// list is the caller's, to be freed with CoTaskMemFree.
struct IEnumIDList : IUnknown {
    virtual HRESULT Next(ULONG count, LPITEMIDLIST* items, ULONG* fetched) = 0;
};

inline constexpr UINT STRRET_WSTR = 0;
inline constexpr UINT STRRET_OFFSET = 1;
inline constexpr UINT STRRET_CSTR = 2;

struct STRRET {
    UINT uType;
    union {
        LPWSTR pOleStr;
        UINT uOffset;
        char cStr[260];
    };
};

inline constexpr SFGAOF SFGAO_LINK = 0x00010000;
inline constexpr SFGAOF SFGAO_READONLY = 0x00040000;
inline constexpr SFGAOF SFGAO_HIDDEN = 0x00080000;
inline constexpr SFGAOF SFGAO_BROWSABLE = 0x08000000;
inline constexpr SFGAOF SFGAO_FILESYSANCESTOR = 0x10000000;
inline constexpr SFGAOF SFGAO_FOLDER = 0x20000000;
inline constexpr SFGAOF SFGAO_FILESYSTEM = 0x40000000;
inline constexpr SFGAOF SFGAO_HASSUBFOLDER = 0x80000000;

inline constexpr SHCONTF SHCONTF_FOLDERS = 0x0020;
inline constexpr SHCONTF SHCONTF_NONFOLDERS = 0x0040;
inline constexpr SHCONTF SHCONTF_INCLUDEHIDDEN = 0x0080;

inline constexpr SHGDNF SHGDN_NORMAL = 0x0000;
inline constexpr SHGDNF SHGDN_INFOLDER = 0x0001;
inline constexpr SHGDNF SHGDN_FORPARSING = 0x8000;

inline constexpr UINT GIL_OPENICON = 0x0001;
inline constexpr int CSIDL_DESKTOP = 0;

// A folder of the namespace. Names are parsed relative to the folder ("a/b"
// is two items); the desktop also takes absolute paths, which it files under
// the deepest of its folders that holds them (the desktop folder, the trash,
// the home folder, else the volume they are on). Only existing items are
// found. Display names are the item's name in its folder; with
// SHGDN_FORPARSING alone an item of the file system gives its full path.
// Attributes answer the mask given in `attributes` for one item at a time.
struct IShellFolder : IUnknown {
    virtual HRESULT ParseDisplayName(HWND owner, IBindCtx* context, LPWSTR name, ULONG* eaten, LPITEMIDLIST* list,
                                     ULONG* attributes) = 0;
    virtual HRESULT EnumObjects(HWND owner, SHCONTF flags, IEnumIDList** items) = 0;
    // Only folders bind, for IID_IShellFolder.
    virtual HRESULT BindToObject(LPCITEMIDLIST list, IBindCtx* context, REFIID iid, void** object) = 0;
    virtual HRESULT GetAttributesOf(UINT count, LPCITEMIDLIST* children, SFGAOF* attributes) = 0;
    // IID_IShellLinkW for a symbolic link; icon extraction is not offered
    // (E_NOINTERFACE for IID_IExtractIconW): the system image list has
    // every item's icon.
    virtual HRESULT GetUIObjectOf(HWND owner, UINT count, LPCITEMIDLIST* children, REFIID iid, UINT* reserved,
                                  void** object) = 0;
    virtual HRESULT GetDisplayNameOf(LPCITEMIDLIST child, SHGDNF flags, STRRET* name) = 0;
};

// The system image list index of an item of the folder.
struct IShellIcon : IUnknown {
    virtual HRESULT GetIconOf(LPCITEMIDLIST child, UINT flags, int* index) = 0;
};

// A symbolic link: its target, as an absolute list, when that exists.
struct IShellLinkW : IUnknown {
    virtual HRESULT GetIDList(LPITEMIDLIST* list) = 0;
};

struct IExtractIconW : IUnknown {
    virtual HRESULT GetIconLocation(UINT flags, LPWSTR iconFile, UINT size, int* index, UINT* outFlags) = 0;
};

HRESULT SHGetDesktopFolder(IShellFolder** folder);
// CSIDL_DESKTOP (the empty list), CSIDL_DRIVES (the computer), CSIDL_PROFILE
// (the home folder), CSIDL_BITBUCKET (the trash) and the file-system folders
// of SHGetFolderPathW; E_FAIL for the network and folders that are not there.
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* list);
// The path of an item of the file system (folders without a trailing "/");
// FALSE for the computer and names that lead nowhere. The W form writes at
// most MAX_PATH characters with the NUL, the Ex form `size`.
BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path);
BOOL SHGetPathFromIDListEx(LPCITEMIDLIST list, LPWSTR path, DWORD size, int flags);
// STRRET_WSTR (the text is taken over) and STRRET_CSTR (code page text);
// the result comes from CoTaskMemAlloc.
HRESULT StrRetToStrW(STRRET* text, LPCITEMIDLIST list, LPWSTR* result);

inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;

inline constexpr UINT SHGFI_LARGEICON = 0x000000;
inline constexpr UINT SHGFI_SMALLICON = 0x000001;
inline constexpr UINT SHGFI_OPENICON = 0x000002;
inline constexpr UINT SHGFI_PIDL = 0x000008;
inline constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x000010;
inline constexpr UINT SHGFI_ADDOVERLAYS = 0x000020;
inline constexpr UINT SHGFI_ICON = 0x000100;
inline constexpr UINT SHGFI_DISPLAYNAME = 0x000200;
inline constexpr UINT SHGFI_TYPENAME = 0x000400;
inline constexpr UINT SHGFI_ATTRIBUTES = 0x000800;
inline constexpr UINT SHGFI_SYSICONINDEX = 0x004000;
inline constexpr UINT SHGFI_LINKOVERLAY = 0x008000;
inline constexpr UINT SHGFI_ATTR_SPECIFIED = 0x020000;

struct SHFILEINFOW {
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    WCHAR szDisplayName[MAX_PATH];
    WCHAR szTypeName[80];
};

// For a path (SHGFI_PIDL: an absolute item-id list; SHGFI_USEFILEATTRIBUTES:
// only the name counts, a folder when `attributes` has
// FILE_ATTRIBUTE_DIRECTORY). Overlays are not drawn. With
// SHGFI_SYSICONINDEX the result is the system image list (small or large),
// otherwise non-zero; 0 for an item that is not there. An icon handed out
// with SHGFI_ICON is the caller's to destroy.
DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT size, UINT flags);

// The texts of a file type, named by its extension (".txt") or "Directory".
// AssocQueryStringW of the shell answers only ASSOCSTR_EXECUTABLE.
inline constexpr ASSOCF ASSOCF_INIT_IGNOREUNKNOWN = 0x00000400;
inline constexpr ASSOCSTR ASSOCSTR_FRIENDLYDOCNAME = 3;
inline constexpr ASSOCSTR ASSOCSTR_FRIENDLYAPPNAME = 4;
inline constexpr ASSOCSTR ASSOCSTR_DEFAULTICON = 15;

// The broad kinds of files.
using PERCEIVED = int;
using PERCEIVEDFLAG = DWORD;
inline constexpr PERCEIVED PERCEIVED_TYPE_UNSPECIFIED = -2;
inline constexpr PERCEIVED PERCEIVED_TYPE_FOLDER = -1;
inline constexpr PERCEIVED PERCEIVED_TYPE_TEXT = 1;
inline constexpr PERCEIVED PERCEIVED_TYPE_IMAGE = 2;
inline constexpr PERCEIVED PERCEIVED_TYPE_AUDIO = 3;
inline constexpr PERCEIVED PERCEIVED_TYPE_VIDEO = 4;
inline constexpr PERCEIVED PERCEIVED_TYPE_COMPRESSED = 5;
inline constexpr PERCEIVED PERCEIVED_TYPE_DOCUMENT = 6;
inline constexpr PERCEIVED PERCEIVED_TYPE_SYSTEM = 7;
inline constexpr PERCEIVED PERCEIVED_TYPE_APPLICATION = 8;
inline constexpr PERCEIVEDFLAG PERCEIVEDFLAG_UNDEFINED = 0x0000;
inline constexpr PERCEIVEDFLAG PERCEIVEDFLAG_NATIVESUPPORT = 0x0004;

// The kind of files of the extension: text (text/*, and whatever derives
// from text/plain), image, audio and video (their media types), compressed
// (archives, whose generic icon is a package), document (office documents),
// system (shared libraries, object files, core dumps), application
// (programs); PERCEIVED_TYPE_UNSPECIFIED for any other known type.
// E_NO_ASSOCIATION for an extension without a type. The hint is not given.
HRESULT AssocGetPerceivedType(LPCWSTR extension, PERCEIVED* type, PERCEIVEDFLAG* flags, LPWSTR* hint);

// Icons and bitmaps.
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
using HGDIOBJ = void*;
struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;

inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT LR_LOADFROMFILE = 0x00000010;
inline constexpr UINT LR_SHARED = 0x00008000;
inline constexpr UINT ILD_TRANSPARENT = 0x00000001;
inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "callers pass 40 as the header size");

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// Memory device contexts only hold bitmaps: nothing is drawn through them.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// 32 bits per pixel, BI_RGB, one plane; rows bottom-up for a positive
// height, top-down for a negative one. Bitmaps have at most 16384 pixels a
// side and 64 Mi pixels in all.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// 1 or 32 bits per pixel, one plane; rows of 1-bit pixels are padded to
// 16 bits, the first pixel in the highest bit.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
// Only bitmaps, into a BITMAP record.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
BOOL DeleteObject(HGDIOBJ object);

// A colour icon takes its picture from a 32-bit colour bitmap (its alpha,
// or the mask where every alpha is 0) and its size from it; a monochrome
// icon (no colour bitmap) is the mask of twice its height, the AND mask on
// top of the XOR mask.
HICON CreateIconIndirect(ICONINFO* info);
BOOL DestroyIcon(HICON icon);
// New bitmaps the caller deletes: the colour bitmap (null for a
// monochrome icon) and the mask.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
// IMAGE_ICON from an image file (LR_LOADFROMFILE): the picture scaled to the
// size asked for, a size of 0 taking the picture's own. A picture of more
// than 4096 pixels a side (other than a scalable one) is refused. Module
// resources are never found (ERROR_RESOURCE_NAME_NOT_FOUND). LR_SHARED is
// not kept: every call makes an icon of its own, which its owner destroys.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);
// The icon of an image file (index 0, 32 and 16 pixels), or one of the
// shell's stock icons that the theme has: the generic file
// ("shell32.dll,-1"), programs ("shell32.dll,-3", "imageres.dll,-15") and
// folders ("shell32.dll,-4", "shell32.dll,-5", "imageres.dll,-4",
// "imageres.dll,-5"). The count of icons extracted.
UINT ExtractIconExW(LPCWSTR file, int index, HICON* large, HICON* small, UINT count);
// A new icon of the system image list (the theme's icon at 16 pixels for the
// small list, 32 for the large); null for an index outside the list.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);

namespace plv::winapi {

// The system image lists, which number a fixed set of the theme's icons.
HIMAGELIST getSystemImageList(bool small);
// The index of a theme icon name in the system image lists: 0 is the icon of
// a file without a type of its own, -1 a name outside the lists.
int getSystemImageIndex(const char* iconName);
// The file of the theme's icon of that name (or of a more generic one) for
// the size; empty when the theme has none.
std::string findThemeIconFile(const char* iconName, int size);
// An icon's picture for the toolkit to draw: ARGB pixels, top row first.
bool getIconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* argb);

// What the MIME database knows of a file name.
struct FileTypeFacts {
    std::string mimeType;
    // The type's English comment; empty when it has none.
    std::u16string name;
    // The type's own icon and its generic icon in the theme.
    std::string iconName;
    std::string genericIconName;
};
// False for a name of no known type (a folder always has one).
bool lookupFileType(std::u16string_view fileName, bool folder, FileTypeFacts* facts);
// The texts of a file type, as AssocQueryStringW gives them:
// ASSOCSTR_FRIENDLYDOCNAME (the type's comment), ASSOCSTR_DEFAULTICON (the
// file of the type's icon in the theme, at 32 pixels), ASSOCSTR_EXECUTABLE
// and ASSOCSTR_FRIENDLYAPPNAME (the desktop's default application for the
// type). E_NO_ASSOCIATION for what is not known, E_POINTER when the buffer is
// too small (`size` then holds the characters needed with the NUL).
HRESULT queryAssociationString(ASSOCF flags, ASSOCSTR what, LPCWSTR association, LPWSTR out, DWORD* size);
// The extensions the MIME database names (".txt"), in lower case and in
// order, as the registry lists the keys of HKEY_CLASSES_ROOT: `length` holds
// the buffer's characters and receives those written without the NUL.
// ERROR_NO_MORE_ITEMS past the last one, ERROR_MORE_DATA when it does not fit.
LSTATUS enumFileTypeExtensions(DWORD index, LPWSTR name, LPDWORD length);
// Tests only: the database is read again from the folders the environment
// names at the next question.
void mimeDatabaseResetForTesting();

}  // namespace plv::winapi
