/*
 * Models one volume of the local file system, named either by an "osfs:" identifier or by its root
 * folder, and answers questions about it through the volume manager. volumeName resolves the root
 * to the system's volume name, which the identifier, the mount points and the device location all
 * build on. The per-URI queries go through driveOf, which maps a URI to the mount point holding
 * it. When that fails they answer a null string, false or zero instead of raising.
 */
#include "framework/win32/FileSystemVolume.h"

#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Enum.h"
#include "framework/core/Errors.h"
#include "framework/core/System.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/win32/DeviceManager.h"
#include "framework/win32/ItemIDList.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/SystemError.h"

namespace vexa::win32 {

namespace {

constexpr const char16_t* prefix = u"osfs:";
// The number of characters in prefix: slicing there leaves the text after "osfs:".
constexpr int32_t prefixLength = 5;

P<IURI> folderURIOf(const String& path) {
    P<IURI> uri;
    return pathToUri(uri, path);
}

}  // namespace

// An "osfs:" identifier gives its remaining text, passed through withTrailingBackslash, as the
// root; any other string is kept as the root unchanged.
CFileSystemVolume::CFileSystemVolume(const String& idOrRoot) {
    if (idOrRoot->startsWith(prefix, 0))
        root = CVolumeManager::withTrailingBackslash(idOrRoot->slice(prefixLength, -1));
    else
        root = idOrRoot;
}

String CFileSystemVolume::volumeName() {
    String name = volumes.getVolumeNameForMountPoint(root);
    // An empty name alone is no error. The call raises ERROR_PATH_NOT_FOUND only when the system
    // reported that code and the root folder does not exist, so an existing folder that is not a
    // mount point gives an empty name.
    if (name->isEmpty() && GetLastError() == ERROR_PATH_NOT_FOUND &&
        !get<ISystem>()->folderExists(folderURIOf(root).get()))
        throwSystemError(ERROR_PATH_NOT_FOUND, String(null));
    return name;
}

String CFileSystemVolume::getID() {
    String name = volumeName();
    // Without a volume name the identifier falls back to the root, so the constructor can turn it
    // back into the same root.
    return String(prefix) + (name->isEmpty() ? root : name);
}

String CFileSystemVolume::getLabel() {
    return volumes.getVolumeLabel(root);
}

P<IEnum> CFileSystemVolume::getMountPoints() {
    String name = volumeName();
    P<IArray> points = makeObject<CArray>(10);
    // A volume with a name lists its path names directly; when that gives nothing, the logical
    // drives are scanned instead.
    P<IEnum> paths = name->isEmpty() ? nullptr : volumes.getVolumePathNames(name);
    if (paths) {
        while (paths->hasMoreElements())
            points->add(folderURIOf(CVolumeManager::withTrailingBackslash(nextString(paths.get()))).get());
        return arrayToEnum(points);
    }
    P<IEnum> drives = volumes.getLogicalDrives();
    while (drives->hasMoreElements()) {
        String drive = nextString(drives.get());
        String driveName;
        // A drive whose name cannot be read is still compared by its root, with driveName left as
        // it was.
        try {
            driveName = volumes.getVolumeNameForMountPoint(drive);
        } catch (const CException&) {
        }
        // A drive is kept when its volume name matches this volume's name, or when the drive
        // itself is this root.
        if ((!name->isEmpty() && driveName == name) || drive == root) points->add(folderURIOf(drive).get());
    }
    return arrayToEnum(points);
}

uint64_t CFileSystemVolume::getTotalFreeSpace() {
    uint64_t total = 0;
    volumes.getDiskFreeSpace(root, nullptr, &total);
    return total;
}

uint64_t CFileSystemVolume::getAvailableFreeSpace() {
    uint64_t available = 0;
    volumes.getDiskFreeSpace(root, &available, nullptr);
    return available;
}

String CFileSystemVolume::getDeviceLocation() {
    String name = volumeName();
    if (name->isEmpty()) return String();
    P<CDeviceManager> devices = makeObject<CDeviceManager>(GUID_DEVINTERFACE_VOLUME);
    SP_DEVINFO_DATA volume{}, disk{}, holder{};
    volume.cbSize = disk.cbSize = holder.cbSize = sizeof(SP_DEVINFO_DATA);
    if (!devices->findVolumeDevice(volume, name) || !devices->getParentDevice(disk, volume)) return String();
    String diskClass;
    devices->getStringProperty(diskClass, disk, SPDRP_CLASS);
    // Only a parent whose class is nine characters and matches "DiskDrive" ignoring case is
    // followed up to its own parent, the holder whose location is reported.
    if (diskClass->length() != 9 || diskClass->compareIgnoreCase(u"DiskDrive", 0) != 0 ||
        !devices->getParentDevice(holder, disk))
        return String();
    String location;
    devices->getStringProperty(location, holder, SPDRP_LOCATION_INFORMATION);
    // A location of three characters or fewer counts as none.
    return location->length() > 3 ? location : String();
}

String CFileSystemVolume::driveOf(IURI* uri) {
    String path;
    try {
        P<IURI> file = toFileURI(uri);
        uriToPathViaSystem(path, file.get(), false);
    } catch (const CException&) {
        return String(null);
    }
    // Only paths beginning with "/" are looked up. Any other path, or a URI that cannot become a
    // file path, gives a null string.
    if (path->isEmpty() || !path->startsWith(u"/", 0)) return String(null);
    String drive = volumes.getVolumePathName(path);
    return drive->isEmpty() ? String(null) : drive;
}

String CFileSystemVolume::getSerialNumber(IURI* uri) {
    String drive = driveOf(uri);
    return drive->isNull() ? drive : volumes.getSerialNumber(drive);
}

bool CFileSystemVolume::isRemovable(IURI* uri) {
    String drive = driveOf(uri);
    return !drive->isNull() && volumes.isRemovable(drive);
}

bool CFileSystemVolume::isRemote(IURI* uri) {
    // A server's share is remote whatever the system says of its drives.
    if (uri && uri->hasHost() && !uri->getHost()->isEmpty()) return true;
    String drive = driveOf(uri);
    return !drive->isNull() && CVolumeManager::isRemote(drive);
}

bool CFileSystemVolume::isCDROM(IURI* uri) {
    String drive = driveOf(uri);
    return !drive->isNull() && CVolumeManager::isCdRom(drive);
}

int32_t CFileSystemVolume::getDriveType(IURI* uri) {
    String drive = driveOf(uri);
    return drive->isNull() ? 0 : CVolumeManager::getDriveType(drive);
}

}  // namespace vexa::win32
