// The facade's extension for the platform layer: versions, item-id lists,
// shell folders and the recycle bin.
#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <string>

#include "framework/core/Errors.h"
#include "framework/services/URI.h"
#include "framework/win32/ItemIDList.h"
#include "framework/win32/System.h"
#include "framework/win32/TimeManager.h"

namespace vexa::win32 {

namespace {

// The largest DWORD, passed as the last two arguments by the checks below that name only one
// version.
constexpr DWORD never = DWORD(-1);
// Without a version of its own, a shell library counts as the oldest one, 4.0.
constexpr int32_t oldestLibraryVersion = 0x40000;

// The bytes of the items up to the terminator.
size_t itemBytes(LPCITEMIDLIST list) {
    // Each item starts with its own size in a 16-bit field, read with memcpy so the bytes need no
    // alignment. Sizes add up until a zero size, the terminator, which is not counted: items of 10
    // and 6 bytes give 16.
    size_t total = 0;
    const BYTE* at = reinterpret_cast<const BYTE*>(list);
    for (USHORT size; (std::memcpy(&size, at + total, sizeof size), size != 0);) total += size;
    return total;
}

// The items, a 16-bit terminator and the spare byte the shell's lists carry.
LPITEMIDLIST listOf(IWin32System* system, const BYTE* items, size_t bytes) {
    // Three bytes past the items: two for the zero terminator and one spare. With no items this is
    // a 3-byte empty list; null when the allocation fails.
    auto* list = static_cast<BYTE*>(system->allocateItemIDList(bytes + 3));
    if (!list) return nullptr;
    if (bytes) std::memcpy(list, items, bytes);
    std::memset(list + bytes, 0, 3);
    return reinterpret_cast<LPITEMIDLIST>(list);
}

// A cache of -1 means the library was not asked yet. The answer is stored, with 0 replaced by
// 0x40000, so later calls skip the query.
int32_t cachedVersion(IWin32System* system, int32_t& cache, const char* dll) {
    if (cache == -1) {
        int32_t version = system->getDllVersion(String(dll));
        cache = version == 0 ? oldestLibraryVersion : version;
    }
    return cache;
}

}  // namespace

// No library of this system reports a shell version.
int32_t CSystem::getDllVersion(const String&) {
    // With 0 here, each cached getter below settles on 0x40000, that is 4.0.
    return 0;
}

int32_t CSystem::getShell32Version() {
    return cachedVersion(this, shell32Version, "shell32.dll");
}

int32_t CSystem::getShlwapiVersion() {
    return cachedVersion(this, shlwapiVersion, "shlwapi.dll");
}

int32_t CSystem::getComctl32Version() {
    return cachedVersion(this, comctl32Version, "comctl32.dll");
}

bool CSystem::isShell32VersionAtLeast(int32_t major, int32_t minor) {
    // The wanted version is packed like the cached one: 6.0 is 6 << 16 | 0 = 0x60000, which a
    // cached 0x40000 falls short of.
    return getShell32Version() >= (major << 16 | minor);
}

bool CSystem::isShlwapiVersionAtLeast(int32_t major, int32_t minor) {
    return getShlwapiVersion() >= (major << 16 | minor);
}

bool CSystem::isComctl32VersionAtLeast(int32_t major, int32_t minor) {
    return getComctl32Version() >= (major << 16 | minor);
}

// ---- item-id lists ---------------------------------------------------------------------

void* CSystem::allocateItemIDList(size_t size) {
    return CoTaskMemAlloc(size);
}

void CSystem::freeItemIDList(LPITEMIDLIST list) {
    CoTaskMemFree(list);
}

LPITEMIDLIST CSystem::cloneItemIDList(LPCITEMIDLIST list) {
    if (!list) return nullptr;
    return listOf(this, reinterpret_cast<const BYTE*>(list), itemBytes(list));
}

LPITEMIDLIST CSystem::splitItemIDList(LPCITEMIDLIST list, LPITEMIDLIST* lastItem) {
    if (lastItem) *lastItem = nullptr;
    if (!list) return nullptr;
    const BYTE* items = reinterpret_cast<const BYTE*>(list);
    size_t parentBytes = 0, total = 0;
    // parentBytes trails one item behind total, so at the terminator it marks where the last item
    // starts. Items of 10 and 6 bytes leave parentBytes 10 and total 16: the parent keeps 10
    // bytes, the last item 6. A single item gives an empty parent, and an empty list gives two
    // empty lists.
    for (USHORT size; (std::memcpy(&size, items + total, sizeof size), size != 0);) {
        parentBytes = total;
        total += size;
    }
    LPITEMIDLIST parent = listOf(this, items, parentBytes);
    if (lastItem) *lastItem = listOf(this, items + parentBytes, total - parentBytes);
    return parent;
}

void* CSystem::bindToShellObject(LPCITEMIDLIST list, REFIID iid) {
    IShellFolder* desktop = getDesktopShellFolder();
    if (!desktop) return nullptr;
    void* object = nullptr;
    // A null or empty list names the desktop itself, so the desktop is asked for the interface
    // instead of binding a child. Only S_OK counts as success.
    HRESULT result = list && itemBytes(list) ? desktop->BindToObject(list, nullptr, iid, &object)
                                     : desktop->QueryInterface(iid, &object);
    desktop->Release();
    return result == S_OK ? object : nullptr;
}

void* CSystem::bindToParent(LPCITEMIDLIST list, REFIID iid, LPITEMIDLIST* lastItem) {
    if (lastItem) *lastItem = nullptr;
    LPITEMIDLIST parent = splitItemIDList(list, lastItem);
    if (!parent) return nullptr;
    void* object = bindToShellObject(parent, iid);
    freeItemIDList(parent);
    // When the parent cannot be bound, the split-off item is freed as well, so on failure the
    // caller owns nothing.
    if (!object && lastItem && *lastItem) {
        freeItemIDList(*lastItem);
        *lastItem = nullptr;
    }
    return object;
}

void* CSystem::getUIObjectOf(LPCITEMIDLIST list, REFIID iid, HWND owner) {
    LPITEMIDLIST last = nullptr;
    auto* parent = static_cast<IShellFolder*>(bindToParent(list, IID_IShellFolder, &last));
    if (!parent) return nullptr;
    LPCITEMIDLIST children[] = {last};
    void* object = nullptr;
    // The parent is asked for the UI object of its one child, the last item. The parent and that
    // item are released whatever the answer.
    if (parent->GetUIObjectOf(owner, 1, children, iid, nullptr, &object) != S_OK) object = nullptr;
    parent->Release();
    freeItemIDList(last);
    return object;
}

LPITEMIDLIST CSystem::getLinkTarget(LPCITEMIDLIST list, bool cloneWhenNoLink) {
    LPITEMIDLIST target = nullptr;
    if (auto* link = static_cast<IShellLinkW*>(getUIObjectOf(list, IID_IShellLinkW, nullptr))) {
        // An item that is not a shell link yields no link interface, so target stays null and the
        // clone, when asked for, is returned instead.
        if (link->GetIDList(&target) != S_OK) target = nullptr;
        link->Release();
    }
    if (target) return target;
    return cloneWhenNoLink ? cloneItemIDList(list) : nullptr;
}

IShellFolder* CSystem::getDesktopShellFolder() {
    IShellFolder* desktop = nullptr;
    return SHGetDesktopFolder(&desktop) == S_OK ? desktop : nullptr;
}

String CSystem::getPathFromIDList(LPCITEMIDLIST list, bool resolveLinks) {
    LPITEMIDLIST resolved = resolveLinks ? getLinkTarget(list, true) : nullptr;
    LPCITEMIDLIST item = resolveLinks ? resolved : list;
    bool folder = false;
    if (auto* bound = static_cast<IShellFolder*>(bindToShellObject(item, IID_IShellFolder))) {
        folder = true;
        bound->Release();
    }
    // The buffer holds PATH_MAX characters plus a terminator. After the call it is cut at the
    // first nul, and a failed call or a null item leaves it empty.
    std::u16string path(PATH_MAX + 1, u'\0');
    if (!item || !SHGetPathFromIDListEx(item, path.data(), DWORD(path.size()), 0)) path.clear();
    path.resize(std::char_traits<char16_t>::length(path.c_str()));
    if (resolved) freeItemIDList(resolved);
    // An item outside the file system has no path; a separator alone would
    // name the root of the file system.
    if (folder && !path.empty() && path.back() != u'/' && path.back() != u'\\') path += u'/';
    return String::fromU16(path);
}

P<IURI> CSystem::getURIFromIDList(LPCITEMIDLIST list, bool resolveLinks) {
    String path = getPathFromIDList(list, resolveLinks);
    // An empty path, meaning an item with no file-system path, gives no URI.
    return path->isEmpty() ? nullptr : fromSystemPath(path);
}

// ---- the system's version ---------------------------------------------------------------

bool CSystem::isWinNT() {
    return isWindowsNT();
}

bool CSystem::isWin2000OrWin98OrLater() {
    return isWindowsVersionAtLeast(5, 0, 4, 10);
}

bool CSystem::isWin2000OrWinMeOrLater() {
    return isWindowsVersionAtLeast(5, 0, 4, 90);
}

bool CSystem::isWin2000OrLater() {
    return isWindowsVersionAtLeast(5, 0, never, never);
}

bool CSystem::isWinXP() {
    return isWindowsVersion(5, 1);
}

bool CSystem::isWinXPOrLater() {
    return isWindowsVersionAtLeast(5, 1, never, never);
}

bool CSystem::isVistaOrLater() {
    return isWindowsVersionAtLeast(6, 0, never, never);
}

bool CSystem::isWin7OrLater() {
    return isWindowsVersionAtLeast(6, 1, never, never);
}

bool CSystem::isWin8OrLater() {
    return isWindowsVersionAtLeast(6, 2, never, never);
}

// ---- shell folders ------------------------------------------------------------------

P<IURI> CSystem::getShellFolderURI(int32_t csidl) {
    LPITEMIDLIST location = nullptr;
    if (SHGetSpecialFolderLocation(nullptr, csidl, &location) != S_OK || !location) return nullptr;
    // The located list is kept so that a folder without a file-system path can still be returned
    // as the list's URI. An empty path gives null, and a found path gets a trailing separator as a
    // folder.
    P<CItemIDList> list = makeObject<CItemIDList>(location, false);
    std::u16string path(PATH_MAX + 1, u'\0');
    if (!SHGetPathFromIDListEx(location, path.data(), DWORD(path.size()), 0)) return itemIDListToURI(list.get(), true);
    path.resize(std::char_traits<char16_t>::length(path.c_str()));
    if (path.empty()) return nullptr;
    if (path.back() != u'/' && path.back() != u'\\') path += u'/';
    return pathToURI(String::fromU16(path));
}

bool CSystem::isRecycleBin(IURI* uri) {
    if (!uri || !isLocal(uri)) return false;
    WCHAR bin[MAX_PATH];
    // Without a recycle-bin path from the system, the answer is false.
    if (SHGetFolderPathW(nullptr, CSIDL_BITBUCKET, nullptr, 0, bin) != S_OK) return false;
    std::string path = toSystemPath(uri, false).toUTF8();
    // The same folder, however the path reaches it.
    struct stat item {
    }, trash{};
    // Both paths are compared by device and inode number, so different spellings of the same
    // directory match. The URI's target must exist and be a directory.
    return !path.empty() && ::stat(path.c_str(), &item) == 0 && S_ISDIR(item.st_mode) &&
           ::stat(String::fromWCharText(bin).toUTF8().c_str(), &trash) == 0 && item.st_dev == trash.st_dev &&
           item.st_ino == trash.st_ino;
}

}  // namespace vexa::win32
