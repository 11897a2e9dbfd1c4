// One network adapter of the machine, read once when the object is made.
#pragma once

#include "framework/core/SystemInformation.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// What only the platform's device records tell.
class IWin32NetworkAdapterInformation : public virtual INetworkAdapterInformation {
public:
    virtual bool isPhysical() = 0;
    virtual bool isVirtual() = 0;
    // The bus-type number of the device record: 0 when it names none, -1
    // when it cannot be read.
    virtual int32_t getBusType() = 0;
};

// The network device class in the registry: one sub-key per adapter instance.
inline constexpr const char* networkDeviceClassURI =
    "registry:HKEY_LOCAL_MACHINE/SYSTEM/CurrentControlSet/Control/Class/{4D36E972-E325-11CE-BFC1-08002BE10318}";

class CNetworkAdapterInformation : public CObject, public virtual IWin32NetworkAdapterInformation {
public:
    // Where no registry entry names the adapter, the physical flag and the
    // bus type are what the system knows of the device behind it.
    explicit CNetworkAdapterInformation(const IP_ADAPTER_ADDRESSES& adapter);

    String getDescription() override { return description; }
    String getFriendlyName() override { return friendlyName; }
    String getDnsSuffix() override { return dnsSuffix; }
    P<CMacAddress> getMacAddress() override { return macAddress; }
    bool isDhcpEnabled() override { return dhcpEnabled; }
    bool isPhysical() override { return physical; }
    bool isVirtual() override { return !physical; }
    int32_t getBusType() override { return busType; }

private:
    void readDeviceClass(const String& adapterName);

    String description;
    String friendlyName;
    String dnsSuffix;
    int32_t busType = -1;
    bool physical = false;
    bool dhcpEnabled = false;
    P<CMacAddress> macAddress;
};

P<IWin32NetworkAdapterInformation> createNetworkAdapterInformation(const IP_ADAPTER_ADDRESSES& adapter);

}  // namespace vexa::win32
