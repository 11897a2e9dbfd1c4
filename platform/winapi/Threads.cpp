#include "platform/winapi/Thread.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <new>

namespace plv::winapi {

namespace {

struct PriorityLevel {
    int level;
    int niceOffset;
};

// Nice values relative to the process's own; the extremes are clamped to the
// range the kernel accepts.
constexpr std::array<PriorityLevel, 7> priorityLevels{{
    {THREAD_PRIORITY_IDLE, 19},
    {THREAD_PRIORITY_LOWEST, 10},
    {THREAD_PRIORITY_BELOW_NORMAL, 5},
    {THREAD_PRIORITY_NORMAL, 0},
    {THREAD_PRIORITY_ABOVE_NORMAL, -5},
    {THREAD_PRIORITY_HIGHEST, -10},
    {THREAD_PRIORITY_TIME_CRITICAL, -20},
}};

const PriorityLevel* findLevel(int level) {
    for (const PriorityLevel& entry : priorityLevels)
        if (entry.level == level) return &entry;
    return nullptr;
}

// The nice value the process was started with (that of its first thread),
// taken once so that "normal" keeps meaning the same.
int baseNice() {
    static const int nice = [] {
        errno = 0;
        const int value = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
        return errno == 0 ? value : 0;
    }();
    return nice;
}

// False when the system refuses the level: an unprivileged user may lower a
// thread's priority but not raise it again. A thread that ended meanwhile is
// no refusal.
bool applyNice(pid_t tid, const PriorityLevel& level) {
    const int nice = std::clamp(baseNice() + level.niceOffset, -20, 19);
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) == 0 || errno == ESRCH) return true;
    SetLastError(winapiErrorFromErrno(errno));
    return false;
}

}  // namespace

ThreadObject::ThreadObject() : startedHere_(true) {}

ThreadObject::ThreadObject(pid_t tid, const TaskStat& stat) : startedHere_(false), tid_(tid), stat_(stat) {}

DWORD ThreadObject::wait(DWORD milliseconds) {
    if (!startedHere_) {
        // Opened threads are opened for queries only.
        SetLastError(ERROR_ACCESS_DENIED);
        return WAIT_FAILED;
    }
    std::unique_lock lock(mutex_);
    return waitWithTimeout(changed_, lock, milliseconds, [this] { return ended_; }) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

void ThreadObject::started() {
    const pid_t self = gettid();
    std::optional<TaskStat> stat = readTaskStat(self);
    std::lock_guard lock(mutex_);
    tid_ = self;
    if (stat) stat_ = *stat;
    changed_.notify_all();
}

pid_t ThreadObject::waitUntilStarted() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return tid_ != 0; });
    return tid_;
}

void ThreadObject::finished() {
    std::optional<TaskStat> stat = readTaskStat(gettid());
    std::lock_guard lock(mutex_);
    if (stat) {
        stat_.user = stat->user;
        stat_.kernel = stat->kernel;
    }
    exitTime_ = fileTimeNow();
    ended_ = true;
    changed_.notify_all();
}

bool ThreadObject::runningLocked() {
    if (ended_) return false;
    if (startedHere_) return true;
    // An opened thread may have ended and its id gone to a new thread; the
    // start time tells them apart.
    std::optional<TaskStat> now = readTaskStat(tid_);
    if (now && now->startTicks == stat_.startTicks) {
        stat_.user = now->user;
        stat_.kernel = now->kernel;
        return true;
    }
    ended_ = true;
    exitTime_ = fileTimeNow();
    return false;
}

BOOL ThreadObject::setPriority(int level) {
    const PriorityLevel* entry = findLevel(level);
    if (!entry) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(mutex_);
    // A refused level is not remembered: the thread keeps the one it runs at.
    if (runningLocked() && !applyNice(tid_, *entry)) return FALSE;
    priority_ = level;
    return TRUE;
}

int ThreadObject::priority() {
    std::lock_guard lock(mutex_);
    return priority_;
}

void ThreadObject::times(FILETIME& creation, FILETIME& exit, FILETIME& kernel, FILETIME& user) {
    std::lock_guard lock(mutex_);
    // An opened thread's times are brought up to date by runningLocked().
    if (runningLocked() && startedHere_) {
        if (std::optional<TaskStat> now = readTaskStat(tid_)) {
            stat_.user = now->user;
            stat_.kernel = now->kernel;
        }
    }
    creation = toFileTime(stat_.creation);
    exit = toFileTime(ended_ ? exitTime_ : 0);
    kernel = toFileTime(stat_.kernel);
    user = toFileTime(stat_.user);
}

namespace {

struct StartBlock {
    ThreadObject* thread;
    unsigned (*start)(void*);
    void* arg;
};

void* threadMain(void* raw) {
    const StartBlock block = *static_cast<StartBlock*>(raw);
    delete static_cast<StartBlock*>(raw);
    block.thread->started();
    block.start(block.arg);
    block.thread->finished();
    // The thread's own reference: its object may go away here.
    block.thread->dropRef();
    return nullptr;
}

void sleepFor(DWORD milliseconds) {
    timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

}  // namespace

}  // namespace plv::winapi

using namespace plv::winapi;

std::uintptr_t _beginthreadex(void*, unsigned stackSize, unsigned (*start)(void*), void* arg, unsigned initFlag,
                              unsigned* threadId) {
    // A suspended start would need ResumeThread, which nothing here offers;
    // running such a thread at once would break what its creator relies on.
    if (!start || initFlag != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto* thread = new (std::nothrow) ThreadObject;
    auto* block = new (std::nothrow) StartBlock{thread, start, arg};
    if (!thread || !block) {
        delete thread;
        delete block;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    thread->addRef();  // for the new thread, dropped as its last act

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Nobody joins: the handle object tells when the thread has ended.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    int error = 0;
    if (stackSize != 0)
        error = pthread_attr_setstacksize(&attributes, std::max<std::size_t>(stackSize, PTHREAD_STACK_MIN));
    pthread_t id;
    if (error == 0) error = pthread_create(&id, &attributes, threadMain, block);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        delete block;
        thread->dropRef();
        thread->dropRef();
        // EAGAIN means the system is out of threads or memory for one; "not
        // enough memory" tells the user that, where the generic code would not.
        SetLastError(error == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : winapiErrorFromErrno(error));
        return 0;
    }
    const pid_t tid = thread->waitUntilStarted();
    if (threadId) *threadId = static_cast<unsigned>(tid);
    return reinterpret_cast<std::uintptr_t>(openHandle(thread));
}

DWORD GetCurrentThreadId() {
    return currentThreadId();
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}

BOOL SetThreadPriority(HANDLE handle, int priority) {
    Ref<ThreadObject> thread = lookupHandleAs<ThreadObject>(handle);
    if (!thread) return FALSE;
    return thread->setPriority(priority);
}

int GetThreadPriority(HANDLE handle) {
    Ref<ThreadObject> thread = lookupHandleAs<ThreadObject>(handle);
    if (!thread) return THREAD_PRIORITY_ERROR_RETURN;
    return thread->priority();
}

void Sleep(DWORD milliseconds) {
    SleepEx(milliseconds, FALSE);
}

DWORD SleepEx(DWORD milliseconds, BOOL) {
    // No asynchronous procedure calls are queued here, so an alertable sleep is
    // a plain one.
    if (milliseconds == 0) {
        sched_yield();
    } else if (milliseconds == INFINITE) {
        for (;;) sleepFor(1000000);
    } else {
        sleepFor(milliseconds);
    }
    return 0;
}
