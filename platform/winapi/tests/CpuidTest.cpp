/*
 * Checks identifyProcessor, which fills four registers for a CPUID leaf and subleaf and returns
 * false, with the registers zeroed, for the refused leaves tested here. It also checks that
 * GetNativeSystemInfo agrees with GetSystemInfo and with the online processor count.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/winapi/WinApi.h"

using plv::winapi::identifyProcessor;

namespace {

#if defined(__i386__) || defined(__x86_64__)
TEST(ProcessorIdentification, AnswersTheLeavesTheProcessorHasAndRefusesOthers) {
    DWORD registers[4] = {};
    ASSERT_TRUE(identifyProcessor(0, 0, registers));
    const DWORD highest = registers[0];
    EXPECT_GE(highest, 1u);
    char vendor[13] = {};
    // The vendor string is read from registers 1, 3 and 2 in that order, and a length of 12 shows
    // none of them held a zero byte.
    std::memcpy(vendor, &registers[1], 4);
    std::memcpy(vendor + 4, &registers[3], 4);
    std::memcpy(vendor + 8, &registers[2], 4);
    EXPECT_EQ(std::strlen(vendor), 12u) << vendor;

    // The 0xAB fill shows that the refused call clears the registers.
    std::memset(registers, 0xAB, sizeof registers);
    EXPECT_FALSE(identifyProcessor(highest + 1, 0, registers));
    for (DWORD value : registers) EXPECT_EQ(value, 0u);

    // The extended range is bounded the same way, by its own highest leaf.
    ASSERT_TRUE(identifyProcessor(0x80000000, 0, registers));
    EXPECT_FALSE(identifyProcessor(registers[0] + 1, 0, registers));
}
#else
TEST(ProcessorIdentification, IsNotThereOnOtherProcessors) {
    DWORD registers[4] = {1, 2, 3, 4};
    EXPECT_FALSE(identifyProcessor(0, 0, registers));
    for (DWORD value : registers) EXPECT_EQ(value, 0u);
}
#endif

TEST(ProcessorIdentification, TheNativeSystemIsTheSystemTheProcessRunsOn) {
    SYSTEM_INFO info{}, native{};
    GetSystemInfo(&info);
    GetNativeSystemInfo(&native);
    EXPECT_EQ(native.wProcessorArchitecture, info.wProcessorArchitecture);
    EXPECT_EQ(native.dwNumberOfProcessors, DWORD(sysconf(_SC_NPROCESSORS_ONLN)));
}

}  // namespace
