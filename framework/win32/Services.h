// A service of the system's service manager, controlled by its name.
#pragma once

#include <cstdint>

#include "framework/core/String.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// Service states as the service manager numbers them; 0 when none was read.
enum EServiceState : uint32_t {
    serviceStateUnknown = 0,
    serviceStopped = SERVICE_STOPPED,
    serviceStartPending = SERVICE_START_PENDING,
    serviceStopPending = SERVICE_STOP_PENDING,
    serviceRunning = SERVICE_RUNNING,
    serviceContinuePending = SERVICE_CONTINUE_PENDING,
    servicePausePending = SERVICE_PAUSE_PENDING,
    servicePaused = SERVICE_PAUSED,
};

// Answers of getRunState and getStopState.
enum EServiceAnswer : int32_t {
    serviceAnswerUndetermined = 0,
    serviceAnswerYes = 1,
    serviceAnswerNo = 2,
};

// Nothing raises: failures show in the result, in getLastError and in a line
// of debugger output. Start and Stop block the calling thread while the
// service changes, for at most 30 seconds each wait.
class IWin32Service : public virtual IBase {
public:
    // Starts the service (stopping a paused one first) and waits until it runs.
    virtual bool Start() = 0;
    // Stops the service with its running dependants and waits until it is stopped.
    virtual bool Stop() = 0;
    // With the wait flag, a service on its way to another state is watched
    // until it gets there or the time-out (at least one second) passes.
    virtual uint32_t getState(bool wait, uint32_t timeout) = 0;
    virtual int32_t getRunState() = 0;
    virtual int32_t getStopState() = 0;
    // The platform's error code of the last failure.
    virtual uint32_t getLastError() = 0;
};

class CService : public CObject, public virtual IWin32Service {
public:
    explicit CService(const String& name);

    bool Start() override;
    bool Stop() override;
    uint32_t getState(bool wait, uint32_t timeout) override;
    int32_t getRunState() override;
    int32_t getStopState() override;
    uint32_t getLastError() override { return lastError; }

    // The longest any wait may take, in milliseconds.
    static constexpr DWORD waitLimit = 30000;

protected:
    // The state of an open service; without the no-wait flag a pending state
    // is polled until it settles or the time-out (at least one second) passes.
    DWORD GetRealServiceState(SC_HANDLE service, bool noWait, DWORD timeout);

    // The platform's answers, one place each, so that a test can stand in for
    // a service manager. Failures leave their code in the thread's last error.
    virtual SC_HANDLE openSCManager(DWORD access);
    virtual SC_HANDLE openService(SC_HANDLE manager, const String& name, DWORD access);
    virtual BOOL queryServiceStatus(SC_HANDLE service, SERVICE_STATUS_PROCESS& status);
    virtual BOOL startService(SC_HANDLE service);
    virtual BOOL controlService(SC_HANDLE service, DWORD control, SERVICE_STATUS& status);
    virtual BOOL enumDependentServices(SC_HANDLE service, DWORD state, ENUM_SERVICE_STATUSW* services, DWORD size,
                                       DWORD* needed, DWORD* count);
    virtual BOOL closeServiceHandle(SC_HANDLE handle);
    virtual DWORD tickCount();
    virtual void sleep(DWORD milliseconds);
    virtual void debugOutput(const String& line);

private:
    bool openForControl();
    void closeHandles();
    bool stopDependentServices();
    void fail(DWORD code, const char* format, bool withName = false);

    const String name;
    DWORD lastError = 0;
    SC_HANDLE manager = nullptr;
    SC_HANDLE service = nullptr;
};

}  // namespace vexa::win32
