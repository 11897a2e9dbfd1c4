/*
 * Controls one named service through the system's service manager: it queries the service's state,
 * starts it and stops it. getState and the control paths share GetRealServiceState, which reads
 * the status and, when asked, polls a pending state until it settles or the time-out passes. Start
 * and Stop keep their handles in the manager and service members from openForControl until
 * closeHandles, and stopDependentServices uses them in between, so it runs only inside Stop. Every
 * failure goes through fail, which records the code for getLastError and writes a debugger line;
 * nothing throws.
 */
#include "framework/win32/Services.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "framework/core/StringFormat.h"

namespace vexa::win32 {

namespace {

// A wait is never shorter than this.
constexpr DWORD shortestWait = 1000;
// Pending states are polled at a tenth of the service's wait hint, within these bounds.
constexpr DWORD shortestPoll = 1000;
// For example, a wait hint of 30000 polls every 3000 ms, a hint of 0 gives 0 and is raised to
// 1000, and a hint of 200000 gives 20000 and is cut to 10000.
constexpr DWORD longestPoll = 10000;

const WCHAR* wideText(const String& text) {
    // The pointer is into the string's own data, so it is valid only while that string lives;
    // callers keep the terminated wide copy in a local for the length of the platform call.
    return static_cast<const WCHAR*>(text->getData());
}

struct FreeBuffer {
    // Pairs with the calloc in stopDependentServices, so the enumeration buffer goes back through
    // free on every return path.
    void operator()(void* buffer) const { std::free(buffer); }
};

}  // namespace

CService::CService(const String& name) : name(name) {}

// Fills the placeholders in the order they appear: the name first when withName is set (for "%s"),
// then the code, but only when the format holds "%d", so a format without it gets no extra
// argument.
void CService::fail(DWORD code, const char* format, bool withName) {
    lastError = code;
    CStringFormat line{String(format)};
    if (withName) line.doString(name);
    if (std::string_view(format).find("%d") != std::string_view::npos) line.doInt(code, false);
    debugOutput(line.getResult());
}

// Gives serviceStateUnknown (0) when the handle is unusable or a status read fails, and a state
// otherwise; on time-out it records ERROR_SERVICE_REQUEST_TIMEOUT but still returns the last
// pending state, not unknown.
DWORD CService::GetRealServiceState(SC_HANDLE handle, bool noWait, DWORD timeout) {
    const DWORD start = tickCount();
    // A time-out of 0 still allows up to one second of polling.
    const DWORD limit = std::max(timeout, shortestWait);
    if (!handle || handle == reinterpret_cast<SC_HANDLE>(INVALID_HANDLE_VALUE)) {
        fail(ERROR_INVALID_HANDLE, "CService::GetRealServiceState -> invalid service handle\n");
        return serviceStateUnknown;
    }
    SERVICE_STATUS_PROCESS status{};
    if (!queryServiceStatus(handle, status)) {
        fail(::GetLastError(), "CService::GetRealServiceState -> QueryServiceStatusEx failed (%d)\n");
        return serviceStateUnknown;
    }
    DWORD state = status.dwCurrentState;
    // Settled states, and every state when no wait is asked for, come back from the first read
    // without any sleep.
    if (noWait || state == serviceStopped || state == serviceRunning || state == servicePaused) return state;
    for (;;) {
        if (state == serviceRunning || state == servicePaused) return state;
        sleep(std::clamp(status.dwWaitHint / 10, shortestPoll, longestPoll));
        if (!queryServiceStatus(handle, status)) {
            fail(::GetLastError(), "CService::GetRealServiceState -> QueryServiceStatusEx failed (%d)\n");
            return serviceStateUnknown;
        }
        // Unsigned, so that the tick count's wrap-around does not matter.
        if (tickCount() - start > limit) {
            fail(ERROR_SERVICE_REQUEST_TIMEOUT,
                 "CService::GetRealServiceState -> QueryServiceStatusEx timed out (%d)\n");
            // The state returned is the one from before the last read; the fresh status has not
            // yet been copied into state.
            return state;
        }
        state = status.dwCurrentState;
        if (state == serviceStopped) return state;
    }
}

// The wait flag becomes GetRealServiceState's no-wait flag; the query asks only for connect and
// status-query rights, so it can answer where control rights are refused.
uint32_t CService::getState(bool wait, uint32_t timeout) {
    SC_HANDLE queryManager = openSCManager(SC_MANAGER_CONNECT);
    if (!queryManager) {
        fail(::GetLastError(), "CService::getState -> OpenSCManager failed (%d)\n");
        return serviceStateUnknown;
    }
    SC_HANDLE queried = openService(queryManager, name, SERVICE_QUERY_STATUS);
    if (!queried) {
        fail(::GetLastError(), "CService::getState -> OpenService failed (%d)\n");
        closeServiceHandle(queryManager);
        return serviceStateUnknown;
    }
    const DWORD state = GetRealServiceState(queried, !wait, std::max<DWORD>(timeout, shortestWait));
    closeServiceHandle(queried);
    closeServiceHandle(queryManager);
    CStringFormat line{String("CService::getState (%s) -> Returned: %d\n")};
    line.doString(name).doInt(state, false);
    debugOutput(line.getResult());
    return state;
}

// Only a stopped service answers no; pending and paused states answer yes.
int32_t CService::getRunState() {
    const uint32_t state = getState(false, 0);
    if (state == serviceStateUnknown) return serviceAnswerUndetermined;
    return state == serviceStopped ? serviceAnswerNo : serviceAnswerYes;
}

// Any state but stopped, pending ones included, answers no.
int32_t CService::getStopState() {
    const uint32_t state = getState(false, 0);
    if (state == serviceStateUnknown) return serviceAnswerUndetermined;
    return state == serviceStopped ? serviceAnswerYes : serviceAnswerNo;
}

// Opens with full rights and leaves both handles in the members for the caller to release through
// closeHandles; on failure nothing stays open and both members are null.
bool CService::openForControl() {
    manager = openSCManager(SC_MANAGER_ALL_ACCESS);
    if (!manager) {
        fail(::GetLastError(), "CService::Start -> OpenSCManager failed (%d)\n");
        return false;
    }
    service = openService(manager, name, SERVICE_ALL_ACCESS);
    if (!service) {
        fail(::GetLastError(), "CService::Start -> OpenService failed (%d)\n");
        closeServiceHandle(manager);
        manager = nullptr;
        return false;
    }
    return true;
}

// Releases whichever handles are open and clears both members, so a second call releases nothing.
void CService::closeHandles() {
    if (service) closeServiceHandle(service);
    if (manager) closeServiceHandle(manager);
    service = nullptr;
    manager = nullptr;
}

bool CService::Start() {
    // With the wait, a service on its way to running counts as running once it gets there.
    const uint32_t state = getState(true, waitLimit);
    if (state == serviceRunning) return true;
    // A paused service starts again only from stopped.
    if (state == servicePaused && !Stop()) return false;
    // Stop, when it ran, closed its own handles, so fresh ones are opened here.
    if (!openForControl()) return false;

    // A second read without waiting, on the control handle: anything but stopped now, such as a
    // start still pending after the first wait ran out, is refused as already running.
    const DWORD current = GetRealServiceState(service, true, waitLimit);
    if (current == serviceStateUnknown) {
        closeHandles();
        return false;
    }
    if (current != serviceStopped) {
        fail(ERROR_SERVICE_ALREADY_RUNNING, "CService::Start (%s) -> service already running\n", true);
        closeHandles();
        return false;
    }
    if (!startService(service)) {
        fail(::GetLastError(), "CService::Start (%s) -> can not start (%d)\n", true);
        closeHandles();
        return false;
    }
    // A service that falls back to stopped during its start ends the wait with stopped and is
    // reported as a time-out as well.
    const DWORD reached = GetRealServiceState(service, false, waitLimit);
    closeHandles();
    if (reached != serviceRunning) {
        fail(ERROR_SERVICE_REQUEST_TIMEOUT, "CService::Start (%s) -> start wait timeout\n", true);
        return false;
    }
    CStringFormat line{String("CService::Start (%s) -> success\n")};
    debugOutput(line.doString(name).getResult());
    return true;
}

bool CService::Stop() {
    // A service that is already stopped, or becomes so within the wait, needs no control handles.
    if (getState(true, waitLimit) == serviceStopped) return true;
    if (!openForControl()) return false;
    // A service does not stop while services that depend on it run; whether
    // they all stopped shows in the stop itself.
    stopDependentServices();
    SERVICE_STATUS status{};
    if (!controlService(service, SERVICE_CONTROL_STOP, status)) {
        fail(::GetLastError(), "CService::Stop (%s) -> can not stop (%d)\n", true);
        closeHandles();
        return false;
    }
    // The wait also ends on running or paused, so a service that comes back up instead of stopping
    // fails here as a time-out.
    const DWORD reached = GetRealServiceState(service, false, waitLimit);
    closeHandles();
    if (reached != serviceStopped) {
        fail(ERROR_SERVICE_REQUEST_TIMEOUT, "CService::Stop (%s) -> stop wait timeout\n", true);
        return false;
    }
    CStringFormat line{String("CService::Stop (%s) -> success\n")};
    debugOutput(line.doString(name).getResult());
    return true;
}

// Returns true when there is no running dependant or every one reached stopped, and false at the
// first failure, leaving later dependants untouched. All dependants share one budget of waitLimit,
// counted from the start of this call rather than per service.
bool CService::stopDependentServices() {
    const DWORD start = tickCount();
    DWORD needed = 0, count = 0;
    // Success without a buffer means there is no running dependant.
    if (enumDependentServices(service, SERVICE_ACTIVE, nullptr, 0, &needed, &count)) return true;
    // The sizing call is expected to fail with ERROR_MORE_DATA and report in needed the bytes the
    // records and their name strings take.
    if (::GetLastError() != ERROR_MORE_DATA || needed == 0) return false;
    std::unique_ptr<void, FreeBuffer> buffer(std::calloc(needed, 1));
    if (!buffer) return false;
    auto* dependants = static_cast<ENUM_SERVICE_STATUSW*>(buffer.get());
    // needed is passed as the buffer size and is written again by this call.
    if (!enumDependentServices(service, SERVICE_ACTIVE, dependants, needed, &needed, &count)) return false;
    // The records must lie within the buffer the manager was given.
    if (count > needed / sizeof(ENUM_SERVICE_STATUSW)) return false;

    for (DWORD i = 0; i < count; ++i) {
        // A record without a name ends the whole operation with false.
        if (!dependants[i].lpServiceName) return false;
        SC_HANDLE dependant = openService(manager, String::fromWCharText(dependants[i].lpServiceName),
                                          SERVICE_STOP | SERVICE_QUERY_STATUS);
        if (!dependant) return false;
        SERVICE_STATUS stopping{};
        if (!controlService(dependant, SERVICE_CONTROL_STOP, stopping)) {
            closeServiceHandle(dependant);
            return false;
        }
        DWORD state = stopping.dwCurrentState;
        DWORD hint = stopping.dwWaitHint;
        // The state comes from the stop request's answer, so a dependant that reports stopped at
        // once skips the wait.
        while (state != serviceStopped) {
            // The service's own hint, but never past the limit of the whole
            // operation: a long hint must not hold the caller longer.
            const DWORD elapsed = tickCount() - start;
            // Example: a hint of 5000 with 29500 ms elapsed sleeps min(5000, 501) = 501 ms; once
            // elapsed passes 30000 the sleep is 0 and the check below ends the call with false.
            sleep(std::min(hint, elapsed > waitLimit ? 0 : waitLimit - elapsed + 1));
            SERVICE_STATUS_PROCESS status{};
            if (!queryServiceStatus(dependant, status)) {
                closeServiceHandle(dependant);
                return false;
            }
            state = status.dwCurrentState;
            hint = status.dwWaitHint;
            if (state == serviceStopped) break;
            if (tickCount() - start > waitLimit) {
                closeServiceHandle(dependant);
                return false;
            }
        }
        closeServiceHandle(dependant);
    }
    return true;
}

// ---- the platform ---------------------------------------------------------------------------

SC_HANDLE CService::openSCManager(DWORD access) {
    return OpenSCManagerW(nullptr, nullptr, access);
}

SC_HANDLE CService::openService(SC_HANDLE serviceManager, const String& serviceName, DWORD access) {
    const String wide = toWCharStringTerminated(serviceName);
    return OpenServiceW(serviceManager, wideText(wide), access);
}

BOOL CService::queryServiceStatus(SC_HANDLE handle, SERVICE_STATUS_PROCESS& status) {
    DWORD needed = 0;
    // needed is filled by the call and then dropped, since the buffer is always the full
    // SERVICE_STATUS_PROCESS.
    return QueryServiceStatusEx(handle, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof(status),
                                &needed);
}

BOOL CService::startService(SC_HANDLE handle) {
    return StartServiceW(handle, 0, nullptr);
}

BOOL CService::controlService(SC_HANDLE handle, DWORD control, SERVICE_STATUS& status) {
    return ControlService(handle, control, &status);
}

BOOL CService::enumDependentServices(SC_HANDLE handle, DWORD state, ENUM_SERVICE_STATUSW* services, DWORD size,
                                     DWORD* needed, DWORD* count) {
    return EnumDependentServicesW(handle, state, services, size, needed, count);
}

BOOL CService::closeServiceHandle(SC_HANDLE handle) {
    return CloseServiceHandle(handle);
}

DWORD CService::tickCount() {
    // GetTickCount wraps after about 49.7 days, which is why every elapsed time here is an
    // unsigned difference.
    return GetTickCount();
}

void CService::sleep(DWORD milliseconds) {
    Sleep(milliseconds);
}

void CService::debugOutput(const String& line) {
    const String wide = toWCharStringTerminated(line);
    OutputDebugStringW(wideText(wide));
}

}  // namespace vexa::win32
