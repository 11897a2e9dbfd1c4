/*
 * Implements the local file-system facade for "file" URIs, and for "shellid" URIs in path
 * elements, file objects and shell cursors: volumes, volume listeners, path elements, folder
 * cursors, file objects, file information, copying, deleting, the trash and creating folders. The
 * first volume listener creates a mount-table watcher on the system's worker loop, which calls
 * onMountTableChanged; that method compares the volume roots with the last list it saw. Copies and
 * deletions consult CDiskFile's open-file table before touching a file, so the program's own share
 * modes refuse them as the platform would. Failures are raised as localized texts built from
 * platform error codes.
 */
#include "framework/win32/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Enum.h"
#include "framework/core/Errors.h"
#include "framework/core/Shell.h"
#include "framework/core/System.h"
#include "framework/core/URIErrors.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"
#include "framework/win32/DiskStream.h"
#include "framework/win32/FileInformation.h"
#include "framework/win32/FileObject.h"
#include "framework/win32/FileSystemVolume.h"
#include "framework/win32/FolderCursor.h"
#include "framework/win32/ItemIDList.h"
#include "framework/win32/ShellObjects.h"
#include "framework/win32/SystemError.h"

namespace vexa::win32 {

namespace {

const String absent{null};
// Volume IDs are this prefix followed by a name from the volume manager, as getVolumes builds them
// and supportsVolumeID checks them.
constexpr const char16_t* volumePrefix = u"osfs:";

String textOf(IURI* uri) {
    String text;
    uri->toString(text);
    return text;
}

String text(const std::string& utf8) {
    return String::fromUTF8(utf8);
}

String localized(const char* key, const char* english) {
    return localize(String(key), String(english));
}

DWORD codeOf(int err) {
    return winapiErrorFromErrno(err);
}

// Drops every trailing slash but keeps a lone root: "/a//" becomes "/a" and "//" becomes "/".
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool isFileScheme(IURI* uri) {
    return uri->isScheme(String(u"file"));
}

bool isShellScheme(IURI* uri) {
    return uri->isScheme(String(u"shellid"));
}

// The "file" URI of an item named by a "file" or a "shellid" URI.
P<IURI> fileURIOf(IURI* uri, const char* operation) {
    if (!uri) throw CInvalidArgError(String("uri"), String(operation));
    // A null URI raises an argument error that names `operation`; any failure to convert comes
    // from toFileURI.
    return toFileURI(uri);
}

P<IURI> desktopURI() {
    LPITEMIDLIST location = nullptr;
    // A failed call or an empty location raises a generic error, since no root folder can be given
    // without it.
    if (SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &location) != S_OK || !location)
        throw CError(String("Error obtaining information about the shell's root item."), absent);
    P<CItemIDList> desktop = makeObject<CItemIDList>(location, false);
    return itemIDListToURI(desktop.get(), true);
}

// A small hard disk, 16 by 16 pixels, one letter a pixel.
const char* const drivePicture[16] = {
    "                ", "                ", "                ", "                ",
    "  ############  ", " #hhhhhhhhhhhh# ", " #hhhhhhhhhhhh# ", " ############## ",
    " #ssssssssssss# ", " #ssssssssssss# ", " #ssssssssgsss# ", " #ssssssssssss# ",
    " ############## ", "  dddddddddddd  ", "                ", "                ",
};

// Red, green, blue and alpha of a letter of the picture.
uint32_t driveColour(char c) {
    // Each value is 0xRRGGBBAA: 'd' is a translucent black shadow, and a space, like any other
    // letter, is fully transparent.
    switch (c) {
        case '#':
            return 0x404040FF;
        case 'h':
            return 0xC8C8C8FF;
        case 's':
            return 0x9A9A9AFF;
        case 'g':
            return 0x30C030FF;
        case 'd':
            return 0x00000060;
        default:
            return 0;
    }
}

// Deletions pass URIs of the "file" scheme and URIs without one.
bool passesDeleteGate(IURI* uri) {
    // Null, empty and other-scheme URIs, "shellid" included, make the deletions return false
    // before any path is worked out.
    return uri && !uri->isEmpty() && (!uri->hasScheme() || isFileScheme(uri));
}

[[noreturn]] void throwWithCode(const char* key, const char* english, const char* placeholder, const String& value,
                                DWORD code) {
    // The placeholder in the localized text is replaced by `value`, and %MSG% by the platform's
    // text for `code`.
    throw CError(
        localized(key, english).replace(String(placeholder), value).replace(String("%MSG%"), getErrorText(code)),
        absent);
}

// The platform's codes have none for a loop of symbolic links (it becomes the
// generic "device not functioning"), so a loop is told by its own reason.
[[noreturn]] void throwWithErrno(const char* key, const char* english, const char* placeholder, const String& value,
                                 int err) {
    // Any errno other than ELOOP is mapped to a platform code and reported through throwWithCode.
    if (err != ELOOP) throwWithCode(key, english, placeholder, value, codeOf(err));
    String reason = localized("vexa.CFileSystem.SymbolicLinkLoop", "Too many levels of symbolic links");
    throw CError(localized(key, english).replace(String(placeholder), value).replace(String("%MSG%"), reason), absent);
}

}  // namespace

// Steps on the facade's work loop and tells the file system when the mount
// table changed: the kernel marks the open table as changed, which poll()
// reports as POLLPRI, at once and without reading the table.
class CFileSystem::CMountTableWatcher : public CObject, public virtual IWorker {
public:
    // The mount table is opened once; if that fails, `table` stays negative and work does nothing.
    explicit CMountTableWatcher(CFileSystem* fileSystem)
        : fileSystem(fileSystem),
          table(::open(plv::winapi::getDeviceDataFolders().mountTable.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~CMountTableWatcher() override {
        if (table >= 0) ::close(table);
    }

    void work() override {
        if (!fileSystem || table < 0) return;
        pollfd watched{table, POLLPRI, 0};
        // A zero timeout keeps the step from blocking: it returns at once when the table has not
        // changed.
        if (::poll(&watched, 1, 0) <= 0 || !(watched.revents & (POLLPRI | POLLERR))) return;
        // A listener may let go of the last reference to the file system.
        P<CFileSystem> keep(fileSystem);
        keep->onMountTableChanged();
    }
    int32_t getInterval() override { return 1000; }
    void addManager(IWorkerManager* manager) override { managers.addFrail(manager); }
    bool removeManager(IWorkerManager* manager) override { return managers.remove(manager); }

    // The file system is going: no more steps reach it.
    void stop() {
        // Cleared first, so that a later step returns before it reaches the file system.
        fileSystem = nullptr;
        // Walks backwards and checks the count again, because removeWorker may take entries out of
        // the array during the walk.
        for (int32_t i = managers.getCount() - 1; i >= 0; --i)
            if (i < managers.getCount())
                if (PFrail<IWorkerManager> manager = managers.getAt(i)) manager->removeWorker(this);
    }

private:
    CFileSystem* fileSystem;
    int table;
    TFrailArray<IWorkerManager> managers;
};

CFileSystem::CFileSystem() : mutex(createMutex()) {
    createObjectAs<CPathes>(pathes);
}

CFileSystem::~CFileSystem() {
    // Set before the watcher stops, so that a copy that has a progress listener ends after its
    // current block.
    closing = 1;
    if (watcher) watcher->stop();
}

String CFileSystem::pathOf(IURI* uri) {
    String path;
    return pathes->toSystemPath(path, uri, false);
}

bool CFileSystem::supportsURI(IURI* uri) {
    return uri && (isFileScheme(uri) || isShellScheme(uri));
}

bool CFileSystem::supportsVolumeID(const String& volumeID) {
    return volumeID->startsWith(volumePrefix, 0);
}

// ---- volumes ---------------------------------------------------------------------------

P<IFileSystemVolume> CFileSystem::getVolume(IURI* uri) {
    P<IURI> file = fileURIOf(uri, "CFileSystem::getVolume");
    String path;
    uriToPathViaSystem(path, file.get(), false);
    // An empty path, or one the volume manager gives no root for, means the URI is not on a
    // volume.
    String root = path->isEmpty() ? String() : volumes.getVolumePathName(path);
    if (root->isEmpty()) throw CURITypeNotSupportedError();
    P<IFileSystemVolume> volume;
    // The volume is named by its root with a trailing backslash.
    return createObjectAs<CFileSystemVolume>(volume, CVolumeManager::withTrailingBackslash(root));
}

P<IFileSystemVolume> CFileSystem::getVolumeByID(const String& volumeID) {
    if (!supportsVolumeID(volumeID)) throw CInvalidVolumeIDError(volumeID);
    P<IFileSystemVolume> volume;
    return createObjectAs<CFileSystemVolume>(volume, volumeID);
}

P<IEnum> CFileSystem::getVolumes(const String& kind) {
    P<IArray> ids = makeObject<CArray>(10);
    // Only a null kind or "file" is served; any other kind gets an empty enumeration.
    if (!kind->isNull() && !(kind == String(u"file"))) return arrayToEnum(ids);
    P<IEnum> names = volumes.getVolumes();
    // Falls back to the logical drives when the manager gives no volume list.
    if (!names) names = volumes.getLogicalDrives();
    while (names->hasMoreElements()) ids->add((String(volumePrefix) + String(nextString(names.get()))).get());
    return arrayToEnum(ids);
}

uint64_t CFileSystem::getFreeSpace(IURI* uri) {
    P<IFileSystemVolume> volume = getVolume(uri);
    // The cast raises when the volume lacks IWin32FileSystemVolume.
    return interfaceCastOrThrow<IWin32FileSystemVolume>(volume.get())->getAvailableFreeSpace();
}

// ---- volume listeners -----------------------------------------------------------------

void CFileSystem::addVolumeListener(IFileSystemVolumeListener* listener) {
    addListener(listener, false);
}

void CFileSystem::addOwnedVolumeListener(IFileSystemVolumeListener* listener) {
    addListener(listener, true);
}

void CFileSystem::addListener(IFileSystemVolumeListener* listener, bool owned) {
    if (!listener) return;
    CMutexLock lock(mutex);
    // An owned listener is held strongly; any other is held frail and skipped once it is gone.
    if (owned)
        listeners.add(listener);
    else
        listeners.addFrail(listener);
    // Only the first listener starts watching: the current roots become the baseline, and the
    // watcher joins the system's workers.
    if (watcher) return;
    knownVolumes = volumeRoots();
    watcher = makeObject<CMountTableWatcher>(this);
    get<ISystem>()->addWorker(watcher.get());
}

void CFileSystem::removeVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(mutex);
    listeners.remove(listener);
}

std::vector<std::u16string> CFileSystem::volumeRoots() {
    std::vector<std::u16string> roots;
    // A failure while listing keeps the roots gathered so far, possibly none; onMountTableChanged
    // then reports the missing ones as removed.
    try {
        P<IEnum> names = volumes.getVolumes();
        if (!names) names = volumes.getLogicalDrives();
        while (names->hasMoreElements()) roots.push_back(String(nextString(names.get())).toU16());
    } catch (const CException&) {
    }
    return roots;
}

void CFileSystem::onMountTableChanged() {
    // The roots are read before the lock is taken.
    std::vector<std::u16string> now = volumeRoots();
    std::vector<P<IFileSystemVolumeListener>> told;
    std::vector<std::u16string> before;
    {
        CMutexLock lock(mutex);
        before = knownVolumes;
        knownVolumes = now;
        // Strong references to the live listeners are taken under the lock, so a frail listener
        // freed meanwhile is skipped and the rest stay alive while they are told.
        for (int32_t i = 0; i < listeners.getCount(); ++i)
            if (PFrail<IFileSystemVolumeListener> listener = listeners.getAt(i)) told.emplace_back(listener.get());
    }
    // Listeners are called without the lock, so that they may add and remove
    // listeners; the last added hears first.
    auto notify = [&](const std::u16string& root, bool arrived) {
        P<IURI> uri;
        pathToUri(uri, String::fromWCharText(root.c_str()));
        for (auto it = told.rbegin(); it != told.rend(); ++it) {
            if (arrived)
                (*it)->onVolumeArrived(this, uri.get());
            else
                (*it)->onVolumeRemoved(this, uri.get());
        }
    };
    auto contains = [](const std::vector<std::u16string>& list, const std::u16string& root) {
        return std::find(list.begin(), list.end(), root) != list.end();
    };
    // Removals are told before arrivals: with {A, B} before and {B, C} now, A is reported removed,
    // then C arrived.
    for (const std::u16string& root : before)
        if (!contains(now, root)) notify(root, false);
    for (const std::u16string& root : now)
        if (!contains(before, root)) notify(root, true);
}

// ---- folders and items ----------------------------------------------------------------

P<IEnum> CFileSystem::getRootFolders() {
    P<IArray> roots = makeObject<CArray>(10);
    roots->add(desktopURI().get());
    return arrayToEnum(roots);
}

P<IEnum> CFileSystem::getPathElements(IURI* uri) {
    P<CItemIDList> list;
    // A "file" URI is parsed by the shell from its path and a "shellid" URI carries its own item
    // list; a null URI or any other scheme is refused.
    if (uri && isFileScheme(uri))
        list = makeObject<CShellFolder>(nullptr)->parseDisplayName(nullptr, pathOf(uri));
    else if (uri && isShellScheme(uri))
        list = itemIDListFromURI(uri);
    else
        throw CURITypeNotSupportedError();
    P<IArray> elements = makeObject<CArray>(10);
    elements->add(desktopURI().get());
    // One item more at each step, from the desktop down to the item.
    P<CItemIDList> prefix = makeObject<CItemIDList>();
    // One item is appended at each step: items a, b, c give the desktop, then a, a+b and a+b+c.
    for (LPCITEMIDLIST item = list->get(); item; item = list->nextItem(item)) {
        prefix->appendItem(item);
        const bool last = !list->nextItem(item);
        // Every element but the last names a folder; the last is a folder only when the given URI
        // is one.
        P<IURI> element = itemIDListToURI(prefix.get(), !last || uri->isFolder());
        try {
            element = toFileURI(element.get());
        } catch (const CException&) {
            // Items outside the file system keep their "shellid" URI.
        }
        elements->add(element.get());
    }
    return arrayToEnum(elements);
}

P<IFileObjectCursor> CFileSystem::getFolderCursor(IURI* uri, const String& filter) {
    P<IURI> file = fileURIOf(uri, "CFileSystem::getFolderCursor");
    P<IFileObjectCursor> cursor;
    return createObjectAs<CFileSystemFolderCursor>(cursor, file.get(), filter);
}

P<IFileObjectCursor> CFileSystem::getShellFolderCursor(IURI* uri) {
    P<IFileObjectCursor> cursor;
    return createObjectAs<CShellFolderCursor>(cursor, uri);
}

bool CFileSystem::isShellURI(IURI* uri) {
    return !isFileScheme(uri);
}

P<IFileObject> CFileSystem::getFileObject(IURI* uri) {
    if (!uri) throw CInvalidArgError(String("uri"), String("CFileSystem::getFileObject"));
    P<IFileObject> object;
    if (isFileScheme(uri)) return createObjectAs<CFileSystemFileObject>(object, uri);
    P<CItemIDList> parent, child;
    itemIDListFromURI(uri)->split(parent, child);
    // No parent means the list names the desktop itself.
    if (!parent) return createObjectAs<CDesktopFileObject>(object);
    P<CShellFolder> folder = makeObject<CShellFolder>(parent.get());
    return createObjectAs<CShellFileObject>(object, folder.get(), child.get());
}

P<IURI> CFileSystem::getIcon(IURI*) {
    // Blue first, as 32-bit device-independent pixels are.
    uint8_t pixels[16 * 16 * 4];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t rgba = driveColour(drivePicture[y][x]);
            uint8_t* pixel = pixels + (y * 16 + x) * 4;
            // Shifting the 0xRRGGBBAA value by 8 gives blue, by 16 green and by 24 red, and the
            // low byte gives alpha.
            pixel[0] = uint8_t(rgba >> 8);
            pixel[1] = uint8_t(rgba >> 16);
            pixel[2] = uint8_t(rgba >> 24);
            pixel[3] = uint8_t(rgba);
        }
    return get<IIconFactory>()->getEmbeddedIconURI(pixels, 64, 16);
}

P<IBase> CFileSystem::getNullObject(IURI*) {
    return nullptr;
}

P<IFileInformation> CFileSystem::getFileInformation(IURI* uri) {
    if (!uri) throw CInvalidArgError(String("uri"), String("CFileSystem::getFileInformation"));
    P<IFileInformation> information;
    return createObjectAs<CFileInformation>(information, uri);
}

// ---- copying -------------------------------------------------------------------------

void CFileSystem::copyFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* progress) {
    // Both sides must be non-empty URIs that are not folder URIs.
    auto namesFile = [](IURI* uri) { return uri && !uri->isEmpty() && !uri->isFolder(); };
    if (!namesFile(source) || !namesFile(target)) throw CInvalidArgError(String(), String());
    // Only copies from a "file" URI to a "file" URI are done.
    if (!isFileScheme(source) || !isFileScheme(target))
        throw CMethodNotImplementedError(String("CFileSystem::copyFile"));
    P<IFileProgressListener> listener(progress);
    std::string from = pathOf(source).toUTF8();
    std::string to = pathOf(target).toUTF8();
    if (from.empty() || to.empty()) throw CInvalidArgError(String(), String());

    auto fail = [&](DWORD code) {
        throw CFileError(localized("vexa.CFileSystem.CopyFileFailed", "Error copying file '%SRC%' to '%DEST%' (%MSG%).")
                             .replace(String("%SRC%"), textOf(source))
                             .replace(String("%DEST%"), textOf(target))
                             .replace(String("%MSG%"), getErrorText(code)));
    };

    CDiskFile in;
    // The source goes through the open-file table with read access, sharing only reading, so the
    // program's own writers on it refuse the copy and are refused while it runs.
    if (!in.open(from, CDiskFile::readAccess, CDiskFile::shareRead, CDiskFile::openExisting, false))
        fail(GetLastError());
    struct stat sourceInfo {};
    if (::fstat(in.getDescriptor(), &sourceInfo) != 0) fail(codeOf(errno));
    struct stat targetInfo {};
    if (::stat(to.c_str(), &targetInfo) == 0) {
        // A file copied onto itself would be emptied before it is read.
        if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)
            fail(ERROR_SHARING_VIOLATION);
        if (S_ISDIR(targetInfo.st_mode)) fail(ERROR_ACCESS_DENIED);
        if (!overwrite) fail(ERROR_FILE_EXISTS);
        // An existing target is replaced, so the program's own handles on it must allow writing
        // and deleting.
        if (!CDiskFile::othersMay(to, CDiskFile::writeAccess | CDiskFile::deleteAccess)) fail(GetLastError());
    }

    // The copy is written beside the target and renamed over it once it is
    // whole, so that a failure or a stop leaves the target as it was.
    size_t slash = to.rfind('/');
    // The temporary goes into the target's folder, which keeps the final rename on one file
    // system: "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".".
    std::string folder = slash == std::string::npos ? std::string(".") : to.substr(0, slash == 0 ? 1 : slash);
    std::string temporary = folder + (folder == "/" ? "" : "/") + ".plv-copy-XXXXXX";
    // mkostemp replaces the XXXXXX with a unique name and creates that file exclusively.
    int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) fail(codeOf(errno));
    auto discard = [&] {
        ::close(out);
        ::unlink(temporary.c_str());
    };

    const uint64_t total = uint64_t(sourceInfo.st_size);
    uint64_t done = 0;
    // A listener can stop the copy before the first byte by answering false for 0 of the total.
    bool stopped = listener && !listener->onProgress(0, total);
    std::unique_ptr<char[]> buffer(new char[65536]);
    while (!stopped) {
        ssize_t n = ::read(in.getDescriptor(), buffer.get(), 65536);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            discard();
            fail(codeOf(err));
        }
        if (n == 0) break;
        for (ssize_t written = 0; written < n;) {
            ssize_t w = ::write(out, buffer.get() + written, size_t(n - written));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                int err = w < 0 ? errno : ENOSPC;
                discard();
                fail(codeOf(err));
            }
            written += w;
        }
        done += uint64_t(n);
        // Without a listener the copy always runs to the end; with one, a closing file system or a
        // false answer stops it after the current block.
        stopped = listener && (closing.load() != 0 || !listener->onProgress(done, total));
    }
    if (stopped) {
        // A stopped copy removes its temporary, leaves the target untouched and returns without an
        // error.
        discard();
        return;
    }
    // Permission bits and access and modification times are carried over; failures here do not
    // fail the copy.
    struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    ::fchmod(out, sourceInfo.st_mode & 0777);
    ::futimens(out, times);
    // The data reaches the disk before the rename makes it the target.
    if (::fsync(out) != 0) {
        int err = errno;
        discard();
        fail(codeOf(err));
    }
    ::close(out);
    // Without overwrite, RENAME_NOREPLACE also refuses a target that appeared after the check;
    // EEXIST is then reported as file exists.
    int moved = overwrite ? ::rename(temporary.c_str(), to.c_str())
                          : ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (moved != 0) {
        int err = errno;
        ::unlink(temporary.c_str());
        fail(err == EEXIST ? ERROR_FILE_EXISTS : codeOf(err));
    }
}

// ---- deleting --------------------------------------------------------------------------

bool CFileSystem::deleteFile(IURI* uri, bool toRecycleBin) {
    if (!passesDeleteGate(uri)) return false;
    if (toRecycleBin) return moveToRecycleBin(uri);
    return deleteFileNow(pathOf(uri));
}

bool CFileSystem::deleteFolder(IURI* uri, bool toRecycleBin) {
    if (!passesDeleteGate(uri)) return false;
    if (toRecycleBin) return moveToRecycleBin(uri);
    return deleteFolderNow(pathOf(uri));
}

bool CFileSystem::deleteFolderTree(IURI* uri, bool toRecycleBin) {
    if (!passesDeleteGate(uri)) return false;
    if (toRecycleBin) return moveToRecycleBin(uri);
    return deleteFolderTreeNow(pathOf(uri));
}

bool CFileSystem::deleteFileNow(const String& path) {
    std::string native = path.toUTF8();
    if (native.empty()) return false;
    auto fail = [&](DWORD code) {
        throwWithCode("vexa.CFileSystem.DeleteFileFailed", "Error deleting the file '%FILE%' (%MSG%).", "%FILE%", path,
                      code);
    };
    auto failWith = [&](int err) {
        throwWithErrno("vexa.CFileSystem.DeleteFileFailed", "Error deleting the file '%FILE%' (%MSG%).", "%FILE%",
                       path, err);
    };
    struct stat info {};
    // lstat describes a link itself; a missing item or path makes the call return false instead of
    // raising.
    if (::lstat(native.c_str(), &info) != 0) {
        int err = errno;
        DWORD code = codeOf(err);
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return false;
        failWith(err);
    }
    // A folder is refused here; deleteFolder and deleteFolderTree remove folders.
    if (S_ISDIR(info.st_mode)) fail(ERROR_ACCESS_DENIED);
    if (!CDiskFile::othersMay(native, CDiskFile::deleteAccess)) fail(GetLastError());
    if (::unlink(native.c_str()) != 0) {
        int err = errno;
        DWORD code = codeOf(err);
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return false;
        failWith(err);
    }
    return true;
}

bool CFileSystem::deleteFolderNow(const String& path) {
    std::string native = path.toUTF8();
    if (native.empty()) return false;
    // rmdir removes only an empty folder; a non-empty one raises with its errno's text.
    if (::rmdir(native.c_str()) == 0) return true;
    int err = errno;
    DWORD code = codeOf(err);
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return false;
    throwWithErrno("vexa.CFileSystem.DeleteFolderFailed", "Error deleting the folder '%FOLDER%' (%MSG%).", "%FOLDER%",
                   path, err);
}

namespace {

// Empties the folder open as `folder` and closes the descriptor; `path`
// names the folder in errors. Every item is opened through the descriptor
// of its folder and never through a link: a link, at any depth, is removed
// as a link, and what it points at is not part of the tree.
void emptyFolder(int folder, const std::string& path) {
    DIR* dir = ::fdopendir(folder);
    if (!dir) {
        int err = errno;
        ::close(folder);
        throwWithErrno("vexa.CFileSystem.DeleteFolderFailed", "Error deleting the folder '%FOLDER%' (%MSG%).",
                       "%FOLDER%", text(path), err);
    }
    std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
    std::vector<std::string> names;
    // Every name is read before anything is removed, so removals never disturb the directory
    // stream.
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    std::string prefix = path == "/" ? path : path + "/";
    for (const std::string& name : names) {
        std::string child = prefix + name;
        // O_NOFOLLOW makes a link fail with ELOOP and a file with ENOTDIR, so only real folders
        // are descended into.
        int sub = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub >= 0) {
            // The recursive call closes `sub` through its own directory stream.
            emptyFolder(sub, child);
            if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                throwWithErrno("vexa.CFileSystem.DeleteFolderFailed", "Error deleting the folder '%FOLDER%' (%MSG%).",
                               "%FOLDER%", text(child), errno);
            continue;
        }
        // An item that has gone since the listing is skipped.
        if (errno == ENOENT) continue;
        // Not a folder (ENOTDIR), or a link (ELOOP): the item itself goes.
        if (errno != ENOTDIR && errno != ELOOP)
            throwWithErrno("vexa.CFileSystem.DeleteFolderFailed", "Error deleting the folder '%FOLDER%' (%MSG%).",
                           "%FOLDER%", text(child), errno);
        // Each file or link is checked against the program's open handles before it is unlinked.
        if (!CDiskFile::othersMay(child, CDiskFile::deleteAccess))
            throwWithCode("vexa.CFileSystem.DeleteFileFailed", "Error deleting the file '%FILE%' (%MSG%).", "%FILE%",
                          text(child), GetLastError());
        if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT)
            throwWithErrno("vexa.CFileSystem.DeleteFileFailed", "Error deleting the file '%FILE%' (%MSG%).", "%FILE%",
                           text(child), errno);
    }
}

}  // namespace

bool CFileSystem::deleteFolderTreeNow(const String& path) {
    std::string native = withoutTrailingSlashes(path.toUTF8());
    if (native.empty()) return false;
    // The top is opened without following a link and emptied through that
    // descriptor; a link named as the tree is removed as a link.
    int top = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (top >= 0) {
        emptyFolder(top, native);
    } else if (errno == ELOOP || errno == ENOTDIR) {
        struct stat info {};
        // A link named as the tree is removed by deleteFileNow; any other non-folder falls through
        // to rmdir, which raises for it.
        if (::lstat(native.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return deleteFileNow(text(native));
    }
    // After emptying, or when the top is missing, rmdir decides, and a missing folder gives false.
    return deleteFolderNow(text(native));
}

bool CFileSystem::moveToRecycleBin(IURI* uri) {
    String path = pathOf(uri);
    std::string native = withoutTrailingSlashes(path.toUTF8());
    if (native.empty()) return false;
    auto fail = [&](DWORD code) {
        String shown;
        pathes->toSystemPath(shown, uri, true);
        throw CError(localized("vexa.CFileSystem.shellDeleteUndoable", "Error deleting the file '%FILE%' (%MSG%).")
                         .replace(String("%FILE%"), shown)
                         .replace(String("%MSG%"), String("shell error ") + text(std::to_string(code))),
                     absent);
    };
    struct stat item {};
    if (::lstat(native.c_str(), &item) != 0) return false;
    // Only files are checked against the open-file table; a folder moves to the trash without that
    // check.
    if (!S_ISDIR(item.st_mode) && !CDiskFile::othersMay(native, CDiskFile::deleteAccess)) fail(GetLastError());

    // The desktop's trash: the item moves into its "files" folder, with a
    // note in "info" that tells where it came from.
    std::string home;
    // XDG_DATA_HOME is used only when it is absolute, otherwise HOME plus "/.local/share"; with
    // neither, the path is reported as not found.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        home = data;
    else if (const char* user = std::getenv("HOME"); user && user[0] == '/')
        home = std::string(user) + "/.local/share";
    else
        fail(ERROR_PATH_NOT_FOUND);
    std::string trash = home + "/Trash";
    // Each level is created with owner-only permissions, and levels that already exist are
    // accepted.
    for (const std::string& folder : {home, trash, trash + "/files", trash + "/info"})
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) fail(codeOf(errno));
    struct stat trashInfo {};
    if (::stat((trash + "/files").c_str(), &trashInfo) != 0) fail(codeOf(errno));
    // Only a rename keeps the item whole; another disk needs its own trash.
    if (trashInfo.st_dev != item.st_dev) fail(ERROR_NOT_SUPPORTED);

    // The item keeps its last path component as its name in the trash.
    std::string name = native.substr(native.rfind('/') + 1);
    std::string chosen;
    int note = -1;
    // The note is created exclusively to claim a name: "a", then "a.2", "a.3" up to "a.9999". A
    // name whose note exists is skipped, and any other error fails.
    for (int i = 1; note < 0 && i < 10000; ++i) {
        chosen = i == 1 ? name : name + "." + std::to_string(i);
        note =
            ::open((trash + "/info/" + chosen + ".trashinfo").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (note < 0 && errno != EEXIST) fail(codeOf(errno));
    }
    if (note < 0) fail(ERROR_ALREADY_EXISTS);
    std::string notePath = trash + "/info/" + chosen + ".trashinfo";

    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // The deletion date is local time without a zone.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    char* absolute = ::realpath(native.c_str(), nullptr);
    std::string original = absolute ? std::string(absolute) : native;
    std::free(absolute);
    // The absolute path, or the given one when it cannot be resolved, is percent-encoded with
    // slashes kept and then passed through percentEncodeNonASCII.
    std::string escaped = percentEncodeNonASCII(percentEncode(text(original), String(u"/"))).toUTF8();
    std::string content = "[Trash Info]\nPath=" + escaped + "\nDeletionDate=" + stamp + "\n";
    bool written = ::write(note, content.data(), content.size()) == ssize_t(content.size()) && ::fsync(note) == 0;
    ::close(note);
    // The note is written before the item moves; if either step fails the note is removed, and an
    // item that has vanished gives false.
    if (!written || ::rename(native.c_str(), (trash + "/files/" + chosen).c_str()) != 0) {
        // A failed note write is reported as EIO.
        int err = written ? errno : EIO;
        ::unlink(notePath.c_str());
        if (err == ENOENT) return false;
        fail(codeOf(err));
    }
    return true;
}

// ---- creating folders --------------------------------------------------------------------

bool CFileSystem::createFolder(IURI* uri, bool failIfExists) {
    if (!uri) throw CInvalidArgError(String("uri"), String("CFileSystem::createFolder"));
    String uriText = textOf(uri);
    auto fail = [&](const char* key, DWORD code) {
        throwWithCode(key, "Error creating the folder '%DIR%' (%MSG%).", "%DIR%", uriText, code);
    };
    std::string native = withoutTrailingSlashes(pathOf(uri).toUTF8());
    // An empty path raises an invalid name error before anything is created.
    if (native.empty()) fail("vexa.CFileSystem.CreateFolderFailed", ERROR_INVALID_NAME);
    // True for an existing folder; raises for an existing non-folder, or for a folder when
    // failIfExists is set; false when nothing is there.
    auto existing = [&]() -> bool {
        struct stat info {};
        if (::stat(native.c_str(), &info) != 0) return false;
        if (!S_ISDIR(info.st_mode))
            throw CError(localized("vexa.CFileSystem.CreateFolderFailed.FolderIsFile",
                                   "Error creating the folder '%DIR%' - given uri is not a folder.")
                             .replace(String("%DIR%"), uriText),
                         absent);
        if (failIfExists) fail("vexa.CFileSystem.CreateFolderFailed.FolderExists", ERROR_ALREADY_EXISTS);
        return true;
    };
    if (existing()) return true;
    // One level at a time; the folders above may exist already.
    for (size_t at = native.find('/', 1); at != std::string::npos; at = native.find('/', at + 1))
        ::mkdir(native.substr(0, at).c_str(), 0777);
    // The loop above tries each ancestor in turn, "/a/b/c" trying "/a" and then "/a/b", and
    // ignores their failures; this mkdir reports the one that counts.
    if (::mkdir(native.c_str(), 0777) == 0) return true;
    int err = errno;
    // A folder that appeared between the check and mkdir counts as existing.
    if (err == EEXIST && existing()) return true;
    throwWithCode("vexa.CFileSystem.CreateFolderFailed", "Error creating the folder '%DIR%' (%MSG%).", "%DIR%", uriText,
                  codeOf(err));
}

}  // namespace vexa::win32
