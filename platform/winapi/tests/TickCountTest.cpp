/*
 * Checks that GetTickCount advances with real time and agrees with the uptime in /proc/uptime,
 * with both taken modulo 2^32.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "platform/winapi/WinApi.h"

namespace {

TEST(TickCount, CountsMillisecondsSinceTheSystemStarted) {
    const DWORD before = GetTickCount();
    Sleep(50);
    const DWORD elapsed = GetTickCount() - before;
    EXPECT_GE(elapsed, 50u);
    EXPECT_LT(elapsed, 5000u);
    std::ifstream uptime("/proc/uptime");
    double seconds = 0;
    uptime >> seconds;
    // Taken modulo 2^32 on both sides: the count wraps after 49.7 days.
    const auto expected = static_cast<DWORD>(static_cast<std::uint64_t>(seconds * 1000));
    // GetTickCount is read after /proc/uptime, so it is at or just past the expected value and the
    // unsigned difference stays small across a wrap.
    EXPECT_LT(DWORD(GetTickCount() - expected), 5000u);
}

}  // namespace
