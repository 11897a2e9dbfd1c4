#include "platform/winapi/Mutex.h"

#include <new>

namespace plv::winapi {

DWORD MutexObject::wait(DWORD milliseconds) {
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    const DWORD self = currentThreadId();
    std::unique_lock lock(mutex_);
    if (owner_ == self) {
        ++depth_;
        return WAIT_OBJECT_0;
    }
    if (!waitWithTimeout(released_, lock, milliseconds, [this] { return owner_ == 0; })) return WAIT_TIMEOUT;
    // Claimed for this thread while the first level is taken outside the lock,
    // so that the other threads keep waiting here.
    owner_ = self;
    lock.unlock();
    const DWORD result = lockFirstLevel(milliseconds, deadline);
    lock.lock();
    if (result == WAIT_OBJECT_0) {
        depth_ = 1;
    } else {
        owner_ = 0;
        released_.notify_one();
    }
    return result;
}

BOOL MutexObject::release() {
    std::lock_guard lock(mutex_);
    if (owner_ != currentThreadId() || depth_ == 0) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    if (--depth_ == 0) {
        unlockLastLevel();
        owner_ = 0;
        released_.notify_one();
    }
    return TRUE;
}

}  // namespace plv::winapi

using namespace plv::winapi;

HANDLE CreateMutexW(void*, BOOL initialOwner, LPCWSTR name) {
    MutexObject* mutex = nullptr;
    if (name && *name) {
        mutex = createNamedMutex(name);
        if (!mutex) return nullptr;
    } else {
        mutex = new (std::nothrow) MutexObject;
        if (!mutex) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    if (initialOwner) {
        // A named mutex held elsewhere is not waited for: the caller gets the
        // handle without owning it, as with a mutex that existed before.
        mutex->wait(0);
    }
    // Whether another process has the name open cannot be told from a lock file
    // that outlives its users, so existence is never reported.
    SetLastError(ERROR_SUCCESS);
    return openHandle(mutex);
}

BOOL ReleaseMutex(HANDLE handle) {
    Ref<MutexObject> mutex = lookupHandleAs<MutexObject>(handle);
    if (!mutex) return FALSE;
    return mutex->release();
}
