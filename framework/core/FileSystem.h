// File systems: the interface every file system implements and the objects it
// hands out (file objects and folder cursors, volumes, file information).
// Operations are declared in the order of their slots.
#pragma once

#include <cstdint>

#include "framework/core/Errors.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/core/Version.h"

namespace vexa {

class IEnum;
class IURI;
class IFileSystem;
class IFileProgressListener;
class IFileTimes;

namespace win32 {

// The version a file carries, from the two 32-bit halves of its fixed version
// record: major and minor in the high one, release and build in the low one.
class CFileVersion : public CVersion {
public:
    CFileVersion(uint32_t mostSignificant, uint32_t leastSignificant)
        : CVersion(int32_t(mostSignificant >> 16), int32_t(mostSignificant & 0xFFFF), int32_t(leastSignificant >> 16),
                   int32_t(leastSignificant & 0xFFFF)) {}
};

}  // namespace win32

// A file or a folder of a file system. Times are microseconds since
// 1900-01-01 00:00 UTC.
class IFileObject : public virtual IBase {
public:
    static constexpr int32_t typeFile = 0;
    static constexpr int32_t typeFolder = 1;

    // Bits of getAttributes and setAttributes.
    static constexpr int32_t attributeHidden = 1;
    static constexpr int32_t attributeReadOnly = 2;

    virtual int32_t getType() = 0;
    virtual bool isFile() = 0;
    virtual bool isFolder() = 0;
    virtual bool hasSubFolders() = 0;
    virtual bool isFileSystemAncestor() = 0;
    virtual String getName() = 0;
    virtual uint64_t getSize() = 0;
    virtual int64_t getLastAccessTime() = 0;
    virtual int64_t getLastWriteTime() = 0;
    virtual int64_t getCreationTime() = 0;
    virtual void setCreationTime(int64_t time) = 0;
    virtual int32_t getAttributes() = 0;
    // Sets or clears the hidden and read-only bits; other attributes stay.
    virtual void setAttributes(int32_t attributes) = 0;
    // A folder's URI ends with "/".
    virtual P<IURI> getURI() = 0;
    // The icon's URI (the open-folder form when `open` is set); null when
    // there is none.
    virtual P<IURI> getIconURI(bool open) = 0;
    // The name of the item's file type; null when there is none.
    virtual String getTypeName() = 0;
};

// A file object that walks the items of a folder; it describes the current item.
class IFileObjectCursor : public virtual IFileObject {
public:
    // False when there is no further item.
    virtual bool moveNext() = 0;
    // A cursor over the current item, which must be a folder.
    virtual P<IFileObjectCursor> getFolderCursor() = 0;
};

// A volume (a drive or a mounted file system) of a file system.
class IFileSystemVolume : public virtual IBase {
public:
    // The identifier getVolumeByID accepts.
    virtual String getID() = 0;
    virtual String getLabel() = 0;
    // The folders the volume is reachable at, as "file" URIs.
    virtual P<IEnum> getMountPoints() = 0;
    virtual uint64_t getTotalFreeSpace() = 0;
    // Where the disk sits (a port or a slot); empty when unknown.
    virtual String getDeviceLocation() = 0;
    // The serial number of the drive that holds the URI; null when unknown.
    virtual String getSerialNumber(IURI* uri) = 0;
};

// What is written into a file about itself (its version resource), its size
// and its times, read once when the object is made.
class IFileInformation : public virtual IBase {
public:
    virtual String getCompanyName() = 0;
    virtual String getLegalCopyright() = 0;
    virtual String getLegalTrademarks() = 0;
    virtual String getOriginalFilename() = 0;
    virtual String getProductName() = 0;
    virtual String getProductVersion() = 0;
    virtual String getFileDescription() = 0;
    virtual String getInternalName() = 0;
    virtual bool hasFileVersion() = 0;
    // Null when the file carries no version.
    virtual P<win32::CFileVersion> getFileVersion() = 0;
    virtual uint64_t getFileSize() = 0;
    virtual P<IFileTimes> getFileTimes() = 0;
};

// Told of volumes that appear and go; `volume` is the "file" URI of the
// volume's root.
class IFileSystemVolumeListener : public virtual IBase {
public:
    virtual void onVolumeArrived(IFileSystem* fileSystem, IURI* volume) = 0;
    virtual void onVolumeRemoved(IFileSystem* fileSystem, IURI* volume) = 0;
};

class IFileSystem : public virtual IBase {
public:
    virtual bool supportsURI(IURI* uri) = 0;
    virtual bool supportsVolumeID(const String& volumeID) = 0;
    virtual P<IFileSystemVolume> getVolume(IURI* uri) = 0;
    virtual P<IFileSystemVolume> getVolumeByID(const String& volumeID) = 0;
    // The identifiers of the volumes of a kind (null or "file" for the local ones).
    virtual P<IEnum> getVolumes(const String& kind) = 0;
    // Held without a reference: the listener removes itself before it goes.
    virtual void addVolumeListener(IFileSystemVolumeListener* listener) = 0;
    // Held with a reference until it is removed.
    virtual void addOwnedVolumeListener(IFileSystemVolumeListener* listener) = 0;
    virtual void removeVolumeListener(IFileSystemVolumeListener* listener) = 0;
    // The bytes free for the caller on the volume of the URI.
    virtual uint64_t getFreeSpace(IURI* uri) = 0;
    virtual P<IEnum> getRootFolders() = 0;
    // The URIs of the folders from the root down to the item itself.
    virtual P<IEnum> getPathElements(IURI* uri) = 0;
    // An empty filter lists every item.
    virtual P<IFileObjectCursor> getFolderCursor(IURI* uri, const String& filter) = 0;
    virtual P<IFileObjectCursor> getShellFolderCursor(IURI* uri) = 0;
    virtual bool isShellURI(IURI* uri) = 0;
    virtual P<IFileObject> getFileObject(IURI* uri) = 0;
    // The URI of the file system's icon; null when there is none.
    virtual P<IURI> getIcon(IURI* uri) = 0;
    // Always null.
    virtual P<IBase> getNullObject(IURI* uri) = 0;
    virtual P<IFileInformation> getFileInformation(IURI* uri) = 0;
    // A file system without a copy of its own raises CMethodNotImplementedError;
    // the manager then copies through streams.
    virtual void copyFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* progress) {
        throw CMethodNotImplementedError(String("IFileSystem::copyFile"));
    }
    // False when the item was not there.
    virtual bool deleteFile(IURI* uri, bool toRecycleBin) = 0;
    virtual bool deleteFolder(IURI* uri, bool toRecycleBin) = 0;
    virtual bool deleteFolderTree(IURI* uri, bool toRecycleBin) = 0;
    // Creates the folder and the folders above it; an existing folder is an
    // error when failIfExists is set, else a success.
    virtual bool createFolder(IURI* uri, bool failIfExists) = 0;
};

}  // namespace vexa
