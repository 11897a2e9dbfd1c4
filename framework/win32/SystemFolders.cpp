// Where things live: the program, the current, temporary and known folders,
// and fresh files and folders with unique names.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Errors.h"
#include "framework/core/Random.h"
#include "framework/services/Log.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"
#include "framework/win32/ItemIDList.h"
#include "framework/win32/RegistryValueStore.h"
#include "framework/win32/System.h"
#include "framework/win32/SystemError.h"

namespace vexa::win32 {

namespace {

const String absent{null};

// Enough to get past any run of names that others have taken, few enough to
// end soon when the folder cannot take a new name at all.
constexpr int32_t attemptLimit = 10000;

// The known folder that each SpecialFolderKind selects.
int csidlOfKind(SpecialFolderKind kind) {
    static const int csidls[] = {CSIDL_PERSONAL,     CSIDL_MYMUSIC, CSIDL_MYVIDEO,         CSIDL_MYPICTURES,
                                 CSIDL_PERSONAL,     CSIDL_STARTUP, CSIDL_COMMON_PICTURES, CSIDL_COMMON_VIDEO,
                                 CSIDL_COMMON_MUSIC, CSIDL_PROFILE, CSIDL_NETWORK,         CSIDL_DRIVES};
    return kind >= 0 && kind < SpecialFolderKind(std::size(csidls)) ? csidls[kind] : CSIDL_PERSONAL;
}

// The "shellid" URI of a known folder; null when the system has none.
P<IURI> getSpecialFolderShellURI(int csidl) {
    LPITEMIDLIST location = nullptr;
    if (SHGetSpecialFolderLocation(nullptr, csidl, &location) != S_OK || !location) return nullptr;
    P<CItemIDList> list = makeObject<CItemIDList>(location, false);
    return itemIDListToURI(list.get(), true);
}

// The prefix, eight upper-case hexadecimal digits of a random number, the
// suffix; a folder's name ends with "/".
String uniqueName(const String& prefix, const String& suffix, bool folder) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", unsigned(get<CMersenneTwisterRandomNumberGenerator>()->nextUInt32()));
    String name = prefix + digits + suffix;
    return folder ? name + "/" : name;
}

P<IURI> resolvedIn(IURI* folder, const String& name) {
    P<IURI> uri = createURIFromSchemePath(absent, name);
    uri->resolve(folder);
    return uri;
}

// Asks a platform call that fills a buffer of characters for the whole text,
// growing the buffer as long as the call says it needs more. The call
// returns the characters written, or at least the buffer's size when it
// needs more; 0 is a failure and gives the null string.
template <class Call>
String askForText(DWORD size, Call call) {
    std::vector<WCHAR> buffer(size);
    for (;;) {
        DWORD n = call(buffer.data(), DWORD(buffer.size()));
        if (n == 0) return absent;
        if (n < buffer.size()) return String::fromU16(std::u16string_view(buffer.data(), n));
        buffer.resize(std::max<size_t>(buffer.size() * 2, n + 1));
    }
}

}  // namespace

P<IURI> pathToURI(const String& path) {
    return get<ISystem>()->fromSystemPath(path);
}

P<IURI> CSystem::folderURIOf(const String& path) {
    if (!path->isEmpty() && !path->endsWith(u"/") && !path->endsWith(u"\\")) return fromSystemPath(path + "/");
    return fromSystemPath(path);
}

String CSystem::readShellFolderPath(const String& valueName) {
    try {
        CRegistryValueStore store(HKEY_CURRENT_USER,
                                  String(u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                                  EValueStoreFlags::READ);
        String path = store.getString(valueName, absent);
        return path->isNull() ? String() : path;
    } catch (const CError&) {
        // The key is only a fall-back; a damaged or unreadable one means no folder.
        return String();
    }
}

P<IURI> CSystem::readApplicationURI() {
    String path = askForText(1000, [](LPWSTR buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
    return path->isNull() ? P<IURI>() : fromSystemPath(path);
}

P<IURI> CSystem::getApplicationURI() {
    return applicationURI;
}

P<IURI> CSystem::getCurrentFolder() {
    String path = askForText(520, [](LPWSTR buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
    if (path->isNull()) throwSystemError(GetLastError(), absent);
    return folderURIOf(path);
}

P<IURI> CSystem::getWindowsFolder() {
    String path = askForText(520, [](LPWSTR buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); });
    if (path->isNull()) throwSystemError(GetLastError(), absent);
    return folderURIOf(path);
}

P<IURI> CSystem::getTempFolder() {
    String path = askForText(200, [](LPWSTR buffer, DWORD size) { return GetTempPathW(size, buffer); });
    // Without its folder no temporary file could be made safely.
    if (path->isNull()) throwSystemError(GetLastError(), absent);
    return folderURIOf(path);
}

P<IURI> CSystem::getLocalAppDataFolder() {
    if (P<IURI> known = getShellFolderURI(CSIDL_LOCAL_APPDATA)) return known;
    String path = readShellFolderPath(String("Local AppData"));
    if (path->isEmpty()) path = readShellFolderPath(String("AppData"));
    return path->isEmpty() ? P<IURI>() : folderURIOf(path);
}

P<IURI> CSystem::getDesktopFolder() {
    if (P<IURI> known = getShellFolderURI(CSIDL_DESKTOPDIRECTORY)) return known;
    String path = readShellFolderPath(String("Desktop"));
    return path->isEmpty() ? P<IURI>() : folderURIOf(path);
}

P<IURI> CSystem::getDocumentsFolder(SpecialFolderKind kind) {
    const bool documents = kind == 0 || kind == 4;
    if (kind >= 0 && kind <= 11)
        if (P<IURI> known = getShellFolderURI(csidlOfKind(kind))) return known;
    if (!documents)
        if (P<IURI> known = getShellFolderURI(CSIDL_PERSONAL)) return known;
    String path = readShellFolderPath(String("Personal"));
    return path->isEmpty() ? P<IURI>() : folderURIOf(path);
}

P<IURI> CSystem::getSpecialFolder(SpecialFolderKind kind) {
    if (kind == 0 || kind == 4) return getSpecialFolderShellURI(CSIDL_PERSONAL);
    P<IURI> found;
    if (kind == 8)
        found = getShellFolderURI(CSIDL_COMMON_MUSIC);
    else if (kind > 0 && kind <= 9)
        found = getSpecialFolderShellURI(csidlOfKind(kind));
    return found ? found : getSpecialFolderShellURI(CSIDL_PERSONAL);
}

P<IURI> CSystem::createUniqueFile(IURI* folder, const String& prefix, const String& suffix) {
    if (!folder) throw CInvalidArgError(String("folder"), String("CSystem::createUniqueFile"), this);
    if (!folderExists(folder)) createFolder(folder, false);
    DWORD code = ERROR_SUCCESS;
    for (int32_t attempt = 0; attempt < attemptLimit; ++attempt) {
        P<IURI> uri = resolvedIn(folder, uniqueName(prefix, suffix, false));
        std::string path = toSystemPath(uri.get(), false).toUTF8();
        // Only a name that nothing has yet, link or not, becomes the file.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return uri;
        }
        const int err = errno;
        code = winapiErrorFromErrno(err);
        // Another name helps only when this one was taken.
        if (err != EEXIST) break;
    }
    throwSystemError(
        code, localize(String("vexa.CSystem.CreateUniqueFileFailed"), String("Error creating unique file name.")) +
                  " %ERRORDESC%");
}

P<IURI> CSystem::createUniqueFolder(IURI* folder, const String& prefix, const String& suffix) {
    if (!folder) throw CInvalidArgError(String("folder"), String("CSystem::createUniqueFolder"), this);
    String reason = getErrorText(ERROR_ALREADY_EXISTS);
    for (int32_t attempt = 0; attempt < attemptLimit; ++attempt) {
        P<IURI> uri = resolvedIn(folder, uniqueName(prefix, suffix, true));
        try {
            createFolderTree(uri.get(), true);
            return uri;
        } catch (const CError& error) {
            reason = error.getMessage();
            // Another name helps only when this one was taken.
            if (!fileExists(uri.get()) && !folderExists(uri.get())) break;
        }
    }
    throw CError(
        localize(String("vexa.CSystem.CreateUniqueFolderFailed"), String("Error creating unique folder name.")) + " " +
            reason,
        absent);
}

P<IURI> CSystem::createTemporaryFile(const String& prefix, const String& suffix) {
    P<IURI> folder = getTempFolder();
    P<IURI> uri = createUniqueFile(folder.get(), prefix, suffix);
    CMutexLock lock(mutex);
    temporaryFiles->add(uri.get());
    return uri;
}

P<IURI> CSystem::createTemporaryFolder(const String& prefix, const String& suffix) {
    P<IURI> folder = getTempFolder();
    return createUniqueFolder(folder.get(), prefix, suffix);
}

void CSystem::deleteTemporaryFiles() {
    std::vector<P<IURI>> files;
    {
        CMutexLock lock(mutex);
        for (int32_t i = 0; i < temporaryFiles->getCount(); ++i)
            files.emplace_back(interfaceCast<IURI>(temporaryFiles->get(i)));
        temporaryFiles->clear();
    }
    std::vector<P<IURI>> kept;
    for (const P<IURI>& uri : files) {
        if (!uri) continue;
        try {
            if (fileExists(uri.get())) deleteFile(uri.get());
        } catch (const CException& error) {
            // One file that is still held must not keep the others on disk.
            logException(String("CSystem"), error);
            kept.push_back(uri);
        }
    }
    CMutexLock lock(mutex);
    for (const P<IURI>& uri : kept) temporaryFiles->add(uri.get());
}

}  // namespace vexa::win32
