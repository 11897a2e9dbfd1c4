/*
 * Tests thread calls: _beginthreadex, whose handle becomes signalled when the thread ends,
 * SetThreadPriority and GetThreadPriority mapped onto per-thread nice values, refusal of starts
 * that cannot be honoured, and Sleep. Gate gives each test a thread that records its id and then
 * blocks on the go event until the test sets it; the thread then sets done. Gate's destructor sets
 * go and waits for done, so a test that fails early still ends its thread. One test forks a child
 * without privileges and reads the outcome from its exit code.
 */
#include "platform/winapi/WinApi.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A thread body that reports its id, then waits for permission to end.
struct Gate {
    // Both events are manual-reset and start unsignalled, so once set they stay set and every
    // later wait on them passes.
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Atomic because the new thread writes it while the test thread reads it.
    std::atomic<DWORD> seenId{0};
    bool started = false;

    // A thread still waiting (a failed assertion left it) must not outlive us.
    ~Gate() {
        if (started) {
            SetEvent(go);
            // The wait is bounded at 5 seconds so a stuck thread cannot hang the destructor
            // forever.
            WaitForSingleObject(done, 5000);
        }
        CloseHandle(go);
        CloseHandle(done);
    }

    // The start routine for _beginthreadex; raw is the Gate passed by start().
    static unsigned body(void* raw) {
        auto* gate = static_cast<Gate*>(raw);
        gate->seenId = GetCurrentThreadId();
        WaitForSingleObject(gate->go, INFINITE);
        SetEvent(gate->done);
        return 0;
    }

    HANDLE start(unsigned* id) {
        HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Gate::body, this, 0, id));
        // Recorded so the destructor releases and waits only for a thread that exists.
        started = thread != nullptr;
        return thread;
    }
};

TEST(Thread, ReportsItsIdAtOnceAndIsSignalledWhenItEnds) {
    Gate gate;
    unsigned id = 0;
    HANDLE thread = gate.start(&id);
    ASSERT_NE(thread, nullptr);
    // The id is filled in before _beginthreadex returns, not later by the thread.
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());

    // The thread is still blocked on go, so a 20 ms wait must time out.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    SetEvent(gate.go);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(gate.seenId, id);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "stays signalled";
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Thread, RunsToItsEndAfterItsHandleIsClosed) {
    Gate gate;
    HANDLE thread = gate.start(nullptr);
    ASSERT_NE(thread, nullptr);
    // Closing the handle does not end the thread, so its end is seen through done instead of the
    // handle.
    EXPECT_TRUE(CloseHandle(thread));
    SetEvent(gate.go);
    EXPECT_EQ(WaitForSingleObject(gate.done, 5000), WAIT_OBJECT_0);
}

TEST(Thread, StartsThatCannotBeHonouredAreRefused) {
    Gate gate;
    const unsigned suspended = 4;
    SetLastError(ERROR_SUCCESS);
    // A suspended start is refused with ERROR_INVALID_PARAMETER rather than started running.
    EXPECT_EQ(_beginthreadex(nullptr, 0, &Gate::body, &gate, suspended, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

int niceOf(unsigned tid) {
    errno = 0;
    // errno is cleared because -1 is also a valid nice value, so only errno can tell a failure.
    return getpriority(PRIO_PROCESS, tid);
}

TEST(Thread, PriorityKeepsTheSevenLevelsAndRefusesOthers) {
    Gate gate;
    unsigned id = 0;
    HANDLE thread = gate.start(&id);
    ASSERT_NE(thread, nullptr);
    // Lowering a priority is allowed to everyone, so it must reach the thread,
    // counted from the nice value of the process.
    const int startNice = niceOf(static_cast<unsigned>(getpid()));
    ASSERT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_LOWEST));
    // LOWEST is the process nice plus 10, capped at 19: nice 0 gives 10, nice 15 gives 19.
    EXPECT_EQ(niceOf(id), std::min(startNice + 10, 19));

    struct Case {
        int level;
        bool accepted;
    };
    const Case cases[] = {
        {THREAD_PRIORITY_IDLE, true},
        {THREAD_PRIORITY_LOWEST, true},
        {THREAD_PRIORITY_BELOW_NORMAL, true},
        {THREAD_PRIORITY_NORMAL, true},
        {THREAD_PRIORITY_ABOVE_NORMAL, true},
        {THREAD_PRIORITY_HIGHEST, true},
        {THREAD_PRIORITY_TIME_CRITICAL, true},
        {3, false},
        {-3, false},
        {9, false},
    };
    // Without the right to raise priorities, a raise is refused by the system
    // and reported as such; the thread keeps its level.
    errno = 0;
    // A probe: raising the thread's nice by one step succeeds only if the process may raise
    // priorities; the next line sets LOWEST again.
    const bool mayRaise = setpriority(PRIO_PROCESS, id, std::min(startNice + 10, 19) - 1) == 0;
    SetThreadPriority(thread, THREAD_PRIORITY_LOWEST);
    for (const Case& c : cases) {
        const int before = GetThreadPriority(thread);
        SetLastError(ERROR_SUCCESS);
        const BOOL result = SetThreadPriority(thread, c.level);
        // Without that right a raise may be refused; it must then report ERROR_ACCESS_DENIED and
        // leave the level as it was.
        if (c.accepted && !mayRaise && !result) {
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << c.level;
            EXPECT_EQ(GetThreadPriority(thread), before) << c.level;
            continue;
        }
        // Otherwise each of the seven levels reads back exactly, and any other value is refused
        // with ERROR_INVALID_PARAMETER and no change.
        EXPECT_EQ(result, c.accepted ? TRUE : FALSE) << c.level;
        EXPECT_EQ(GetThreadPriority(thread), c.accepted ? c.level : before) << c.level;
        if (!c.accepted) {
            EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.level;
        }
    }

    SetEvent(gate.go);
    WaitForSingleObject(thread, INFINITE);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST)) << "an ended thread keeps the level";
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_HIGHEST);
    CloseHandle(thread);

    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // An event is not a thread: setting fails and reading gives THREAD_PRIORITY_ERROR_RETURN.
    EXPECT_FALSE(SetThreadPriority(event, THREAD_PRIORITY_NORMAL));
    EXPECT_EQ(GetThreadPriority(event), THREAD_PRIORITY_ERROR_RETURN);
    CloseHandle(event);
}

// Run in a child without privileges, so that raising a priority is refused.
TEST(Thread, PriorityTheSystemRefusesIsReportedAndNotKept) {
    // The child reports through its exit code: 0 passed, 1 failed, 2 could not drop root, 3 could
    // not set up the thread.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As root a raise would be allowed, so the child first switches to an unprivileged uid.
        if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) _exit(2);
        Gate gate;
        HANDLE thread = gate.start(nullptr);
        if (!thread || !SetThreadPriority(thread, THREAD_PRIORITY_LOWEST)) _exit(3);
        SetLastError(ERROR_SUCCESS);
        const bool refused = !SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST);
        const bool reported = GetLastError() == ERROR_ACCESS_DENIED;
        const bool kept = GetThreadPriority(thread) == THREAD_PRIORITY_LOWEST;
        SetEvent(gate.go);
        WaitForSingleObject(thread, INFINITE);
        _exit(refused && reported && kept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 2 means the switch failed, so the test is skipped rather than failed.
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no unprivileged user to switch to";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Thread, SleepLastsAtLeastTheTimeAsked) {
    const auto start = steady_clock::now();
    Sleep(30);
    EXPECT_GE(steady_clock::now() - start, milliseconds(30));
    // A zero wait that may be alerted still returns 0 at once.
    EXPECT_EQ(SleepEx(0, TRUE), 0u);
    // The process id is the POSIX pid.
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

}  // namespace
