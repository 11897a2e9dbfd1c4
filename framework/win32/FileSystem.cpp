#include "framework/win32/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/core/UnicodeTables.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"
#include "framework/win32/DiskStream.h"
#include "framework/win32/SystemError.h"

namespace vexa::win32 {

namespace {

const String absent{null};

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

// Microseconds since 1900-01-01 00:00 UTC.
int64_t timeOf(const struct timespec& t) {
    constexpr int64_t secondsFrom1900To1970 = 2208988800;
    return (int64_t(t.tv_sec) + secondsFrom1900To1970) * 1000000 + int64_t(t.tv_nsec) / 1000;
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// What the program reads of an item: its kind, size and times.
struct ItemFacts {
    bool folder = false;
    uint64_t size = 0;
    int64_t lastAccess = 0;
    int64_t lastWrite = 0;
    int64_t creation = 0;
};

bool readFacts(const std::string& path, ItemFacts& facts, int& err) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        err = errno;
        return false;
    }
    auto stamp = [](const struct statx_timestamp& t) { return timespec{time_t(t.tv_sec), long(t.tv_nsec)}; };
    facts.folder = S_ISDIR(info.stx_mode);
    facts.size = facts.folder ? 0 : info.stx_size;
    facts.lastAccess = timeOf(stamp(info.stx_atime));
    facts.lastWrite = timeOf(stamp(info.stx_mtime));
    // File systems that keep no birth time give the last change instead.
    facts.creation = timeOf(stamp((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime));
    return true;
}

// Windows wildcards: "*" any run of characters, "?" any one; case is ignored.
bool matchesPattern(const std::u32string& pattern, const std::u32string& name) {
    size_t p = 0, n = 0, star = std::u32string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == U'?' || toLowerChar(int32_t(pattern[p])) == toLowerChar(int32_t(name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = n;
        } else if (star != std::u32string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

std::u32string codePoints(const String& value) {
    std::u32string out;
    IString::Position cursor = IString::begin;
    for (int32_t i = 0, n = value->length(); i < n; ++i) out.push_back(char32_t(value->nextChar(cursor)));
    return out;
}

// A file or folder as it was when the object was made.
class CLocalFileObject : public CObject, public virtual IFileObject {
public:
    CLocalFileObject(IURI* uri, const ItemFacts& facts) : uri(uri->clone()), facts(facts) {}
    int32_t getType() override { return facts.folder ? typeFolder : typeFile; }
    bool isFile() override { return !facts.folder; }
    bool isFolder() override { return facts.folder; }
    String getName() override { return uri->getName(); }
    uint64_t getSize() override { return facts.size; }
    int64_t getLastAccessTime() override { return facts.lastAccess; }
    int64_t getLastWriteTime() override { return facts.lastWrite; }
    int64_t getCreationTime() override { return facts.creation; }
    P<IURI> getURI() override { return uri; }

private:
    P<IURI> uri;
    ItemFacts facts;
};

// Walks the items of a folder as they were when the cursor was made, in the
// order of their names; "." and ".." are no items.
class CLocalFolderCursor : public CObject, public virtual IFileObjectCursor {
public:
    CLocalFolderCursor(IURI* folderURI, const std::string& path, const String& filter) {
        // Items are named relative to the folder itself, also when its URI
        // lacks the final "/".
        if (folderURI->isFolder())
            folder = folderURI->clone();
        else
            folder = createURIFromComponents(folderURI->getScheme(), folderURI->getPath() + u"/", folderURI->getHost(),
                                             folderURI->getPortText(), folderURI->getUserInfo(), absent, absent);
        base = withoutTrailingSlashes(path);
        if (base != "/") base += "/";
        std::u32string pattern = codePoints(filter);
        bool everything = pattern.empty() || pattern == U"*";
        if (DIR* dir = ::opendir(path.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                std::string name = entry->d_name;
                if (name == "." || name == "..") continue;
                if (!everything && !matchesPattern(pattern, codePoints(text(name)))) continue;
                names.push_back(name);
            }
            ::closedir(dir);
        }
        std::sort(names.begin(), names.end());
    }

    bool moveNext() override {
        if (next >= names.size()) return false;
        current = names[next++];
        int err = 0;
        if (!readFacts(base + current, facts, err)) facts = ItemFacts{};
        return true;
    }
    P<IFileObjectCursor> getFolderCursor() override {
        if (!facts.folder)
            throw CError(localized("vexa.win32.CFileSystemFolderCursor.notAFolder", "The file object is not a folder."),
                         absent);
        P<IURI> uri = getURI();
        P<IFileObjectCursor> cursor;
        return createObjectAs<CLocalFolderCursor>(cursor, uri.get(), base + current + "/", String());
    }
    int32_t getType() override { return facts.folder ? typeFolder : typeFile; }
    bool isFile() override { return !facts.folder; }
    bool isFolder() override { return facts.folder; }
    String getName() override { return text(current); }
    uint64_t getSize() override { return facts.size; }
    int64_t getLastAccessTime() override { return facts.lastAccess; }
    int64_t getLastWriteTime() override { return facts.lastWrite; }
    int64_t getCreationTime() override { return facts.creation; }
    P<IURI> getURI() override {
        P<IURI> item = createURIFromSchemePath(absent, text(facts.folder ? current + "/" : current));
        item->resolve(folder.get());
        return item;
    }

private:
    P<IURI> folder;
    std::string base;
    std::vector<std::string> names;
    size_t next = 0;
    std::string current;
    ItemFacts facts;
};

bool isFileScheme(IURI* uri) {
    return uri->isScheme(String(u"file"));
}

// Deletions pass URIs of the "file" scheme and URIs without one.
bool passesDeleteGate(IURI* uri) {
    return uri && !uri->isEmpty() && (!uri->hasScheme() || isFileScheme(uri));
}

[[noreturn]] void throwWithCode(const char* key, const char* english, const char* placeholder, const String& value,
                                DWORD code) {
    throw CError(
        localized(key, english).replace(String(placeholder), value).replace(String("%MSG%"), getErrorText(code)),
        absent);
}

}  // namespace

CFileSystem::CFileSystem() : mutex(createMutex()) {
    createObjectAs<CPathes>(pathes);
}

CFileSystem::~CFileSystem() = default;

String CFileSystem::pathOf(IURI* uri) {
    String path;
    return pathes->toSystemPath(path, uri, false);
}

bool CFileSystem::supportsURI(IURI* uri) {
    return uri && isFileScheme(uri);
}

bool CFileSystem::supportsVolumeID(const String& volumeID) {
    return volumeID->startsWith(u"osfs:", 0);
}

P<IFileSystemVolume> CFileSystem::getVolume(IURI*) {
    throw CMethodNotImplementedError(String("CFileSystem::getVolume"));
}

P<IFileSystemVolume> CFileSystem::getVolumeByID(const String& volumeID) {
    if (!supportsVolumeID(volumeID)) throw CInvalidVolumeIDError(volumeID);
    throw CMethodNotImplementedError(String("CFileSystem::getVolumeByID"));
}

P<IEnum> CFileSystem::getVolumes(const String&) {
    throw CMethodNotImplementedError(String("CFileSystem::getVolumes"));
}

void CFileSystem::addVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(mutex);
    listeners.addFrail(listener);
}

void CFileSystem::addOwnedVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(mutex);
    listeners.add(listener);
}

void CFileSystem::removeVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(mutex);
    listeners.remove(listener);
}

P<IEnum> CFileSystem::getRootFolders() {
    throw CMethodNotImplementedError(String("CFileSystem::getRootFolders"));
}

P<IFileObjectCursor> CFileSystem::getFolderCursor(IURI* uri, const String& filter) {
    if (!uri) throw CInvalidArgError(String("uri"), String("CFileSystem::getFolderCursor"));
    if (!supportsURI(uri)) throw CURITypeNotSupportedError(uri);
    P<IFileObjectCursor> cursor;
    return createObjectAs<CLocalFolderCursor>(cursor, uri, pathOf(uri).toUTF8(), filter);
}

P<IFileObjectCursor> CFileSystem::getShellFolderCursor(IURI*) {
    throw CMethodNotImplementedError(String("CFileSystem::getShellFolderCursor"));
}

bool CFileSystem::isShellURI(IURI* uri) {
    return !isFileScheme(uri);
}

P<IFileObject> CFileSystem::getFileObject(IURI* uri) {
    if (!uri) throw CInvalidArgError(String("uri"), String("CFileSystem::getFileObject"));
    if (!supportsURI(uri)) throw CMethodNotImplementedError(String("CFileSystem::getFileObject"));
    String path = pathOf(uri);
    if (path->isEmpty()) throw CFileNotFoundError(uri);
    ItemFacts facts;
    int err = 0;
    if (!readFacts(path.toUTF8(), facts, err)) throwSystemError(codeOf(err), absent, uri);
    P<IFileObject> object;
    return createObjectAs<CLocalFileObject>(object, uri, facts);
}

P<IFileInformation> CFileSystem::getFileInformation(IURI*) {
    throw CMethodNotImplementedError(String("CFileSystem::getFileInformation"));
}

// ---- copying -------------------------------------------------------------------------

void CFileSystem::copyFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* progress) {
    auto namesFile = [](IURI* uri) { return uri && !uri->isEmpty() && !uri->isFolder(); };
    if (!namesFile(source) || !namesFile(target)) throw CInvalidArgError(String(), String());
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
        if (!CDiskFile::othersMay(to, CDiskFile::writeAccess | CDiskFile::deleteAccess)) fail(GetLastError());
    }

    // The copy is written beside the target and renamed over it once it is
    // whole, so that a failure or a stop leaves the target as it was.
    size_t slash = to.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : to.substr(0, slash == 0 ? 1 : slash);
    std::string temporary = folder + (folder == "/" ? "" : "/") + ".plv-copy-XXXXXX";
    int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) fail(codeOf(errno));
    auto discard = [&] {
        ::close(out);
        ::unlink(temporary.c_str());
    };

    const uint64_t total = uint64_t(sourceInfo.st_size);
    uint64_t done = 0;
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
        stopped = listener && !listener->onProgress(done, total);
    }
    if (stopped) {
        discard();
        return;
    }
    struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    ::fchmod(out, sourceInfo.st_mode & 0777);
    ::futimens(out, times);
    if (::fsync(out) != 0) {
        int err = errno;
        discard();
        fail(codeOf(err));
    }
    ::close(out);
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
    struct stat info {};
    if (::lstat(native.c_str(), &info) != 0) {
        DWORD code = codeOf(errno);
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return false;
        fail(code);
    }
    if (S_ISDIR(info.st_mode)) fail(ERROR_ACCESS_DENIED);
    if (!CDiskFile::othersMay(native, CDiskFile::deleteAccess)) fail(GetLastError());
    if (::unlink(native.c_str()) != 0) {
        DWORD code = codeOf(errno);
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return false;
        fail(code);
    }
    return true;
}

bool CFileSystem::deleteFolderNow(const String& path) {
    std::string native = path.toUTF8();
    if (native.empty()) return false;
    if (::rmdir(native.c_str()) == 0) return true;
    DWORD code = codeOf(errno);
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return false;
    throwWithCode("vexa.CFileSystem.DeleteFolderFailed", "Error deleting the folder '%FOLDER%' (%MSG%).", "%FOLDER%",
                  path, code);
}

bool CFileSystem::deleteFolderTreeNow(const String& path) {
    std::string native = withoutTrailingSlashes(path.toUTF8());
    if (native.empty()) return false;
    if (DIR* dir = ::opendir(native.c_str())) {
        std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
        std::string prefix = native == "/" ? native : native + "/";
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            std::string child = prefix + name;
            struct stat info {};
            // A link to a folder is removed as a link: what it points at is
            // not part of this tree.
            if (::lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                deleteFolderTreeNow(text(child));
            else
                deleteFileNow(text(child));
        }
    }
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
    if (!S_ISDIR(item.st_mode) && !CDiskFile::othersMay(native, CDiskFile::deleteAccess)) fail(GetLastError());

    // The desktop's trash: the item moves into its "files" folder, with a
    // note in "info" that tells where it came from.
    std::string home;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        home = data;
    else if (const char* user = std::getenv("HOME"); user && user[0] == '/')
        home = std::string(user) + "/.local/share";
    else
        fail(ERROR_PATH_NOT_FOUND);
    std::string trash = home + "/Trash";
    for (const std::string& folder : {home, trash, trash + "/files", trash + "/info"})
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) fail(codeOf(errno));
    struct stat trashInfo {};
    if (::stat((trash + "/files").c_str(), &trashInfo) != 0) fail(codeOf(errno));
    // Only a rename keeps the item whole; another disk needs its own trash.
    if (trashInfo.st_dev != item.st_dev) fail(ERROR_NOT_SUPPORTED);

    std::string name = native.substr(native.rfind('/') + 1);
    std::string chosen;
    int note = -1;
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
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    char* absolute = ::realpath(native.c_str(), nullptr);
    std::string original = absolute ? std::string(absolute) : native;
    std::free(absolute);
    std::string escaped = percentEncodeNonASCII(percentEncode(text(original), String(u"/"))).toUTF8();
    std::string content = "[Trash Info]\nPath=" + escaped + "\nDeletionDate=" + stamp + "\n";
    bool written = ::write(note, content.data(), content.size()) == ssize_t(content.size()) && ::fsync(note) == 0;
    ::close(note);
    if (!written || ::rename(native.c_str(), (trash + "/files/" + chosen).c_str()) != 0) {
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
    if (native.empty()) fail("vexa.CFileSystem.CreateFolderFailed", ERROR_INVALID_NAME);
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
    if (::mkdir(native.c_str(), 0777) == 0) return true;
    int err = errno;
    if (err == EEXIST && existing()) return true;
    throwWithCode("vexa.CFileSystem.CreateFolderFailed", "Error creating the folder '%DIR%' (%MSG%).", "%DIR%", uriText,
                  codeOf(err));
}

}  // namespace vexa::win32
