// The volumes of the local file system.
#pragma once

#include "framework/core/FileSystem.h"
#include "framework/win32/VolumeManager.h"

namespace vexa::win32 {

// What only this platform can tell of a volume. The questions about a URI
// concern the drive (the mount point) that holds it.
class IWin32FileSystemVolume : public virtual IFileSystemVolume {
public:
    // The bytes free for the calling user.
    virtual uint64_t getAvailableFreeSpace() = 0;
    virtual bool isRemovable(IURI* uri) = 0;
    virtual bool isRemote(IURI* uri) = 0;
    virtual bool isCDROM(IURI* uri) = 0;
    // The system's DRIVE_* kind; 0 for a URI that names no local path.
    virtual int32_t getDriveType(IURI* uri) = 0;
};

// Holds only its root folder; every answer is asked afresh from the system.
class CFileSystemVolume : public CObject, public virtual IWin32FileSystemVolume {
public:
    // A volume identifier ("osfs:" and the volume's name) or a root folder.
    explicit CFileSystemVolume(const String& idOrRoot);

    // "osfs:" and the volume's name, or its root when it has none. Raises
    // CFileNotFoundError when the root folder is missing.
    String getID() override;
    String getLabel() override;
    P<IEnum> getMountPoints() override;
    uint64_t getTotalFreeSpace() override;
    // Where the disk that holds the volume sits; empty when unknown.
    String getDeviceLocation() override;
    String getSerialNumber(IURI* uri) override;

    uint64_t getAvailableFreeSpace() override;
    bool isRemovable(IURI* uri) override;
    bool isRemote(IURI* uri) override;
    bool isCDROM(IURI* uri) override;
    int32_t getDriveType(IURI* uri) override;

    const String& getRoot() const { return root; }

private:
    String volumeName();
    String driveOf(IURI* uri);

    String root;
    CVolumeManager volumes;
};

}  // namespace vexa::win32
