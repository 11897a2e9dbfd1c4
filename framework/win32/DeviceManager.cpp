/*
 * Finds devices through a DeviceFunctions table of SetupAPI and configuration-manager functions,
 * which a caller may fill with functions of its own instead of the system's. The constructor takes
 * the present devices of one interface class into a set, and every method first checks that set,
 * answering false or an empty text on any failure. findVolumeDevice walks the volume interfaces,
 * reads each device path through getInterfaceDetail and compares the volume name mounted there.
 * getParentDevice climbs one level through openDeviceInfo, and getStringProperty reads a REG_SZ
 * property through getRegistryProperty.
 */
#include "framework/win32/DeviceManager.h"

#include <cstring>
#include <string>
#include <vector>

#include "framework/services/MemoryBlock.h"
#include "framework/win32/VolumeManager.h"

namespace vexa::win32 {

namespace {

// SetupAPI calls expect cbSize to hold the structure's size; the other fields start zeroed, as a
// blank record for the call to fill.
SP_DEVINFO_DATA emptyDevice() {
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(SP_DEVINFO_DATA);
    return device;
}

}  // namespace

DeviceFunctions DeviceFunctions::ofSystem() {
    DeviceFunctions functions;
    functions.getClassDevs = SetupDiGetClassDevsW;
    functions.destroyDeviceInfoList = SetupDiDestroyDeviceInfoList;
    functions.enumDeviceInterfaces = SetupDiEnumDeviceInterfaces;
    functions.getDeviceInterfaceDetail = SetupDiGetDeviceInterfaceDetailW;
    functions.openDeviceInfo = SetupDiOpenDeviceInfoW;
    functions.getDeviceRegistryProperty = SetupDiGetDeviceRegistryPropertyW;
    functions.getParent = CM_Get_Parent;
    functions.getDeviceIdSize = CM_Get_Device_ID_Size;
    functions.getDeviceId = CM_Get_Device_IDW;
    functions.getChild = CM_Get_Child;
    functions.getSibling = CM_Get_Sibling;
    return functions;
}

// A single missing pointer is enough for false, and then the constructor never builds the set.
bool DeviceFunctions::complete() const {
    return getClassDevs && destroyDeviceInfoList && enumDeviceInterfaces && getDeviceInterfaceDetail &&
           openDeviceInfo && getDeviceRegistryProperty && getParent && getDeviceIdSize && getDeviceId && getChild &&
           getSibling;
}

CDeviceManager::CDeviceManager(const GUID& interfaceClass)
    : CDeviceManager(interfaceClass, DeviceFunctions::ofSystem()) {}

// With an incomplete table getClassDevs is never called and set stays INVALID_HANDLE_VALUE, so
// every method returns false at once.
CDeviceManager::CDeviceManager(const GUID& interfaceClass, const DeviceFunctions& functions) : functions(functions) {
    if (functions.complete())
        set = functions.getClassDevs(&interfaceClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
}

CDeviceManager::~CDeviceManager() {
    // set is only valid when complete() held, so destroyDeviceInfoList is present whenever it is
    // called here.
    if (set != INVALID_HANDLE_VALUE) functions.destroyDeviceInfoList(set);
}

bool CDeviceManager::findVolumeDevice(SP_DEVINFO_DATA& device, const String& volumeName) {
    if (set == INVALID_HANDLE_VALUE) return false;
    CVolumeManager volumes;
    // Volume names here are folders of any length, so one may begin with
    // another ("/" with every one): only the same name is the same volume.
    std::u16string wanted = CVolumeManager::withTrailingBackslash(volumeName).toU16();
    // The loop ends only on a match or when enumeration fails, whether for lack of further
    // interfaces or for any other error; an interface whose detail cannot be read, or whose path
    // is empty, is skipped rather than ending the search.
    for (DWORD index = 0;; ++index) {
        SP_DEVICE_INTERFACE_DATA deviceInterface{};
        deviceInterface.cbSize = sizeof(SP_DEVICE_INTERFACE_DATA);
        if (!functions.enumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_VOLUME, index, &deviceInterface))
            return false;
        String path;
        SP_DEVINFO_DATA found = emptyDevice();
        if (!getInterfaceDetail(path, found, deviceInterface) || path->isEmpty()) continue;
        std::u16string name = volumes.getVolumeNameForMountPoint(path).toU16();
        // An empty name means no volume was found behind the path, and it is never taken as a
        // match.
        if (!name.empty() && name == wanted) {
            device = found;
            return true;
        }
    }
}

bool CDeviceManager::getInterfaceDetail(String& devicePath, SP_DEVINFO_DATA& device,
                                        SP_DEVICE_INTERFACE_DATA& deviceInterface) {
    // Both outputs are reset first, so any false answer leaves an empty path and a blank device.
    devicePath = String();
    device = emptyDevice();
    if (set == INVALID_HANDLE_VALUE) return false;
    DWORD required = 0;
    // The first call passes no buffer and only asks for the size; it is expected to fail with
    // ERROR_INSUFFICIENT_BUFFER, so a success or any other error ends here.
    if (functions.getDeviceInterfaceDetail(set, &deviceInterface, nullptr, 0, &required, nullptr) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return false;
    // Whole records, so that the path behind the fixed part is aligned.
    std::vector<SP_DEVICE_INTERFACE_DETAIL_DATA_W> buffer(required / sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) + 1);
    // The count rounds up: with 8-byte records and 20 bytes required, 20/8+1 gives 3 records, 24
    // bytes, never fewer than required; every byte is zeroed before use.
    std::memset(buffer.data(), 0, buffer.size() * sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W));
    // cbSize holds the size of the fixed record, not of the whole buffer, as the call expects.
    buffer[0].cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    // required is passed as the buffer's length, which the rounding above never undercuts; device
    // receives the device that owns the interface.
    if (!functions.getDeviceInterfaceDetail(set, &deviceInterface, buffer.data(), required, nullptr, &device))
        return false;
    // The path starts inside the first record and runs on into the records after it.
    devicePath = String::fromWCharText(buffer[0].DevicePath);
    return true;
}

bool CDeviceManager::getParentDevice(SP_DEVINFO_DATA& parent, SP_DEVINFO_DATA& device) {
    if (set == INVALID_HANDLE_VALUE) return false;
    DEVINST node = 0;
    // The parent's node comes from the configuration manager; openDeviceInfo then finds it in this
    // set by its instance id.
    if (functions.getParent(&node, device.DevInst, 0) != CR_SUCCESS) return false;
    return openDeviceInfo(parent, node);
}

bool CDeviceManager::openDeviceInfo(SP_DEVINFO_DATA& device, DEVINST node) {
    device = emptyDevice();
    if (set == INVALID_HANDLE_VALUE) return false;
    DWORD size = 0;
    // The reported size leaves out the terminating NUL, so the buffer gets one more zeroed unit
    // and size + 1 is passed as its length.
    if (functions.getDeviceIdSize(&size, node, 0) != CR_SUCCESS) return false;
    std::vector<WCHAR> id(size_t(size) + 1, 0);
    if (functions.getDeviceId(node, id.data(), size + 1, 0) != CR_SUCCESS) return false;
    return functions.openDeviceInfo(set, id.data(), nullptr, 0, &device);
}

bool CDeviceManager::getRegistryProperty(IMemoryBlock* block, DWORD& type, SP_DEVINFO_DATA& device, DWORD property) {
    // type is cleared first, so a failure reports 0.
    type = 0;
    if (set == INVALID_HANDLE_VALUE) return false;
    DWORD required = 0;
    // The sizing call normally fails with ERROR_INSUFFICIENT_BUFFER; a sizing call that succeeds
    // also goes on, with the block then sized to whatever required holds.
    if (!functions.getDeviceRegistryProperty(set, &device, property, &type, nullptr, 0, &required) &&
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return false;
    // The block is sized to exactly the reported byte count, and the second call's result is the
    // answer.
    block->setSize(int32_t(required));
    return functions.getDeviceRegistryProperty(set, &device, property, &type, block->getData(), required, &required);
}

void CDeviceManager::getStringProperty(String& value, SP_DEVINFO_DATA& device, DWORD property) {
    value = String();
    P<IMemoryBlock> block = createMemoryBlock(0);
    DWORD type = 0;
    // Any other type, REG_EXPAND_SZ and REG_MULTI_SZ among them, leaves the empty string.
    if (!getRegistryProperty(block.get(), type, device, property) || type != REG_SZ) return;
    // The text ends at its NUL, or at the end of the block when it has none.
    std::u16string text(size_t(block->getSize()) / sizeof(char16_t), u'\0');
    // Only whole UTF-16 units are copied: an 11-byte block gives 5 units, 10 bytes, and the odd
    // byte is dropped.
    std::memcpy(text.data(), block->getData(), text.size() * sizeof(char16_t));
    // fromWCharText stops at the first NUL; text with none still ends, because the u16string keeps
    // its own terminator after its last unit.
    value = String::fromWCharText(text.c_str());
}

}  // namespace vexa::win32
