// The drives and volumes of the system: which there are, what kind, how much
// room they have, their labels and mount points, and the storage properties
// of the disk behind them.
#pragma once

#include <cstdint>

#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "platform/winapi/WinApi.h"

namespace vexa {

class IEnum;

namespace win32 {

// The system's volume functions that not every system has; an empty entry
// makes the volume manager take its fall-back.
struct VolumeFunctions {
    BOOL (*getDiskFreeSpaceEx)(LPCWSTR, ULARGE_INTEGER*, ULARGE_INTEGER*, ULARGE_INTEGER*) = nullptr;
    BOOL (*getVolumeNameForVolumeMountPoint)(LPCWSTR, LPWSTR, DWORD) = nullptr;
    BOOL (*getVolumePathName)(LPCWSTR, LPWSTR, DWORD) = nullptr;
    BOOL (*getVolumePathNamesForVolumeName)(LPCWSTR, LPWSTR, DWORD, DWORD*) = nullptr;
    HANDLE (*findFirstVolume)(LPWSTR, DWORD) = nullptr;
    BOOL (*findNextVolume)(HANDLE, LPWSTR, DWORD) = nullptr;
    BOOL (*findVolumeClose)(HANDLE) = nullptr;

    // Those this system offers: all of them.
    static VolumeFunctions ofSystem();
};

// Paths are the system's paths. Drives are the folders that file systems are
// mounted at: the drive of a path is the mount point that holds it.
class CVolumeManager : public CObject {
public:
    CVolumeManager();
    explicit CVolumeManager(const VolumeFunctions& functions);

    // The path with a trailing separator ("/" here: a backslash is an
    // ordinary character of a name).
    static String withTrailingBackslash(const String& path);
    // The roots of all drives; raises the system's error when it cannot list them.
    P<IEnum> getLogicalDrives();
    // The system's DRIVE_* kind of the drive that holds the path (blanks
    // around the path are ignored).
    static int32_t getDriveType(const String& path);
    static bool isCdRom(const String& path);
    static bool isRemote(const String& path);
    // Removable media, a bus that is plugged in and out (IEEE 1394, Fibre
    // Channel, USB, SD, MMC), or a removable drive. The storage query's errors
    // are raised.
    bool isRemovable(const String& path);
    // Either output may be null; raises the system's error.
    void getDiskFreeSpace(const String& path, uint64_t* freeForCaller, uint64_t* totalFree);
    // Raises the system's error.
    String getVolumeLabel(const String& root);
    // The mount point that holds the path; empty when unknown.
    String getVolumePathName(const String& path);
    // The name of the volume mounted there; empty when there is none.
    String getVolumeNameForMountPoint(const String& mountPoint);
    // Null when the system cannot tell; raises the system's error.
    P<IEnum> getVolumePathNames(const String& volumeName);
    // Null when the system cannot list volumes.
    P<IEnum> getVolumes();
    // Raises CError naming the drive when the storage properties cannot be read.
    void queryStorageDeviceDescriptor(const String& path, void* buffer, uint32_t size);
    // Empty when the disk reports none; raises as queryStorageDeviceDescriptor.
    String getSerialNumber(const String& path);
    // Serial numbers that disks report as hexadecimal digits of byte-swapped
    // 16-bit words become their text; any other text comes back as it was.
    static String decodeSerialNumber(const String& text);

private:
    VolumeFunctions functions;
};

}  // namespace win32

}  // namespace vexa
