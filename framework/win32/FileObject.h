// Files and folders of the local file system as file objects: what they are
// when the object is made, and the two things that can be changed on them.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/FileSystem.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// What is known of an item: a snapshot taken from the file system.
struct FileFacts {
    String name;
    bool folder = false;
    // Hidden items are those whose name begins with a dot.
    bool hidden = false;
    // Nobody may write to the item: its permissions have no write bit.
    bool readOnly = false;
    uint64_t size = 0;
    // Microseconds since 1900-01-01 00:00 UTC; where the file system keeps no
    // creation time, the last write stands in for it.
    int64_t lastAccess = 0;
    int64_t lastWrite = 0;
    int64_t creation = 0;

    // Links are followed; a link whose target is gone describes itself.
    // False with the system's error code when nothing is there.
    static bool read(const std::string& path, FileFacts& facts, DWORD& error);
    // The item `name` of the folder open as `folder`, never following a link:
    // a link describes itself, whatever it points at.
    static bool readAt(int folder, const std::string& name, FileFacts& facts, DWORD& error);
    int32_t attributes() const;
    // Sets or clears read-only; raises the system's error naming `uri`. A
    // change of the hidden bit is refused as not supported: it would take a
    // new name, and the URI would no longer name the item.
    static void setAttributes(const std::string& path, int32_t attributes, FileFacts& facts, IURI* uri);
    // The file system keeps the creation time itself and offers no way to
    // set it: raises the not-supported error (or the not-found one).
    static void setCreationTime(const std::string& path, IURI* uri);
};

// A file object that answers from a snapshot of an item's facts.
class CFileFactsObject : public CObject, public virtual IFileObject {
public:
    int32_t getType() override { return facts.folder ? typeFolder : typeFile; }
    bool isFile() override { return !facts.folder; }
    bool isFolder() override { return facts.folder; }
    bool hasSubFolders() override { return facts.folder; }
    bool isFileSystemAncestor() override { return facts.folder; }
    String getName() override { return facts.name; }
    uint64_t getSize() override { return facts.size; }
    int64_t getLastAccessTime() override { return facts.lastAccess; }
    int64_t getLastWriteTime() override { return facts.lastWrite; }
    int64_t getCreationTime() override { return facts.creation; }
    int32_t getAttributes() override { return facts.attributes(); }
    // The shell's icon of the item, asked once for each item and flag; null
    // when the shell has none.
    P<IURI> getIconURI(bool open) override;

protected:
    FileFacts facts;

private:
    // The text of the URI whose icons are held.
    String iconsOf{null};
    P<IURI> icons[2];
    bool iconsLoaded[2] = {false, false};
};

class CFileSystemFileObject : public CFileFactsObject {
public:
    // Raises CFileNotFoundError for a missing item, the system's error for
    // any other failure. A folder's mount point carries its volume's label
    // in its name ("Data (stick)").
    explicit CFileSystemFileObject(IURI* uri);

    void setCreationTime(int64_t time) override;
    void setAttributes(int32_t attributes) override;
    P<IURI> getURI() override { return uri; }
    // The name of the type of the URI's extension; null when there is none.
    String getTypeName() override;

private:
    std::string pathOfURI();

    P<IURI> uri;
};

}  // namespace vexa::win32
