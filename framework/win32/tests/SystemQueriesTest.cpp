/*
 * Checks the system-query facade against the values Linux reports itself. It covers the OS name
 * built from os-release text, kernel release and machine type. It compares user, host, processor
 * and memory figures with the POSIX calls they must agree with, and checks that information
 * objects are new on each call. Languages come from locale variables, and touch input is read from
 * a fake input-device folder. The tests on the fixture share its `system`, `environment` and
 * `folder` members.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/core/Array.h"
#include "framework/core/Enum.h"
#include "framework/core/Errors.h"
#include "framework/core/SystemInformation.h"
#include "framework/win32/tests/SystemTestSupport.h"

using namespace vexa;
using namespace vexa::win32;
namespace fs = std::filesystem;

namespace {

// Gives the fixture tests the `system`, `environment` and `folder` members of test::SystemTest.
class SystemQueries : public test::SystemTest {};

// The cases show that PRETTY_NAME wins over NAME plus VERSION and that single quotes, escaped
// quotes included, are unwrapped. The kernel part appears only when a kernel is given. x86_64 and
// i686 get a bitness, the aarch64 case none. Without os-release text the name falls back to
// "Linux".
TEST(SystemOSName, TheDistributionTheKernelAndTheBitness) {
    struct Case {
        const char* osRelease;
        const char* kernel;
        const char* machine;
        const char* expected;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "6.1.0-18-amd64", "x86_64", "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0-18-amd64), 64-bit"},
        {"NAME=Fedora\nVERSION='39 (Workstation \\'Edition\\')'\n", "6.5.6", "i686",
         "Fedora 39 (Workstation 'Edition') (kernel 6.5.6), 32-bit"},
        {"NAME=Alpine\n", "6.6.1", "aarch64", "Alpine (kernel 6.6.1)"},
        {"", "5.10.0", "x86_64", "Linux (kernel 5.10.0), 64-bit"},
        {"PRETTY_NAME=\n", "", "riscv64", "Linux"},
    };
    // Streaming the expected text names the failing case in the report.
    for (const Case& c : cases)
        EXPECT_EQ(CSystem::formatOSName(c.osRelease, c.kernel, c.machine), String::fromUTF8(c.expected)) << c.expected;
}

TEST_F(SystemQueries, TheMachineAndItsUser) {
    P<COSVersionInfo> os = system->getOSName();
    utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    // The name must hold "(kernel <release>)" with the exact release that uname reports.
    EXPECT_NE(os->getName().toUTF8().find(std::string("(kernel ") + names.release + ")"), std::string::npos);
    // std::stoi reads only the leading digits, so "6.1.0-18-amd64" gives a major version of 6.
    EXPECT_EQ(os->getMajor(), std::stoi(names.release));
    EXPECT_EQ(os->getRelease(), 0);

    passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(system->getUserName(), String::fromUTF8(user->pw_name));
    // The buffer is one longer than the size passed to gethostname and starts zeroed, so a
    // terminating zero always remains.
    char host[HOST_NAME_MAX + 1] = {};
    ::gethostname(host, HOST_NAME_MAX);
    EXPECT_EQ(system->getComputerName(), String::fromUTF8(host));
    // The count must match online processors, not configured ones.
    EXPECT_EQ(system->getNumberOfProcessors(), ::sysconf(_SC_NPROCESSORS_ONLN));

    MemoryStatusRecord memory;
    system->getMemoryStatus(memory);
    EXPECT_GT(memory.totalPhysical, 0u);
    // For both physical and virtual memory, the available amount may not exceed the total.
    EXPECT_LE(memory.availablePhysical, memory.totalPhysical);
    EXPECT_GT(memory.totalVirtual, 0u);
    EXPECT_LE(memory.availableVirtual, memory.totalVirtual);
}

TEST_F(SystemQueries, ProcessorDisplaysAndAdaptersAreNewInformationObjects) {
    EXPECT_EQ(system->getProcessorInformation()->getNumberOfProcessors(), uint32_t(::sysconf(_SC_NPROCESSORS_ONLN)));
    // Two calls must yield two distinct objects, not a cached one.
    EXPECT_NE(system->getProcessorInformation().get(), system->getProcessorInformation().get());
    P<IArray> displays = system->getDisplayInformation();
    for (int32_t i = 0; i < displays->getCount(); ++i)
        EXPECT_NE(interfaceCast<IDisplayInformation>(displays->get(i)), nullptr);
    // Only wired and wireless adapters: never the loopback interface.
    for (P<IEnum> adapters = system->getNetworkAdapters(); adapters->hasMoreElements();) {
        // Every enumerated element must be a network adapter information object.
        auto* adapter = interfaceCast<INetworkAdapterInformation>(adapters->nextElement().get());
        ASSERT_NE(adapter, nullptr);
        EXPECT_NE(adapter->getFriendlyName(), String("lo"));
    }
}

TEST_F(SystemQueries, LanguagesComeFromTheEnvironment) {
    // Clears the variables that would take precedence, so LANG alone decides.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) environment.set(name, nullptr);
    environment.set("LANG", "de_AT.UTF-8");
    // "de_AT.UTF-8" loses its encoding and its underscore becomes a hyphen, giving "de-AT".
    EXPECT_EQ(system->getUserLanguage(), String("de-AT"));
    EXPECT_EQ(system->getSystemLanguage(), String("de-AT"));
    // The C locale names no language, so both queries below must throw with their own message.
    environment.set("LANG", "C");
    try {
        system->getUserLanguage();
        ADD_FAILURE() << "no error";
    } catch (const CException& error) {
        EXPECT_EQ(error.getMessage(), String("Unable to determine the user language of the system"));
    }
    try {
        system->getSystemLanguage();
        ADD_FAILURE() << "no error";
    } catch (const CException& error) {
        EXPECT_EQ(error.getMessage(), String("Unable to determine the system language of the system"));
    }
}

TEST_F(SystemQueries, TouchScreensDisplayAndPower) {
    // Input devices as the kernel lists them: a touch screen reports direct
    // input and several contacts.
    auto device = [&](const std::string& name, const char* properties, const char* abs) {
        fs::create_directories(folder / "input" / name / "capabilities");
        std::ofstream(folder / "input" / name / "properties") << properties << "\n";
        std::ofstream(folder / "input" / name / "capabilities" / "abs") << abs << "\n";
    };
    // The two devices share the same abs capabilities and differ only in their properties value.
    device("input3", "5", "20000000000003");  // a touch pad: several contacts, not direct
    // Points the device lookup at the fake folder.
    plv::winapi::setInputDeviceFolderForTesting((folder / "input").c_str());
    EXPECT_FALSE(system->isTouchInputAvailable());
    device("input7", "2", "20000000000003");  // a touch screen
    // Adding a device flips the answer, so the folder is read again on each call.
    EXPECT_TRUE(system->isTouchInputAvailable());
    plv::winapi::setInputDeviceFolderForTesting("");

    // Neither can this system keep awake nor does the process declare a
    // display awareness of its own.
    EXPECT_FALSE(system->setKeepAwake(keepAwakeContinuous | keepAwakeDisplay | keepAwakeSystem));
    EXPECT_FALSE(system->isDPIAware());
    // Asked twice, to show that the answer stays false on a repeated call.
    EXPECT_FALSE(system->isDPIAware());
    EXPECT_EQ(system->getDPIAwareness(), 1);
}

}  // namespace
