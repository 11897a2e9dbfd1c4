#pragma once

// The one family of kernel-like objects behind a HANDLE: events, mutexes,
// threads and snapshots. A HANDLE is an open reference to an object; the object
// itself is counted, so a running thread keeps its own object alive after every
// handle to it was closed.

#include "platform/winapi/WinApi.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace plv::winapi {

class HandleObject {
public:
    HandleObject() = default;
    HandleObject(const HandleObject&) = delete;
    HandleObject& operator=(const HandleObject&) = delete;
    virtual ~HandleObject() = default;

    void addRef() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void dropRef() noexcept {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    // WAIT_OBJECT_0 or WAIT_TIMEOUT; WAIT_FAILED with the last error set. Objects
    // that cannot be waited for refuse as an invalid handle would.
    virtual DWORD wait(DWORD milliseconds);

private:
    std::atomic<int> refs_{1};
};

// A counted reference to a handle object.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* adopted) : object_(adopted) {}
    Ref(const Ref& other) : object_(other.object_) {
        if (object_) object_->addRef();
    }
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref() {
        if (object_) object_->dropRef();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

// Opens a handle on the object, taking over the caller's reference.
HANDLE openHandle(HandleObject* object);

// The object behind an open handle, or null with ERROR_INVALID_HANDLE set when
// the handle is not open or is of another kind.
Ref<HandleObject> lookupHandle(HANDLE handle);

template <class T>
Ref<T> lookupHandleAs(HANDLE handle) {
    Ref<HandleObject> object = lookupHandle(handle);
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed) {
        if (object) SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    typed->addRef();
    return Ref<T>(typed);
}

// Waits on the condition with a Windows time-out; answers the predicate.
template <class Predicate>
bool waitWithTimeout(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, DWORD milliseconds,
                     Predicate predicate) {
    if (milliseconds == INFINITE) {
        condition.wait(lock, predicate);
        return true;
    }
    return condition.wait_for(lock, std::chrono::milliseconds(milliseconds), predicate);
}

// The kernel's thread id of the calling thread (not cached: a forked child's
// thread has a new id).
DWORD currentThreadId();

}  // namespace plv::winapi
