// The shell's namespace as file objects: shell folders, the items in them,
// cursors over a folder's items and the desktop at the root. Items of the
// file system also carry their "file" URI, which is then their URI; the
// others are named by their "shellid" URI.
#pragma once

#include <cstdint>

#include "framework/core/Array.h"
#include "framework/core/FileSystem.h"
#include "framework/services/URI.h"
#include "framework/win32/ItemIDList.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// A folder of the namespace with its absolute item-id list. Children are
// lists relative to the folder.
class CShellFolder : public CObject {
public:
    // The desktop for a null or empty list; raises CError "Error binding to
    // shell folder." for a list that names no folder.
    explicit CShellFolder(const CItemIDList* list);
    ~CShellFolder() override;
    CShellFolder(const CShellFolder&) = delete;
    CShellFolder& operator=(const CShellFolder&) = delete;

    // The caller releases the enumerator. Raises CError "Error enumerating
    // shell folder contents.".
    IEnumIDList* enumObjects(HWND window, SHCONTF flags);
    // These raise CError "Error obtaining shell folder item information.".
    SFGAOF getAttributesOf(const CItemIDList* child, SFGAOF mask);
    String getDisplayNameOf(const CItemIDList* child, SHGDNF flags);
    const CItemIDList& getItemIDList() const { return list; }
    // False (an empty location, index -1) when the item names no location.
    bool getIconLocation(const CItemIDList* child, bool open, String& location, int32_t& index);
    // -1 when the folder cannot tell.
    int32_t getSystemIconIndex(const CItemIDList* child, bool open);
    // Null when there is no icon.
    P<IURI> getIconURI(const CItemIDList* child, bool open);
    // Empty when unknown.
    String getTypeName(const CItemIDList* child);
    // A name of an item in the folder (for the desktop also a path); a name
    // with the extended-length prefix is tried without it as well. Raises
    // CError "Error obtaining ITEMIDLIST from path or name:<name> result:<code>".
    P<CItemIDList> parseDisplayName(HWND window, const String& name);

private:
    P<CItemIDList> absoluteListOf(const CItemIDList* child) const;

    CItemIDList list;
    IShellFolder* folder = nullptr;
};

// The icon URI of an item named by its absolute list: a "winHandle" URI when
// the shell hands out an icon, a "winsysicon" URI for an image index; null
// when neither comes.
P<IURI> iconURIFromItemIDList(const CItemIDList* list, bool open);

class CShellFileObject : public CObject, public virtual IFileObject {
public:
    // No item yet: neither file nor folder.
    CShellFileObject();
    // Raises what the folder raises for the item.
    CShellFileObject(CShellFolder* parent, const CItemIDList* child);

    int32_t getType() override { return type; }
    bool isFile() override { return type == typeFile; }
    bool isFolder() override { return type == typeFolder; }
    bool hasSubFolders() override { return folder; }
    bool isFileSystemAncestor() override { return fileSystemAncestor; }
    String getName() override { return name; }
    // The times and the size come from the file system, once per item; all
    // bits set for an item outside it.
    uint64_t getSize() override;
    int64_t getLastAccessTime() override;
    int64_t getLastWriteTime() override;
    int64_t getCreationTime() override;
    // An item outside the file system is read-only (CReadOnlyError).
    void setCreationTime(int64_t time) override;
    int32_t getAttributes() override { return attributes; }
    void setAttributes(int32_t value) override;
    P<IURI> getURI() override { return uri; }
    P<IURI> getIconURI(bool open) override;
    String getTypeName() override;

protected:
    // True when the folder gave the item any attribute.
    bool initialize(CShellFolder* folderOfItem, const CItemIDList* child);

    P<CShellFolder> parent;

private:
    void loadTimes();

    int32_t type = -1;
    P<CItemIDList> absoluteList;
    P<CItemIDList> relativeList;
    P<IURI> shellURI;
    P<IURI> fileURI;
    P<IURI> uri;
    String name;
    int32_t attributes = 0;
    bool folder = false;
    bool fileSystemAncestor = false;
    int64_t size = -1;
    int64_t lastAccessTime = -1;
    int64_t lastWriteTime = -1;
    int64_t creationTime = -1;
    bool timesLoaded = false;
    P<IURI> openIconURI;
    P<IURI> iconURI;
};

// Reads the folder's items at the first step; the computer comes first,
// then the items in the folder's order. Items that vanished meanwhile, or of
// which the folder can tell nothing, are passed over.
class CShellFolderCursor : public CShellFileObject, public virtual IFileObjectCursor {
public:
    // A "file" or "shellid" folder URI. Raises CURITypeNotSupportedError for
    // another scheme and what the folder raises when it cannot be had; a
    // folder whose items cannot be listed gives a cursor without items.
    explicit CShellFolderCursor(IURI* folderURI);
    ~CShellFolderCursor() override;

    bool moveNext() override;
    P<IFileObjectCursor> getFolderCursor() override;

private:
    void readItems();

    IEnumIDList* enumerator = nullptr;
    bool loaded = false;
    int32_t nextIndex = 0;
    P<IArray> items;
    P<IArray> specials;
};

class CDesktopFileObject : public CObject, public virtual IFileObject {
public:
    // Raises CError "Error obtaining information about the shell's root item.".
    CDesktopFileObject();

    int32_t getType() override { return typeFolder; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
    bool hasSubFolders() override { return subFolders; }
    bool isFileSystemAncestor() override { return fileSystemAncestor; }
    String getName() override { return name; }
    uint64_t getSize() override { return uint64_t(-1); }
    int64_t getLastAccessTime() override { return -1; }
    int64_t getLastWriteTime() override { return -1; }
    int64_t getCreationTime() override { return -1; }
    // The desktop is read-only (CReadOnlyError "desktop").
    void setCreationTime(int64_t time) override;
    int32_t getAttributes() override { return 0; }
    void setAttributes(int32_t value) override;
    P<IURI> getURI() override { return uri; }
    P<IURI> getIconURI(bool open) override;
    String getTypeName() override { return String(); }

private:
    P<CItemIDList> list;
    String name;
    P<IURI> uri;
    bool subFolders = false;
    bool fileSystemAncestor = false;
};

}  // namespace vexa::win32
