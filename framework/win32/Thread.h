// The platform's threads, signals and raw thread-local slots.
#pragma once

#include "framework/core/Thread.h"
#include "platform/winapi/WinApi.h"

namespace vexa {
class CThreadLocalStorageManager;
}

namespace vexa::win32 {

class CThreadManager : public CObject, public virtual IThreadManager {
public:
    P<IThread>& createThread(P<IThread>& out, const CThreadBody& body) override;
    void yield(bool sleepOneMillisecond) override;
    void sleep(int32_t milliseconds) override;
    uint64_t getCurrentThreadId() override;
    bool isMainThread() override;

private:
    // The earliest-created thread of the process; 0 until found.
    uint32_t mainThreadId = 0;
};

class CThreadImpl : public CObject, public virtual IThread {
public:
    explicit CThreadImpl(const CThreadBody& body);
    // The destructor overrides the interface's, so destroying the object through an IThread
    // pointer reaches it.
    ~CThreadImpl() override;
    void join(int32_t milliseconds) override;
    void setPriority(int32_t level) override;
    // Reads the stored id without asking the platform, so it reports 0 while threadId still holds
    // its initial value.
    uint64_t getId() const override { return threadId; }

private:
    // Static, so it can be handed over as a plain function; the thread object reaches it only
    // through the untyped argument.
    static unsigned threadProc(void* self);

    P<CThreadLocalStorageManager> storageManager;
    P<ISignal> finished;
    HANDLE handle = nullptr;
    unsigned threadId = 0;
    CThreadBody body;
};

class CSignalImpl : public CObject, public virtual ISignal {
public:
    CSignalImpl();
    ~CSignalImpl() override;
    void set() override;
    void reset() override;
    // A wait with a zero timeout checks the state without blocking, so isSet returns whatever wait
    // reports for an immediate check.
    bool isSet() override { return wait(0); }
    bool wait(int64_t milliseconds) override;

private:
    HANDLE event;
};

class CSignalFactory : public CObject, public virtual ISignalFactory {
public:
    P<ISignal>& createSignal(P<ISignal>& out) override;
};

class CSimpleThreadLocalStorage : public CObject, public virtual ISimpleThreadLocalStorage {
public:
    CSimpleThreadLocalStorage();
    ~CSimpleThreadLocalStorage() override;
    void setValue(void* value) override;
    void* getValue() override;

private:
    DWORD index;
};

class CSimpleThreadLocalStorageFactory : public CObject, public virtual ISimpleThreadLocalStorageFactory {
public:
    P<ISimpleThreadLocalStorage>& createStorage(P<ISimpleThreadLocalStorage>& out) override;
};

// Same parameters and result as CThreadManager::createThread, callable without a manager.
P<IThread>& createThread(P<IThread>& out, const CThreadBody& body);

}  // namespace vexa::win32
