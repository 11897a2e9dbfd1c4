/*
 * Checks that a critical section lets its owner enter again, and that TryEnterCriticalSection on
 * another thread fails at once until every entry is left. tryFromAnotherThread runs one attempt on
 * a new thread, leaves again if it got in, and joins before returning.
 */
#include "platform/winapi/WinApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// TryEnterCriticalSection from another thread, with how long it took.
BOOL tryFromAnotherThread(CRITICAL_SECTION& section, std::chrono::milliseconds& took) {
    BOOL entered = FALSE;
    // The values entered and took are read only after join.
    std::thread other([&] {
        const auto start = std::chrono::steady_clock::now();
        entered = TryEnterCriticalSection(&section);
        took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (entered) LeaveCriticalSection(&section);
    });
    other.join();
    return entered;
}

TEST(CriticalSection, OwnerReentersWhileOthersAreRefusedAtOnce) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    std::chrono::milliseconds took{};

    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    LeaveCriticalSection(&section);

    EXPECT_FALSE(tryFromAnotherThread(section, took));
    // Well under any wait, so the attempt did not block.
    EXPECT_LT(took.count(), 100);

    LeaveCriticalSection(&section);
    EXPECT_FALSE(tryFromAnotherThread(section, took)) << "still entered once";

    LeaveCriticalSection(&section);
    EXPECT_TRUE(tryFromAnotherThread(section, took));
    DeleteCriticalSection(&section);
}

}  // namespace
