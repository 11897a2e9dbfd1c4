/*
 * Implements the platform mutexes and the factory that makes them. The process-local kind enters
 * and leaves a critical section that lives from its constructor to its destructor. The named kind
 * opens a system mutex by name and waits on its handle. For both kinds, unlock belongs on the
 * thread that took the lock.
 */
#include "framework/win32/Mutex.h"

#include "framework/core/Exception.h"

namespace vexa {

P<IMutexFactory>& createPlatformMutexFactory(P<IMutexFactory>& out) {
    return createObjectAs<win32::CMutexFactory>(out);
}

namespace win32 {

CMutexImpl::CMutexImpl() {
    InitializeCriticalSection(&section);
}
CMutexImpl::~CMutexImpl() {
    DeleteCriticalSection(&section);
}
void CMutexImpl::lock() {
    EnterCriticalSection(&section);
}
void CMutexImpl::unlock() {
    LeaveCriticalSection(&section);
}
bool CMutexImpl::tryLock(int32_t) {
    return TryEnterCriticalSection(&section) == TRUE;
}

CGlobalMutexImpl::CGlobalMutexImpl(const String& name) : handle(nullptr), name(name) {
    String wide = toWCharStringTerminated(name);
    // FALSE leaves the mutex unowned. A name already in use opens the existing mutex, so every
    // process passing the same name shares one lock.
    handle = CreateMutexW(nullptr, FALSE, static_cast<const WCHAR*>(wide->getData()));
    if (!handle) throw CException(String("Error createing global mutex ") + name, String(""));
}

CGlobalMutexImpl::~CGlobalMutexImpl() {
    if (handle) CloseHandle(handle);
}

void CGlobalMutexImpl::lock() {
    DWORD result = WaitForSingleObject(handle, INFINITE);
    if (result == WAIT_ABANDONED) {
        // The previous owner ended without releasing; we own it now, so give it
        // back once and wait like everybody else.
        ReleaseMutex(handle);
        result = WaitForSingleObject(handle, INFINITE);
    }
    // Any other result raises CException with the name, including a failed wait or a second
    // abandonment on the retry.
    if (result != WAIT_OBJECT_0) throw CException(String("Error locking global mutex ") + name, String(""));
}

void CGlobalMutexImpl::unlock() {
    ReleaseMutex(handle);
}

bool CGlobalMutexImpl::tryLock(int32_t milliseconds) {
    // The time-out is cast to DWORD, so -1 becomes INFINITE (0xFFFFFFFF) and waits without limit,
    // while 0 only polls. After an abandonment the second wait gets the full time-out again.
    DWORD result = WaitForSingleObject(handle, DWORD(milliseconds));
    if (result == WAIT_ABANDONED) {
        ReleaseMutex(handle);
        result = WaitForSingleObject(handle, DWORD(milliseconds));
    }
    return result == WAIT_OBJECT_0;
}

P<IMutex>& CMutexFactory::createMutex(P<IMutex>& out) {
    return createObjectAs<CMutexImpl>(out);
}

P<IMutex>& CMutexFactory::createGlobalMutex(P<IMutex>& out, const String& name) {
    return createObjectAs<CGlobalMutexImpl>(out, name);
}

}  // namespace win32
}  // namespace vexa
