/*
 * Win32 threads, signals and raw thread-local slots, registered with the creators at the top. A
 * CThreadImpl starts its body at construction through _beginthreadex and holds an extra reference
 * for the running thread. threadProc drops that reference after clearing the thread's storage and
 * setting the finished signal that join waits on. Signals are manual-reset events, so once set
 * they stay set until reset. The thread manager takes the main thread to be the process's thread
 * with the earliest creation time.
 */
#include "framework/win32/Thread.h"

#include "framework/core/Exception.h"
#include "framework/services/Log.h"
#include "framework/services/ThreadLocalStorage.h"
#include "framework/win32/SystemError.h"

namespace vexa {

P<IThreadManager>& Creator<IThreadManager>::create(P<IThreadManager>& out) {
    return createObjectAs<win32::CThreadManager>(out);
}
P<ISignalFactory>& Creator<ISignalFactory>::create(P<ISignalFactory>& out) {
    return createObjectAs<win32::CSignalFactory>(out);
}
P<ISimpleThreadLocalStorageFactory>& Creator<ISimpleThreadLocalStorageFactory>::create(
    P<ISimpleThreadLocalStorageFactory>& out) {
    return createObjectAs<win32::CSimpleThreadLocalStorageFactory>(out);
}

// Goes through the registered factory, so the signal comes from whatever ISignalFactory that get
// returns.
P<ISignal> createSignal() {
    P<ISignal> signal;
    get<ISignalFactory>()->createSignal(signal);
    return signal;
}

namespace win32 {

// ---- thread manager ---------------------------------------------------------

P<IThread>& createThread(P<IThread>& out, const CThreadBody& body) {
    return createObjectAs<CThreadImpl>(out, body);
}

P<IThread>& CThreadManager::createThread(P<IThread>& out, const CThreadBody& body) {
    return win32::createThread(out, body);
}

void CThreadManager::yield(bool sleepOneMillisecond) {
    // An alertable sleep: 0 gives up the rest of the time slice and 1 sleeps a millisecond. Queued
    // APCs may run during either.
    SleepEx(sleepOneMillisecond ? 1 : 0, TRUE);
}

void CThreadManager::sleep(int32_t milliseconds) {
    // Not alertable, so queued APCs do not end the sleep early.
    SleepEx(DWORD(milliseconds), FALSE);
}

uint64_t CThreadManager::getCurrentThreadId() {
    return GetCurrentThreadId();
}

bool CThreadManager::isMainThread() {
    // 0 means not found yet. It also stays 0 if no thread could be queried, and then the search
    // runs again on the next call.
    if (mainThreadId == 0) {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        if (snapshot != INVALID_HANDLE_VALUE && snapshot) {
            THREADENTRY32 entry{};
            entry.dwSize = sizeof(THREADENTRY32);
            DWORD self = GetCurrentProcessId();
            uint64_t earliest = 0;
            uint32_t found = 0;
            for (BOOL ok = Thread32First(snapshot, &entry); ok; ok = Thread32Next(snapshot, &entry)) {
                if (entry.th32OwnerProcessID != self) continue;
                HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, TRUE, entry.th32ThreadID);
                // Threads that cannot be opened or queried are skipped.
                if (!thread) continue;
                FILETIME creation{}, exit{}, kernel{}, user{};
                if (GetThreadTimes(thread, &creation, &exit, &kernel, &user)) {
                    // The FILETIME halves are joined into one 64-bit count so creation times
                    // compare as numbers.
                    uint64_t created = uint64_t(creation.dwHighDateTime) << 32 | creation.dwLowDateTime;
                    // A zero creation time is ignored, and the smallest time among the rest wins.
                    if (created != 0 && (found == 0 || created < earliest)) {
                        earliest = created;
                        found = entry.th32ThreadID;
                    }
                }
                CloseHandle(thread);
            }
            CloseHandle(snapshot);
            mainThreadId = found;
        }
    }
    // Compares through the registered manager, not through this object.
    return get<IThreadManager>()->getCurrentThreadId() == mainThreadId;
}

// ---- threads -------------------------------------------------------------

CThreadImpl::CThreadImpl(const CThreadBody& threadBody) {
    // Cleared, so joins block until threadProc sets it.
    finished = createSignal();
    finished->reset();
    // Made now, so that no two threads can race to create it later.
    globalCreationMutex();
    body = threadBody;
    storageManager = get<CThreadLocalStorageManager>();
    // Taken before the thread starts, because threadProc may finish and release before the
    // constructor returns. On a failed start it is given back below.
    addRef();  // the running thread's own reference
    // Cleared so a failed start that leaves no error code is reported with the plain message.
    SetLastError(0);
    std::uintptr_t started = _beginthreadex(nullptr, 0, &CThreadImpl::threadProc, this, 0, &threadId);
    if (started == 0) {
        DWORD code = GetLastError();
        release();
        if (code == 0) throw CError(String("Error creating thread."), String(null));
        throwSystemError(code, String("Error creating thread (%ERRORDESC%)."));
    }
    // The value _beginthreadex returns is the thread handle, closed by the destructor.
    handle = reinterpret_cast<HANDLE>(started);
}

CThreadImpl::~CThreadImpl() {
    if (handle) CloseHandle(handle);
}

unsigned CThreadImpl::threadProc(void* argument) {
    auto* self = static_cast<CThreadImpl*>(argument);
    // An error must not leave the thread without its finished signal, or every
    // join would wait for ever; it is logged instead.
    try {
        // An empty body is allowed, and the thread then only does the cleanup below.
        if (self->body.run) self->body.run();
    } catch (const CException& e) {
        logException(String("vexa::win32::CThreadImpl"), e);
    } catch (const std::exception& e) {
        logError(String("vexa::win32::CThreadImpl"), String::fromCPText(e.what()));
    } catch (...) {
        logError(String("vexa::win32::CThreadImpl"), String("Unknown error in a thread body."));
    }
    // The order is storage, then the finished signal, then the reference. Release comes last
    // because it may destroy self.
    self->storageManager->removeThread(~uint64_t(0));
    self->finished->set();
    // May destroy the object, so self is not touched afterwards.
    self->release();
    return 0;
}

void CThreadImpl::join(int32_t milliseconds) {
    // 0 waits without limit: -1 becomes INFINITE in CSignalImpl::wait.
    if (milliseconds == 0) {
        finished->wait(-1);
        return;
    }
    // Any other value, negative ones included, is passed on as the timeout. If the thread is still
    // running, a timeout throws.
    if (!finished->wait(int64_t(milliseconds))) throw CError(String("timeout for thread join reached"), String(null));
}

void CThreadImpl::setPriority(int32_t level) {
    static const int priorities[] = {
        THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
        THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL};
    // Levels 0 through 6 map from idle up to time-critical, and anything else gives normal.
    int priority = level >= 0 && level <= 6 ? priorities[level] : THREAD_PRIORITY_NORMAL;
    if (!SetThreadPriority(handle, priority)) throw CError(String("Error setting thread priority"), String(null));
}

// ---- signals ---------------------------------------------------------------

CSignalImpl::CSignalImpl() {
    // Manual-reset and initially unset: once set, the event releases every waiter and stays set.
    event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!event) throwSystemError(GetLastError(), String("Error creating event (%ERRORDESC%)."));
}

CSignalImpl::~CSignalImpl() {
    if (event) CloseHandle(event);
}

void CSignalImpl::set() {
    SetEvent(event);
}
void CSignalImpl::reset() {
    ResetEvent(event);
}

bool CSignalImpl::wait(int64_t milliseconds) {
    // Keeps the low 32 bits, so -1 becomes 0xFFFFFFFF, which is INFINITE. A timeout or failure
    // gives false.
    return WaitForSingleObject(event, DWORD(uint64_t(milliseconds) & 0xFFFFFFFF)) == WAIT_OBJECT_0;
}

P<ISignal>& CSignalFactory::createSignal(P<ISignal>& out) {
    return createObjectAs<CSignalImpl>(out);
}

// ---- raw thread-local slots ------------------------------------------------

CSimpleThreadLocalStorage::CSimpleThreadLocalStorage() : index(TlsAlloc()) {}
CSimpleThreadLocalStorage::~CSimpleThreadLocalStorage() {
    // Each object owns one TLS index, allocated in the constructor and freed here.
    TlsFree(index);
}
void CSimpleThreadLocalStorage::setValue(void* value) {
    TlsSetValue(index, value);
}
void* CSimpleThreadLocalStorage::getValue() {
    // Each thread sees its own value, and a thread that never set one reads null.
    return TlsGetValue(index);
}

P<ISimpleThreadLocalStorage>& CSimpleThreadLocalStorageFactory::createStorage(P<ISimpleThreadLocalStorage>& out) {
    return createObjectAs<CSimpleThreadLocalStorage>(out);
}

}  // namespace win32
}  // namespace vexa
