// The platform's mutexes: process-local ones over a critical section, and named
// ones shared between the user's processes.
#pragma once

#include "framework/core/Mutex.h"
#include "framework/core/String.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

class CMutexImpl : public CObject, public virtual IMutex {
public:
    CMutexImpl();
    ~CMutexImpl() override;
    void lock() override;
    void unlock() override;
    // Never waits, whatever the time-out.
    bool tryLock(int32_t milliseconds) override;

private:
    CRITICAL_SECTION section;
};

class CGlobalMutexImpl : public CObject, public virtual IMutex {
public:
    explicit CGlobalMutexImpl(const String& name);
    ~CGlobalMutexImpl() override;
    void lock() override;
    void unlock() override;
    bool tryLock(int32_t milliseconds) override;

private:
    HANDLE handle;
    String name;
};

class CMutexFactory : public CObject, public virtual IMutexFactory {
public:
    P<IMutex>& createMutex(P<IMutex>& out) override;
    P<IMutex>& createGlobalMutex(P<IMutex>& out, const String& name) override;
};

}  // namespace vexa::win32
