#pragma once

#include "platform/winapi/Handle.h"
#include "platform/winapi/TaskStat.h"

#include <sys/types.h>

namespace plv::winapi {

// A thread handle object: either a thread this library started (it can be
// waited for) or a thread of this process opened by id (only queried).
class ThreadObject final : public HandleObject {
public:
    // A thread about to be started here; it reports itself through started().
    ThreadObject();
    // A running thread of this process, opened by its id.
    ThreadObject(pid_t tid, const TaskStat& stat);

    // Signalled once the thread has ended.
    DWORD wait(DWORD milliseconds) override;

    // Called on the new thread before it runs its body.
    void started();
    // Waits until started() has run; answers the thread's id.
    pid_t waitUntilStarted();
    // Called on the thread after its body has returned.
    void finished();

    BOOL setPriority(int level);
    int priority();
    void times(FILETIME& creation, FILETIME& exit, FILETIME& kernel, FILETIME& user);

private:
    // Whether the id still names this thread; the caller holds the lock, which
    // keeps a thread started here from ending meanwhile.
    bool runningLocked();

    const bool startedHere_;
    std::mutex mutex_;
    std::condition_variable changed_;
    pid_t tid_ = 0;
    bool ended_ = false;
    int priority_ = THREAD_PRIORITY_NORMAL;
    TaskStat stat_;
    std::uint64_t exitTime_ = 0;
};

}  // namespace plv::winapi
