#pragma once

#include "platform/winapi/Handle.h"

#include <chrono>
#include <string_view>

namespace plv::winapi {

// A mutex handle object: acquired by waiting on it, re-entrant for the owning
// thread. On its own it is process-local; a kind shared with other processes
// adds a lock of its own taken on the first level and dropped on the last.
// A thread that ends while owning a mutex is not noticed (the framework
// releases through scope locks), so WAIT_ABANDONED is never answered.
class MutexObject : public HandleObject {
public:
    DWORD wait(DWORD milliseconds) final;
    // FALSE with ERROR_NOT_OWNER unless the calling thread owns the mutex.
    BOOL release();

protected:
    using Deadline = std::chrono::steady_clock::time_point;

    // WAIT_OBJECT_0, WAIT_TIMEOUT once the deadline passed (not looked at for
    // INFINITE), or WAIT_FAILED with the last error set.
    virtual DWORD lockFirstLevel(DWORD milliseconds, Deadline deadline) { return WAIT_OBJECT_0; }
    virtual void unlockLastLevel() {}

private:
    std::mutex mutex_;
    std::condition_variable released_;
    // Set while a thread owns the mutex or is taking the first level for it.
    DWORD owner_ = 0;
    unsigned depth_ = 0;
};

// A mutex shared by name between this user's processes; null with the last
// error set when its lock file cannot be opened.
MutexObject* createNamedMutex(std::u16string_view name);

}  // namespace plv::winapi
