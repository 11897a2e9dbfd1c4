/*
 * Tests the thread snapshot that lists this process's threads, and the creation and exit times
 * read through OpenThread and GetThreadTimes. A second thread is kept waiting on an event, so it
 * shows up in the snapshot while still running. It is then released so its exit time can be read.
 * OpenThread is also checked to refuse ids that are not threads of this process.
 */
#include "platform/winapi/WinApi.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <map>

namespace {

// Keeps the thread alive until the test sets the event, so its exit time stays 0 while the
// snapshot is walked.
unsigned waitForEvent(void* event) {
    WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
    return 0;
}

std::uint64_t value(const FILETIME& time) {
    // Joins the halves into one count of 100-nanosecond ticks.
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

std::uint64_t fileTimeOf(std::time_t seconds) {
    // Adds the 11644473600 seconds from 1601 to 1970, then scales by 10^7 ticks per second.
    return (static_cast<std::uint64_t>(seconds) + 11644473600ULL) * 10000000ULL;
}

struct Times {
    std::uint64_t creation = 0, exit = 0;
};

Times timesOf(HANDLE thread) {
    FILETIME creation{}, exit{}, kernel{}, user{};
    EXPECT_TRUE(GetThreadTimes(thread, &creation, &exit, &kernel, &user));
    return {value(creation), value(exit)};
}

// The walk the thread manager makes to find the process's first thread.
TEST(Toolhelp, ListsThisProcessesThreadsWithTheMainThreadFirstAndEarliest) {
    // The main thread's id equals the process id, and the later check that the main thread comes
    // first relies on this.
    ASSERT_EQ(GetCurrentThreadId(), GetCurrentProcessId()) << "tests run on the main thread";
    // Creation times count clock ticks; let one pass so the order is strict.
    Sleep(30);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    unsigned started = 0;
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, waitForEvent, release, 0, &started));
    ASSERT_NE(thread, nullptr);

    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    THREADENTRY32 entry{};
    // A dwSize of 27 is refused and 28 is accepted, so the size is checked before anything is
    // written.
    entry.dwSize = 27;
    EXPECT_FALSE(Thread32First(snapshot, &entry));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    entry.dwSize = 28;
    std::map<DWORD, Times> threads;
    DWORD first = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        EXPECT_EQ(entry.th32OwnerProcessID, GetCurrentProcessId());
        // Only the first entry is kept, for the check that it is the main thread.
        if (!first) first = entry.th32ThreadID;
        HANDLE opened = OpenThread(THREAD_QUERY_INFORMATION, TRUE, entry.th32ThreadID);
        if (!opened) continue;  // a thread of an earlier test may have ended meanwhile
        threads[entry.th32ThreadID] = timesOf(opened);
        EXPECT_TRUE(CloseHandle(opened));
    }
    // The walk ends when Thread32Next fails with ERROR_NO_MORE_FILES.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(CloseHandle(snapshot));

    EXPECT_EQ(first, GetCurrentThreadId());
    ASSERT_EQ(threads.count(GetCurrentThreadId()), 1u);
    ASSERT_EQ(threads.count(started), 1u);
    const std::uint64_t mainCreated = threads[GetCurrentThreadId()].creation;
    for (const auto& [id, times] : threads) {
        EXPECT_NE(times.creation, 0u) << id;
        EXPECT_LE(mainCreated, times.creation) << id;
    }
    EXPECT_EQ(threads[GetCurrentThreadId()].exit, 0u) << "still runs";
    EXPECT_EQ(threads[started].exit, 0u) << "still runs";
    EXPECT_LT(mainCreated, threads[started].creation);
    // Real wall-clock values: the boot time is known to the second.
    const auto offBy = static_cast<std::int64_t>(fileTimeOf(std::time(nullptr)) - threads[started].creation);
    EXPECT_LT(std::llabs(offBy), 3 * 10000000LL);

    SetEvent(release);
    WaitForSingleObject(thread, INFINITE);
    const Times ended = timesOf(thread);
    // After the thread has ended, reading through its handle must give the same creation time as
    // the snapshot did.
    EXPECT_EQ(ended.creation, threads[started].creation) << "the handle of a started thread reads the same";
    EXPECT_GE(ended.exit, ended.creation);
    CloseHandle(thread);
    CloseHandle(release);
}

TEST(Toolhelp, OpenThreadRefusesIdsThatAreNotThreadsOfThisProcess) {
    // The ids tried are 0, the parent process's id, and two large values, none of which can be a
    // thread of this process.
    const DWORD ids[] = {0, static_cast<DWORD>(getppid()), 0x7FFFFFFF, 0xFFFFFFFF};
    for (DWORD id : ids) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(OpenThread(THREAD_QUERY_INFORMATION, TRUE, id), nullptr) << id;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << id;
    }
}

}  // namespace
