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
