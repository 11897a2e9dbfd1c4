// Mutexes: the interfaces of the platform's mutexes, the one place where
// framework objects obtain one, and the scoped lock.
#pragma once

#include <cstdint>

#include "framework/core/Object.h"

namespace vexa {

// Re-entrant: the owning thread may lock again and unlocks as often as it locked.
class IMutex : public virtual IBase {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual bool tryLock(int32_t milliseconds) = 0;
};

class IMutexFactory : public virtual IBase {
public:
    virtual P<IMutex>& createMutex(P<IMutex>& out) = 0;
    // A named mutex shared by every process of the user that opens that name.
    virtual P<IMutex>& createGlobalMutex(P<IMutex>& out, const String& name) = 0;
};

// The platform's mutex factory, made directly (never through the global object
// factory, which itself needs mutexes before it exists).
P<IMutexFactory>& createPlatformMutexFactory(P<IMutexFactory>& out);

// The mutex factory kept for createMutex.
IMutexFactory& getMutexFactory();

// A new process-local, re-entrant mutex.
P<IMutex> createMutex();

// Locks on construction, unlocks on destruction.
class CMutexLock {
public:
    explicit CMutexLock(P<IMutex> mutex) : mutex(std::move(mutex)) {
        if (this->mutex) this->mutex->lock();
    }
    ~CMutexLock() {
        if (mutex) mutex->unlock();
    }
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;

private:
    P<IMutex> mutex;
};

}  // namespace vexa
