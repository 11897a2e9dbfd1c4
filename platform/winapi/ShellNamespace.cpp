// The shell's namespace over the file system: the desktop with the computer,
// the home folder and the trash, item-id lists of UTF-8 names, the folders'
// objects and the queries of the shell about items.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"

using plv::winapi::utf16Of;
using plv::winapi::utf8Of;

namespace {

using Segments = std::vector<std::string>;

// The desktop's virtual children are named by segments starting with '/'. isValidName rejects such
// names for files, so they can never clash with a real entry.
constexpr const char* computerSegment = "/computer";
constexpr const char* homeSegment = "/home";
constexpr const char* trashSegment = "/trash";
// Each item starts with a 2-byte USHORT count that includes itself, so an item can carry at most
// 0xFFFF - 2 bytes of data.
constexpr size_t largestItemData = 0xFFFF - 2;

// The items of a list handed in; false for an item too short to hold its
// own count, which would never lead to the end.
bool readList(LPCITEMIDLIST list, Segments& segments) {
    segments.clear();
    if (!list) return true;
    const BYTE* at = reinterpret_cast<const BYTE*>(list);
    for (;;) {
        USHORT count;
        std::memcpy(&count, at, sizeof count);
        if (count == 0) return true;
        if (count < 2) return false;
        segments.emplace_back(reinterpret_cast<const char*>(at + 2), count - 2);
        at += count;
    }
}

// The total starts at 2 for the terminating zero count. The result comes from CoTaskMemAlloc, so
// callers free it with CoTaskMemFree. It is null when a segment is too long or the allocation
// fails.
LPITEMIDLIST makeList(const Segments& segments) {
    size_t total = 2;
    for (const std::string& segment : segments) {
        if (segment.size() > largestItemData) return nullptr;
        total += 2 + segment.size();
    }
    BYTE* list = static_cast<BYTE*>(CoTaskMemAlloc(total));
    if (!list) return nullptr;
    BYTE* at = list;
    for (const std::string& segment : segments) {
        const USHORT count = USHORT(segment.size() + 2);
        std::memcpy(at, &count, sizeof count);
        std::memcpy(at + 2, segment.data(), segment.size());
        at += count;
    }
    at[0] = at[1] = 0;
    return reinterpret_cast<LPITEMIDLIST>(list);
}

// A missing path or a non-directory in its middle means "not found"; every other errno is a plain
// failure.
HRESULT resultOfErrno(int err) {
    return err == ENOENT || err == ENOTDIR ? E_FILE_NOT_FOUND : E_FAIL;
}

// A path as "/a/b": no empty or "." components and no trailing "/"; nullopt
// for a relative path and for one that climbs with "..".
std::optional<std::string> canonicalPath(const std::string& path) {
    // Examples: "//a/./b/" gives "/a/b", "/" gives "/", "/a/../b" gives nullopt. The first
    // component, before the leading '/', is always empty and skipped.
    if (path.empty() || path[0] != '/') return std::nullopt;
    std::string result;
    for (size_t at = 0; at < path.size();) {
        size_t end = std::min(path.find('/', at), path.size());
        std::string component = path.substr(at, end - at);
        at = end + 1;
        if (component.empty() || component == ".") continue;
        if (component == "..") return std::nullopt;
        result += "/" + component;
    }
    return result.empty() ? std::string("/") : result;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    // Joining at the root avoids a double slash: ("/", "x") gives "/x".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The folder exists, because SHGetFolderPathW checks that. Its path is canonicalised so that root
// comparisons work on exact strings.
std::optional<std::string> shellFolderPath(int csidl) {
    WCHAR path[MAX_PATH];
    if (SHGetFolderPathW(nullptr, csidl, nullptr, 0, path) != S_OK) return std::nullopt;
    return canonicalPath(utf8Of(path));
}

// The mount points of the volumes, in the system's order.
std::vector<std::string> volumeRoots() {
    std::vector<std::string> roots;
    // GetLogicalDriveStringsW is called twice: first with no buffer to learn the size, then with
    // one unit to spare. A result not smaller than the buffer means the list did not fit, and
    // nothing is returned.
    DWORD needed = GetLogicalDriveStringsW(0, nullptr);
    if (needed == 0) return roots;
    std::u16string buffer(needed + 1, u'\0');
    DWORD written = GetLogicalDriveStringsW(DWORD(buffer.size()), buffer.data());
    if (written == 0 || written >= buffer.size()) return roots;
    // The buffer holds NUL-terminated strings ended by an empty one. Each root is canonicalised,
    // and roots that cannot be canonicalised are dropped.
    for (size_t at = 0; at < written;) {
        size_t end = buffer.find(u'\0', at);
        if (end == std::u16string::npos || end == at) break;
        if (auto root = canonicalPath(utf8Of(std::u16string_view(buffer).substr(at, end - at))))
            roots.push_back(*root);
        at = end + 1;
    }
    return roots;
}

bool isValidName(const std::string& name) {
    // A name that can be a single path component: not empty, not "." or "..", and without '/' or
    // NUL.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// desktop is the namespace's root, computer holds the volumes, and fileSystem is any real path.
// Role marks special file-system items for their names and icons.
enum class Kind { desktop, computer, fileSystem };
enum class Role { plain, home, trash, volume };

struct Item {
    Kind kind = Kind::desktop;
    Role role = Role::plain;
    // The item's path; for the desktop its folder, empty when there is none.
    std::string path;
    // The item's last segment; display names and the hidden test read it.
    std::string segment;
};

// The namespace's root. Its path is the desktop folder, so non-virtual names under the desktop are
// files in that folder.
Item desktopItem() {
    Item item;
    item.path = shellFolderPath(CSIDL_DESKTOPDIRECTORY).value_or(std::string());
    return item;
}

// The item that a name stands for in a folder; false when it names nothing.
bool childOf(const Item& parent, const std::string& segment, Item& child) {
    child = Item();
    child.segment = segment;
    child.kind = Kind::fileSystem;
    switch (parent.kind) {
        case Kind::desktop:
            if (segment == computerSegment) {
                child.kind = Kind::computer;
                return true;
            }
            if (segment == homeSegment || segment == trashSegment) {
                const bool home = segment == homeSegment;
                std::optional<std::string> path = shellFolderPath(home ? CSIDL_PROFILE : CSIDL_BITBUCKET);
                if (!path) return false;
                child.role = home ? Role::home : Role::trash;
                child.path = *path;
                return true;
            }
            if (parent.path.empty() || !isValidName(segment)) return false;
            child.path = joinPath(parent.path, segment);
            return true;
        case Kind::computer: {
            std::vector<std::string> roots = volumeRoots();
            if (std::find(roots.begin(), roots.end(), segment) == roots.end()) return false;
            child.role = Role::volume;
            child.path = segment;
            return true;
        }
        case Kind::fileSystem:
            if (!isValidName(segment)) return false;
            child.path = joinPath(parent.path, segment);
            return true;
    }
    return false;
}

// Existence is never checked here, only whether each name is allowed. On failure `result` is left
// untouched.
bool resolveFrom(Item item, const Segments& segments, Item& result) {
    for (const std::string& segment : segments) {
        Item child;
        if (!childOf(item, segment, child)) return false;
        item = child;
    }
    result = item;
    return true;
}

bool resolveList(LPCITEMIDLIST list, Item& result) {
    Segments segments;
    // Lists handed in are resolved from the desktop, so they are absolute ids.
    return readList(list, segments) && resolveFrom(desktopItem(), segments, result);
}

bool isFolder(const Item& item) {
    // The desktop and the computer always count as folders. A file-system item counts only when
    // stat, following links, finds a directory, so a missing path is not a folder.
    if (item.kind != Kind::fileSystem) return true;
    struct stat info {};
    return ::stat(item.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// False when a file-system item is not there.
bool attributesOf(const Item& item, SFGAOF& attributes) {
    // The desktop gets SFGAO_FILESYSTEM only when it has a folder.
    const SFGAOF folder = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
    if (item.kind == Kind::computer) {
        attributes = folder;
        return true;
    }
    if (item.kind == Kind::desktop) {
        attributes = folder | (item.path.empty() ? 0 : SFGAO_FILESYSTEM);
        return true;
    }
    struct stat link {}, info{};
    if (::lstat(item.path.c_str(), &link) != 0) return false;
    // A link whose target is gone describes itself.
    if (::stat(item.path.c_str(), &info) != 0) info = link;
    attributes = SFGAO_FILESYSTEM;
    if (S_ISDIR(info.st_mode)) attributes |= folder;
    if (S_ISLNK(link.st_mode)) attributes |= SFGAO_LINK;
    // Only plain items with a leading '.' are hidden; the home folder, the trash and the volumes
    // never are.
    if (item.role == Role::plain && item.segment[0] == '.') attributes |= SFGAO_HIDDEN;
    // An item is read-only when no write bit is set for user, group or others.
    if ((info.st_mode & 0222) == 0) attributes |= SFGAO_READONLY;
    return true;
}

// With a label this gives, for example, "Data (/mnt/data)"; without one, just the mount path.
std::string volumeDisplayName(const std::string& root) {
    WCHAR label[MAX_PATH] = {};
    if (GetVolumeInformationW(utf16Of(root).c_str(), label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0) &&
        label[0])
        return utf8Of(label) + " (" + root + ")";
    return root;
}

std::string displayNameOf(const Item& item, SHGDNF flags) {
    // A full path is given only for SHGDN_FORPARSING without SHGDN_INFOLDER. For a plain
    // "/home/u/a.txt", SHGDN_NORMAL gives "a.txt" and SHGDN_FORPARSING gives "/home/u/a.txt". A
    // volume's parsing name inside its folder is still its path, because that path is its segment.
    const bool fullPath = (flags & SHGDN_FORPARSING) && !(flags & SHGDN_INFOLDER);
    switch (item.kind) {
        case Kind::desktop:
            return fullPath && !item.path.empty() ? item.path : "Desktop";
        case Kind::computer:
            return "Computer";
        case Kind::fileSystem:
            if (fullPath) return item.path;
            switch (item.role) {
                case Role::home:
                    return "Home";
                case Role::trash:
                    return "Trash";
                case Role::volume:
                    return (flags & SHGDN_FORPARSING) ? item.path : volumeDisplayName(item.path);
                case Role::plain:
                    return item.segment;
            }
    }
    return item.segment;
}

bool isEmptyFolder(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    // A folder that cannot be opened counts as empty, so an unreadable trash shows the empty icon.
    if (!dir) return true;
    bool empty = true;
    while (dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    ::closedir(dir);
    return empty;
}

// The icon of a file or folder known by its name alone.
const char* iconNameOfName(std::u16string_view name, bool folder, bool open, std::string& storage) {
    if (folder) return open ? "folder-open" : "folder";
    plv::winapi::FileTypeFacts facts;
    if (!plv::winapi::lookupFileType(name, false, &facts)) return "application-x-generic";
    storage = facts.genericIconName;
    return storage.c_str();
}

// Chooses an icon name for the item and turns it into a system image list index; a negative result
// falls back to index 0.
int iconIndexOf(const Item& item, bool open) {
    std::string storage;
    const char* name = nullptr;
    switch (item.kind) {
        case Kind::desktop:
            name = "user-desktop";
            break;
        case Kind::computer:
            name = "computer";
            break;
        case Kind::fileSystem:
            switch (item.role) {
                case Role::home:
                    name = "user-home";
                    break;
                case Role::trash:
                    name = isEmptyFolder(item.path) ? "user-trash" : "user-trash-full";
                    break;
                case Role::volume:
                    // The drive type is asked for by the volume's mount path.
                    switch (GetDriveTypeW(utf16Of(item.path).c_str())) {
                        case DRIVE_REMOVABLE:
                            name = "drive-removable-media";
                            break;
                        case DRIVE_CDROM:
                            name = "drive-optical";
                            break;
                        case DRIVE_REMOTE:
                            name = "folder-remote";
                            break;
                        default:
                            name = "drive-harddisk";
                    }
                    break;
                case Role::plain:
                    name = iconNameOfName(utf16Of(item.segment), isFolder(item), open, storage);
            }
    }
    const int index = plv::winapi::getSystemImageIndex(name);
    return index < 0 ? 0 : index;
}

std::u16string typeNameOf(std::u16string_view name, bool folder) {
    plv::winapi::FileTypeFacts facts;
    // An empty string when the type lookup fails.
    return plv::winapi::lookupFileType(name, folder, &facts) ? facts.name : std::u16string();
}

// The copy comes from CoTaskMemAlloc for the caller to free, and is null when the allocation
// fails.
LPWSTR taskText(const std::string& text) {
    std::u16string wide = utf16Of(text);
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(WCHAR)));
    if (!copy) return nullptr;
    wide.copy(copy, wide.size());
    copy[wide.size()] = u'\0';
    return copy;
}

// Splits a name relative to a folder; false for a name that climbs out of
// it or holds an empty part.
bool splitRelative(const std::string& name, Segments& segments) {
    segments.clear();
    for (size_t at = 0; at <= name.size();) {
        size_t end = std::min(name.find('/', at), name.size());
        std::string part = name.substr(at, end - at);
        if (!isValidName(part)) return false;
        segments.push_back(part);
        at = end + 1;
    }
    return true;
}

// The items of an absolute path below the desktop: under the deepest of the
// desktop folder, the trash, the home folder and the volumes that holds it.
// With `onVolumes` only the volumes count (the items are then below the
// computer).
HRESULT parseAbsolute(const std::string& text, bool onVolumes, Segments& segments) {
    // The path must exist; lstat is used, so a dangling link still counts.
    std::optional<std::string> path = canonicalPath(text);
    if (!path) return E_INVALIDARG;
    struct stat info {};
    if (::lstat(path->c_str(), &info) != 0) return resultOfErrno(errno);
    struct Root {
        std::string path;
        Segments segments;
    };
    std::vector<Root> roots;
    // With home "/home/u" and desktop "/home/u/Desktop", "/home/u/Desktop/x" becomes {"x"} under
    // the desktop and "/home/u/doc" becomes {"/home", "doc"}. A root volume "/" holds every path.
    if (!onVolumes) {
        if (auto desktop = shellFolderPath(CSIDL_DESKTOPDIRECTORY)) roots.push_back({*desktop, {}});
        if (auto trash = shellFolderPath(CSIDL_BITBUCKET)) roots.push_back({*trash, {trashSegment}});
        if (auto home = shellFolderPath(CSIDL_PROFILE)) roots.push_back({*home, {homeSegment}});
    }
    for (const std::string& volume : volumeRoots())
        roots.push_back({volume, onVolumes ? Segments{volume} : Segments{computerSegment, volume}});
    const Root* best = nullptr;
    for (const Root& root : roots) {
        // A root holds the path when it is "/", equals the path, or is a prefix ending at a '/'.
        // So "/home/u2" is not inside "/home/u".
        const bool holds = root.path == "/" || *path == root.path ||
                           (path->size() > root.path.size() && path->compare(0, root.path.size(), root.path) == 0 &&
                            (*path)[root.path.size()] == '/');
        // The longest root wins. On a tie the earlier root wins, in the order desktop, trash,
        // home, volumes, because only a strictly longer root replaces the current one.
        if (holds && (!best || root.path.size() > best->path.size())) best = &root;
    }
    if (!best) return E_FILE_NOT_FOUND;
    segments = best->segments;
    // Whatever follows the root, with its leading '/' removed, becomes further segments.
    std::string rest = path->substr(best->path == "/" ? 1 : best->path.size());
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    if (!rest.empty()) {
        Segments more;
        if (!splitRelative(rest, more)) return E_INVALIDARG;
        segments.insert(segments.end(), more.begin(), more.end());
    }
    return S_OK;
}

// The count starts at 1, so the creator holds the first reference, and the object deletes itself
// on the last Release. The protected destructor leaves Release as the only way to destroy it.
template <class Interface>
class Counted : public Interface {
public:
    ULONG AddRef() override { return ++references; }
    ULONG Release() override {
        ULONG left = --references;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~Counted() = default;

private:
    std::atomic<ULONG> references{1};
};

// Hands out each stored name as a one-segment id list relative to the folder, in order; the
// position only moves forward.
class ItemEnumerator final : public Counted<IEnumIDList> {
public:
    explicit ItemEnumerator(Segments items) : items(std::move(items)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IEnumIDList)) return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IEnumIDList*>(this);
        return S_OK;
    }

    HRESULT Next(ULONG count, LPITEMIDLIST* lists, ULONG* fetched) override {
        // `fetched` may be null only when a single item is asked for. S_FALSE means fewer than
        // `count` items were left.
        if (!lists || (count > 1 && !fetched)) return E_INVALIDARG;
        ULONG given = 0;
        for (; given < count && next < items.size(); ++given, ++next) {
            lists[given] = makeList({items[next]});
            if (!lists[given]) {
                // If an allocation fails, the lists already filled in this call are freed before
                // E_OUTOFMEMORY is returned.
                for (ULONG i = 0; i < given; ++i) CoTaskMemFree(lists[i]);
                return E_OUTOFMEMORY;
            }
        }
        if (fetched) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }

private:
    Segments items;
    size_t next = 0;
};

// Holds the link's target as segments from the desktop; GetIDList returns a fresh absolute list on
// each call.
class ShellLink final : public Counted<IShellLinkW> {
public:
    explicit ShellLink(Segments target) : target(std::move(target)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IShellLinkW)) return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IShellLinkW*>(this);
        return S_OK;
    }

    HRESULT GetIDList(LPITEMIDLIST* list) override {
        if (!list) return E_POINTER;
        *list = makeList(target);
        return *list ? S_OK : E_OUTOFMEMORY;
    }

private:
    Segments target;
};

// `item` is the folder itself, and `absolute` is its id list from the desktop, which is extended
// when binding to a child. Because it has two interfaces, it keeps its own single reference count
// instead of using Counted.
class ShellFolder final : public IShellFolder, public IShellIcon {
public:
    ShellFolder(Item item, Segments absolute) : item(std::move(item)), absolute(std::move(absolute)) {}

    ULONG AddRef() override { return ++references; }
    ULONG Release() override {
        ULONG left = --references;
        if (left == 0) delete this;
        return left;
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IShellFolder))
            *object = static_cast<IShellFolder*>(this);
        else if (IsEqualIID(iid, IID_IShellIcon))
            *object = static_cast<IShellIcon*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    HRESULT ParseDisplayName(HWND, IBindCtx*, LPWSTR name, ULONG* eaten, LPITEMIDLIST* list,
                             ULONG* attributes) override {
        if (!list) return E_POINTER;
        *list = nullptr;
        if (!name) return E_INVALIDARG;
        const std::string text = utf8Of(name);
        Segments segments;
        // Absolute paths are accepted only by the desktop and the computer; the computer takes
        // only paths on volumes. Other text is split as a relative name.
        if (!text.empty() && text[0] == '/' && item.kind != Kind::fileSystem) {
            if (HRESULT result = parseAbsolute(text, item.kind == Kind::computer, segments); result != S_OK)
                return result;
        } else if (!splitRelative(text, segments)) {
            return E_INVALIDARG;
        }
        Item found;
        if (!resolveFrom(item, segments, found)) return E_FILE_NOT_FOUND;
        // The item must also exist on disk. The returned list is relative to this folder, and the
        // whole name counts as eaten.
        SFGAOF own = 0;
        if (!attributesOf(found, own)) return E_FILE_NOT_FOUND;
        *list = makeList(segments);
        if (!*list) return E_OUTOFMEMORY;
        if (eaten) *eaten = ULONG(std::u16string_view(name).size());
        // *attributes is in and out: the bits asked for, kept only where the item has them.
        if (attributes) *attributes &= own;
        return S_OK;
    }

    HRESULT EnumObjects(HWND, SHCONTF flags, IEnumIDList** items) override {
        if (!items) return E_POINTER;
        *items = nullptr;
        Segments names;
        std::string folder;
        // The computer lists volume roots. The desktop lists its virtual children first, then its
        // folder's entries sorted by byte value, and a file-system folder lists its entries
        // likewise.
        if (item.kind == Kind::computer) {
            names = volumeRoots();
        } else {
            if (item.kind == Kind::desktop) {
                names.push_back(computerSegment);
                if (shellFolderPath(CSIDL_PROFILE)) names.push_back(homeSegment);
                if (shellFolderPath(CSIDL_BITBUCKET)) names.push_back(trashSegment);
            }
            if (!item.path.empty()) {
                DIR* dir = ::opendir(item.path.c_str());
                // A folder that cannot be opened fails the call instead of listing nothing.
                if (!dir) return resultOfErrno(errno);
                Segments entries;
                while (dirent* entry = ::readdir(dir))
                    if (isValidName(entry->d_name)) entries.emplace_back(entry->d_name);
                ::closedir(dir);
                std::sort(entries.begin(), entries.end());
                names.insert(names.end(), entries.begin(), entries.end());
            }
        }
        Segments listed;
        for (const std::string& name : names) {
            Item child;
            if (!childOf(item, name, child)) continue;
            // Names are checked through childOf. Dot-names of plain items are dropped unless
            // SHCONTF_INCLUDEHIDDEN is set. An entry that vanishes counts as a non-folder.
            if (child.role == Role::plain && name[0] == '.' && !(flags & SHCONTF_INCLUDEHIDDEN)) continue;
            if (!(flags & (isFolder(child) ? SHCONTF_FOLDERS : SHCONTF_NONFOLDERS))) continue;
            listed.push_back(name);
        }
        *items = new ItemEnumerator(std::move(listed));
        return S_OK;
    }

    HRESULT BindToObject(LPCITEMIDLIST list, IBindCtx*, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!IsEqualIID(iid, IID_IShellFolder)) return E_NOINTERFACE;
        Segments segments;
        // Only IShellFolder is offered. An empty list, meaning this folder itself, is rejected,
        // and the target must be a folder.
        if (!readList(list, segments) || segments.empty()) return E_INVALIDARG;
        Item target;
        if (!resolveFrom(item, segments, target)) return E_FILE_NOT_FOUND;
        if (!isFolder(target)) return E_FAIL;
        // The new folder's absolute list is this folder's followed by the relative segments.
        Segments path = absolute;
        path.insert(path.end(), segments.begin(), segments.end());
        *object = static_cast<IShellFolder*>(new ShellFolder(std::move(target), std::move(path)));
        return S_OK;
    }

    HRESULT GetAttributesOf(UINT count, LPCITEMIDLIST* children, SFGAOF* attributes) override {
        if (!attributes || (count && !children)) return E_INVALIDARG;
        // Starts with every bit set and keeps only those shared by all the children. With no
        // children, it describes the folder itself.
        SFGAOF common = ~SFGAOF(0);
        for (UINT i = 0; i < count; ++i) {
            Item child;
            SFGAOF own = 0;
            if (!resolveChild(children[i], child) || !attributesOf(child, own)) return E_FILE_NOT_FOUND;
            common &= own;
        }
        if (count == 0 && !attributesOf(item, common)) return E_FILE_NOT_FOUND;
        *attributes &= common;
        return S_OK;
    }

    HRESULT GetUIObjectOf(HWND, UINT count, LPCITEMIDLIST* children, REFIID iid, UINT*, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (count != 1 || !children) return E_INVALIDARG;
        // The only object offered is IShellLinkW, for a single child that is a symbolic link.
        if (!IsEqualIID(iid, IID_IShellLinkW)) return E_NOINTERFACE;
        Item child;
        if (!resolveChild(children[0], child)) return E_FILE_NOT_FOUND;
        struct stat link {};
        if (child.kind != Kind::fileSystem || ::lstat(child.path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return E_NOINTERFACE;
        // realpath resolves the whole chain of links. parseAbsolute then maps the target onto
        // desktop-rooted segments, and a target outside every root fails.
        char* target = ::realpath(child.path.c_str(), nullptr);
        if (!target) return resultOfErrno(errno);
        Segments segments;
        HRESULT result = parseAbsolute(target, false, segments);
        std::free(target);
        if (result != S_OK) return result;
        *object = static_cast<IShellLinkW*>(new ShellLink(std::move(segments)));
        return S_OK;
    }

    HRESULT GetDisplayNameOf(LPCITEMIDLIST child, SHGDNF flags, STRRET* name) override {
        if (!name) return E_POINTER;
        Item found;
        if (!resolveChild(child, found)) return E_FILE_NOT_FOUND;
        // The string comes from CoTaskMemAlloc; StrRetToStrW can take it over.
        name->uType = STRRET_WSTR;
        name->pOleStr = taskText(displayNameOf(found, flags));
        return name->pOleStr ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT GetIconOf(LPCITEMIDLIST child, UINT flags, int* index) override {
        if (!index) return E_POINTER;
        Item found;
        SFGAOF own = 0;
        // S_FALSE, with *index left unset, when the child cannot be resolved or does not exist.
        if (!resolveChild(child, found) || !attributesOf(found, own)) return S_FALSE;
        *index = iconIndexOf(found, (flags & GIL_OPENICON) != 0);
        return S_OK;
    }

private:
    // Private, so deletion happens only through Release.
    ~ShellFolder() = default;

    // Child lists are relative to this folder.
    bool resolveChild(LPCITEMIDLIST child, Item& found) {
        Segments segments;
        return readList(child, segments) && resolveFrom(item, segments, found);
    }

    Item item;
    Segments absolute;
    std::atomic<ULONG> references{1};
};

}  // namespace

// The new folder comes with the single reference the caller now owns.
HRESULT SHGetDesktopFolder(IShellFolder** folder) {
    if (!folder) return E_POINTER;
    *folder = new ShellFolder(desktopItem(), {});
    return S_OK;
}

// The desktop is the empty list and the drives are the computer; the network has no location. Any
// other id goes through its path: for example, documents at "/home/u/Documents" give {"/home",
// "Documents"}.
HRESULT SHGetSpecialFolderLocation(HWND, int csidl, LPITEMIDLIST* list) {
    if (!list) return E_POINTER;
    *list = nullptr;
    Segments segments;
    switch (csidl) {
        case CSIDL_DESKTOP:
            break;
        case CSIDL_DRIVES:
            segments = {computerSegment};
            break;
        case CSIDL_NETWORK:
            return E_FAIL;
        case CSIDL_PROFILE:
        case CSIDL_BITBUCKET:
            if (!shellFolderPath(csidl)) return E_FAIL;
            segments = {csidl == CSIDL_PROFILE ? homeSegment : trashSegment};
            break;
        default: {
            std::optional<std::string> path = shellFolderPath(csidl);
            if (!path) return E_FAIL;
            if (HRESULT result = parseAbsolute(*path, false, segments); result != S_OK) return result;
        }
    }
    *list = makeList(segments);
    return *list ? S_OK : E_OUTOFMEMORY;
}

BOOL SHGetPathFromIDListEx(LPCITEMIDLIST list, LPWSTR path, DWORD size, int) {
    // `size` counts WCHARs including the NUL. The buffer is cleared first, so a failure leaves it
    // empty.
    if (!path || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    path[0] = u'\0';
    Item item;
    // The computer has no path, and neither does a desktop without a folder. The home folder and
    // the trash give their real paths.
    if (!resolveList(list, item) || item.kind == Kind::computer || item.path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::u16string text = utf16Of(item.path);
    if (text.size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    text.copy(path, text.size());
    path[text.size()] = u'\0';
    return TRUE;
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path) {
    // The caller's buffer is taken to hold MAX_PATH units.
    return SHGetPathFromIDListEx(list, path, MAX_PATH, 0);
}

HRESULT StrRetToStrW(STRRET* text, LPCITEMIDLIST, LPWSTR* result) {
    if (!text || !result) return E_INVALIDARG;
    *result = nullptr;
    switch (text->uType) {
        case STRRET_WSTR:
            // The string moves to *result, and pOleStr is cleared so that the same allocation is
            // not freed twice.
            if (!text->pOleStr) return E_INVALIDARG;
            *result = text->pOleStr;
            text->pOleStr = nullptr;
            return S_OK;
        case STRRET_CSTR: {
            // strnlen stops at the end of the fixed array when the text fills it without a NUL.
            // The text is converted from the ANSI code page.
            const size_t length = strnlen(text->cStr, sizeof text->cStr);
            int n = MultiByteToWideChar(CP_ACP, 0, text->cStr, int(length), nullptr, 0);
            auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((size_t(n) + 1) * sizeof(WCHAR)));
            if (!copy) return E_OUTOFMEMORY;
            if (n > 0) MultiByteToWideChar(CP_ACP, 0, text->cStr, int(length), copy, n);
            copy[n] = u'\0';
            *result = copy;
            return S_OK;
        }
        default:
            return E_INVALIDARG;
    }
}

DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT size, UINT flags) {
    // `path` is an id list when SHGFI_PIDL is set, and otherwise a path whose name follows its
    // last '/' or '\'. With SHGFI_USEFILEATTRIBUTES nothing on disk is read: the folder bit comes
    // from `attributes`, and with no item, the icon, name and type come from the name alone. The
    // result is the image list for SHGFI_SYSICONINDEX, otherwise 1, and 0 on failure.
    if (!path || !info || size < sizeof(SHFILEINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const bool open = (flags & SHGFI_OPENICON) != 0;
    std::optional<Item> item;
    std::u16string name;
    bool folder = false;
    if (flags & SHGFI_PIDL) {
        Item found;
        SFGAOF own = 0;
        if (!resolveList(reinterpret_cast<LPCITEMIDLIST>(path), found) || !attributesOf(found, own)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
        item = found;
        folder = isFolder(found);
        name = utf16Of(found.segment);
    } else {
        std::u16string_view text(path);
        size_t slash = text.find_last_of(u"/\\");
        name = std::u16string(slash == std::u16string_view::npos ? text : text.substr(slash + 1));
        if (flags & SHGFI_USEFILEATTRIBUTES) {
            folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        } else {
            Item found;
            found.kind = Kind::fileSystem;
            found.path = utf8Of(text);
            found.segment = utf8Of(name);
            SFGAOF own = 0;
            if (found.path.empty() || found.segment.empty() || !attributesOf(found, own)) {
                SetLastError(ERROR_FILE_NOT_FOUND);
                return 0;
            }
            item = found;
            folder = isFolder(found);
        }
    }

    int index = 0;
    if (flags & (SHGFI_SYSICONINDEX | SHGFI_ICON)) {
        std::string storage;
        index = item ? iconIndexOf(*item, open)
                     : std::max(0, plv::winapi::getSystemImageIndex(iconNameOfName(name, folder, open, storage)));
    }
    if (flags & SHGFI_ATTRIBUTES) {
        // The default attributes follow the folder flag alone; a real item replaces them with its
        // own.
        SFGAOF own = SFGAO_FILESYSTEM | (folder ? SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR : 0);
        if (item) attributesOf(*item, own);
        // With SHGFI_ATTR_SPECIFIED, the incoming dwAttributes is a mask of the bits wanted.
        info->dwAttributes = (flags & SHGFI_ATTR_SPECIFIED) ? info->dwAttributes & own : own;
    }
    if (flags & SHGFI_DISPLAYNAME) {
        std::u16string text = item ? utf16Of(displayNameOf(*item, SHGDN_NORMAL)) : name;
        // The text is cut to fit szDisplayName's MAX_PATH units, and the type name below to
        // szTypeName's 80, each leaving room for the NUL.
        text = text.substr(0, MAX_PATH - 1);
        text.copy(info->szDisplayName, text.size());
        info->szDisplayName[text.size()] = u'\0';
    }
    if (flags & SHGFI_TYPENAME) {
        std::u16string text = typeNameOf(name, folder).substr(0, 79);
        text.copy(info->szTypeName, text.size());
        info->szTypeName[text.size()] = u'\0';
    }
    // The small or large system image list, chosen by SHGFI_SMALLICON; it is also the return value
    // for SHGFI_SYSICONINDEX.
    HIMAGELIST list = plv::winapi::getSystemImageList((flags & SHGFI_SMALLICON) != 0);
    if (flags & (SHGFI_SYSICONINDEX | SHGFI_ICON)) info->iIcon = index;
    if (flags & SHGFI_ICON) {
        info->hIcon = ImageList_GetIcon(list, index, ILD_TRANSPARENT);
        if (!info->hIcon) return 0;
    }
    return (flags & SHGFI_SYSICONINDEX) ? reinterpret_cast<DWORD_PTR>(list) : 1;
}
