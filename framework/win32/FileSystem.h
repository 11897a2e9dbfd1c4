// The local file system: files and folders named by "file" URIs.
#pragma once

#include "framework/core/FrailArray.h"
#include "framework/core/Mutex.h"
#include "framework/services/FileSystemManager.h"
#include "framework/win32/Pathes.h"

namespace vexa::win32 {

class CFileSystem : public CObject, public virtual IFileSystem {
public:
    CFileSystem();
    ~CFileSystem() override;

    // "file" URIs, the scheme compared ignoring case.
    bool supportsURI(IURI* uri) override;
    // Identifiers that begin with "osfs:".
    bool supportsVolumeID(const String& volumeID) override;
    P<IFileSystemVolume> getVolume(IURI* uri) override;
    P<IFileSystemVolume> getVolumeByID(const String& volumeID) override;
    P<IEnum> getVolumes(const String& scheme) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void addOwnedVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    P<IEnum> getRootFolders() override;
    // The pattern may hold "*" and "?", matched ignoring case.
    P<IFileObjectCursor> getFolderCursor(IURI* uri, const String& filter) override;
    P<IFileObjectCursor> getShellFolderCursor(IURI* uri) override;
    bool isShellURI(IURI* uri) override;
    // Raises CFileNotFoundError when nothing is there.
    P<IFileObject> getFileObject(IURI* uri) override;
    P<IFileInformation> getFileInformation(IURI* uri) override;
    // The target appears whole or not at all: the copy is written beside it
    // and renamed over it. A listener that answers false stops the copy
    // quietly; any failure raises CFileError with the system's description.
    void copyFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* progress) override;
    // False for URIs of other schemes and for items that are not there.
    bool deleteFile(IURI* uri, bool toRecycleBin) override;
    bool deleteFolder(IURI* uri, bool toRecycleBin) override;
    bool deleteFolderTree(IURI* uri, bool toRecycleBin) override;
    bool createFolder(IURI* uri, bool failIfExists) override;

private:
    String pathOf(IURI* uri);
    bool deleteFileNow(const String& path);
    bool deleteFolderNow(const String& path);
    bool deleteFolderTreeNow(const String& path);
    bool moveToRecycleBin(IURI* uri);

    P<IMutex> mutex;
    TFrailArray<IFileSystemVolumeListener> listeners;
    P<IPathes> pathes;
};

}  // namespace vexa::win32
