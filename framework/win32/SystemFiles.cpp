// File and folder operations on URIs: "file" URIs are served here, every
// other scheme by the file-system manager.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "framework/core/Errors.h"
#include "framework/core/Random.h"
#include "framework/core/URIErrors.h"
#include "framework/services/FileSystemManager.h"
#include "framework/services/Log.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"
#include "framework/win32/DiskStream.h"
#include "framework/win32/FileTimes.h"
#include "framework/win32/System.h"
#include "framework/win32/SystemError.h"

namespace vexa::win32 {

namespace {

// The null string, as opposed to the empty String(); passed wherever a scheme, component or result
// is meant to be absent.
const String absent{null};

// Every URI that isLocal rejects goes here; the service is dereferenced without a check, so it
// must be registered before any such call.
IFileSystemManager& manager() {
    return *get<IFileSystemManager>();
}

String textOf(IURI* uri) {
    String text;
    uri->toString(text);
    return text;
}

// Twelve characters that no file name may hold besides the control
// characters; a path keeps its slashes.
constexpr std::u16string_view invalidInNames = u"<>:\"/\\|?*\t\n\r";
// The same list as for names minus '/', so that path separators survive; a backslash still counts
// as invalid.
constexpr std::u16string_view invalidInPaths = u"<>:\"\\|?*\t\n\r";

// Walks the text by code point, replacing each control character or listed character with the
// replacement, or with its percent-encoding when the replacement is null; the colon at index
// keptColonAt is kept. Leading and trailing spaces are then trimmed, so "  a:b " with "_" gives
// "a_b", and a text of spaces only gives the empty string.
String makeValid(const String& text, const String& replacement, std::u16string_view invalid, size_t keptColonAt) {
    const std::u16string in = text.toU16();
    std::u16string out;
    for (size_t i = 0; i < in.size();) {
        const size_t at = i;
        int32_t c = in[i++];
        // A high surrogate followed by a low one is judged as a single code point: 0xD83D 0xDE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate stays one unit and is
        // kept.
        if (c >= 0xD800 && c < 0xDC00 && i < in.size() && in[i] >= 0xDC00 && in[i] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i++] - 0xDC00);
        // The list holds only characters below 0x10000, so a joined pair can be rejected only as a
        // control character, which it never is.
        bool bad = c < 32 || c == 127 || (c < 0x10000 && invalid.find(char16_t(c)) != std::u16string_view::npos);
        // Names pass npos here, so no colon at any position is ever kept in them.
        if (bad && c == u':' && at == keptColonAt) bad = false;
        if (!bad)
            out.append(in, at, i - at);
        else if (replacement->isNull())
            out += percentEncodeCodePoint(c).toU16();
        else
            out += replacement.toU16();
    }
    const size_t first = out.find_first_not_of(u' ');
    if (first == std::u16string::npos) return String();
    // The substring runs from the first to the last non-space character inclusive.
    return String::fromU16(std::u16string_view(out).substr(first, out.find_last_not_of(u' ') - first + 1));
}

// Moves one item by renaming it; 0 or the errno of the failure. An existing
// target is replaced only with `overwrite`: a file in one step, a folder by
// setting the old one aside until the new one is in place, so that a failure
// on the way leaves the old folder where it was.
int renameItem(CFileSystem* local, const std::string& from, const std::string& to, bool overwrite, bool folder) {
    // A file that othersMay says must not be deleted is refused as EBUSY before anything moves;
    // codeOf turns that into a sharing violation.
    if (!folder && !CDiskFile::othersMay(from, CDiskFile::deleteAccess)) return EBUSY;
    // RENAME_NOREPLACE makes an existing target fail with EEXIST instead of being replaced, so
    // replacing happens only on the overwrite path below.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int err = errno;
    if (err != EEXIST || !overwrite) return err;
    struct stat target {};
    // lstat judges a symbolic link at the target by itself, not by what it points to.
    if (::lstat(to.c_str(), &target) != 0) return errno;
    // A folder cannot replace a file (ENOTDIR), nor a file a folder (EISDIR).
    if (S_ISDIR(target.st_mode) != folder) return folder ? ENOTDIR : EISDIR;
    if (!folder) {
        if (!CDiskFile::othersMay(to, CDiskFile::deleteAccess)) return EBUSY;
        // A plain rename replaces the existing file in one step.
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    std::string aside;
    // Up to 100 random sibling names of the form "<to>.old-XXXXXXXX" are tried; a taken name tries
    // another, and any other failure returns its errno with nothing moved.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08X",
                      unsigned(get<CMersenneTwisterRandomNumberGenerator>()->nextUInt32()));
        aside = to + ".old-" + digits;
        if (::renameat2(AT_FDCWD, to.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) break;
        if (errno != EEXIST) return errno;
        aside.clear();
    }
    // All 100 names were taken, and the old folder is still in place.
    if (aside.empty()) return EEXIST;
    // NOREPLACE again: if something appeared at the target meanwhile, the move fails and the old
    // folder is renamed back.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        err = errno;
        ::rename(aside.c_str(), to.c_str());
        return err;
    }
    // The old folder is deleted only after the new one is in place, with the same false flag that
    // CSystem::deleteFolderTree passes.
    try {
        local->deleteFolderTree(get<ISystem>()->fromSystemPath(String::fromUTF8(aside)).get(), false);
    } catch (const CException& error) {
        // The move itself is done; what is left of the old folder is in the log.
        logException(String("CSystem"), error);
    }
    return 0;
}

// EBUSY comes from the othersMay checks in renameItem; every other errno goes through
// winapiErrorFromErrno.
DWORD codeOf(int err) {
    return err == EBUSY ? ERROR_SHARING_VIOLATION : winapiErrorFromErrno(err);
}

// Whether the relative reference stays inside the folder it is resolved against.
bool staysInside(IURI* resolved, IURI* root) {
    // Same scheme and a path that starts with the root's path: a root path "/a/b/" holds
    // "/a/b/c.txt", but a ".." that resolves to "/a/c.txt" falls outside.
    String path = resolved->getPath(), rootPath = root->getPath();
    return resolved->isScheme(root->getScheme()) && path->startsWith(rootPath);
}

}  // namespace

// A null URI is not local; a URI without a scheme is, as is the "file" scheme.
bool CSystem::isLocal(IURI* uri) {
    return uri && (!uri->hasScheme() || uri->isScheme(String(u"file")));
}

String CSystem::toSystemPath(IURI* uri, bool foreignAsText) {
    String path;
    return pathes->toSystemPath(path, uri, foreignAsText);
}

P<IURI> CSystem::fromSystemPath(const String& path) {
    P<IURI> uri;
    return pathes->fromSystemPath(uri, path);
}

bool CSystem::isRelativePath(const String& path) {
    return pathes->isRelativePath(path);
}

// Null gives false; local URIs are checked through pathes, others by the manager.
bool CSystem::fileExists(IURI* uri) {
    if (!uri) return false;
    return isLocal(uri) ? pathes->exists(uri) : manager().fileExists(uri);
}

// stat follows links, so a link to a folder counts as a folder; a URI with no system path gives
// false.
bool CSystem::folderExists(IURI* uri) {
    if (!uri) return false;
    if (!isLocal(uri)) return manager().folderExists(uri);
    std::string path = toSystemPath(uri, false).toUTF8();
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A folder reports size 0; a missing file or a URI with no system path raises CFileNotFoundError.
uint64_t CSystem::getFileSize(IURI* uri) {
    if (!uri) throw CInvalidArgError(String("uri"), String("CSystem::getFileSize"), this);
    if (!isLocal(uri)) return uint64_t(manager().getFileSize(uri));
    std::string path = toSystemPath(uri, false).toUTF8();
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) throw CFileNotFoundError(uri);
    return S_ISDIR(info.st_mode) ? 0 : uint64_t(info.st_size);
}

// No null check here: a null URI is not local and goes to the manager.
P<IFileInformation> CSystem::getFileInformation(IURI* uri) {
    return isLocal(uri) ? localFileSystem->getFileInformation(uri) : manager().getFileInformation(uri);
}

P<IFileTimes> CSystem::getFileTimes(IURI* uri) {
    if (!uri) throw CInvalidArgError(String("uri"), String("CSystem::getFileTimes"), this);
    if (!isLocal(uri)) return manager().getFileTimes(uri);
    return win32::createFileTimes(uri);
}

// Opens the file for reading and writing until that works or the time is used up. With a timeout
// of 1000 and a poll interval of 50, the step is 100, and the file is tried 11 times with 10
// sleeps between. A timeout of 0 makes the step 0, and a negative one makes it -1; either way
// there is a single try.
bool CSystem::waitForFileAccess(IURI* uri, int32_t timeout, int32_t pollInterval, bool mustExist) {
    if (!uri || !isLocal(uri)) return false;
    P<IURI> parent = uri->getParentFolderURI();
    String parentPath = parent ? toSystemPath(parent.get(), false) : String();
    std::string path = toSystemPath(uri, false).toUTF8();
    // A URI without a parent folder, such as a root, or one without a system path, is rejected.
    if (parentPath->isEmpty() || path.empty()) throw CInvalidArgError(String(), String());

    // A negative time-out tries once: waiting without end would hang the
    // program on a file that somebody keeps open.
    int32_t remaining = timeout >= 0 ? timeout : -1;
    const int32_t step = std::min(std::max(pollInterval, int32_t(100)), remaining);
    for (;;) {
        CDiskFile file;
        bool created = false;
        bool opened =
            file.open(path, CDiskFile::readAccess | CDiskFile::writeAccess, 0, CDiskFile::openExisting, false);
        // Only a not-found failure leads to creating the file, and only when mustExist is false.
        if (!opened && !mustExist && GetLastError() == ERROR_FILE_NOT_FOUND)
            opened = created =
                file.open(path, CDiskFile::readAccess | CDiskFile::writeAccess, 0, CDiskFile::createNew, false);
        if (opened) {
            file.close();
            // A probe file created here is removed again, so the wait leaves nothing behind.
            if (created) deleteFile(uri);
            return true;
        }
        if (remaining <= 0 || step <= 0) return false;
        Sleep(DWORD(step));
        // At least 100 is subtracted, so the loop ends even when the step is smaller.
        remaining -= std::max(step, int32_t(100));
    }
}

void CSystem::moveFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* listener) {
    if (!isLocal(source) || !isLocal(target)) {
        manager().moveFile(source, target, overwrite, listener);
        return;
    }
    // The listener is held for the whole move. getFileSize then raises CFileNotFoundError for a
    // missing source before anything is touched.
    P<IFileProgressListener> held(listener);
    const uint64_t total = getFileSize(source);
    String from = toSystemPath(source, false), to = toSystemPath(target, false);
    if (from->isEmpty() || to->isEmpty()) throw CInvalidArgError(String(), String());
    if (held) held->onProgress(0, total);
    int err = renameItem(localFileSystem.get(), from.toUTF8(), to.toUTF8(), overwrite, false);
    // rename cannot cross file systems. The copy gets no listener, so the listener sees only the
    // reports for 0 and for the total.
    if (err == EXDEV) {
        // Another disk: the file is copied whole, then the original goes.
        localFileSystem->copyFile(source, target, overwrite, nullptr);
        deleteFile(source);
        err = 0;
    }
    if (err != 0) {
        const DWORD code = codeOf(err);
        char suffix[32];
        // The message ends with " (Code: ", the code's number, ", ", the system's text and ")".
        std::snprintf(suffix, sizeof suffix, " (Code: %u, ", unsigned(code));
        throw CFileError(
            localize(String("vexa.CSystem.MoveFileFailed"), String("Error moving file '%SRC%' to '%DEST%'."))
                .replace(String("%SRC%"), from)
                .replace(String("%DEST%"), to) +
            suffix + getErrorText(code) + ")");
    }
    if (held) held->onProgress(total, total);
}

void CSystem::moveFile3(IURI* source, IURI* target, bool overwrite) {
    moveFile(source, target, overwrite, nullptr);
}

void CSystem::moveFolder(IURI* source, IURI* target, bool overwrite) {
    // The error names both URIs as text rather than system paths, and carries no code.
    auto fail = [&] {
        throw CFileError(
            localize(String("vexa.CSystem.MoveFolderFailed"), String("Error moving folder '%SRC%' to '%DEST%'."))
                .replace(String("%SRC%"), source ? textOf(source) : String())
                .replace(String("%DEST%"), target ? textOf(target) : String()));
    };
    if (!isLocal(source) || !isLocal(target)) {
        if (!manager().moveFolder(source, target, overwrite)) fail();
        return;
    }
    String from = toSystemPath(source, false), to = toSystemPath(target, false);
    if (from->isEmpty() || to->isEmpty()) throw CInvalidArgError(String(), String());
    // Trailing slashes are stripped, keeping a lone "/". This way the aside name in renameItem
    // becomes a sibling "name.old-XXXXXXXX" rather than an entry inside the target folder.
    auto bare = [](std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    };
    // Every errno ends in the same error without a code.
    if (renameItem(localFileSystem.get(), bare(from.toUTF8()), bare(to.toUTF8()), overwrite, true) != 0) fail();
}

// Only when both ends are local does the local file system copy; a mixed pair goes entirely to the
// manager.
void CSystem::copyFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* listener) {
    if (isLocal(source) && isLocal(target))
        localFileSystem->copyFile(source, target, overwrite, listener);
    else
        manager().copyFile(source, target, overwrite, listener);
}

void CSystem::copyFile3(IURI* source, IURI* target, bool overwrite) {
    copyFile(source, target, overwrite, nullptr);
}

// Also false when no local file system is set, even for a URI that the manager would serve.
bool CSystem::deleteFile(IURI* uri) {
    if (!uri || uri->isEmpty() || !localFileSystem) return false;
    return isLocal(uri) ? localFileSystem->deleteFile(uri, false) : manager().deleteFile(uri, false);
}

// The true flag is the one that separates recycling from deleteFile's false; there is no null
// check here.
bool CSystem::recycleFile(IURI* uri) {
    return isLocal(uri) ? localFileSystem->deleteFile(uri, true) : manager().deleteFile(uri, true);
}

bool CSystem::deleteFolder(IURI* uri) {
    if (!uri || uri->isEmpty()) return false;
    return isLocal(uri) ? localFileSystem->deleteFolder(uri, false) : manager().deleteFolder(uri, false);
}

bool CSystem::deleteFolderTree(IURI* uri) {
    if (!uri || uri->isEmpty()) return false;
    return isLocal(uri) ? localFileSystem->deleteFolderTree(uri, false) : manager().deleteFolderTree(uri, false);
}

bool CSystem::recycleFolder(IURI* uri) {
    return isLocal(uri) ? localFileSystem->deleteFolder(uri, true) : manager().deleteFolder(uri, true);
}

bool CSystem::createFolder(IURI* uri, bool failIfExists) {
    return isLocal(uri) ? localFileSystem->createFolder(uri, failIfExists) : manager().createFolder(uri, failIfExists);
}

// Recurses up to the first existing ancestor, or to a URI without a parent, then creates folders
// downward: for "a/b/c/" with only "a/" present, "a/b/" is made first, then "a/b/c/".
void CSystem::createFolderTree(IURI* folder, bool failIfExists) {
    if (!folder) return;
    P<IURI> parent = folder->getParentFolderURI();
    if (!parent) return;
    if (!folderExists(parent.get())) createFolderTree(parent.get(), failIfExists);
    // Also when the parent could not be made: the folder's own creation then
    // raises why, where a silent return would pass for success.
    createFolder(folder, failIfExists);
}

// Brings a file from another file system into targetFolder and returns its new URI. A "file" URI
// is returned as a clone without copying; a source that the manager cannot find gives null.
P<IURI> CSystem::copyFileAcrossFileSystems(IURI* targetFolder, IURI* source, const CopyProgressCallback& progress) {
    if (!source || !targetFolder)
        throw CInvalidArgError(String(source ? "targetFolder" : "source"), String("CSystem::copyFileAcrossFileSystems"),
                               this);
    if (source->isScheme(String(u"file"))) return source->clone();
    // failIfExists is false, so a target folder that already exists is fine.
    createFolder(targetFolder, false);
    P<IFileObject> object;
    try {
        object = manager().getFileObject(source);
    } catch (const CFileNotFoundError&) {
    }
    if (!object) return nullptr;

    const String original = object->getName();
    const String name = toValidFileName(original, String("_"));
    // The name comes from another file system: it must name a file inside
    // the target folder, not the folder itself or the one above.
    const std::u16string wide = name.toU16();
    // An empty name, or one of dots only such as "..", is refused.
    if (wide.find_first_not_of(u'.') == std::u16string::npos)
        throw CFileError(
            localize(String("vexa.CSystem.InvalidFileName"), String("The file name '%NAME%' cannot be used here."))
                .replace(String("%NAME%"), original),
            source);
    // For "report.pdf" the base is "report" and the extension ".pdf", so later attempts try names
    // such as "report-48213.pdf".
    const size_t lastDot = wide.rfind(u'.');
    const String base = String::fromU16(std::u16string_view(wide).substr(0, wide.find(u'.')));
    const String extension =
        lastDot == std::u16string::npos ? String() : String::fromU16(std::u16string_view(wide).substr(lastDot));

    // The name is taken by creating the file, so that nothing that appears
    // meanwhile under the same name is overwritten.
    P<IURI> target;
    String candidate = name;
    // The first attempt uses the name as it is; later ones add a random number from 0 to 99999.
    // After 10000 attempts the search gives up with ERROR_FILE_EXISTS.
    for (int32_t attempt = 0; !target; ++attempt) {
        if (attempt == 10000) throwSystemError(ERROR_FILE_EXISTS, String("%ERRORDESC%"), targetFolder);
        if (attempt > 0) {
            const uint32_t n = get<CMersenneTwisterRandomNumberGenerator>()->nextUInt32();
            candidate = base + "-" + String::fromUTF8(std::to_string((n / 2) % 100000)) + extension;
        }
        P<IURI> uri = createResolvedURI(targetFolder, CURI(createURIFromSchemePath(absent, candidate).get()));
        // A target that is not local is only checked for existence, not reserved.
        if (!isLocal(uri.get())) {
            if (!fileExists(uri.get())) target = uri;
            continue;
        }
        std::string path = toSystemPath(uri.get(), false).toUTF8();
        // O_EXCL with O_NOFOLLOW fails on any existing name, a symbolic link included, so only a
        // new file is taken.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            target = uri;
        } else if (errno != EEXIST) {
            // Any failure other than a taken name ends the search.
            throwSystemError(winapiErrorFromErrno(errno), String("%ERRORDESC%"), uri.get());
        }
    }

    bool done = false;
    // On every exit before done is set, whether an exception or a cancel, the reserved target is
    // deleted. It is declared before the streams and so runs after they are released. Its own
    // errors are only logged, because a throw from a destructor during unwinding would end the
    // program.
    struct Cleanup {
        CSystem* system;
        IURI* target;
        bool& done;
        ~Cleanup() {
            if (done) return;
            try {
                system->deleteFile(target);
            } catch (const CException& error) {
                logException(String("CSystem"), error);
            }
        }
    } cleanup{this, target.get(), done};

    P<IInStream> in = openInStream(source, 1);
    if (!in) throw CError(String("could not open in stream for local filecopy: uri: ") + textOf(source), String());
    P<IOutStream> out = openOutStream(target.get(), 0, 2, false);
    if (!out)
        throw CError(String("could not open target out stream for local filecopy: uri: ") + textOf(target.get()),
                     String());
    constexpr int32_t bufferSize = 0xFFFF;
    std::unique_ptr<char[]> buffer(new char[bufferSize]);
    // A stream that gives nothing yet may be waiting for its source; one that
    // keeps giving nothing has stopped and is not waited for forever.
    int32_t idleReads = 0;
    while (!in->isEnd()) {
        const int32_t n = in->read(buffer.get(), bufferSize);
        if (n <= 0) {
            // 40 empty reads in a row, 250 ms apart, mean about 10 seconds without data before
            // CEndOfStreamError.
            if (++idleReads > 40) throw CEndOfStreamError(source);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            continue;
        }
        idleReads = 0;
        // A callback that returns false cancels the copy: the streams are closed, null is
        // returned, and Cleanup deletes the partial target.
        if (progress && !progress(target->getName(), in->position(), in->size())) {
            in->close();
            out->close();
            return nullptr;
        }
        out->write(buffer.get(), n);
    }
    // done is set only after the flush and close succeed, so a failure while closing also removes
    // the target.
    out->flush();
    out->close();
    in->close();
    done = true;
    return target;
}

String CSystem::toValidFileName(const String& name, const String& replacement) {
    return makeValid(name, replacement, invalidInNames, std::u16string::npos);
}

// The drive colon is at index 1 in "C:/x" and at index 2 in "/C:/x".
String CSystem::toValidPath(const String& path, const String& replacement, bool keepDriveColon) {
    size_t drive = std::u16string::npos;
    if (keepDriveColon) drive = path->startsWith(u"/") ? 2 : 1;
    return makeValid(path, replacement, invalidInPaths, drive);
}

// Gives uri the position under targetRoot that it has under sourceRoot, or null. A relative uri is
// used as it is; an absolute one must become relative against sourceRoot. Each root must be
// non-empty, absolute and a folder.
P<IURI> CSystem::composeFileURI(IURI* uri, IURI* sourceRoot, IURI* targetRoot) {
    auto isRootFolder = [](IURI* root) { return root && !root->isEmpty() && !root->isRelative() && root->isFolder(); };
    if (!uri || uri->isEmpty()) return nullptr;
    if (!uri->isRelative() && !isRootFolder(sourceRoot)) return nullptr;
    if (!isRootFolder(targetRoot)) return nullptr;

    P<IURI> copy = uri->clone();
    if (!copy->isRelative()) {
        copy->relativize(sourceRoot);
        if (!copy->isRelative()) return nullptr;
    }
    auto withoutLeadingSlash = [](const String& path) {
        std::u16string text = path.toU16();
        return String::fromU16(std::u16string_view(text).substr(!text.empty() && text[0] == u'/' ? 1 : 0));
    };
    // A path coming from a source that is not "file" is made valid for local paths, and each
    // remaining '%' becomes '_'. Without its leading slash it then resolves below the target root
    // rather than at its top.
    if (targetRoot->isScheme(String(u"file")) && !(sourceRoot && sourceRoot->isScheme(String(u"file")))) {
        String path =
            toValidPath(withoutLeadingSlash(copy->getPath()), String(), false).replace(String("%"), String("_"));
        copy = createURIFromSchemePath(absent, path);
    }
    // The target root's fragment is carried onto the path.
    if ((targetRoot->isScheme(String(u"wpd")) || targetRoot->isScheme(String(u"wmd"))) && targetRoot->hasFragment())
        copy = createURIFromComponents(absent, withoutLeadingSlash(copy->getPath()), absent, absent, absent, absent,
                                       targetRoot->getFragment());
    // staysInside stops a ".." in the relative path from escaping the target root.
    copy->resolve(targetRoot);
    // A file outside the source root has no place under the target root.
    return staysInside(copy.get(), targetRoot) ? copy : nullptr;
}

void CSystem::openWithShell(IURI* uri) {
    if (!uri) return;
    const bool web = uri->isScheme(String(u"http")) || uri->isScheme(String(u"https"));
    // Only local files and http or https addresses are handed to the shell; anything else is only
    // logged.
    if (!isLocal(uri) && !web) {
        logError(String("CSystem"),
                 String("Not opened, no program is started for this kind of address: ") + textOf(uri));
        return;
    }
    // foreignAsText is true so that a web address passes through as text; the result of
    // ShellExecuteW is not checked.
    std::u16string target = toSystemPath(uri, true).toU16();
    ShellExecuteW(nullptr, u"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

String CSystem::getAssociatedProgram(IURI* uri) {
    if (!uri) return absent;
    String path;
    uriToPath(path, uri, false);
    std::u16string wide = path.toU16();
    WCHAR program[260];
    DWORD size = 260;
    // size is the buffer's capacity going in; any failure, a buffer too small for the path
    // included, gives the null string.
    if (AssocQueryStringW(ASSOCF_INIT_DEFAULTTOSTAR, ASSOCSTR_EXECUTABLE, wide.c_str(), u"open", program, &size) !=
        S_OK)
        return absent;
    return String::fromWCharText(program);
}

}  // namespace vexa::win32
