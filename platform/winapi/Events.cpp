#include "platform/winapi/Handle.h"

#include <new>

using namespace plv::winapi;

namespace {

class Event final : public HandleObject {
public:
    Event(bool manualReset, bool initialState) : manualReset_(manualReset), signalled_(initialState) {}

    DWORD wait(DWORD milliseconds) override {
        std::unique_lock lock(mutex_);
        if (!waitWithTimeout(changed_, lock, milliseconds, [this] { return signalled_; })) return WAIT_TIMEOUT;
        if (!manualReset_) signalled_ = false;
        return WAIT_OBJECT_0;
    }

    void set() {
        std::lock_guard lock(mutex_);
        signalled_ = true;
        // An auto-reset event lets exactly one waiter through; the flag, not the
        // notification, decides who, so a waiter timing out meanwhile loses nothing.
        if (manualReset_)
            changed_.notify_all();
        else
            changed_.notify_one();
    }

    void reset() {
        std::lock_guard lock(mutex_);
        signalled_ = false;
    }

private:
    const bool manualReset_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_;
};

}  // namespace

HANDLE CreateEventW(void*, BOOL manualReset, BOOL initialState, LPCWSTR) {
    // Events are only used unnamed inside the process; a name would make no
    // difference to any caller, so it is not looked at.
    auto* event = new (std::nothrow) Event(manualReset != FALSE, initialState != FALSE);
    if (!event) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return openHandle(event);
}

BOOL SetEvent(HANDLE handle) {
    Ref<Event> event = lookupHandleAs<Event>(handle);
    if (!event) return FALSE;
    event->set();
    return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
    Ref<Event> event = lookupHandleAs<Event>(handle);
    if (!event) return FALSE;
    event->reset();
    return TRUE;
}
