/*
 * Tests the window and message-queue emulation: class registration, window creation and
 * destruction, user data, posting, peeking and getting with window and range filters, timers,
 * dispatch and the wake-up hook. recordingProc appends every message it receives to the
 * thread-local seen list and returns the message number plus 1000, so a test can tell which
 * messages reached the window procedure. Each test body runs on a new thread through
 * onFreshThread. Tests that need a window of another thread create it on one fresh thread and use
 * it from a second one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/winapi/WinApi.h"

namespace {

using std::chrono::milliseconds;

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
};

// Each test runs on a thread of its own, so its queue holds nothing that other
// tests left behind.
thread_local std::vector<Seen> seen;

LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    seen.push_back({window, message, wParam});
    // Adding 1000 makes every result differ from the 0 that DispatchMessageW returns for a thread
    // message.
    return LRESULT(message + 1000);
}

LPCWSTR testClass() {
    // The static initializer registers the class only the first time it is needed. A second
    // RegisterClassW with the same name would fail with ERROR_CLASS_ALREADY_EXISTS.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &recordingProc;
        windowClass.lpszClassName = u"parlavo.test.Recording";
        return RegisterClassW(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    return u"parlavo.test.Recording";
}

// Makes a zero-sized popup of the recording class. A given parent owns the new window, and a
// destroyed parent makes creation fail.
HWND makeWindow(HWND parent = nullptr) {
    return CreateWindowExW(0, testClass(), u"", WS_POPUP, 0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

template <class Body>
void onFreshThread(Body body) {
    std::thread(body).join();
}

// Every message waiting now, as (window, message, wParam), removing them.
std::vector<Seen> drain(HWND window = nullptr, UINT filterMin = 0, UINT filterMax = 0) {
    std::vector<Seen> taken;
    MSG msg;
    // A filter range of 0 to 0 takes every message, and a null window takes messages for any
    // window as well as thread messages.
    while (PeekMessageW(&msg, window, filterMin, filterMax, PM_REMOVE))
        taken.push_back({msg.hwnd, msg.message, msg.wParam});
    return taken;
}

TEST(Messages, ClassesAreRegisteredOnceAndFoundIgnoringCase) {
    onFreshThread([] {
        // Classes outlive the test: each run registers a name of its own.
        static int run = 0;
        const std::u16string suffix(1, char16_t(u'a' + run++ % 26));
        const std::u16string name = u"parlavo.test.Once." + suffix, shouted = u"PARLAVO.Test.ONCE." + suffix;
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &recordingProc;
        windowClass.lpszClassName = name.c_str();
        EXPECT_NE(RegisterClassW(&windowClass), 0);
        EXPECT_EQ(RegisterClassW(&windowClass), 0);
        EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

        HWND window = CreateWindowExW(0, shouted.c_str(), u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(window, nullptr);
        DestroyWindow(window);
    });
}

TEST(Messages, CreationRefusesUnknownClassesAndDeadParents) {
    onFreshThread([] {
        EXPECT_EQ(
            CreateWindowExW(0, u"parlavo.test.NoSuchClass", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
            nullptr);
        EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

        HWND parent = makeWindow();
        ASSERT_TRUE(DestroyWindow(parent));
        // A destroyed window cannot serve as a parent, and destroying it a second time fails.
        EXPECT_EQ(makeWindow(parent), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_FALSE(DestroyWindow(parent));
    });
}

TEST(Messages, UserDataHoldsAPointer) {
    onFreshThread([] {
        HWND window = makeWindow();
        int object = 0;
        auto value = reinterpret_cast<LONG_PTR>(&object);
        // Setting returns the previous value: 0 on a new window, then the pointer that was stored
        // before.
        EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, value), 0);
        EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), value);
        EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, 0), value);
        // An index this layer does not support fails with ERROR_INVALID_INDEX and returns 0.
        EXPECT_EQ(SetWindowLongPtrW(window, -4, 1), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
        DestroyWindow(window);
    });
}

TEST(Messages, PostedMessagesComeInOrderAndReachTheWindowProcedure) {
    onFreshThread([] {
        HWND window = makeWindow();
        seen.clear();
        EXPECT_TRUE(PostMessageW(window, WM_USER + 1, 10, 0));
        EXPECT_TRUE(PostMessageW(nullptr, WM_USER + 2, 20, 0));
        EXPECT_TRUE(PostMessageW(window, WM_USER + 3, 30, 0));
        MSG msg;
        std::vector<LRESULT> results;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) results.push_back(DispatchMessageW(&msg));
        // The thread message has no window to go to.
        EXPECT_EQ(results, (std::vector<LRESULT>{WM_USER + 1 + 1000, 0, WM_USER + 3 + 1000}));
        // seen holds only the two window messages, in the order they were posted.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].wParam, 10u);
        EXPECT_EQ(seen[1].wParam, 30u);
        DestroyWindow(window);
    });
}

TEST(Messages, FiltersSelectWindowAndRangeAndLeaveTheRest) {
    onFreshThread([] {
        HWND first = makeWindow();
        HWND second = makeWindow();
        PostMessageW(first, WM_USER, 1, 0);
        PostMessageW(second, WM_USER + 5, 2, 0);
        PostMessageW(nullptr, WM_QUIT, 3, 0);
        PostMessageW(first, WM_USER + 9, 4, 0);

        MSG msg;
        // PM_NOREMOVE looks without taking, and filtering on second skips the earlier message for
        // first.
        ASSERT_TRUE(PeekMessageW(&msg, second, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.wParam, 2u);
        // A read of one range never takes WM_QUIT.
        auto ranged = drain(nullptr, WM_USER + 1, WM_USER + 9);
        ASSERT_EQ(ranged.size(), 2u);
        EXPECT_EQ(ranged[0].wParam, 2u);
        EXPECT_EQ(ranged[1].wParam, 4u);
        auto rest = drain();
        ASSERT_EQ(rest.size(), 2u);
        EXPECT_EQ(rest[0].wParam, 1u);
        EXPECT_EQ(rest[1].message, WM_QUIT);
        DestroyWindow(first);
        DestroyWindow(second);
    });
}

TEST(Messages, GetMessageAnswersZeroForQuitAndRefusesForeignWindows) {
    HWND foreign = nullptr;
    onFreshThread([&] { foreign = makeWindow(); });
    onFreshThread([&] {
        MSG msg;
        // Filtering on a window that belongs to another thread returns -1.
        EXPECT_EQ(GetMessageW(&msg, foreign, 0, 0), -1);
        PostMessageW(nullptr, WM_USER, 0, 0);
        PostMessageW(nullptr, WM_QUIT, 7, 0);
        EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
        // GetMessageW returns 1 for an ordinary message and 0 once it takes WM_QUIT, whose wParam
        // is the 7 that was posted.
        EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
        EXPECT_EQ(msg.wParam, 7u);
    });
    DestroyWindow(foreign);
}

TEST(Messages, PostFromAnotherThreadWakesAWaitingReader) {
    onFreshThread([] {
        HWND window = makeWindow();
        std::thread poster([window] {
            std::this_thread::sleep_for(milliseconds(30));
            PostMessageW(window, WM_USER + 4, 44, 0);
        });
        MSG msg;
        // The reader blocks on an empty queue until the poster thread adds a message for the
        // reader's window 30 ms later.
        EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
        EXPECT_EQ(msg.wParam, 44u);
        poster.join();
        DestroyWindow(window);
    });
}

TEST(Messages, PostingFailsForDeadWindowsEndedThreadsAndAFullQueue) {
    HWND orphan = nullptr;
    onFreshThread([&] { orphan = makeWindow(); });
    // The window's thread has ended, so posting fails even though the window was never destroyed.
    // DestroyWindow from this thread still succeeds, and posting still fails afterwards.
    EXPECT_FALSE(PostMessageW(orphan, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_TRUE(DestroyWindow(orphan));
    EXPECT_FALSE(PostMessageW(orphan, WM_USER, 0, 0));

    onFreshThread([] {
        int accepted = 0;
        while (PostMessageW(nullptr, WM_USER, 0, 0) && accepted < 20000) ++accepted;
        EXPECT_EQ(accepted, 10000);
        EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
        EXPECT_EQ(drain().size(), 10000u);
    });
}

TEST(Messages, TimersTickAfterPostedMessagesAndCollapseMissedPeriods) {
    onFreshThread([] {
        HWND window = makeWindow();
        EXPECT_EQ(SetTimer(window, 17, 20, nullptr), 17u);
        // About three 20 ms periods pass, yet the drain finds a single WM_TIMER, placed after the
        // posted message.
        std::this_thread::sleep_for(milliseconds(70));  // several periods pass unread
        PostMessageW(window, WM_USER, 0, 0);
        auto taken = drain();
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_EQ(taken[0].message, WM_USER);
        EXPECT_EQ(taken[1].message, WM_TIMER);
        EXPECT_EQ(taken[1].wParam, 17u);

        MSG msg;
        // After the drain no tick is pending, so GetMessageW blocks until the next period ends.
        EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);  // waits for the next period
        EXPECT_EQ(msg.message, WM_TIMER);
        EXPECT_TRUE(KillTimer(window, 17));
        EXPECT_FALSE(KillTimer(window, 17));
        // With the timer killed and the queue empty there is nothing to wait for, so the wait time
        // is INFINITE.
        EXPECT_EQ(plv::winapi::getMessageQueueWaitTime(), INFINITE);
        DestroyWindow(window);
    });
}

TEST(Messages, TimersBelongToTheWindowsThreadAndTakeNoCallback) {
    HWND foreign = nullptr;
    onFreshThread([&] { foreign = makeWindow(); });
    onFreshThread([&] {
        HWND window = makeWindow();
        // A timer on another thread's window is refused, and so are a callback and a null window.
        // None of these calls leaves a timer behind, so the wait time stays INFINITE.
        EXPECT_EQ(SetTimer(foreign, 1, 50, nullptr), 0u);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        EXPECT_EQ(SetTimer(window, 1, 50, [](HWND, UINT, UINT_PTR, DWORD) {}), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(SetTimer(nullptr, 1, 50, nullptr), 0u);
        EXPECT_EQ(plv::winapi::getMessageQueueWaitTime(), INFINITE);
        DestroyWindow(window);
    });
    DestroyWindow(foreign);
}

TEST(Messages, DestroyingAWindowTakesItsOwnedWindowsTimersAndMessages) {
    onFreshThread([] {
        HWND owner = makeWindow();
        HWND owned = makeWindow(owner);
        HWND other = makeWindow();
        SetTimer(owned, 3, 10, nullptr);
        PostMessageW(owner, WM_USER, 1, 0);
        PostMessageW(owned, WM_USER, 2, 0);
        PostMessageW(other, WM_USER, 3, 0);
        // Destroying the owner also destroys the owned window, its timer and the messages queued
        // for both windows. Only the message for other remains.
        EXPECT_TRUE(DestroyWindow(owner));
        EXPECT_FALSE(DestroyWindow(owned));
        auto rest = drain();
        ASSERT_EQ(rest.size(), 1u);
        EXPECT_EQ(rest[0].wParam, 3u);
        EXPECT_EQ(plv::winapi::getMessageQueueWaitTime(), INFINITE);
        DestroyWindow(other);
    });
}

TEST(Messages, DispatchOnlyOnTheWindowsThread) {
    HWND foreign = nullptr;
    onFreshThread([&] { foreign = makeWindow(); });
    onFreshThread([&] {
        seen.clear();
        // A message for another thread's window is not delivered: dispatch returns 0 and the
        // procedure is never called.
        MSG msg{foreign, WM_USER, 0, 0, 0, {0, 0}};
        EXPECT_EQ(DispatchMessageW(&msg), 0);
        EXPECT_TRUE(seen.empty());
    });
    DestroyWindow(foreign);
}

TEST(Messages, WakeUpIsCalledForPostsFromAnyThreadAndForNewTimers) {
    onFreshThread([] {
        HWND window = makeWindow();
        std::atomic<int> wakeUps{0};
        // The hook runs for every post, including one from another thread, and whenever a timer is
        // set.
        plv::winapi::setMessageQueueWakeUp([&] { ++wakeUps; });
        std::thread([window] { PostMessageW(window, WM_USER, 0, 0); }).join();
        EXPECT_EQ(wakeUps, 1);
        // A waiting message makes the wait time 0. With only the 500 ms timer left, the wait is
        // above 0 and at most 500.
        EXPECT_EQ(plv::winapi::getMessageQueueWaitTime(), 0u);
        drain();
        SetTimer(window, 5, 500, nullptr);
        EXPECT_EQ(wakeUps, 2);
        DWORD wait = plv::winapi::getMessageQueueWaitTime();
        EXPECT_GT(wait, 0u);
        EXPECT_LE(wait, 500u);
        plv::winapi::setMessageQueueWakeUp(nullptr);
        PostMessageW(window, WM_USER, 0, 0);
        EXPECT_EQ(wakeUps, 2);
        DestroyWindow(window);
    });
}

}  // namespace
