#include "platform/winapi/WinApi.h"

#include <new>

#include "platform/winapi/Handle.h"

namespace plv::winapi {

namespace {

// The service manager's handle; nothing can be done with it but look for
// services, which it never finds.
class ServiceManager final : public HandleObject {};

Ref<ServiceManager> managerOf(SC_HANDLE handle) {
    return lookupHandleAs<ServiceManager>(reinterpret_cast<HANDLE>(handle));
}

// No call on a service can succeed: no service handle is ever handed out.
BOOL noSuchService() {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

}  // namespace

}  // namespace plv::winapi

using namespace plv::winapi;

SC_HANDLE OpenSCManagerW(LPCWSTR machine, LPCWSTR database, DWORD) {
    if (machine || database) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* manager = new (std::nothrow) ServiceManager;
    if (!manager) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return reinterpret_cast<SC_HANDLE>(openHandle(manager));
}

SC_HANDLE OpenServiceW(SC_HANDLE manager, LPCWSTR name, DWORD) {
    if (!managerOf(manager)) return nullptr;
    SetLastError(name ? ERROR_SERVICE_DOES_NOT_EXIST : ERROR_INVALID_PARAMETER);
    return nullptr;
}

BOOL QueryServiceStatusEx(SC_HANDLE, int, BYTE*, DWORD, DWORD*) {
    return noSuchService();
}

BOOL StartServiceW(SC_HANDLE, DWORD, LPCWSTR*) {
    return noSuchService();
}

BOOL ControlService(SC_HANDLE, DWORD, SERVICE_STATUS*) {
    return noSuchService();
}

BOOL EnumDependentServicesW(SC_HANDLE, DWORD, ENUM_SERVICE_STATUSW*, DWORD, DWORD*, DWORD*) {
    return noSuchService();
}

BOOL CloseServiceHandle(SC_HANDLE handle) {
    if (!managerOf(handle)) return FALSE;
    return CloseHandle(reinterpret_cast<HANDLE>(handle));
}
