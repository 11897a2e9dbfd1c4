// Walking the items of a local folder.
#pragma once

#include <string>
#include <vector>

#include "framework/win32/FileObject.h"

namespace vexa::win32 {

// Lists the names the folder holds when the cursor is made, in the order of
// their names, and describes each item when the cursor reaches it; an item
// that has gone by then is passed over. A link among the items is described
// as the link itself, never as what it points at. "." and ".." are no items.
// A missing or empty folder gives a cursor without items.
class CFileSystemFolderCursor : public CFileFactsObject, public virtual IFileObjectCursor {
public:
    // The pattern is matched against the items' names ("*" any run of
    // characters, "?" any one, case ignored; empty, "*" and "*.*" match
    // every name), so it can never reach beyond the folder. Items are named
    // relative to the folder, also when its URI lacks the final "/".
    CFileSystemFolderCursor(IURI* folderURI, const String& pattern);
    ~CFileSystemFolderCursor() override;
    CFileSystemFolderCursor(const CFileSystemFolderCursor&) = delete;
    CFileSystemFolderCursor& operator=(const CFileSystemFolderCursor&) = delete;

    bool moveNext() override;
    // Raises CError "The file object is not a folder." for a file.
    P<IFileObjectCursor> getFolderCursor() override;

    void setCreationTime(int64_t time) override;
    void setAttributes(int32_t attributes) override;
    P<IURI> getURI() override;
    // A cursor names no file types: null.
    String getTypeName() override;

    // Windows wildcards over names: "*" any run of characters, "?" any one;
    // case is ignored.
    static bool matchesPattern(const String& pattern, const String& name);

private:
    void requireItem();

    P<IURI> folder;
    std::string base;
    std::vector<std::string> names;
    size_t next = 0;
    std::string current;
    int descriptor = -1;
};

}  // namespace vexa::win32
