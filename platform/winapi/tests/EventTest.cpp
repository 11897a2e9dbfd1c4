/*
 * Tests the event and handle emulation. CreateEventW's manual-reset and initial-state flags decide
 * what two zero-timeout waits return. A manual-reset event stays signalled until ResetEvent and
 * releases every blocked waiter, while an auto-reset event releases one waiter and clears itself.
 * Closed, stray, null or wrong-kind handles fail with ERROR_INVALID_HANDLE. The threaded tests
 * sleep briefly so the waiters can reach their wait before the event is set.
 */
#include "platform/winapi/WinApi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(Event, FirstAndSecondWaitByKindAndInitialState) {
    struct Case {
        BOOL manualReset;
        BOOL initialState;
        DWORD first;
        DWORD second;
    };
    // Each row gives the result of a first wait and an immediately following second wait. For
    // example, an auto-reset event created signalled answers WAIT_OBJECT_0 once and then
    // WAIT_TIMEOUT, because the first successful wait clears it.
    const Case cases[] = {
        {TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
        {TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},
        {FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
    };
    for (const Case& c : cases) {
        HANDLE event = CreateEventW(nullptr, c.manualReset, c.initialState, nullptr);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(WaitForSingleObject(event, 0), c.first) << c.manualReset << c.initialState;
        EXPECT_EQ(WaitForSingleObject(event, 0), c.second) << c.manualReset << c.initialState;
        EXPECT_TRUE(CloseHandle(event));
    }
}

TEST(Event, ManualResetStaysSetUntilReset) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const auto start = steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(event, 50), WAIT_TIMEOUT);
    // A timed-out wait must have lasted at least its whole timeout and must not return early.
    EXPECT_GE(steady_clock::now() - start, milliseconds(50));

    EXPECT_TRUE(SetEvent(event));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Event, ManualResetReleasesEveryWaiter) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] {
            if (WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0) ++released;
        });
    // The sleep gives the four threads time to reach their wait, and the check shows that none was
    // released before SetEvent.
    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_EQ(released, 0);
    SetEvent(event);
    for (std::thread& waiter : waiters) waiter.join();
    EXPECT_EQ(released, 4);
    CloseHandle(event);
}

TEST(Event, AutoResetReleasesExactlyOneWaiter) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<int> released{0}, timedOut{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            // The 300 ms bound lets the two waiters that are not released time out, so every
            // thread can be joined.
            const DWORD result = WaitForSingleObject(event, 300);
            ++(result == WAIT_OBJECT_0 ? released : timedOut);
        });
    std::this_thread::sleep_for(milliseconds(20));
    SetEvent(event);
    for (std::thread& waiter : waiters) waiter.join();
    EXPECT_EQ(released, 1);
    EXPECT_EQ(timedOut, 2);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "the released waiter cleared it";
    CloseHandle(event);
}

TEST(Handle, ClosedStrayOrWrongKindHandlesFailAsInvalid) {
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
    ASSERT_TRUE(CloseHandle(event));
    // local supplies an address that was never returned as a handle.
    int local = 0;

    struct Case {
        const char* what;
        std::function<bool()> fails;
    };
    const Case cases[] = {
        {"wait on null", [] { return WaitForSingleObject(nullptr, 0) == WAIT_FAILED; }},
        {"wait on a stray pointer", [&] { return WaitForSingleObject(&local, 0) == WAIT_FAILED; }},
        {"wait on a closed event", [&] { return WaitForSingleObject(event, 0) == WAIT_FAILED; }},
        {"close twice", [&] { return CloseHandle(event) == FALSE; }},
        {"close the invalid handle value", [] { return CloseHandle(INVALID_HANDLE_VALUE) == FALSE; }},
        {"set a mutex", [&] { return SetEvent(mutex) == FALSE; }},
        {"release an event", [&] { return ReleaseMutex(event) == FALSE; }},
    };
    for (const Case& c : cases) {
        // Clearing the error first makes each case prove that its own failing call set
        // ERROR_INVALID_HANDLE.
        SetLastError(ERROR_SUCCESS);
        EXPECT_TRUE(c.fails()) << c.what;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << c.what;
    }
    CloseHandle(mutex);
}

}  // namespace
