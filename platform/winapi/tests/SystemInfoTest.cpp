/*
 * Tests system-information calls against what POSIX reports: host and user names with Windows
 * buffer-size rules, the locale name taken from LANG, memory and processor figures, and
 * SM_DIGITIZER worked out from input-device folders. The device test redirects the folder to a
 * temporary tree through setInputDeviceFolderForTesting and adds devices one by one, checking the
 * metric after each.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"
#include "platform/winapi/tests/EnvironmentScope.h"

namespace fs = std::filesystem;
using plv::winapi::utf16Of;

namespace {

TEST(SystemInfo, NamesFollowTheBufferRules) {
    // The buffer is zeroed and one longer than the length given, so the name stays terminated even
    // when gethostname truncates it.
    char host[HOST_NAME_MAX + 1] = {};
    ::gethostname(host, HOST_NAME_MAX);
    const std::u16string hostName = utf16Of(host);
    WCHAR buffer[300];
    // A size of 1 is too small: the call fails with ERROR_BUFFER_OVERFLOW and sets the size needed
    // with the NUL, e.g. 4 for "box"; the retry then reports 3, without it.
    DWORD size = 1;
    EXPECT_FALSE(GetComputerNameW(buffer, &size));
    EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(size, hostName.size() + 1);
    EXPECT_TRUE(GetComputerNameW(buffer, &size));
    EXPECT_EQ(size, hostName.size()) << "without the NUL";
    EXPECT_EQ(std::u16string(buffer), hostName);

    // The user is looked up by effective uid, matching the name GetUserNameW is expected to give.
    const std::u16string userName = utf16Of(::getpwuid(::geteuid())->pw_name);
    size = 0;
    // A null buffer with size 0 only asks for the size; unlike GetComputerNameW, the successful
    // call below still counts the NUL.
    EXPECT_FALSE(GetUserNameW(nullptr, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, userName.size() + 1);
    EXPECT_TRUE(GetUserNameW(buffer, &size));
    EXPECT_EQ(size, userName.size() + 1) << "with the NUL";
    EXPECT_EQ(std::u16string(buffer), userName);
}

TEST(SystemInfo, TheSystemsLocaleIsTheUsers) {
    plv::test::EnvironmentScope environment;
    // These variables are unset so that LANG alone decides the locale in every case.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) environment.set(name, nullptr);
    WCHAR name[LOCALE_NAME_MAX_LENGTH];
    struct Case {
        const char* lang;
        const char16_t* expected;  // null: no locale
    } cases[] = {{"pt_BR.UTF-8", u"pt-BR"}, {"fr", u"fr"}, {"C", nullptr}, {nullptr, nullptr}};
    for (const Case& c : cases) {
        environment.set("LANG", c.lang);
        // "pt_BR.UTF-8" becomes "pt-BR": the encoding is dropped and '_' becomes '-', so the count
        // is 5 + 1 = 6; "C" and an unset LANG give 0.
        const int n = GetSystemDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
        if (!c.expected) {
            EXPECT_EQ(n, 0) << (c.lang ? c.lang : "(unset)");
            continue;
        }
        EXPECT_EQ(n, int(std::u16string(c.expected).size() + 1));
        EXPECT_EQ(std::u16string(name), c.expected);
        // A null buffer of length 0 returns the size needed, and one less than that fails with
        // ERROR_INSUFFICIENT_BUFFER.
        EXPECT_EQ(GetSystemDefaultLocaleName(nullptr, 0), n);
        EXPECT_EQ(GetSystemDefaultLocaleName(name, n - 1), 0);
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    }
}

TEST(SystemInfo, MemoryAndProcessors) {
    MEMORYSTATUSEX memory{};
    // Any dwLength other than sizeof the struct is refused with ERROR_INVALID_PARAMETER.
    memory.dwLength = 60;
    EXPECT_FALSE(GlobalMemoryStatusEx(&memory));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    memory.dwLength = sizeof memory;
    ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
    EXPECT_GT(memory.ullTotalPhys, 0u);
    EXPECT_LE(memory.ullAvailPhys, memory.ullTotalPhys);
    // The page-file total includes physical memory, so it can never be smaller.
    EXPECT_GE(memory.ullTotalPageFile, memory.ullTotalPhys);
    EXPECT_LE(memory.dwMemoryLoad, 100u);
    EXPECT_LT(memory.ullAvailVirtual, memory.ullTotalVirtual) << "this program maps some of its space";

    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // Processor count and page size must be the online figures sysconf reports.
    EXPECT_EQ(info.dwNumberOfProcessors, DWORD(::sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_EQ(info.dwPageSize, DWORD(::sysconf(_SC_PAGESIZE)));
    EXPECT_NE(info.dwActiveProcessorMask, 0u);
    utsname names{};
    ::uname(&names);
    // The architecture is checked only on the two machine names the test knows.
    if (std::string(names.machine) == "x86_64") EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
    if (std::string(names.machine) == "aarch64") EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_ARM64);
}

TEST(SystemInfo, ATouchScreenIsADirectMultiTouchDevice) {
    const fs::path base = fs::temp_directory_path() / ("plv-input-" + std::to_string(::getpid()));
    fs::remove_all(base);
    // Writes one device folder with its properties file and a capabilities/abs file, each holding
    // one line.
    auto device = [&](const std::string& name, const char* properties, const char* abs) {
        fs::create_directories(base / name / "capabilities");
        std::ofstream(base / name / "properties") << properties << "\n";
        std::ofstream(base / name / "capabilities" / "abs") << abs << "\n";
    };
    fs::create_directories(base);
    plv::winapi::setInputDeviceFolderForTesting(base.c_str());
    struct Case {
        const char* name;
        const char* properties;
        const char* abs;
        // The metric is read after each device is added, so it stays 0 until the one counted
        // device exists, and only input9 makes it non-zero.
        int expected;  // after this device is added
    } cases[] = {
        {"input0", "0", "3", 0},                 // a mouse-like device
        {"input1", "5", "660800001000003", 0},   // a touch pad: several contacts, not direct
        {"input2", "2", "3", 0},                 // a pen tablet screen: direct, one contact
        {"event4", "2", "20000000000000", 0},    // not a device entry
        {"input5", "2", "20000000000000 0", 0},  // the bit in the upper word is another one
        {"input9", "2", "20000000000003", NID_READY | NID_MULTI_INPUT | NID_INTEGRATED_TOUCH},
    };
    // With an empty device folder there is no digitizer.
    EXPECT_EQ(GetSystemMetrics(SM_DIGITIZER), 0);
    for (const Case& c : cases) {
        device(c.name, c.properties, c.abs);
        EXPECT_EQ(GetSystemMetrics(SM_DIGITIZER), c.expected) << c.name;
    }
    EXPECT_EQ(GetSystemMetrics(0), 0);
    // The folder is reset before its tree is removed.
    plv::winapi::setInputDeviceFolderForTesting("");
    fs::remove_all(base);

    // Keeping the display on is not supported: the call returns 0 with ERROR_NOT_SUPPORTED.
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED), 0u);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

}  // namespace
