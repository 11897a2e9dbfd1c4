// File systems: the interface every file system implements, the objects it
// hands out, and the process-wide manager that fronts all registered file
// systems and adds size, times, existence and moving on top.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/DateTime.h"
#include "framework/core/Errors.h"
#include "framework/core/FrailArray.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/Mutex.h"
#include "framework/services/StreamManager.h"

namespace vexa {

class IEnum;
class IURI;
class IFileSystem;

// A volume (a drive) of a file system.
class IFileSystemVolume : public virtual IBase {};

// What a file system knows about an item beyond the file object.
class IFileInformation : public virtual IBase {};

// A file or a folder of a file system. Times are microseconds since
// 1900-01-01 00:00 UTC.
class IFileObject : public virtual IBase {
public:
    static constexpr int32_t typeFile = 0;
    static constexpr int32_t typeFolder = 1;

    virtual int32_t getType() = 0;
    virtual bool isFile() = 0;
    virtual bool isFolder() = 0;
    virtual String getName() = 0;
    virtual uint64_t getSize() = 0;
    virtual int64_t getLastAccessTime() = 0;
    virtual int64_t getLastWriteTime() = 0;
    virtual int64_t getCreationTime() = 0;
    // A folder's URI ends with "/".
    virtual P<IURI> getURI() = 0;
};

// A file object that walks the items of a folder; it describes the current item.
class IFileObjectCursor : public virtual IFileObject {
public:
    // False when there is no further item.
    virtual bool moveNext() = 0;
    // A cursor over the current item, which must be a folder.
    virtual P<IFileObjectCursor> getFolderCursor() = 0;
};

class IFileSystemVolumeListener : public virtual IBase {
public:
    virtual void onVolumeArrived(IFileSystem* fileSystem, IFileSystemVolume* volume) = 0;
    virtual void onVolumeRemoved(IFileSystem* fileSystem, IFileSystemVolume* volume) = 0;
};

class IFileSystem : public virtual IBase {
public:
    virtual bool supportsURI(IURI* uri) = 0;
    virtual bool supportsVolumeID(const String& volumeID) = 0;
    virtual P<IFileSystemVolume> getVolume(IURI* uri) = 0;
    virtual P<IFileSystemVolume> getVolumeByID(const String& volumeID) = 0;
    // The volumes of a scheme (empty or "file" for the local ones).
    virtual P<IEnum> getVolumes(const String& scheme) = 0;
    // Held without a reference: the listener removes itself before it goes.
    virtual void addVolumeListener(IFileSystemVolumeListener* listener) = 0;
    // Held with a reference until it is removed.
    virtual void addOwnedVolumeListener(IFileSystemVolumeListener* listener) = 0;
    virtual void removeVolumeListener(IFileSystemVolumeListener* listener) = 0;
    virtual P<IEnum> getRootFolders() = 0;
    // An empty filter lists every item.
    virtual P<IFileObjectCursor> getFolderCursor(IURI* uri, const String& filter) = 0;
    virtual P<IFileObjectCursor> getShellFolderCursor(IURI* uri) = 0;
    virtual bool isShellURI(IURI* uri) = 0;
    virtual P<IFileObject> getFileObject(IURI* uri) = 0;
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

class IFileSystemManager : public virtual IFileSystem {
public:
    virtual void addFileSystem(IFileSystem* fileSystem) = 0;
    virtual void removeFileSystem(IFileSystem* fileSystem) = 0;
    // CFileNotFoundError for a missing file, a folder or a folder URI.
    virtual int64_t getFileSize(IURI* uri) = 0;
    virtual P<IFileTimes> getFileTimes(IURI* uri) = 0;
    // Never raise: a missing or unreadable item is an answer of false.
    virtual bool fileExists(IURI* uri) = 0;
    virtual bool folderExists(IURI* uri) = 0;
    // Copies, then deletes the source (to the recycle bin) once the target is there.
    virtual void moveFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* progress) = 0;
    virtual void moveFile(IURI* source, IURI* target, bool overwrite) = 0;
    virtual bool moveFolder(IURI* source, IURI* target, bool overwrite) = 0;
};

template <>
struct Creator<IFileSystemManager> {
    using Type = IFileSystemManager;
    // A manager that already has the local file system.
    static P<IFileSystemManager>& create(P<IFileSystemManager>& out);
};

class CFileSystemManager : public CObject, public virtual IFileSystemManager, public virtual IFileSystemVolumeListener {
public:
    CFileSystemManager();
    ~CFileSystemManager() override;

    void addFileSystem(IFileSystem* fileSystem) override;
    void removeFileSystem(IFileSystem* fileSystem) override;
    int64_t getFileSize(IURI* uri) override;
    P<IFileTimes> getFileTimes(IURI* uri) override;
    bool fileExists(IURI* uri) override;
    bool folderExists(IURI* uri) override;
    void moveFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* progress) override;
    void moveFile(IURI* source, IURI* target, bool overwrite) override;
    bool moveFolder(IURI* source, IURI* target, bool overwrite) override;

    bool supportsURI(IURI* uri) override;
    bool supportsVolumeID(const String& volumeID) override;
    P<IFileSystemVolume> getVolume(IURI* uri) override;
    P<IFileSystemVolume> getVolumeByID(const String& volumeID) override;
    P<IEnum> getVolumes(const String& scheme) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void addOwnedVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    P<IEnum> getRootFolders() override;
    P<IFileObjectCursor> getFolderCursor(IURI* uri, const String& filter) override;
    P<IFileObjectCursor> getShellFolderCursor(IURI* uri) override;
    bool isShellURI(IURI* uri) override;
    P<IFileObject> getFileObject(IURI* uri) override;
    P<IFileInformation> getFileInformation(IURI* uri) override;
    void copyFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* progress) override;
    bool deleteFile(IURI* uri, bool toRecycleBin) override;
    bool deleteFolder(IURI* uri, bool toRecycleBin) override;
    bool deleteFolderTree(IURI* uri, bool toRecycleBin) override;
    bool createFolder(IURI* uri, bool failIfExists) override;

    void onVolumeArrived(IFileSystem* fileSystem, IFileSystemVolume* volume) override;
    void onVolumeRemoved(IFileSystem* fileSystem, IFileSystemVolume* volume) override;

private:
    // The registered file systems as they are now, first registered first.
    std::vector<P<IFileSystem>> fileSystems();
    // The first file system that serves the URI, walking from the last
    // registered or from the first; null when none does.
    P<IFileSystem> lastServing(IURI* uri);
    P<IFileSystem> firstServing(IURI* uri);
    P<IFileSystem> lastServingOrThrow(IURI* uri);
    P<IFileSystem> firstServingOrThrow(IURI* uri);
    P<IFileObject> tryGetFileObject(IURI* uri);
    void copyThroughStreams(IURI* source, IURI* target, bool overwrite, IFileProgressListener* progress);
    bool copyFolderTree(IURI* source, IURI* target, bool overwrite);
    void addListener(IFileSystemVolumeListener* listener, bool owned);
    void notify(bool arrived, IFileSystemVolume* volume);

    P<IMutex> mutex;
    std::vector<P<IFileSystem>> registered;
    TFrailArray<IFileSystemVolumeListener> listeners;
};

}  // namespace vexa
