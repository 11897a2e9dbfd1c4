// Threads, signals and raw thread-local slots of the platform layer.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/core/GlobalObjFactory.h"

namespace vexa {

// What a thread runs: a function, and the object it belongs to, which the
// thread keeps alive while it runs when `owner` holds a reference.
struct CThreadBody {
    PFrail<IBase> owner;
    std::function<void()> run;
};

class IThread : public virtual IBase {
public:
    // 0 waits without limit; otherwise raises an error when the body has not
    // ended within that many milliseconds.
    virtual void join(int32_t milliseconds) = 0;
    // 0 idle ... 3 normal ... 6 time-critical; other values mean normal.
    virtual void setPriority(int32_t level) = 0;
    virtual uint64_t getId() const = 0;
};

class IThreadManager : public virtual IBase {
public:
    virtual P<IThread>& createThread(P<IThread>& out, const CThreadBody& body) = 0;
    virtual void yield(bool sleepOneMillisecond) = 0;
    virtual void sleep(int32_t milliseconds) = 0;
    virtual uint64_t getCurrentThreadId() = 0;
    virtual bool isMainThread() = 0;
};

// A manual-reset event.
class ISignal : public virtual IBase {
public:
    virtual void set() = 0;
    virtual void reset() = 0;
    virtual bool isSet() = 0;
    // -1 waits without limit; true when the signal came.
    virtual bool wait(int64_t milliseconds) = 0;
};

class ISignalFactory : public virtual IBase {
public:
    virtual P<ISignal>& createSignal(P<ISignal>& out) = 0;
};

// One raw thread-local slot holding a pointer per thread (null until set).
class ISimpleThreadLocalStorage : public virtual IBase {
public:
    virtual void setValue(void* value) = 0;
    virtual void* getValue() = 0;
};

class ISimpleThreadLocalStorageFactory : public virtual IBase {
public:
    virtual P<ISimpleThreadLocalStorage>& createStorage(P<ISimpleThreadLocalStorage>& out) = 0;
};

P<ISignal> createSignal();

template <>
struct Creator<IThreadManager> {
    using Type = IThreadManager;
    static P<IThreadManager>& create(P<IThreadManager>& out);
};
template <>
struct Creator<ISignalFactory> {
    using Type = ISignalFactory;
    static P<ISignalFactory>& create(P<ISignalFactory>& out);
};
template <>
struct Creator<ISimpleThreadLocalStorageFactory> {
    using Type = ISimpleThreadLocalStorageFactory;
    static P<ISimpleThreadLocalStorageFactory>& create(P<ISimpleThreadLocalStorageFactory>& out);
};

}  // namespace vexa
