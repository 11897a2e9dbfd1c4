// The process-wide manager that fronts all registered file systems and adds
// size, times, existence and moving on top. The file-system interfaces
// themselves are in framework/core/FileSystem.h.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/core/DateTime.h"
#include "framework/core/Errors.h"
#include "framework/core/FileSystem.h"
#include "framework/core/FrailArray.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/Mutex.h"
#include "framework/services/StreamManager.h"

namespace vexa {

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
    uint64_t getFreeSpace(IURI* uri) override;
    P<IEnum> getRootFolders() override;
    P<IEnum> getPathElements(IURI* uri) override;
    P<IFileObjectCursor> getFolderCursor(IURI* uri, const String& filter) override;
    P<IFileObjectCursor> getShellFolderCursor(IURI* uri) override;
    bool isShellURI(IURI* uri) override;
    P<IFileObject> getFileObject(IURI* uri) override;
    // The manager has no icon of its own.
    P<IURI> getIcon(IURI* uri) override;
    P<IBase> getNullObject(IURI* uri) override;
    P<IFileInformation> getFileInformation(IURI* uri) override;
    void copyFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* progress) override;
    bool deleteFile(IURI* uri, bool toRecycleBin) override;
    bool deleteFolder(IURI* uri, bool toRecycleBin) override;
    bool deleteFolderTree(IURI* uri, bool toRecycleBin) override;
    bool createFolder(IURI* uri, bool failIfExists) override;

    void onVolumeArrived(IFileSystem* fileSystem, IURI* volume) override;
    void onVolumeRemoved(IFileSystem* fileSystem, IURI* volume) override;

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
    void copyFolderItems(IURI* source, IURI* target, bool overwrite, bool merging);
    // What the folder that holds the item lists under its name: nothing, a
    // folder (true), or a file or a link (false).
    std::optional<bool> listedAsFolder(IURI* uri);
    void addListener(IFileSystemVolumeListener* listener, bool owned);
    void notify(bool arrived, IURI* volume);

    P<IMutex> mutex;
    std::vector<P<IFileSystem>> registered;
    TFrailArray<IFileSystemVolumeListener> listeners;
};

}  // namespace vexa
