/*
 * Builds one adapter record from the system's address entry in three steps. Names come first,
 * falling back to the adapter name. Next come the physical flag and bus type from the platform
 * helper, overridden by the adapter's entry in the registry's network device class when one
 * matches. Last come the DNS suffix, hardware address and DHCP flag.
 */
#include "framework/win32/NetworkAdapterInformation.h"

#include "framework/core/Enum.h"
#include "framework/core/Exception.h"
#include "framework/core/Number.h"
#include "framework/services/URI.h"
#include "framework/services/ValueStoreManager.h"

namespace vexa::win32 {

namespace {

// Absent text becomes the empty string, so the fallbacks below take over.
String wideText(const WCHAR* text) {
    return text ? String::fromWCharText(text) : String();
}

// The registry's device record marks hardware adapters with this bit of
// their characteristics.
constexpr int32_t physicalCharacteristic = 0x4;

}  // namespace

CNetworkAdapterInformation::CNetworkAdapterInformation(const IP_ADAPTER_ADDRESSES& adapter) {
    const String adapterName = adapter.AdapterName ? String::fromCPText(adapter.AdapterName) : String();
    description = wideText(adapter.Description);
    if (description->isEmpty()) description = adapterName;
    friendlyName = wideText(adapter.FriendlyName);
    if (friendlyName->isEmpty()) friendlyName = adapterName;

    bool devicePhysical = false;
    LONG deviceBus = -1;
    // Only a successful device lookup sets the two fields; otherwise they keep their defaults,
    // false and -1.
    if (adapter.AdapterName && plv::winapi::getNetworkAdapterDevice(adapter.AdapterName, &devicePhysical, &deviceBus)) {
        physical = devicePhysical;
        busType = deviceBus;
    }
    // Runs after the device lookup, so a matching registry entry wins over what the helper
    // reported.
    try {
        readDeviceClass(adapterName);
    } catch (const CException&) {
        // An unreadable device class leaves the adapter as the system sees it.
    }

    dnsSuffix = wideText(adapter.DnsSuffix);
    // An adapter without a hardware address gets a fixed all-zero address rather than no object,
    // so getMacAddress never returns null.
    if (adapter.PhysicalAddressLength != 0)
        macAddress = makeObject<CMacAddress>(adapter.PhysicalAddress);
    else
        macAddress = makeObject<CMacAddress>(String("00-00-00-00-00-00"));
    dhcpEnabled = (adapter.Flags & IP_ADAPTER_DHCP_ENABLED) != 0;
}

void CNetworkAdapterInformation::readDeviceClass(const String& adapterName) {
    // Every instance id begins with the empty name.
    if (adapterName->isEmpty()) return;
    P<IValueStore> deviceClass =
        get<IValueStoreManager>()->createValueStore(createURIFromString(networkDeviceClassURI).get(), 1);
    // A registry class that cannot be opened leaves both fields untouched.
    if (!deviceClass) return;
    P<IConstEnum> names = deviceClass->getSubStoreNames();
    while (names->hasMoreElements()) {
        P<IString> name = enumNextString(names.get());
        if (!name) continue;
        P<IValueStore> entry = deviceClass->openSubStore(String(name), 1);
        if (!entry) continue;
        // The instance id is the adapter's name, perhaps in another case.
        const String instanceId = entry->getString("NetCfgInstanceId", "");
        // This is a case-blind prefix test, so the first entry whose id begins with the name is
        // taken.
        if (!instanceId->startsWithIgnoreCase(*adapterName)) continue;

        // A missing Characteristics value reads as -1, whose bits include 0x4, so such an entry
        // counts as physical.
        physical = (entry->getInt("Characteristics", -1) & physicalCharacteristic) != 0;
        try {
            // A missing BusType gives 0. A present value that parseInt rejects gives -1.
            busType = entry->hasValue("BusType") ? parseInt(entry->getString("BusType", "-1")) : 0;
        } catch (const CException&) {
            busType = -1;
        }
        // Entries after the first match are never read.
        return;
    }
}

P<IWin32NetworkAdapterInformation> createNetworkAdapterInformation(const IP_ADAPTER_ADDRESSES& adapter) {
    return makeObject<CNetworkAdapterInformation>(adapter);
}

}  // namespace vexa::win32
