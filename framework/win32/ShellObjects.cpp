/*
 * Presents the shell's namespace as file objects and folder cursors. CShellFolder binds an item ID
 * list, taken relative to the desktop, to an IShellFolder and answers attribute, name and icon
 * questions about its children. CShellFileObject takes one child of such a folder and keeps its
 * kind, name and URIs, loading its size and times only when first asked. CShellFolderCursor is
 * itself such an object, re-initialized on each moveNext from the items its folder lists, with the
 * computer and network entries moved to the front. CDesktopFileObject stands for the shell's root.
 */
#include "framework/win32/ShellObjects.h"

#include <string>

#include "framework/core/Errors.h"
#include "framework/core/Number.h"
#include "framework/core/System.h"
#include "framework/core/URIErrors.h"
#include "framework/win32/FileObject.h"
#include "framework/win32/Icons.h"
#include "framework/win32/Pathes.h"

namespace vexa::win32 {

namespace {

// A null String, passed as the second argument of every CError raised here.
const String absent{null};

[[noreturn]] void itemInformationError() {
    throw CError(String("Error obtaining shell folder item information."), absent);
}

// Gives an empty String for a null URI, so the read-only errors always get a text.
String textOf(IURI* uri) {
    String text;
    if (uri) uri->toString(text);
    return text;
}

// The caller owns the returned reference and must Release it.
IShellFolder* desktopFolder() {
    IShellFolder* desktop = nullptr;
    if (SHGetDesktopFolder(&desktop) != S_OK || !desktop)
        throw CError(String("Error binding to shell folder."), absent);
    return desktop;
}

}  // namespace

// ---- shell folders -------------------------------------------------------------------------

CShellFolder::CShellFolder(const CItemIDList* source) {
    // A null or empty source leaves the list empty, which stands for the desktop itself; the
    // desktop reference is then kept as the folder instead of being released.
    if (source) list.append(*source);
    IShellFolder* desktop = desktopFolder();
    if (!list.get()) {
        folder = desktop;
        return;
    }
    void* bound = nullptr;
    // The bound folder is relative to the desktop, whose reference is released next whether or not
    // the bind worked.
    HRESULT result = desktop->BindToObject(list.get(), nullptr, IID_IShellFolder, &bound);
    desktop->Release();
    if (result != S_OK || !bound) throw CError(String("Error binding to shell folder."), absent);
    folder = static_cast<IShellFolder*>(bound);
}

CShellFolder::~CShellFolder() {
    if (folder) folder->Release();
}

// The caller owns the returned enumerator and must Release it.
IEnumIDList* CShellFolder::enumObjects(HWND window, SHCONTF flags) {
    IEnumIDList* items = nullptr;
    if (folder->EnumObjects(window, flags, &items) != S_OK || !items)
        throw CError(String("Error enumerating shell folder contents."), absent);
    return items;
}

// mask is both the set of attributes asked for and, after the call, the subset the item has; a
// null child passes a null item to the folder.
SFGAOF CShellFolder::getAttributesOf(const CItemIDList* child, SFGAOF mask) {
    LPCITEMIDLIST children[] = {child ? child->get() : nullptr};
    SFGAOF attributes = mask;
    if (folder->GetAttributesOf(1, children, &attributes) != S_OK) itemInformationError();
    return attributes;
}

String CShellFolder::getDisplayNameOf(const CItemIDList* child, SHGDNF flags) {
    LPCITEMIDLIST item = child ? child->get() : nullptr;
    STRRET name{};
    if (folder->GetDisplayNameOf(item, flags, &name) != S_OK) itemInformationError();
    LPWSTR text = nullptr;
    // The name is copied into a new buffer, freed with CoTaskMemFree once converted; if the copy
    // fails, a wide string held in the STRRET is freed here before the error is raised.
    if (StrRetToStrW(&name, item, &text) != S_OK || !text) {
        if (name.uType == STRRET_WSTR) CoTaskMemFree(name.pOleStr);
        itemInformationError();
    }
    String result = String::fromWCharText(text);
    CoTaskMemFree(text);
    return result;
}

bool CShellFolder::getIconLocation(const CItemIDList* child, bool open, String& location, int32_t& index) {
    // The outputs are reset first, so a false answer always leaves an empty location and an index
    // of -1.
    location = String();
    index = -1;
    LPCITEMIDLIST children[] = {child ? child->get() : nullptr};
    void* object = nullptr;
    if (folder->GetUIObjectOf(nullptr, 1, children, IID_IExtractIconW, nullptr, &object) != S_OK || !object)
        return false;
    auto* extractor = static_cast<IExtractIconW*>(object);
    // A buffer of 2000 wide characters; the size passed to GetIconLocation must match the array.
    WCHAR file[2000] = {};
    int found = -1;
    UINT flags = 0;
    const bool known = extractor->GetIconLocation(open ? GIL_OPENICON : 0, file, 2000, &found, &flags) == S_OK;
    extractor->Release();
    if (!known) return false;
    location = String::fromWCharText(file);
    index = found;
    return true;
}

int32_t CShellFolder::getSystemIconIndex(const CItemIDList* child, bool open) {
    void* object = nullptr;
    // A folder that does not offer IShellIcon answers -1 without an error.
    if (folder->QueryInterface(IID_IShellIcon, &object) != S_OK || !object) return -1;
    auto* icons = static_cast<IShellIcon*>(object);
    int index = -1;
    const bool known = icons->GetIconOf(child ? child->get() : nullptr, open ? GIL_OPENICON : 0, &index) == S_OK;
    icons->Release();
    return known ? index : -1;
}

P<CItemIDList> CShellFolder::absoluteListOf(const CItemIDList* child) const {
    P<CItemIDList> absolute = makeObject<CItemIDList>(list);
    if (child) absolute->append(*child);
    return absolute;
}

// Tries three sources in order: the system file info for the full list, then the folder's system
// icon index, then an icon file and index from the item's extractor; the result is null only when
// all three fail.
P<IURI> CShellFolder::getIconURI(const CItemIDList* child, bool open) {
    P<CItemIDList> absolute = absoluteListOf(child);
    if (P<IURI> icon = iconURIFromItemIDList(absolute.get(), open)) return icon;
    if (int32_t index = getSystemIconIndex(child, open); index != -1) return createSystemIconURI(index);
    String location;
    int32_t index = -1;
    if (getIconLocation(child, open, location, index)) return createIconFileURI(location, index);
    return nullptr;
}

String CShellFolder::getTypeName(const CItemIDList* child) {
    P<CItemIDList> absolute = absoluteListOf(child);
    SHFILEINFOW info{};
    // The type name comes from the system file info for the absolute list; an empty String means
    // it could not be read.
    if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute->get()), 0, &info, sizeof info,
                        SHGFI_TYPENAME | SHGFI_PIDL))
        return String();
    return String::fromWCharText(info.szTypeName);
}

P<CItemIDList> CShellFolder::parseDisplayName(HWND window, const String& name) {
    std::u16string text = name.toU16();
    LPITEMIDLIST parsed = nullptr;
    HRESULT result = folder->ParseDisplayName(window, nullptr, text.data(), nullptr, &parsed, nullptr);
    // The parse is retried only when the first one failed and the text starts with the long-path
    // prefix; for example "\\?\C:\a" is retried as "C:\a".
    if (result != S_OK && text.rfind(u"\\\\?\\", 0) == 0) {
        // Only the prefix goes: the same characters further on belong to the name.
        text.erase(0, 4);
        result = folder->ParseDisplayName(window, nullptr, text.data(), nullptr, &parsed, nullptr);
    }
    if (result != S_OK || !parsed)
        throw CError(String("Error obtaining ITEMIDLIST from path or name:") + name + " result:" + intToString(result),
                     absent);
    P<CItemIDList> list;
    return createObject(list, parsed, false);
}

// Asks the system file info three ways: the system index with overlays, the plain system index,
// then an icon handle with overlays. The first call that succeeds decides: a handle wins over an
// index, and if it gave neither, the answer is null without trying the remaining ways.
P<IURI> iconURIFromItemIDList(const CItemIDList* list, bool open) {
    const UINT common = SHGFI_PIDL | SHGFI_SMALLICON | (open ? SHGFI_OPENICON : 0);
    const UINT attempts[] = {SHGFI_SYSICONINDEX | SHGFI_LINKOVERLAY | SHGFI_ADDOVERLAYS, SHGFI_SYSICONINDEX,
                             SHGFI_ICON | SHGFI_LINKOVERLAY | SHGFI_ADDOVERLAYS};
    const auto* item = reinterpret_cast<LPCWSTR>(list ? list->get() : nullptr);
    for (UINT attempt : attempts) {
        SHFILEINFOW info{};
        // Preset to -1 so that a field the call leaves alone reads as no index.
        info.iIcon = -1;
        if (!SHGetFileInfoW(item, 0, &info, sizeof info, common | attempt)) continue;
        if (info.hIcon) return createIconHandleURI(info.hIcon);
        if (info.iIcon != -1) return createSystemIconURI(info.iIcon);
        return nullptr;
    }
    return nullptr;
}

// ---- items --------------------------------------------------------------------------------

CShellFileObject::CShellFileObject() = default;

CShellFileObject::CShellFileObject(CShellFolder* folderOfItem, const CItemIDList* child) {
    initialize(folderOfItem, child);
}

// Returns false when the folder reports none of the asked-for attributes, and moveNext skips such
// items; errors from the attribute or name lookups are raised to the caller.
bool CShellFileObject::initialize(CShellFolder* folderOfItem, const CItemIDList* child) {
    parent = folderOfItem;
    const SFGAOF found = parent->getAttributesOf(child, SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR |
                                                            SFGAO_BROWSABLE | SFGAO_HIDDEN | SFGAO_READONLY);
    // Only folders that are not browsable count as folders; an item with both attributes is
    // treated as a file.
    folder = (found & SFGAO_FOLDER) && !(found & SFGAO_BROWSABLE);
    fileSystemAncestor = folder && (found & SFGAO_FILESYSANCESTOR);
    type = folder ? typeFolder : typeFile;
    attributes = ((found & SFGAO_HIDDEN) ? attributeHidden : 0) | ((found & SFGAO_READONLY) ? attributeReadOnly : 0);
    // When the in-folder name cannot be read, the parsing name is tried instead; if that fails
    // too, its error is raised.
    try {
        name = parent->getDisplayNameOf(child, SHGDN_INFOLDER);
    } catch (const CException&) {
        name = parent->getDisplayNameOf(child, SHGDN_INFOLDER | SHGDN_FORPARSING);
    }
    String path{null};
    // Only file-system items get a path, and folders get a trailing "/" unless the path already
    // ends in a slash or backslash, so "C:\Users" becomes "C:\Users/".
    if (found & SFGAO_FILESYSTEM) {
        path = parent->getDisplayNameOf(child, SHGDN_FORPARSING);
        if (folder && !path->endsWith(u"/") && !path->endsWith(u"\\")) path += u"/";
    }
    relativeList = child ? makeObject<CItemIDList>(*child) : makeObject<CItemIDList>();
    // The absolute list is the folder's own list followed by a copy of the child's, so the item
    // does not rely on the caller's list.
    absoluteList = makeObject<CItemIDList>(parent->getItemIDList());
    absoluteList->append(*relativeList);
    shellURI = itemIDListToURI(absoluteList.get(), folder);
    fileURI = path->isNull() ? nullptr : get<ISystem>()->fromSystemPath(path);
    // The file URI is preferred as the item's URI, with the shell URI used when there is no
    // file-system path.
    uri = fileURI ? fileURI : shellURI;
    // Reset so that an object initialized again, as the cursor is, does not keep the times of the
    // previous item.
    timesLoaded = false;
    return found != 0;
}

// Reads the size and times once per initialize; each stays -1 when there is no file URI or any
// read fails, so a partly read set is never kept.
void CShellFileObject::loadTimes() {
    if (timesLoaded) return;
    timesLoaded = true;
    size = lastAccessTime = lastWriteTime = creationTime = -1;
    if (!fileURI) return;
    try {
        P<CFileSystemFileObject> local = makeObject<CFileSystemFileObject>(fileURI.get());
        size = int64_t(local->getSize());
        lastAccessTime = local->getLastAccessTime();
        lastWriteTime = local->getLastWriteTime();
        creationTime = local->getCreationTime();
    } catch (const CException&) {
        size = lastAccessTime = lastWriteTime = creationTime = -1;
    }
}

uint64_t CShellFileObject::getSize() {
    loadTimes();
    // A size of -1 comes out as the largest uint64_t value, 18446744073709551615.
    return uint64_t(size);
}

int64_t CShellFileObject::getLastAccessTime() {
    loadTimes();
    return lastAccessTime;
}

int64_t CShellFileObject::getLastWriteTime() {
    loadTimes();
    return lastWriteTime;
}

int64_t CShellFileObject::getCreationTime() {
    loadTimes();
    return creationTime;
}

void CShellFileObject::setCreationTime(int64_t time) {
    if (!fileURI) throw CReadOnlyError(textOf(uri.get()));
    makeObject<CFileSystemFileObject>(fileURI.get())->setCreationTime(time);
    // The cache changes only when already loaded; otherwise the next load reads the new time from
    // the file.
    if (timesLoaded) creationTime = time;
}

void CShellFileObject::setAttributes(int32_t value) {
    if (!fileURI) throw CReadOnlyError(textOf(uri.get()));
    makeObject<CFileSystemFileObject>(fileURI.get())->setAttributes(value);
    attributes = value;
}

P<IURI> CShellFileObject::getIconURI(bool open) {
    if (!parent) return nullptr;
    P<IURI> icon = parent->getIconURI(relativeList.get(), open);
    (open ? openIconURI : iconURI) = icon;
    return icon;
}

String CShellFileObject::getTypeName() {
    return parent ? parent->getTypeName(relativeList.get()) : String();
}

// ---- cursors ------------------------------------------------------------------------------

CShellFolderCursor::CShellFolderCursor(IURI* folderURI)
    : items(makeObject<CArray>(10)), specials(makeObject<CArray>(10)) {
    // Each special location that resolves is recorded as a shell URI; one that does not is left
    // out, so specials may hold fewer than two entries.
    for (int csidl : {CSIDL_DRIVES, CSIDL_NETWORK}) {
        LPITEMIDLIST location = nullptr;
        if (SHGetSpecialFolderLocation(nullptr, csidl, &location) != S_OK || !location) continue;
        P<CItemIDList> special = makeObject<CItemIDList>(location, false);
        specials->add(itemIDListToURI(special.get(), true).get());
    }
    P<CItemIDList> list;
    // A file URI is turned into a path and parsed by the desktop folder, a shellid URI is decoded
    // directly, and any other URI raises an error.
    if (folderURI && folderURI->isScheme(String(u"file"))) {
        String path;
        uriToPath(path, folderURI, false);
        list = makeObject<CShellFolder>(nullptr)->parseDisplayName(nullptr, path);
    } else if (folderURI && folderURI->isScheme(String(u"shellid"))) {
        list = itemIDListFromURI(folderURI);
    } else {
        throw CURITypeNotSupportedError(folderURI);
    }
    parent = makeObject<CShellFolder>(list.get());
    // A folder that cannot be listed leaves the cursor empty instead of failing, and moveNext then
    // returns false.
    try {
        enumerator = parent->enumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
    } catch (const CException&) {
        enumerator = nullptr;
    }
}

CShellFolderCursor::~CShellFolderCursor() {
    if (enumerator) enumerator->Release();
}

// The computer (and the network, where there is one) come first, in that
// order, whatever order the folder gives.
void CShellFolderCursor::readItems() {
    // places has one slot per special location, filled with an item whose URI text starts with
    // that location's URI, case ignored.
    const int32_t specialCount = specials->getCount();
    std::vector<P<CItemIDList>> places(static_cast<size_t>(specialCount));
    LPITEMIDLIST next = nullptr;
    ULONG fetched = 0;
    while (enumerator->Next(1, &next, &fetched) == S_OK && fetched == 1) {
        // The fetched list is handed to the new object, and next is cleared before the following
        // fetch.
        P<CItemIDList> item = makeObject<CItemIDList>(next, false);
        next = nullptr;
        String text = itemIDListToURI(item.get(), true)->toASCIIString();
        bool special = false;
        for (int32_t i = 0; i < specialCount; ++i) {
            String specialText;
            specials->get(i)->toString(specialText);
            if (text->startsWithIgnoreCase(specialText)) {
                places[size_t(i)] = item;
                special = true;
            }
        }
        if (!special) items->add(item.get());
    }
    loaded = true;
    nextIndex = 0;
    // Inserting at the front from last to first keeps the specials' order: with both found, the
    // network item goes in first and the computer item then goes ahead of it.
    for (int32_t i = specialCount - 1; i >= 0; --i)
        if (places[size_t(i)]) items->insert(0, places[size_t(i)].get());
}

bool CShellFolderCursor::moveNext() {
    if (!enumerator) return false;
    if (!loaded) readItems();
    // nextIndex advances before initialize, so an item that throws or reports no attributes is
    // passed over and never retried.
    while (nextIndex < items->getCount()) {
        auto* item = dynamic_cast<CItemIDList*>(items->get(nextIndex++));
        try {
            // The cursor initializes itself with the item, replacing every field of the previous
            // one.
            if (item && initialize(parent.get(), item)) return true;
        } catch (const CException&) {
            // An item the folder can tell nothing of is passed over.
        }
    }
    return false;
}

P<IFileObjectCursor> CShellFolderCursor::getFolderCursor() {
    P<IFileObjectCursor> cursor;
    // The new cursor lists the current item's URI, its file URI when it has one, and raises an
    // error for any URI that is neither a file nor a shellid URI.
    return createObjectAs<CShellFolderCursor>(cursor, getURI().get());
}

// ---- the desktop ------------------------------------------------------------------------------

CDesktopFileObject::CDesktopFileObject() {
    // The root's location and its display name must both be readable; a failure of either raises
    // the same error.
    LPITEMIDLIST location = nullptr;
    if (SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &location) != S_OK || !location)
        throw CError(String("Error obtaining information about the shell's root item."), absent);
    list = makeObject<CItemIDList>(location, false);
    uri = itemIDListToURI(list.get(), true);
    SHFILEINFOW info{};
    info.dwAttributes = SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
    if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(list->get()), 0, &info, sizeof info,
                        SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED))
        throw CError(String("Error obtaining information about the shell's root item."), absent);
    name = String::fromWCharText(info.szDisplayName);
    subFolders = (info.dwAttributes & 0x80000000u) != 0;
    fileSystemAncestor = (info.dwAttributes & 0x10000000u) != 0;
}

// The root takes no changes: both setters always raise a read-only error.
void CDesktopFileObject::setCreationTime(int64_t) {
    throw CReadOnlyError(String("desktop"));
}

void CDesktopFileObject::setAttributes(int32_t) {
    throw CReadOnlyError(String("desktop"));
}

P<IURI> CDesktopFileObject::getIconURI(bool open) {
    // The desktop's icon comes only from the system file info, and is null when that gives none.
    return iconURIFromItemIDList(list.get(), open);
}

}  // namespace vexa::win32
