/*
 * Answers Windows system-information calls on Linux from /proc, sysfs, uname, sysconf, the
 * password database and the host name. Helpers in the anonymous namespace parse /proc lines and
 * sysfs bit masks, and copy names into caller buffers following the Win32 size-and-last-error
 * convention. The input device folder is shared state behind a mutex, so a test can redirect
 * touch-screen detection while other threads call GetSystemMetrics.
 */
#include <dirent.h>
#include <pwd.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"

using plv::winapi::utf16Of;

namespace {

// "Name:   1234 kB" lines of /proc files, in bytes; 0 when the line is missing.
uint64_t kilobytesLine(const char* file, std::string_view name) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The colon must follow the name directly, so "Swap" would not match "SwapTotal:". For
        // "MemTotal:   16384 kB", strtoull skips the spaces, stops at " kB" and gives 16384 * 1024
        // = 16777216.
        if (line.compare(0, name.size(), name) != 0 || line.size() <= name.size() || line[name.size()] != ':') continue;
        return std::strtoull(line.c_str() + name.size() + 1, nullptr, 10) * 1024;
    }
    return 0;
}

WORD architectureOf(std::string_view machine) {
    if (machine == "x86_64") return PROCESSOR_ARCHITECTURE_AMD64;
    // Matches i386, i486, i586 and i686: four characters, an 'i', any digit, then "86".
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") return PROCESSOR_ARCHITECTURE_INTEL;
    if (machine == "aarch64" || machine == "arm64") return PROCESSOR_ARCHITECTURE_ARM64;
    // Comes after the arm64 test because "arm64" also starts with "arm".
    if (machine.substr(0, 3) == "arm") return PROCESSOR_ARCHITECTURE_ARM;
    if (machine == "ia64") return PROCESSOR_ARCHITECTURE_IA64;
    return PROCESSOR_ARCHITECTURE_UNKNOWN;
}

std::mutex inputFolderMutex;
std::string inputFolder = "/sys/class/input";

// Unlike readFirstLine, blanks are kept; hasBit splits on whitespace anyway.
std::string firstLine(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// A kernel bit mask as sysfs prints it: hexadecimal words of a long each,
// the most significant first.
bool hasBit(const std::string& mask, unsigned bit) {
    std::vector<std::string> words;
    std::istringstream in(mask);
    for (std::string word; in >> word;) words.push_back(word);
    const unsigned bitsPerWord = sizeof(long) * CHAR_BIT;
    // Words count from the right. With a 64-bit long, bit 0x35 = 53 is bit 53 of the last word;
    // with a 32-bit long it is bit 21 of the second-to-last word.
    size_t fromEnd = bit / bitsPerWord;
    // Missing high words mean zero bits, and an unreadable file gives an empty mask, hence false.
    if (fromEnd >= words.size()) return false;
    unsigned long long value = std::strtoull(words[words.size() - 1 - fromEnd].c_str(), nullptr, 16);
    return (value >> (bit % bitsPerWord)) & 1;
}

// A touch screen is a device that reports where it is touched directly on
// the picture (INPUT_PROP_DIRECT) and follows several contacts
// (ABS_MT_POSITION_X); touch pads and tablets lack one or the other.
bool hasTouchScreen() {
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(inputFolderMutex);
        // The folder is copied so the directory scan runs without holding the mutex.
        folder = inputFolder;
    }
    constexpr unsigned propertyDirect = 1;
    constexpr unsigned multiTouchX = 0x35;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // Skips "." and ".." and any entry not named input*.
        if (name.compare(0, 5, "input") != 0) continue;
        std::string device = folder + "/" + name;
        if (hasBit(firstLine(device + "/properties"), propertyDirect) &&
            hasBit(firstLine(device + "/capabilities/abs"), multiTouchX)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// The name with its NUL into a buffer of `*size` characters; `*size` then
// holds the characters written (with the NUL when `countNul`), or with
// `tooSmall` as the last error the characters needed with the NUL.
BOOL copyNameOut(const std::u16string& text, LPWSTR buffer, LPDWORD size, DWORD tooSmall, bool countNul) {
    // A null buffer acts as a size query. For "host" with *size 4, 5 > 4, so *size becomes 5 and
    // the call fails.
    if (!buffer || text.size() + 1 > *size) {
        *size = DWORD(text.size() + 1);
        SetLastError(tooSmall);
        return FALSE;
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = u'\0';
    *size = DWORD(text.size() + (countNul ? 1 : 0));
    return TRUE;
}

}  // namespace

void plv::winapi::setInputDeviceFolderForTesting(const char* folder) {
    std::lock_guard<std::mutex> lock(inputFolderMutex);
    // A null or empty folder restores the default.
    inputFolder = folder && folder[0] ? folder : "/sys/class/input";
}

int GetSystemDefaultLocaleName(LPWSTR name, int size) {
    // Size 0 with a null name is allowed and returns the length needed.
    if (size < 0 || (size > 0 && !name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WCHAR language[LOCALE_NAME_MAX_LENGTH], region[LOCALE_NAME_MAX_LENGTH];
    int languageLength =
        GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO639LANGNAME, language, LOCALE_NAME_MAX_LENGTH);
    // GetLocaleInfoW lengths include the NUL, hence the minus one; 1 or less means nothing usable.
    if (languageLength <= 1) return 0;
    std::u16string text(language, size_t(languageLength - 1));
    int regionLength = GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO3166CTRYNAME, region, LOCALE_NAME_MAX_LENGTH);
    // The region is optional: "en" and "US" give "en-US", so 6 is needed.
    if (regionLength > 1) text += u'-' + std::u16string(region, size_t(regionLength - 1));
    int needed = int(text.size()) + 1;
    if (size == 0) return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    text.copy(name, text.size());
    name[text.size()] = u'\0';
    return needed;
}

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    char host[HOST_NAME_MAX + 1] = {};
    // Passing one less than the buffer keeps a terminating zero even if the name is cut short.
    if (::gethostname(host, sizeof host - 1) != 0) {
        setLastErrorFromErrno(errno);
        return FALSE;
    }
    return copyNameOut(utf16Of(host), buffer, size, ERROR_BUFFER_OVERFLOW, false);
}

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A fixed 16384-byte buffer holds the entry's strings; if getpwuid_r fails, the call reports
    // ERROR_NONE_MAPPED.
    std::vector<char> data(16384);
    passwd entry{};
    passwd* found = nullptr;
    int err = ::getpwuid_r(::geteuid(), &entry, data.data(), data.size(), &found);
    if (err != 0 || !found || !found->pw_name || !found->pw_name[0]) {
        SetLastError(ERROR_NONE_MAPPED);
        return FALSE;
    }
    return copyNameOut(utf16Of(found->pw_name), buffer, size, ERROR_INSUFFICIENT_BUFFER, true);
}

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status) {
    if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint64_t total = kilobytesLine("/proc/meminfo", "MemTotal");
    uint64_t available = kilobytesLine("/proc/meminfo", "MemAvailable");
    // Only MemTotal is required; a missing MemAvailable gives 0 available and a load of 100.
    if (total == 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    uint64_t swapTotal = kilobytesLine("/proc/meminfo", "SwapTotal");
    uint64_t swapFree = kilobytesLine("/proc/meminfo", "SwapFree");

    // 2^47 bytes on 64-bit, 3 GiB otherwise, lowered to a finite soft RLIMIT_AS when that is
    // smaller.
    uint64_t addressSpace = sizeof(void*) == 8 ? uint64_t(1) << 47 : uint64_t(3) << 30;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < addressSpace)
        addressSpace = limit.rlim_cur;
    uint64_t mapped = kilobytesLine("/proc/self/status", "VmSize");

    status->ullTotalPhys = total;
    status->ullAvailPhys = available < total ? available : total;
    // Example: total 8 GiB and available 2 GiB give (8 - 2) * 100 / 8 = 75.
    status->dwMemoryLoad = DWORD((total - status->ullAvailPhys) * 100 / total);
    status->ullTotalPageFile = total + swapTotal;
    status->ullAvailPageFile = status->ullAvailPhys + swapFree;
    status->ullTotalVirtual = addressSpace;
    // Subtracts this process's VmSize and clamps at 0 when the mapping already exceeds the limit.
    status->ullAvailVirtual = mapped < addressSpace ? addressSpace - mapped : 0;
    status->ullAvailExtendedVirtual = 0;
    return TRUE;
}

void GetSystemInfo(SYSTEM_INFO* info) {
    if (!info) return;
    *info = SYSTEM_INFO{};
    utsname names{};
    info->wProcessorArchitecture =
        ::uname(&names) == 0 ? architectureOf(names.machine) : PROCESSOR_ARCHITECTURE_UNKNOWN;
    long page = ::sysconf(_SC_PAGESIZE);
    // Falls back to 4096 when sysconf fails.
    info->dwPageSize = page > 0 ? DWORD(page) : 4096;
    info->dwAllocationGranularity = info->dwPageSize;
    long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    info->dwNumberOfProcessors = online > 0 ? DWORD(online) : 1;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        // Only CPUs below the width of DWORD_PTR fit, e.g. CPUs 0 to 63 on 64-bit.
        for (unsigned cpu = 0; cpu < sizeof(DWORD_PTR) * CHAR_BIT; ++cpu)
            if (CPU_ISSET(cpu, &set)) info->dwActiveProcessorMask |= DWORD_PTR(1) << cpu;
    }
}

int GetSystemMetrics(int index) {
    // Every index other than SM_DIGITIZER returns 0.
    if (index == SM_DIGITIZER) return hasTouchScreen() ? NID_READY | NID_MULTI_INPUT | NID_INTEGRATED_TOUCH : 0;
    return 0;
}

EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE) {
    // Always fails and returns 0; the requested state is ignored.
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
}
