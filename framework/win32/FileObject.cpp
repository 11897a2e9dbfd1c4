/*
 * Describes local files and folders as file objects. FileFacts turns a statx result into a name, a
 * folder flag, a dot-name hidden flag, a read-only flag, a size and times in microseconds since
 * 1900. CFileSystemFileObject takes that snapshot when it is made and answers from it, and gives a
 * folder where a volume is mounted the volume's label in its name. The two setters work on the
 * disk by path, and setAttributes also updates the snapshot. CFileFactsObject keeps the shell's
 * icon URIs for each URI text and each open flag.
 */
#include "framework/win32/FileObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "framework/core/Shell.h"
#include "framework/core/System.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/win32/ShellObjects.h"
#include "framework/win32/SystemError.h"
#include "framework/win32/VolumeManager.h"

namespace vexa::win32 {

namespace {

const String absent{null};

int64_t timeOf(const struct statx_timestamp& t) {
    constexpr int64_t secondsFrom1900To1970 = 2208988800;
    // Moves the epoch to 1900 and scales to microseconds: 0 s and 500000 ns after 1970 give (0 +
    // 2208988800) * 1000000 + 500 = 2208988800000500.
    return (int64_t(t.tv_sec) + secondsFrom1900To1970) * 1000000 + int64_t(t.tv_nsec) / 1000;
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withoutTrailingSlash(std::string path) {
    // Only one trailing slash is dropped and a lone "/" is kept, so baseName of "/a/b/" is "b".
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool isHiddenName(const std::string& name) {
    // A leading dot hides a name, but "." (length 1) and ".." do not count; ".x" is hidden.
    return name.size() > 1 && name[0] == '.' && name != "..";
}

[[noreturn]] void raise(DWORD code, IURI* uri) {
    throwSystemError(code, absent, uri);
}

// The icon the shell shows for the item at the URI's path: the icon of the
// item in its folder, or the desktop's when the path is the desktop's.
P<IURI> shellIconURIOf(IURI* uri, bool open) {
    if (!uri) return nullptr;
    try {
        String path;
        uriToPathViaSystem(path, uri, false);
        P<CItemIDList> list = makeObject<CShellFolder>(nullptr)->parseDisplayName(nullptr, path);
        // An empty list means the path parsed to the shell's root item itself.
        if (list->isEmpty()) return makeObject<CDesktopFileObject>()->getIconURI(open);
        P<CItemIDList> parent, child;
        list->split(parent, child);
        return makeObject<CShellFolder>(parent.get())->getIconURI(child.get(), open);
    } catch (const CException&) {
        return nullptr;
    }
}

}  // namespace

// ---- facts -------------------------------------------------------------------------

namespace {

void fill(const struct statx& info, const std::string& name, const std::string& path, FileFacts& facts) {
    facts.name = String::fromUTF8(name.empty() ? path : name);
    facts.folder = S_ISDIR(info.stx_mode);
    facts.hidden = isHiddenName(name);
    facts.readOnly = (info.stx_mode & 0222) == 0;
    facts.size = facts.folder ? 0 : info.stx_size;
    facts.lastAccess = timeOf(info.stx_atime);
    facts.lastWrite = timeOf(info.stx_mtime);
    // stx_mask tells whether the birth time was filled in; without it the last write time is used.
    facts.creation = timeOf((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime);
}

}  // namespace

bool FileFacts::readAt(int folder, const std::string& name, FileFacts& facts, DWORD& error) {
    struct statx info {};
    // AT_SYMLINK_NOFOLLOW makes a link describe itself rather than its target.
    if (::statx(folder, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        error = winapiErrorFromErrno(errno);
        return false;
    }
    fill(info, name, name, facts);
    return true;
}

bool FileFacts::read(const std::string& path, FileFacts& facts, DWORD& error) {
    struct statx info {};
    // Links are followed first. Only when that fails with ENOENT (a dangling link, or nothing
    // there) is the path read again without following, so a broken link describes itself and a
    // missing path fails with the second call's errno.
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0 &&
        (errno != ENOENT ||
         ::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)) {
        error = winapiErrorFromErrno(errno);
        return false;
    }
    fill(info, baseName(withoutTrailingSlash(path)), path, facts);
    return true;
}

int32_t FileFacts::attributes() const {
    return (hidden ? IFileObject::attributeHidden : 0) | (readOnly ? IFileObject::attributeReadOnly : 0);
}

void FileFacts::setAttributes(const std::string& path, int32_t attributes, FileFacts& facts, IURI* uri) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) raise(winapiErrorFromErrno(errno), uri);
    bool hidden = isHiddenName(baseName(withoutTrailingSlash(path)));
    // A request that sets or clears the hidden flag, against what the name says, raises not
    // supported; passing the flag as it already is goes through.
    if (((attributes & IFileObject::attributeHidden) != 0) != hidden) raise(ERROR_NOT_SUPPORTED, uri);
    bool readOnly = (attributes & IFileObject::attributeReadOnly) != 0;
    mode_t mode = info.st_mode & 07777;
    // Read-only clears every write bit (0644 becomes 0444). Writable keeps any write bits already
    // present and otherwise adds only the owner's, so 0444 becomes 0644.
    mode_t wanted = readOnly ? mode & ~mode_t(0222) : ((mode & 0222) ? mode : mode | S_IWUSR);
    if (wanted != mode && ::chmod(path.c_str(), wanted) != 0) raise(winapiErrorFromErrno(errno), uri);
    facts.hidden = hidden;
    facts.readOnly = readOnly;
}

void FileFacts::setCreationTime(const std::string& path, IURI* uri) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) raise(winapiErrorFromErrno(errno), uri);
    // Reached only when the item exists, so a missing one gets the not-found code instead.
    raise(ERROR_NOT_SUPPORTED, uri);
}

// ---- the file object --------------------------------------------------------------------

CFileSystemFileObject::CFileSystemFileObject(IURI* uri) : uri(uri ? uri->clone() : nullptr) {
    if (!uri) throw CInvalidArgError(String("uri"), String("CFileSystemFileObject"));
    std::string path = pathOfURI();
    if (path.empty()) throw CFileNotFoundError(uri);
    DWORD error = 0;
    if (!FileFacts::read(path, facts, error)) {
        // A failure caused by a loop of links raises its own error rather than the code that
        // FileFacts::read gave.
        if (isLinkLoop(path)) throwLinkLoopError(uri);
        raise(error, uri);
    }
    if (!facts.folder) return;
    // The folder a volume is mounted at shows the volume's label, as a drive does.
    CVolumeManager volumes;
    String folder = CVolumeManager::withTrailingBackslash(String::fromUTF8(path));
    // Device nodes are never labelled, and a folder with no volume name is not a mount point, so
    // both keep their plain name.
    if (path.rfind("/dev/", 0) == 0 || volumes.getVolumeNameForMountPoint(folder)->isEmpty()) return;
    String label;
    try {
        label = volumes.getVolumeLabel(folder);
    } catch (const CException&) {
        return;
    }
    if (!label->isEmpty()) facts.name = label + " (" + facts.name + ")";
}

std::string CFileSystemFileObject::pathOfURI() {
    String path;
    uriToPathViaSystem(path, uri.get(), false);
    return path.toUTF8();
}

void CFileSystemFileObject::setCreationTime(int64_t) {
    FileFacts::setCreationTime(pathOfURI(), uri.get());
}

void CFileSystemFileObject::setAttributes(int32_t attributes) {
    FileFacts::setAttributes(pathOfURI(), attributes, facts, uri.get());
}

String CFileSystemFileObject::getTypeName() {
    String extension = uri->getExtension();
    P<IFileType> type = get<IFileTypesManager>()->getFileTypeByExtension(extension->isNull() ? String() : extension);
    return type ? type->getName() : absent;
}

// ---- icons ------------------------------------------------------------------------------

P<IURI> CFileFactsObject::getIconURI(bool open) {
    P<IURI> item = getURI();
    String text;
    if (item) item->toString(text);
    // A cursor names another item after each step.
    if (!(text == iconsOf)) {
        iconsOf = text;
        icons[0] = icons[1] = nullptr;
        iconsLoaded[0] = iconsLoaded[1] = false;
    }
    const int which = open ? 1 : 0;
    if (!iconsLoaded[which]) {
        icons[which] = shellIconURIOf(item.get(), open);
        // Marked as loaded even when the answer is null, so a missing icon is not asked for again.
        iconsLoaded[which] = true;
    }
    return icons[which];
}

}  // namespace vexa::win32
