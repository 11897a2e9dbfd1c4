// Questions about the machine and its user.
#include <sys/socket.h>
#include <sys/utsname.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Errors.h"
#include "framework/win32/DisplayInformation.h"
#include "framework/win32/NetworkAdapterInformation.h"
#include "framework/win32/ProcessorInformation.h"
#include "framework/win32/System.h"
#include "framework/win32/SystemError.h"

namespace vexa::win32 {

namespace {

// Passed as the message argument of throwSystemError in getUserName.
const String absent{null};

// A value of an os-release file: the text after "=", without its quotes;
// a backslash takes the next character as it is.
std::string unquoted(const std::string& value) {
    // Values without quotes come back as they are, so NAME=Debian gives Debian.
    if (value.empty() || (value[0] != '"' && value[0] != '\'')) return value;
    std::string out;
    // Copies up to the matching closing quote, or to the end if there is none. For example, "My
    // OS" in double quotes gives My OS.
    for (size_t i = 1; i < value.size() && value[i] != value[0]; ++i) {
        // A backslash copies the next character, so an escaped quote stays inside the value. A
        // backslash at the very end is copied itself.
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

std::string osReleaseValue(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string found;
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, key.size() + 1, key + "=") == 0) found = unquoted(line.substr(key.size() + 1));
    return found;
}

std::string readOSRelease() {
    // Reads the whole of the first file that opens. The second is tried only if the first cannot
    // be opened, and the text is empty if neither opens.
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(file);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    return {};
}

// The process asks the system once; the answer does not change while it runs.
std::atomic<int32_t> dpiAwareness{-1};

}  // namespace

String CSystem::formatOSName(const std::string& osRelease, const std::string& kernelRelease,
                             const std::string& machine) {
    // PRETTY_NAME is preferred, then NAME with VERSION, then Linux. For example, NAME=Foo and
    // VERSION=2 with kernel 6.1.0 on x86_64 give "Foo 2 (kernel 6.1.0), 64-bit".
    std::string name = osReleaseValue(osRelease, "PRETTY_NAME");
    if (name.empty()) {
        name = osReleaseValue(osRelease, "NAME");
        std::string version = osReleaseValue(osRelease, "VERSION");
        if (!name.empty() && !version.empty()) name += " " + version;
    }
    if (name.empty()) name = "Linux";
    if (!kernelRelease.empty()) name += " (kernel " + kernelRelease + ")";
    if (machine == "x86_64")
        name += ", 64-bit";
    else if (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0)
        name += ", 32-bit";
    return String::fromUTF8(name);
}

String CSystem::getUserLanguage() {
    WCHAR name[LOCALE_NAME_MAX_LENGTH];
    // The returned count includes the terminating zero, hence n - 1, and 0 means failure.
    int n = GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    if (n < 1) throw CException(String("Unable to determine the user language of the system"), String());
    return String::fromU16(std::u16string_view(name, size_t(n - 1)));
}

String CSystem::getSystemLanguage() {
    WCHAR name[LOCALE_NAME_MAX_LENGTH];
    int n = GetSystemDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    if (n < 1) throw CException(String("Unable to determine the system language of the system"), String());
    return String::fromU16(std::u16string_view(name, size_t(n - 1)));
}

String CSystem::getComputerName() {
    WCHAR name[260];
    DWORD size = 260;
    if (!GetComputerNameW(name, &size)) return String();
    // On success, size holds the length without the terminator.
    return String::fromU16(std::u16string_view(name, size));
}

uint32_t CSystem::getProcessId() {
    return GetCurrentProcessId();
}

P<COSVersionInfo> CSystem::getOSName() {
    utsname names{};
    if (::uname(&names) != 0)
        throw CException(String("Failed to get the version of of the operating system"), String());
    // The kernel's release, "6.1.0-18-amd64": major, minor, patch level.
    int32_t numbers[3] = {0, 0, 0};
    const char* at = names.release;
    // Reads up to three dot-separated numbers and stops at the first part not followed by a dot.
    // For example, 6.1.0-18-amd64 gives 6, 1, 0 and 5.15 gives 5, 15, 0.
    for (int32_t& number : numbers) {
        char* end = nullptr;
        number = int32_t(std::strtol(at, &end, 10));
        if (end == at || *end != '.') break;
        at = end + 1;
    }
    // The patch level goes in the fourth argument, and the third is passed as 0.
    return makeObject<COSVersionInfo>(formatOSName(readOSRelease(), names.release, names.machine), numbers[0],
                                      numbers[1], 0, numbers[2]);
}

void CSystem::getMemoryStatus(MemoryStatusRecord& out) {
    MEMORYSTATUSEX status{};
    // dwLength must be set first. The result is not checked, so a failed call reports the zeroed
    // fields.
    status.dwLength = sizeof status;
    GlobalMemoryStatusEx(&status);
    out.totalVirtual = status.ullTotalVirtual;
    out.availableVirtual = status.ullAvailVirtual;
    out.totalPhysical = status.ullTotalPhys;
    out.availablePhysical = status.ullAvailPhys;
}

int32_t CSystem::getNumberOfProcessors() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return int32_t(info.dwNumberOfProcessors);
}

String CSystem::getUserName() {
    // Read as UTF-16: the narrow form would lose every letter outside the
    // system code page.
    DWORD size = 0;
    // The first call, with no buffer, asks for the size including the terminator. Only
    // ERROR_INSUFFICIENT_BUFFER is an expected failure.
    if (!GetUserNameW(nullptr, &size) && GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        throwSystemError(GetLastError(), absent);
    // The buffer is the reported size plus ten more characters.
    std::vector<WCHAR> name(size + 10);
    size = DWORD(name.size());
    if (!GetUserNameW(name.data(), &size)) throwSystemError(GetLastError(), absent);
    // On success size counts the terminator, hence size - 1. The check for 0 keeps the length from
    // wrapping.
    return String::fromU16(std::u16string_view(name.data(), size > 0 ? size - 1 : 0));
}

P<IProcessorInformation> CSystem::getProcessorInformation() {
    return createProcessorInformation();
}

P<IArray> CSystem::getDisplayInformation() {
    P<IArray> displays = makeObject<CArray>(10);
    DISPLAY_DEVICEW device{};
    device.cb = sizeof device;
    // Enumerates adapters by index until the call fails, and adds only those attached to the
    // desktop.
    for (DWORD index = 0; EnumDisplayDevicesW(nullptr, index, &device, EDD_GET_DEVICE_INTERFACE_NAME) == TRUE;
         ++index) {
        if (device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)
            displays->add(createDisplayInformation(device).get());
        // The structure is cleared and cb set again before each call, so no field of the previous
        // device carries over.
        device = DISPLAY_DEVICEW{};
        device.cb = sizeof device;
    }
    return displays;
}

P<IEnum> CSystem::getNetworkAdapters() {
    P<IArray> adapters = makeObject<CArray>(10);
    // Starts at 15000 bytes. On ERROR_BUFFER_OVERFLOW the call updates size and is tried again, up
    // to four calls in all.
    DWORD size = 15000;
    std::vector<std::uint64_t> buffer;
    DWORD result = ERROR_BUFFER_OVERFLOW;
    for (int call = 0; call < 4 && result == ERROR_BUFFER_OVERFLOW; ++call) {
        // A uint64_t vector keeps the buffer 8-byte aligned, and the +1 rounds the division up.
        buffer.assign(size / sizeof(std::uint64_t) + 1, 0);
        auto* first = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
        result = GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_INCLUDE_PREFIX, nullptr, first, &size);
    }
    if (result == ERROR_SUCCESS) {
        // Walks the linked list inside buffer and keeps only Ethernet and 802.11 adapters.
        for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter; adapter = adapter->Next)
            if (adapter->IfType == IF_TYPE_ETHERNET_CSMACD || adapter->IfType == IF_TYPE_IEEE80211)
                adapters->add(createNetworkAdapterInformation(*adapter).get());
    }
    // Any other result, including overflow after the last try, gives an empty enumeration.
    return arrayToEnum(adapters);
}

bool CSystem::isTouchInputAvailable() {
    if (isWinXP()) return false;
    const int digitizer = GetSystemMetrics(SM_DIGITIZER);
    // Needs the digitizer to be ready and to report either multiple inputs or integrated touch.
    return (digitizer & NID_READY) && (digitizer & (NID_MULTI_INPUT | NID_INTEGRATED_TOUCH));
}

bool CSystem::setKeepAwake(int32_t flags) {
    EXECUTION_STATE state = 0;
    if (flags & keepAwakeContinuous) state |= ES_CONTINUOUS;
    if (flags & keepAwakeDisplay) state |= ES_DISPLAY_REQUIRED;
    if (flags & keepAwakeSystem) state |= ES_SYSTEM_REQUIRED;
    // The call returns the previous state, and 0 on failure.
    return SetThreadExecutionState(state) != 0;
}

// The toolkit scales the windows for the screen itself; the process declares
// no awareness of its own, and the system has no query for one, so the
// answers are those of a system without it.
bool CSystem::isDPIAware() {
    // -1 means not asked yet. The first call stores 0, so every call answers false.
    int32_t known = dpiAwareness.load();
    if (known >= 0) return known > 0;
    dpiAwareness.store(0);
    return false;
}

int32_t CSystem::getDPIAwareness() {
    return 1;
}

}  // namespace vexa::win32
