/*
 * Keeps the set of open handles, each one the address of a counted HandleObject, so a handle is
 * followed only while it is in the set. openHandle adds an object, lookupHandle hands out a fresh
 * reference under the table's lock, and CloseHandle takes the handle out and drops the reference
 * it stood for. WaitForSingleObject waits on a looked-up reference, so closing the handle
 * meanwhile cannot free the object during the wait.
 */
#include "platform/winapi/Handle.h"

#include <unistd.h>

#include <unordered_set>

namespace plv::winapi {

namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_set<HandleObject*> open;
};

// Never destroyed: detached threads may still close or wait on handles while
// the process runs its exit handlers.
HandleTable& table() {
    static HandleTable* instance = new HandleTable;
    return *instance;
}

}  // namespace

DWORD HandleObject::wait(DWORD) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

HANDLE openHandle(HandleObject* object) {
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    handles.open.insert(object);
    return object;
}

Ref<HandleObject> lookupHandle(HANDLE handle) {
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    auto found = handles.open.find(static_cast<HandleObject*>(handle));
    if (found == handles.open.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    (*found)->addRef();
    // The count was raised while the table's lock was held, so a CloseHandle on another thread
    // cannot drop the last reference in between; the Ref adopts that extra count.
    return Ref<HandleObject>(*found);
}

DWORD currentThreadId() {
    // gettid gives the kernel's id of this thread, which differs from the process id on every
    // thread but the first.
    return static_cast<DWORD>(gettid());
}

}  // namespace plv::winapi

using namespace plv::winapi;

BOOL CloseHandle(HANDLE handle) {
    HandleTable& handles = table();
    HandleObject* object = nullptr;
    {
        std::lock_guard lock(handles.mutex);
        auto found = handles.open.find(static_cast<HandleObject*>(handle));
        if (found == handles.open.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        object = *found;
        handles.open.erase(found);
    }
    // Outside the table's lock: dropping the last reference may close files.
    object->dropRef();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    Ref<HandleObject> object = lookupHandle(handle);
    if (!object) return WAIT_FAILED;
    return object->wait(milliseconds);
}
