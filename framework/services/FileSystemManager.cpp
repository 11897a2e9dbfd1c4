/*
 * Presents the registered file systems as one. Most single-URI calls go to the most recently added
 * file system that supports the URI, while some (file information, deletes, folder creation, shell
 * test) use the earliest. Volume and root-folder lists are gathered from all of them. File copies
 * try the serving file system and fall back to copying streams, and folder trees are copied item
 * by item through folder cursors and merged into an existing target. The manager subscribes itself
 * to the file systems' volume events only while it has listeners of its own, and passes those
 * events on to them.
 */
#include "framework/services/FileSystemManager.h"

#include <map>
#include <optional>
#include <set>
#include <string>

#include "framework/core/Array.h"
#include "framework/core/Enum.h"
#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"
#include "framework/win32/FileSystem.h"

namespace vexa {

// The local file system is registered first, so a file system added later takes precedence for any
// URI both support.
P<IFileSystemManager>& Creator<IFileSystemManager>::create(P<IFileSystemManager>& out) {
    P<IFileSystemManager> manager;
    createObjectAs<CFileSystemManager>(manager);
    P<IFileSystem> local;
    createObjectAs<win32::CFileSystem>(local);
    manager->addFileSystem(local.get());
    local.reset();
    out = std::move(manager);
    return out;
}

namespace {

const String absent{null};

// Text form of a URI, used to fill the placeholders in error messages.
String textOf(IURI* uri) {
    String text;
    uri->toString(text);
    return text;
}

// A URI that names a file: neither empty nor a folder.
bool namesFile(IURI* uri) {
    return uri && !uri->isEmpty() && !uri->isFolder();
}

bool namesFolder(IURI* uri) {
    return uri && !uri->isEmpty() && uri->isFolder();
}

// Looks up the message by key, with the English text passed along, and fills %SRC% and %DEST% with
// the two URIs.
String copyMessage(const char* key, const char* english, IURI* source, IURI* target) {
    return localize(String(key), String(english))
        .replace(String("%SRC%"), textOf(source))
        .replace(String("%DEST%"), textOf(target));
}

[[noreturn]] void throwFolderError(const char* key, const char* english, IURI* source, IURI* target) {
    throw CFileError(copyMessage(key, english, source, target));
}

// A null host becomes the empty String, so liesWithin treats two host-less URIs as the same host.
String hostOf(IURI* uri) {
    String host = uri->getHost();
    return host->isNull() ? String() : host;
}

// Whether the folder `inner` is the folder `outer` or lies somewhere inside it.
bool liesWithin(IURI* inner, IURI* outer) {
    bool sameScheme =
        inner->hasScheme() == outer->hasScheme() && (!inner->hasScheme() || inner->isScheme(outer->getScheme()));
    if (!sameScheme || !(hostOf(inner) == hostOf(outer))) return false;
    return inner->getPath()->startsWith(*outer->getPath(), 0);
}

// Whether `child` names an item right inside `folder`: a name that climbs
// out of it or reaches deeper ("..", or a "/" hidden behind an escape) is
// no item of the folder.
// Items of one folder are told apart by their paths without the final "/",
// so that a folder meets a file or a link of the same name.
std::u16string keyOf(IURI* uri) {
    // "/a/b/" and "/a/b" both give "/a/b". The root "/" is kept as it is.
    std::u16string key = uri->getPath().toU16();
    if (key.size() > 1 && key.back() == u'/') key.pop_back();
    return key;
}

// The parent is compared by path only. The name must be non-null and non-empty, must not be "." or
// "..", and must contain no '/'.
bool isDirectChild(IURI* child, IURI* folder) {
    P<IURI> parent = child->getParentFolderURI();
    if (!parent || !(parent->getPath() == folder->getPath())) return false;
    String name = child->getName();
    if (name->isNull() || name->isEmpty() || name == String(u".") || name == String(u"..")) return false;
    return name->find(int32_t('/'), 0).isEnd();
}

// Passes the caller's answers on and remembers whether one of them asked
// the copy to stop.
class CStopRecorder : public CObject, public virtual IFileProgressListener {
public:
    explicit CStopRecorder(IFileProgressListener* listener) : listener(listener) {}
    bool onProgress(uint64_t done, uint64_t total) override {
        if (listener->onProgress(done, total)) return true;
        stopped = true;
        return false;
    }
    P<IFileProgressListener> listener;
    bool stopped = false;
};

}  // namespace

CFileSystemManager::CFileSystemManager() : mutex(createMutex()) {}

CFileSystemManager::~CFileSystemManager() = default;

// ---- registration ------------------------------------------------------------------

std::vector<P<IFileSystem>> CFileSystemManager::fileSystems() {
    CMutexLock lock(mutex);
    return registered;
}

// Null is ignored. If listeners already exist, the new file system is subscribed at once, so the
// manager stays subscribed to every registered file system for as long as it has listeners.
void CFileSystemManager::addFileSystem(IFileSystem* fileSystem) {
    if (!fileSystem) return;
    CMutexLock lock(mutex);
    registered.emplace_back(fileSystem);
    if (listeners.getCount() > 0) fileSystem->addVolumeListener(this);
}

// Removes only the first matching entry and unsubscribes the manager from it.
void CFileSystemManager::removeFileSystem(IFileSystem* fileSystem) {
    CMutexLock lock(mutex);
    for (auto it = registered.begin(); it != registered.end(); ++it) {
        if (it->get() != fileSystem) continue;
        P<IFileSystem> removed = *it;
        registered.erase(it);
        removed->removeVolumeListener(this);
        return;
    }
}

// Newest first: the file system registered last wins.
P<IFileSystem> CFileSystemManager::lastServing(IURI* uri) {
    std::vector<P<IFileSystem>> all = fileSystems();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->supportsURI(uri)) return *it;
    return nullptr;
}

// Oldest first, used by the calls that prefer the earliest registration.
P<IFileSystem> CFileSystemManager::firstServing(IURI* uri) {
    for (const P<IFileSystem>& fileSystem : fileSystems())
        if (fileSystem->supportsURI(uri)) return fileSystem;
    return nullptr;
}

P<IFileSystem> CFileSystemManager::lastServingOrThrow(IURI* uri) {
    P<IFileSystem> fileSystem = lastServing(uri);
    if (!fileSystem) throw CURITypeNotSupportedError(uri);
    return fileSystem;
}

P<IFileSystem> CFileSystemManager::firstServingOrThrow(IURI* uri) {
    P<IFileSystem> fileSystem = firstServing(uri);
    if (!fileSystem) throw CURITypeNotSupportedError(uri);
    return fileSystem;
}

// ---- forwarding ----------------------------------------------------------------------

bool CFileSystemManager::supportsURI(IURI* uri) {
    CMutexLock lock(mutex);
    return lastServing(uri) != nullptr;
}

// Newest first, like lastServing.
bool CFileSystemManager::supportsVolumeID(const String& volumeID) {
    CMutexLock lock(mutex);
    std::vector<P<IFileSystem>> all = fileSystems();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->supportsVolumeID(volumeID)) return true;
    return false;
}

P<IFileSystemVolume> CFileSystemManager::getVolume(IURI* uri) {
    CMutexLock lock(mutex);
    return lastServingOrThrow(uri)->getVolume(uri);
}

// Answered by the newest file system that supports the ID. If none does, CInvalidVolumeIDError is
// thrown.
P<IFileSystemVolume> CFileSystemManager::getVolumeByID(const String& volumeID) {
    CMutexLock lock(mutex);
    std::vector<P<IFileSystem>> all = fileSystems();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->supportsVolumeID(volumeID)) return (*it)->getVolumeByID(volumeID);
    throw CInvalidVolumeIDError(volumeID);
}

// Volumes are collected in registration order. A file system that returns no enumeration adds
// nothing.
P<IEnum> CFileSystemManager::getVolumes(const String& scheme) {
    CMutexLock lock(mutex);
    P<IArray> all = makeObject<CArray>(10);
    for (const P<IFileSystem>& fileSystem : fileSystems())
        if (P<IEnum> volumes = fileSystem->getVolumes(scheme)) all->addAll(volumes.get());
    return arrayToEnum(all);
}

uint64_t CFileSystemManager::getFreeSpace(IURI* uri) {
    CMutexLock lock(mutex);
    return lastServingOrThrow(uri)->getFreeSpace(uri);
}

P<IEnum> CFileSystemManager::getPathElements(IURI* uri) {
    CMutexLock lock(mutex);
    return lastServingOrThrow(uri)->getPathElements(uri);
}

P<IEnum> CFileSystemManager::getRootFolders() {
    CMutexLock lock(mutex);
    P<IArray> all = makeObject<CArray>(10);
    for (const P<IFileSystem>& fileSystem : fileSystems())
        if (P<IEnum> folders = fileSystem->getRootFolders()) all->addAll(folders.get());
    return arrayToEnum(all);
}

P<IFileObjectCursor> CFileSystemManager::getFolderCursor(IURI* uri, const String& filter) {
    CMutexLock lock(mutex);
    return lastServingOrThrow(uri)->getFolderCursor(uri, filter);
}

P<IFileObjectCursor> CFileSystemManager::getShellFolderCursor(IURI* uri) {
    CMutexLock lock(mutex);
    return lastServingOrThrow(uri)->getShellFolderCursor(uri);
}

// Takes no lock of its own, although fileSystems still locks while copying the list.
bool CFileSystemManager::isShellURI(IURI* uri) {
    return firstServingOrThrow(uri)->isShellURI(uri);
}

P<IFileObject> CFileSystemManager::getFileObject(IURI* uri) {
    CMutexLock lock(mutex);
    return lastServingOrThrow(uri)->getFileObject(uri);
}

P<IURI> CFileSystemManager::getIcon(IURI*) {
    return nullptr;
}

P<IBase> CFileSystemManager::getNullObject(IURI*) {
    return nullptr;
}

// The earliest supporting file system answers, unlike getFileObject.
P<IFileInformation> CFileSystemManager::getFileInformation(IURI* uri) {
    CMutexLock lock(mutex);
    return firstServingOrThrow(uri)->getFileInformation(uri);
}

// An unsupported URI gives false rather than an exception, as do the two folder deletes below.
bool CFileSystemManager::deleteFile(IURI* uri, bool toRecycleBin) {
    CMutexLock lock(mutex);
    P<IFileSystem> fileSystem = firstServing(uri);
    return fileSystem && fileSystem->deleteFile(uri, toRecycleBin);
}

bool CFileSystemManager::deleteFolder(IURI* uri, bool toRecycleBin) {
    CMutexLock lock(mutex);
    P<IFileSystem> fileSystem = firstServing(uri);
    return fileSystem && fileSystem->deleteFolder(uri, toRecycleBin);
}

bool CFileSystemManager::deleteFolderTree(IURI* uri, bool toRecycleBin) {
    CMutexLock lock(mutex);
    P<IFileSystem> fileSystem = firstServing(uri);
    return fileSystem && fileSystem->deleteFolderTree(uri, toRecycleBin);
}

// Unlike the deletes, an unsupported URI throws.
bool CFileSystemManager::createFolder(IURI* uri, bool failIfExists) {
    CMutexLock lock(mutex);
    return firstServingOrThrow(uri)->createFolder(uri, failIfExists);
}

// ---- existence, size and times ---------------------------------------------------------

P<IFileObject> CFileSystemManager::tryGetFileObject(IURI* uri) {
    // Any CError counts as "no such object", which is how the existence checks below report false
    // instead of throwing.
    try {
        return getFileObject(uri);
    } catch (const CError&) {
        return nullptr;
    }
}

// The URI must be in file form and the object found must report itself as a file. Folder form
// always gives false.
bool CFileSystemManager::fileExists(IURI* uri) {
    if (!namesFile(uri)) return false;
    P<IFileObject> object = tryGetFileObject(uri);
    return object && object->isFile();
}

bool CFileSystemManager::folderExists(IURI* uri) {
    if (!namesFolder(uri)) return false;
    P<IFileObject> object = tryGetFileObject(uri);
    return object && object->isFolder();
}

// A folder, a URI in folder form or a missing object all raise CFileNotFoundError.
int64_t CFileSystemManager::getFileSize(IURI* uri) {
    P<IFileObject> object = namesFile(uri) ? tryGetFileObject(uri) : nullptr;
    if (!object || object->isFolder()) throw CFileNotFoundError(uri);
    return int64_t(object->getSize());
}

// Each time is divided by 1000 with integer division, so 12345 becomes 12.
P<IFileTimes> CFileSystemManager::getFileTimes(IURI* uri) {
    P<IFileObject> object = namesFile(uri) ? tryGetFileObject(uri) : nullptr;
    if (!object) throw CFileNotFoundError(uri);
    P<IFileTimes> times;
    return createObjectAs<CFileTimes>(times, object->getCreationTime() / 1000, object->getLastAccessTime() / 1000,
                                      object->getLastWriteTime() / 1000, true);
}

// ---- copying and moving -------------------------------------------------------------------

void CFileSystemManager::copyFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* progress) {
    // The file system serving the target gets the first try. Only CMethodNotImplementedError sends
    // the copy to the stream fallback, and any other error propagates.
    if (!namesFile(source) || !namesFile(target)) throw CInvalidArgError(String(), String());
    // A copy onto itself would empty the very file it reads.
    if (source->isEqual(*target))
        throw CInvalidArgError(String("the source and the target are the same file"),
                               String("CFileSystemManager::copyFile"));
    CMutexLock lock(mutex);
    if (P<IFileSystem> fileSystem = lastServing(target)) {
        try {
            fileSystem->copyFile(source, target, overwrite, progress);
            return;
        } catch (const CMethodNotImplementedError&) {
        }
    }
    copyThroughStreams(source, target, overwrite, progress);
}

// With overwrite false, an existing target stops the copy before anything is opened.
void CFileSystemManager::copyThroughStreams(IURI* source, IURI* target, bool overwrite,
                                            IFileProgressListener* progress) {
    if (!overwrite && fileExists(target))
        throwFolderError("vexa.CFileSystemManager.CopyFile.Error.FileExists",
                         "Error copying file '%SRC%' to '%DEST%'. The file already exists.", source, target);
    // The source is opened first: when it cannot be read, the target is
    // never emptied. While it is open it shares reading only, so a target
    // that is the same file under another name cannot be opened for writing.
    P<IInStream> in = openInStream(source, streamShareRead);
    P<IOutStream> out = openOutStream(target, streamShareNone, streamCreateAlways, false);
    bool complete = false;
    try {
        // Copies in 65536-byte steps. A false result means the copy did not finish.
        complete = copyStream(in.get(), out.get(), progress, 65536);
    } catch (...) {
        in->close();
        out->close();
        // A half-written target would pass for the whole file.
        try {
            deleteFile(target, false);
        } catch (const CError&) {
        }
        throw;
    }
    in->close();
    out->close();
    // A copy stopped through the listener leaves no partial target.
    if (!complete) deleteFile(target, false);
}

void CFileSystemManager::moveFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* progress) {
    if (!namesFile(source) || !namesFile(target)) throw CInvalidArgError(String(), String());
    // A copy that was stopped may leave an older target in place: only a
    // finished copy lets the source go.
    P<CStopRecorder> recorder = progress ? makeObject<CStopRecorder>(progress) : nullptr;
    copyFile(source, target, overwrite, recorder.get());
    if (recorder && recorder->stopped) return;
    // The source goes to the recycle bin only if the target is present afterwards.
    if (fileExists(target)) deleteFile(source, true);
}

void CFileSystemManager::moveFile(IURI* source, IURI* target, bool overwrite) {
    moveFile(source, target, overwrite, nullptr);
}

// Copies first, then checks the target really is a folder. The result is whether deleting the
// source tree to the recycle bin succeeded.
bool CFileSystemManager::moveFolder(IURI* source, IURI* target, bool overwrite) {
    if (!copyFolderTree(source, target, overwrite)) return false;
    if (!folderExists(target)) return false;
    return deleteFolderTree(source, true);
}

// Returns true on success, and every failure throws.
bool CFileSystemManager::copyFolderTree(IURI* source, IURI* target, bool overwrite) {
    if (!namesFolder(source) || !namesFolder(target)) throw CInvalidArgError(String(), String());
    // A tree copied into itself would never end, and one copied over a
    // folder that holds it would remove its own source.
    if (liesWithin(target, source) || liesWithin(source, target))
        throwFolderError("vexa.CFileSystemManager.MoveFolderFailed", "Error moving folder '%SRC%' to '%DEST%'.", source,
                         target);
    // Both are asked of the folders that hold them, where a link is an item
    // of its own: a copy never goes through a link, neither out of the
    // source nor into the target.
    std::optional<bool> from = listedAsFolder(source), to = listedAsFolder(target);
    // false means the item is listed as something other than a folder, such as a link or a file.
    // An absent target is created, and an existing one is merged into.
    if (from == false || to == false)
        throwFolderError("vexa.CFileSystemManager.MoveFolderFailed", "Error moving folder '%SRC%' to '%DEST%'.", source,
                         target);
    if (to && !overwrite)
        throwFolderError("vexa.CFileSystemManager.MoveFolderFailed.FolderExists",
                         "Error moving folder '%SRC%' to '%DEST%'. The folder already exists.", source, target);
    copyFolderItems(source, target, overwrite, to.has_value());
    return true;
}

// A root URI (no parent, or its own parent) falls back to folderExists. Otherwise the URI's key is
// looked up in the parent's listing. Not being listed, or an unreadable parent, gives nullopt.
std::optional<bool> CFileSystemManager::listedAsFolder(IURI* uri) {
    P<IURI> parent = uri->getParentFolderURI();
    if (!parent || parent->isEqual(*uri)) return folderExists(uri) ? std::optional<bool>(true) : std::nullopt;
    std::u16string key = keyOf(uri);
    P<IFileObjectCursor> items;
    try {
        items = getFolderCursor(parent.get(), String());
    } catch (const CError&) {
        return std::nullopt;
    }
    while (items->moveNext()) {
        P<IURI> item = items->getURI();
        if (keyOf(item.get()) == key) return items->isFolder();
    }
    return std::nullopt;
}

void CFileSystemManager::copyFolderItems(IURI* source, IURI* target, bool overwrite, bool merging) {
    // An existing target is replaced item by item and only then rid of what
    // the source does not have, so a copy that fails half-way never leaves
    // the target emptied.
    std::map<std::u16string, std::pair<P<IURI>, bool>> present;
    // Merging records every current target item by key, with whether it is a folder, for the
    // clean-up at the end.
    if (merging) {
        P<IFileObjectCursor> items = getFolderCursor(target, String());
        while (items->moveNext()) {
            P<IURI> item = items->getURI();
            present.emplace(keyOf(item.get()), std::make_pair(item, items->isFolder()));
        }
    } else {
        // failIfExists is true because the target was found absent. The folderExists check catches
        // a creation that did not happen.
        createFolder(target, true);
        if (!folderExists(target))
            throwFolderError("vexa.CFileSystemManager.MoveFolderFailed.CreateFolder",
                             "Error moving folder '%SRC%' to '%DEST%'. Could not create the folder.", source, target);
    }
    std::set<std::u16string> copied;
    P<IFileObjectCursor> items = getFolderCursor(source, String());
    while (items->moveNext()) {
        P<IURI> item = items->getURI();
        // Relativize, then resolve. With source "/s/", target "/t/" and item "/s/f.txt", the
        // result is "/t/f.txt". isDirectChild then rejects any result outside the target folder.
        P<IURI> itemTarget = item->clone();
        itemTarget->relativize(source);
        itemTarget->resolve(target);
        bool ok = isDirectChild(itemTarget.get(), target);
        auto there = present.find(keyOf(itemTarget.get()));
        bool exists = there != present.end();
        // A subfolder that already exists in the target is merged into recursively. Otherwise it
        // is created.
        if (ok && items->isFolder()) {
            // A link (or a file) where the folder goes is not entered.
            if (exists && !there->second.second)
                ok = false;
            else
                copyFolderItems(item.get(), itemTarget.get(), overwrite, exists);
        } else if (ok) {
            // Any CError from a single file becomes one folder error for the whole copy.
            try {
                copyFile(item.get(), itemTarget.get(), overwrite, nullptr);
            } catch (const CError&) {
                ok = false;
            }
        }
        if (!ok)
            throwFolderError("vexa.CFileSystemManager.MoveFolderFailed", "Error moving folder '%SRC%' to '%DEST%'.",
                             source, target);
        copied.insert(keyOf(itemTarget.get()));
    }
    // Removes target items the source did not supply, without using the recycle bin.
    for (auto& [key, item] : present) {
        if (copied.count(key)) continue;
        // A link is removed as a link.
        if (item.second)
            deleteFolderTree(item.first.get(), false);
        else
            deleteFile(item.first.get(), false);
    }
}

// ---- volume listeners --------------------------------------------------------------------

void CFileSystemManager::addListener(IFileSystemVolumeListener* listener, bool owned) {
    if (!listener) return;
    CMutexLock lock(mutex);
    if (owned)
        listeners.add(listener);
    else
        listeners.addFrail(listener);
    if (listeners.getCount() != 1) return;
    for (auto it = registered.rbegin(); it != registered.rend(); ++it) (*it)->addVolumeListener(this);
}

void CFileSystemManager::addVolumeListener(IFileSystemVolumeListener* listener) {
    addListener(listener, false);
}

void CFileSystemManager::addOwnedVolumeListener(IFileSystemVolumeListener* listener) {
    addListener(listener, true);
}

// Only removing the last listener unsubscribes the manager. A listener that was not registered
// changes nothing.
void CFileSystemManager::removeVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(mutex);
    if (!listeners.remove(listener) || listeners.getCount() != 0) return;
    std::vector<P<IFileSystem>> all = registered;
    for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->removeVolumeListener(this);
}

// Calls the listeners from last to first under the lock. An entry that no longer yields a listener
// is skipped.
void CFileSystemManager::notify(bool arrived, IURI* volume) {
    CMutexLock lock(mutex);
    for (int32_t i = listeners.getCount() - 1; i >= 0; --i) {
        PFrail<IFileSystemVolumeListener> listener = listeners.getAt(i);
        if (!listener) continue;
        if (arrived)
            listener->onVolumeArrived(this, volume);
        else
            listener->onVolumeRemoved(this, volume);
    }
}

// File systems call these with their own pointer, but the listeners always see the manager as the
// source.
void CFileSystemManager::onVolumeArrived(IFileSystem*, IURI* volume) {
    notify(true, volume);
}

void CFileSystemManager::onVolumeRemoved(IFileSystem*, IURI* volume) {
    notify(false, volume);
}

}  // namespace vexa
