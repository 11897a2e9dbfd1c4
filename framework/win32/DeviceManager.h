// The device tree: the device behind a volume, the devices above it and the
// text properties the system keeps for them.
#pragma once

#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "platform/winapi/WinApi.h"

namespace vexa {

class IMemoryBlock;

namespace win32 {

// The system's device functions. Without any one of them the device manager
// answers nothing.
struct DeviceFunctions {
    HDEVINFO (*getClassDevs)(const GUID*, LPCWSTR, HWND, DWORD) = nullptr;
    BOOL (*destroyDeviceInfoList)(HDEVINFO) = nullptr;
    BOOL (*enumDeviceInterfaces)(HDEVINFO, SP_DEVINFO_DATA*, const GUID*, DWORD, SP_DEVICE_INTERFACE_DATA*) = nullptr;
    BOOL(*getDeviceInterfaceDetail)
    (HDEVINFO, SP_DEVICE_INTERFACE_DATA*, SP_DEVICE_INTERFACE_DETAIL_DATA_W*, DWORD, DWORD*,
     SP_DEVINFO_DATA*) = nullptr;
    BOOL (*openDeviceInfo)(HDEVINFO, LPCWSTR, HWND, DWORD, SP_DEVINFO_DATA*) = nullptr;
    BOOL (*getDeviceRegistryProperty)(HDEVINFO, SP_DEVINFO_DATA*, DWORD, DWORD*, BYTE*, DWORD, DWORD*) = nullptr;
    CONFIGRET (*getParent)(DEVINST*, DEVINST, DWORD) = nullptr;
    CONFIGRET (*getDeviceIdSize)(DWORD*, DEVINST, DWORD) = nullptr;
    CONFIGRET (*getDeviceId)(DEVINST, WCHAR*, DWORD, DWORD) = nullptr;
    CONFIGRET (*getChild)(DEVINST*, DEVINST, DWORD) = nullptr;
    CONFIGRET (*getSibling)(DEVINST*, DEVINST, DWORD) = nullptr;

    // Those this system offers: all of them.
    static DeviceFunctions ofSystem();
    bool complete() const;
};

// Holds the devices of one interface class present when it was made. Nothing
// is raised: every failure is an answer of false or an empty text.
class CDeviceManager : public CObject {
public:
    explicit CDeviceManager(const GUID& interfaceClass);
    CDeviceManager(const GUID& interfaceClass, const DeviceFunctions& functions);
    ~CDeviceManager() override;
    CDeviceManager(const CDeviceManager&) = delete;
    CDeviceManager& operator=(const CDeviceManager&) = delete;

    // The volume device of the named volume.
    bool findVolumeDevice(SP_DEVINFO_DATA& device, const String& volumeName);
    bool getInterfaceDetail(String& devicePath, SP_DEVINFO_DATA& device, SP_DEVICE_INTERFACE_DATA& deviceInterface);
    bool getParentDevice(SP_DEVINFO_DATA& parent, SP_DEVINFO_DATA& device);
    bool openDeviceInfo(SP_DEVINFO_DATA& device, DEVINST node);
    bool getRegistryProperty(IMemoryBlock* block, DWORD& type, SP_DEVINFO_DATA& device, DWORD property);
    // The property's text when it is a plain string, else the empty string.
    void getStringProperty(String& value, SP_DEVINFO_DATA& device, DWORD property);

private:
    DeviceFunctions functions;
    HDEVINFO set = INVALID_HANDLE_VALUE;
};

}  // namespace win32

}  // namespace vexa
