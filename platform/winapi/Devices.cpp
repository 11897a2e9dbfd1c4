/*
 * Emulates a slice of the SetupAPI and configuration-manager device calls over the sysfs tree. A
 * volume query builds an information set from the block class folder, and each interface record
 * carries a 1-based index into that set. Detail requests turn that index back into a /dev path and
 * a device instance number. Instance numbers come from one process-wide table of canonical folders
 * below the devices root, so a folder keeps its number once seen. Parent, child and sibling walks
 * treat a folder with a uevent file as a device and look one grouping level deep for children.
 * Sets must be freed with SetupDiDestroyDeviceInfoList, while the shown code never releases
 * instance numbers.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/winapi/HandleTable.h"
#include "platform/winapi/SysFiles.h"
#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"

using plv::winapi::canonicalPath;
using plv::winapi::lastSegment;
using plv::winapi::parentPath;
using plv::winapi::pathExists;
using plv::winapi::readFirstLine;
using plv::winapi::utf16Of;
using plv::winapi::utf8Of;

namespace {

// Compares the raw bytes, so two GUIDs match only when all of their fields are equal.
bool sameGuid(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

// Records the code for GetLastError and returns FALSE, so callers can fail in a single return
// statement.
BOOL fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

std::string devicesFolder() {
    return plv::winapi::getDeviceDataFolders().sys + "/devices";
}

// lstat does not follow links, so a symbolic link to a folder does not count; this keeps
// childrenOf from walking through links such as "subsystem" or "driver" into other parts of the
// tree.
bool isRealFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Sorted so the order of children, and with it CM_Get_Child and CM_Get_Sibling, does not depend on
// readdir order; a missing or unreadable folder gives an empty list.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of /sys/devices is a device when the kernel lets it announce
// itself (it has a "uevent" file); the folders between are groupings.
bool isDevice(const std::string& folder) {
    return pathExists(folder + "/uevent");
}

// ---- device instances ------------------------------------------------------------
// A DEVINST is a number handed out for one device folder and kept for the
// life of the process, as the system keeps its device nodes.

std::mutex nodesMutex;
// Instance number n is nodes[n - 1], so 0 is never handed out and keeps meaning no device.
std::vector<std::string> nodes;

// A folder seen before gets its old number back: the first folder gets 1, a second gets 2, and
// asking for the first again returns 1.
DEVINST nodeOf(const std::string& folder) {
    std::lock_guard<std::mutex> lock(nodesMutex);
    auto found = std::find(nodes.begin(), nodes.end(), folder);
    if (found != nodes.end()) return DEVINST(found - nodes.begin() + 1);
    nodes.push_back(folder);
    return DEVINST(nodes.size());
}

// Unknown numbers, 0 included, give an empty string, which every caller treats as an invalid node.
std::string folderOf(DEVINST node) {
    std::lock_guard<std::mutex> lock(nodesMutex);
    return node >= 1 && node <= nodes.size() ? nodes[node - 1] : std::string();
}

// Climbs one folder at a time and stops before reaching the canonical devices root, so the root is
// never a parent. The first ancestor with a uevent file wins, skipping groupings in between. The
// prefix test only holds for canonical folders, which is how nodeOf's callers store them.
std::string parentDeviceOf(const std::string& folder) {
    std::string top = canonicalPath(devicesFolder());
    for (std::string up = parentPath(folder); up.size() > top.size() && up.rfind(top + "/", 0) == 0;
         up = parentPath(up))
        if (isDevice(up)) return up;
    return {};
}

// The devices right below one: its own device folders and those inside its
// groupings (a disk below "block", a host below "scsi_host").
std::vector<std::string> childrenOf(const std::string& folder) {
    std::vector<std::string> children;
    for (const std::string& name : namesIn(folder)) {
        std::string sub = folder + "/" + name;
        // Files and links are neither devices nor groupings.
        if (!isRealFolder(sub)) continue;
        if (isDevice(sub)) {
            children.push_back(sub);
            continue;
        }
        // Inside a grouping only its direct device folders count; a grouping nested inside a
        // grouping is not searched.
        for (const std::string& inner : namesIn(sub)) {
            std::string deeper = sub + "/" + inner;
            if (isRealFolder(deeper) && isDevice(deeper)) children.push_back(deeper);
        }
    }
    return children;
}

// Assumes the folder lies below the root and strips the root plus its slash. With a root of
// /sys/devices, /sys/devices/pci0000:00/0000:00:1f.2 gives "pci0000:00/0000:00:1f.2"; the root
// itself gives an empty id.
std::string idOf(const std::string& folder) {
    std::string top = canonicalPath(devicesFolder());
    return folder.size() > top.size() ? folder.substr(top.size() + 1) : std::string();
}

// The subsystem link resolves to the subsystem's own folder, whose last segment is its name; a
// folder without the link gives an empty name.
std::string subsystemOf(const std::string& folder) {
    std::string target = canonicalPath(folder + "/subsystem");
    return target.empty() ? std::string() : lastSegment(target);
}

// Other subsystems report their name as is. Block devices are split further: a folder with a
// partition file is a volume, names starting "sr" are optical drives, and the rest are disks.
std::string classOf(const std::string& folder) {
    std::string subsystem = subsystemOf(folder);
    if (subsystem != "block") return subsystem;
    if (pathExists(folder + "/partition")) return "Volume";
    return lastSegment(folder).rfind("sr", 0) == 0 ? "CDROM" : "DiskDrive";
}

// ---- information sets -------------------------------------------------------------

struct Interface {
    std::string path;  // the device node under /dev
    // Canonical sysfs folder of the device, turned into a DEVINST on request.
    std::string folder;
};

// Holds the interfaces found when the set was created; it is not refreshed afterwards.
struct InfoSet {
    std::vector<Interface> interfaces;
};

// A function-local static, so the table exists before the first call that needs it.
plv::winapi::HandleTable<InfoSet>& sets() {
    static plv::winapi::HandleTable<InfoSet> table;
    return table;
}

InfoSet* setOf(HDEVINFO handle) {
    return sets().find(handle);
}

// Block devices that carry a file system of their own: partitions, and
// disks that have none, holding media.
std::vector<Interface> volumeInterfaces() {
    std::string classFolder = plv::winapi::getDeviceDataFolders().sys + "/class/block";
    std::vector<Interface> found;
    for (const std::string& name : namesIn(classFolder)) {
        std::string folder = canonicalPath(classFolder + "/" + name);
        if (folder.empty()) continue;
        bool partitioned = false;
        // In sysfs a disk's partitions are subfolders of the disk, so any entry with a partition
        // file marks the disk as partitioned.
        for (const std::string& inner : namesIn(folder))
            if (pathExists(folder + "/" + inner + "/partition")) partitioned = true;
        // Skips partitioned disks, since their partitions are listed themselves, and drives whose
        // size reads 0 or cannot be read, as with an empty optical drive.
        if (partitioned || readFirstLine(folder + "/size") == "0" || readFirstLine(folder + "/size").empty()) continue;
        // Assumes the device node under /dev has the same name as the class entry.
        found.push_back(Interface{"/dev/" + name, folder});
    }
    return found;
}

// A cbSize other than the struct's own size means a record of another layout, so it is refused.
bool validRecord(const SP_DEVINFO_DATA* record) {
    return record && record->cbSize == sizeof(SP_DEVINFO_DATA);
}

}  // namespace

// Enumerator, parent and the other flags are not consulted. A class GUID other than the volume one
// still yields a valid but empty set.
HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR enumerator, HWND parent, DWORD flags) {
    if (!classGuid || !(flags & DIGCF_DEVICEINTERFACE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto set = std::make_unique<InfoSet>();
    if (sameGuid(*classGuid, GUID_DEVINTERFACE_VOLUME)) set->interfaces = volumeInterfaces();
    return sets().add(std::move(set));
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO deviceInfoSet) {
    // take removes the set, so destroying the same handle a second time fails with
    // ERROR_INVALID_HANDLE.
    return sets().take(deviceInfoSet) ? TRUE : fail(ERROR_INVALID_HANDLE);
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO deviceInfoSet, SP_DEVINFO_DATA* deviceInfoData,
                                 const GUID* interfaceClassGuid, DWORD memberIndex,
                                 SP_DEVICE_INTERFACE_DATA* deviceInterfaceData) {
    InfoSet* set = setOf(deviceInfoSet);
    if (!set) return fail(ERROR_INVALID_HANDLE);
    if (!interfaceClassGuid || !deviceInterfaceData) return fail(ERROR_INVALID_PARAMETER);
    if (deviceInterfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) return fail(ERROR_INVALID_USER_BUFFER);
    // A foreign class and an index past the end both report no more items, so an enumeration loop
    // for another class stops at index 0.
    if (!sameGuid(*interfaceClassGuid, GUID_DEVINTERFACE_VOLUME) || memberIndex >= set->interfaces.size())
        return fail(ERROR_NO_MORE_ITEMS);
    deviceInterfaceData->InterfaceClassGuid = GUID_DEVINTERFACE_VOLUME;
    deviceInterfaceData->Flags = 1;
    // Stores the index plus one so that 0 marks an unfilled record; GetDeviceInterfaceDetail reads
    // it back. memberIndex 0 stores 1.
    deviceInterfaceData->Reserved = memberIndex + 1;
    return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO deviceInfoSet, SP_DEVICE_INTERFACE_DATA* deviceInterfaceData,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_W* deviceInterfaceDetailData,
                                      DWORD deviceInterfaceDetailDataSize, DWORD* requiredSize,
                                      SP_DEVINFO_DATA* deviceInfoData) {
    InfoSet* set = setOf(deviceInfoSet);
    if (!set) return fail(ERROR_INVALID_HANDLE);
    if (!deviceInterfaceData || deviceInterfaceData->Reserved < 1 ||
        deviceInterfaceData->Reserved > set->interfaces.size())
        return fail(ERROR_INVALID_PARAMETER);
    const Interface& found = set->interfaces[deviceInterfaceData->Reserved - 1];
    std::u16string path = utf16Of(found.path);
    // Header up to DevicePath plus the UTF-16 path and its NUL: "/dev/sda1" is 9 units, so the
    // offset plus 20 bytes.
    DWORD needed = DWORD(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath) + (path.size() + 1) * sizeof(WCHAR));
    if (requiredSize) *requiredSize = needed;
    // A first call with no buffer learns the size through requiredSize and gets
    // ERROR_INSUFFICIENT_BUFFER, then calls again with a buffer that large.
    if (!deviceInterfaceDetailData || deviceInterfaceDetailDataSize < needed) return fail(ERROR_INSUFFICIENT_BUFFER);
    // cbSize must be the fixed struct size, not the size of the whole buffer.
    if (deviceInterfaceDetailData->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W))
        return fail(ERROR_INVALID_USER_BUFFER);
    if (deviceInfoData && !validRecord(deviceInfoData)) return fail(ERROR_INVALID_USER_BUFFER);
    std::copy(path.begin(), path.end(), deviceInterfaceDetailData->DevicePath);
    deviceInterfaceDetailData->DevicePath[path.size()] = u'\0';
    // Gives the volume a DEVINST that the CM_ calls and the property query accept.
    if (deviceInfoData) deviceInfoData->DevInst = nodeOf(found.folder);
    return TRUE;
}

BOOL SetupDiOpenDeviceInfoW(HDEVINFO deviceInfoSet, LPCWSTR deviceInstanceId, HWND parent, DWORD openFlags,
                            SP_DEVINFO_DATA* deviceInfoData) {
    if (!setOf(deviceInfoSet)) return fail(ERROR_INVALID_HANDLE);
    if (!deviceInstanceId || !validRecord(deviceInfoData)) return fail(ERROR_INVALID_PARAMETER);
    std::string id = utf8Of(std::u16string_view(deviceInstanceId));
    // An id names a folder below /sys/devices and nothing outside it.
    std::istringstream parts(id);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return fail(ERROR_INVALID_PARAMETER);
    std::string folder = canonicalPath(devicesFolder() + "/" + id);
    // canonicalPath follows links, so an id that passes through a link resolves to another id and
    // is refused. A trailing slash fails this comparison as well, and an empty result is treated
    // as no such device.
    if (folder.empty() || !isDevice(folder) || idOf(folder) != id) return fail(ERROR_NO_SUCH_DEVINST);
    deviceInfoData->DevInst = nodeOf(folder);
    return TRUE;
}

// Only the class and location properties carry values, the location being the sysfs id. Any other
// property, or an empty value, reports ERROR_INVALID_DATA.
BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO deviceInfoSet, SP_DEVINFO_DATA* deviceInfoData, DWORD property,
                                       DWORD* propertyRegDataType, BYTE* propertyBuffer, DWORD propertyBufferSize,
                                       DWORD* requiredSize) {
    if (!setOf(deviceInfoSet)) return fail(ERROR_INVALID_HANDLE);
    if (!validRecord(deviceInfoData)) return fail(ERROR_INVALID_PARAMETER);
    std::string folder = folderOf(deviceInfoData->DevInst);
    if (folder.empty()) return fail(ERROR_NO_SUCH_DEVINST);
    std::string value;
    if (property == SPDRP_CLASS)
        value = classOf(folder);
    else if (property == SPDRP_LOCATION_INFORMATION)
        value = idOf(folder);
    if (value.empty()) return fail(ERROR_INVALID_DATA);
    std::u16string wide = utf16Of(value);
    // Counts the NUL: "Volume" needs (6 + 1) * 2 = 14 bytes.
    DWORD bytes = DWORD((wide.size() + 1) * sizeof(WCHAR));
    if (requiredSize) *requiredSize = bytes;
    if (propertyRegDataType) *propertyRegDataType = REG_SZ;
    if (!propertyBuffer || propertyBufferSize < bytes) return fail(ERROR_INSUFFICIENT_BUFFER);
    // c_str supplies the NUL that bytes already counts.
    std::memcpy(propertyBuffer, wide.c_str(), bytes);
    return TRUE;
}

CONFIGRET CM_Get_Parent(DEVINST* parent, DEVINST device, DWORD flags) {
    std::string folder = folderOf(device);
    if (folder.empty() || !parent) return CR_INVALID_DEVNODE;
    std::string up = parentDeviceOf(folder);
    if (up.empty()) return CR_NO_SUCH_DEVNODE;
    *parent = nodeOf(up);
    return CR_SUCCESS;
}

// The child is the first in sorted name order; CM_Get_Sibling continues from there.
CONFIGRET CM_Get_Child(DEVINST* child, DEVINST device, DWORD flags) {
    std::string folder = folderOf(device);
    if (folder.empty() || !child) return CR_INVALID_DEVNODE;
    std::vector<std::string> children = childrenOf(folder);
    if (children.empty()) return CR_NO_SUCH_DEVNODE;
    *child = nodeOf(children.front());
    return CR_SUCCESS;
}

CONFIGRET CM_Get_Sibling(DEVINST* sibling, DEVINST device, DWORD flags) {
    std::string folder = folderOf(device);
    if (folder.empty() || !sibling) return CR_INVALID_DEVNODE;
    std::string up = parentDeviceOf(folder);
    if (up.empty()) return CR_NO_SUCH_DEVNODE;
    std::vector<std::string> children = childrenOf(up);
    auto at = std::find(children.begin(), children.end(), folder);
    // The sibling is the next folder in sorted order among the parent's children. The last child
    // has none, and so does a folder childrenOf does not list, such as one inside a nested
    // grouping.
    if (at == children.end() || ++at == children.end()) return CR_NO_SUCH_DEVNODE;
    *sibling = nodeOf(*at);
    return CR_SUCCESS;
}

CONFIGRET CM_Get_Device_ID_Size(DWORD* length, DEVINST device, DWORD flags) {
    std::string folder = folderOf(device);
    if (folder.empty() || !length) return CR_INVALID_DEVNODE;
    *length = DWORD(utf16Of(idOf(folder)).size());
    return CR_SUCCESS;
}

CONFIGRET CM_Get_Device_IDW(DEVINST device, WCHAR* buffer, DWORD bufferLength, DWORD flags) {
    std::string folder = folderOf(device);
    if (folder.empty() || !buffer) return CR_INVALID_DEVNODE;
    std::u16string id = utf16Of(idOf(folder));
    // A buffer exactly as long as the id is filled without a NUL; only one unit longer gets the
    // terminator.
    if (bufferLength < id.size()) return CR_BUFFER_SMALL;
    std::copy(id.begin(), id.end(), buffer);
    if (bufferLength > id.size()) buffer[id.size()] = u'\0';
    return CR_SUCCESS;
}
