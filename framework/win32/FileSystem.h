// The local file system: files and folders named by "file" URIs, the volumes
// they live on, and word of volumes that come and go.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "framework/core/FrailArray.h"
#include "framework/core/Mutex.h"
#include "framework/services/FileSystemManager.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/VolumeManager.h"

namespace vexa::win32 {

class CFileSystem : public CObject, public virtual IFileSystem {
public:
    CFileSystem();
    ~CFileSystem() override;

    // "file" and "shellid" URIs, the scheme compared ignoring case.
    bool supportsURI(IURI* uri) override;
    // Identifiers that begin with "osfs:".
    bool supportsVolumeID(const String& volumeID) override;
    // The volume mounted at the folder that holds the URI's item.
    P<IFileSystemVolume> getVolume(IURI* uri) override;
    // CInvalidVolumeIDError for an identifier of another file system.
    P<IFileSystemVolume> getVolumeByID(const String& volumeID) override;
    // The identifiers of all volumes for the null kind and for "file"; none
    // for any other kind.
    P<IEnum> getVolumes(const String& kind) override;
    // The first listener starts a watch over the mount table on the facade's
    // work loop; listeners hear, on that loop, of every volume mounted or
    // unmounted since, by the "file" URI of its folder.
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void addOwnedVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    // The bytes free for the caller on the URI's volume.
    uint64_t getFreeSpace(IURI* uri) override;
    // The desktop, the root of the shell's namespace.
    P<IEnum> getRootFolders() override;
    // "file" URIs for the items of the file system, "shellid" URIs for the
    // others, from the desktop down to the item.
    P<IEnum> getPathElements(IURI* uri) override;
    P<IFileObjectCursor> getFolderCursor(IURI* uri, const String& filter) override;
    P<IFileObjectCursor> getShellFolderCursor(IURI* uri) override;
    bool isShellURI(IURI* uri) override;
    // A "file" URI gives a file object of the file system (CFileNotFoundError
    // when nothing is there), a "shellid" URI an item of the shell's namespace.
    P<IFileObject> getFileObject(IURI* uri) override;
    // The same small drive picture for every URI.
    P<IURI> getIcon(IURI* uri) override;
    P<IBase> getNullObject(IURI* uri) override;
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

    // Compares the volumes with those seen before and tells the listeners of
    // each one that went and each one that came. The mount-table watch calls
    // it when the table changed.
    void onMountTableChanged();

private:
    class CMountTableWatcher;

    String pathOf(IURI* uri);
    void addListener(IFileSystemVolumeListener* listener, bool owned);
    std::vector<std::u16string> volumeRoots();
    bool deleteFileNow(const String& path);
    bool deleteFolderNow(const String& path);
    bool deleteFolderTreeNow(const String& path);
    bool moveToRecycleBin(IURI* uri);

    CVolumeManager volumes;
    P<IMutex> mutex;
    TFrailArray<IFileSystemVolumeListener> listeners;
    P<CMountTableWatcher> watcher;
    std::vector<std::u16string> knownVolumes;
    P<IPathes> pathes;
    // Set when the file system goes; a copy that reports progress stops.
    std::atomic<int32_t> closing{0};
};

}  // namespace vexa::win32
