/*
 * Lists the calling process's threads for the Toolhelp thread walk and opens thread handles by id.
 * CreateToolhelp32Snapshot reads the thread ids once from /proc/self/task into a ThreadSnapshot
 * kept behind a handle. Thread32First and Thread32Next both go through that snapshot's entry
 * method under its mutex: the first rewinds the cursor and the second moves it on. A request for
 * processes only is passed to createProcessSnapshot. OpenThread reads the task's stat once and
 * wraps it in a ThreadObject, whose times GetThreadTimes reports.
 */
#include "platform/winapi/Processes.h"
#include "platform/winapi/Thread.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <vector>

namespace plv::winapi {

namespace {

// The threads of this process as they were when the snapshot was taken.
class ThreadSnapshot final : public HandleObject {
public:
    explicit ThreadSnapshot(std::vector<DWORD> threads) : threads_(std::move(threads)) {}

    // Hands out the id at the cursor and moves on; first resets the cursor to 0. With three ids,
    // the calls first, next, next give them in order, and a fourth call gives ERROR_NO_MORE_FILES
    // with the cursor left at 3. Because next_ starts at 0, calling Thread32Next before any
    // Thread32First also starts at the beginning.
    BOOL entry(THREADENTRY32* entry, bool first) {
        // The caller's dwSize must cover the whole structure, because every field below is
        // written; a smaller size is refused before the lock is taken.
        if (!entry || entry->dwSize < sizeof(THREADENTRY32)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Holding the lock makes reading and incrementing next_ one step when two threads walk the
        // same handle.
        std::lock_guard lock(mutex_);
        if (first) next_ = 0;
        if (next_ >= threads_.size()) {
            SetLastError(ERROR_NO_MORE_FILES);
            return FALSE;
        }
        entry->cntUsage = 0;
        entry->th32ThreadID = threads_[next_++];
        entry->th32OwnerProcessID = static_cast<DWORD>(getpid());
        entry->tpBasePri = 8;  // the base priority of a normal process
        entry->tpDeltaPri = 0;
        entry->dwFlags = 0;
        return TRUE;
    }

private:
    // Fixed at construction, so a walk never sees threads that start or end later; only next_
    // changes.
    const std::vector<DWORD> threads_;
    std::mutex mutex_;
    std::size_t next_ = 0;
};

}  // namespace

}  // namespace plv::winapi

using namespace plv::winapi;

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
    // A process snapshot is made only when the thread bit is clear. With both bits set, threads
    // are listed and processes are not.
    if ((flags & (TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD)) == TH32CS_SNAPPROCESS) return createProcessSnapshot();
    if ((flags & TH32CS_SNAPTHREAD) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Only this process's threads are listed: callers keep only those anyway.
    // The kernel lists them starting with the first thread, in creation order.
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) {
        setLastErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<DWORD> threads;
    // readdir also yields . and .., where strtoul stops at once so end equals d_name; a name with
    // trailing non-digits or the value 0 is dropped too.
    while (const dirent* task = readdir(tasks)) {
        char* end = nullptr;
        const unsigned long tid = std::strtoul(task->d_name, &end, 10);
        if (end != task->d_name && *end == '\0' && tid != 0) threads.push_back(static_cast<DWORD>(tid));
    }
    closedir(tasks);
    // nothrow new returns null instead of throwing, so lack of memory is reported as
    // ERROR_NOT_ENOUGH_MEMORY.
    auto* snapshot = new (std::nothrow) ThreadSnapshot(std::move(threads));
    if (!snapshot) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    return openHandle(snapshot);
}

BOOL Thread32First(HANDLE handle, THREADENTRY32* entry) {
    // lookupHandleAs gives an empty Ref for a handle that is not a ThreadSnapshot; FALSE is then
    // returned and no error is set in this function.
    Ref<ThreadSnapshot> snapshot = lookupHandleAs<ThreadSnapshot>(handle);
    return snapshot ? snapshot->entry(entry, true) : FALSE;
}

BOOL Thread32Next(HANDLE handle, THREADENTRY32* entry) {
    Ref<ThreadSnapshot> snapshot = lookupHandleAs<ThreadSnapshot>(handle);
    return snapshot ? snapshot->entry(entry, false) : FALSE;
}

HANDLE OpenThread(DWORD, BOOL, DWORD threadId) {
    // The inherit flag has no meaning for these handles: they are not file
    // descriptors and never reach a child process.
    const auto tid = static_cast<pid_t>(threadId);
    std::optional<TaskStat> stat = readTaskStat(tid);
    if (!stat) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* thread = new (std::nothrow) ThreadObject(tid, *stat);
    if (!thread) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return openHandle(thread);
}

// All four outputs are required; a single null pointer fails before the handle is looked up.
BOOL GetThreadTimes(HANDLE handle, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user) {
    if (!creation || !exit || !kernel || !user) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Ref<ThreadObject> thread = lookupHandleAs<ThreadObject>(handle);
    if (!thread) return FALSE;
    thread->times(*creation, *exit, *kernel, *user);
    return TRUE;
}
