// Archives: the entries that go into one (a name, a comment and a time) and
// the zip writer that packs the entries' content into a zip file in memory and
// hands it to its target in one piece.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "framework/core/Exception.h"
#include "framework/core/MimeType.h"
#include "framework/core/Shell.h"
#include "framework/services/FileSystemManager.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/Stream.h"
#include "framework/services/URI.h"

namespace vexa::archive {

// The error of the archive package.
class CArchiveException : public CException {
public:
    explicit CArchiveException(const String& message);
    VEXA_EXCEPTION_CLONE(CArchiveException)
};

// An entry of an archive, described as a file object.
class IArchiveFileObject : public virtual IFileObject {
public:
    // -1: the size is known only once the entry is written.
    virtual int64_t getEntrySize() = 0;
    virtual String getComment() = 0;
};

// An entry named by a URI: its path is the entry's name inside the archive
// (one leading "/" aside), a path ending with "/" names a folder.
class CArchiveFileObject : public CObject, public virtual IArchiveFileObject {
public:
    // A time of -1 stands for now. The URI is copied.
    CArchiveFileObject(IURI* uri, const String& comment, int64_t time);

    int32_t getType() override { return isFolder() ? typeFolder : typeFile; }
    bool isFile() override { return !isFolder(); }
    bool isFolder() override { return uri->isFolder(); }
    bool hasSubFolders() override { return true; }
    bool isFileSystemAncestor() override { return true; }
    String getName() override { return name; }
    uint64_t getSize() override { return uint64_t(-1); }
    int64_t getLastAccessTime() override { return time; }
    int64_t getLastWriteTime() override { return time; }
    int64_t getCreationTime() override { return time; }
    // An entry has no attributes and keeps its one time.
    void setCreationTime(int64_t) override {}
    int32_t getAttributes() override { return 0; }
    void setAttributes(int32_t) override {}
    P<IURI> getURI() override { return uri; }
    // A folder has the stock folder icon, a file the icon of its extension's
    // type; null when the type is not known. `open` makes no difference.
    P<IURI> getIconURI(bool) override {
        if (isFolder()) return get<IIconFactory>()->getStockIconURI(4);
        P<IFileType> type = extensionType();
        return type ? type->getIconURI() : nullptr;
    }
    // The name of the type of folders, or of the extension's type; empty when
    // the type is not known.
    String getTypeName() override {
        P<IFileType> type =
            isFolder() ? get<IFileTypesManager>()->getFileTypeByExtension(String("Directory")) : extensionType();
        return type ? type->getName() : String();
    }

    int64_t getEntrySize() override { return -1; }
    String getComment() override { return comment; }

private:
    P<IFileType> extensionType() {
        String extension = uri->getExtension();
        return get<IFileTypesManager>()->getFileTypeByExtension(extension->isNull() ? String() : extension);
    }

    String name;
    String comment;
    int64_t time;
    P<IURI> uri;
};

class IArchiveWriter : public virtual IBase {
public:
    virtual void write(IOutStream* out) = 0;
    virtual void writeToURI(IURI* uri) = 0;
    virtual CMimeType getMimeType() = 0;
    // The entry's content comes from the stream; adding the same entry object
    // again replaces its stream.
    virtual void addStream(IArchiveFileObject* entry, IInStream* content) = 0;
    // The file is opened at once, so a missing file is an error here.
    virtual void addFile(IArchiveFileObject* entry, IURI* file) = 0;
    virtual void addEmptyEntry(IArchiveFileObject* entry) = 0;
};

namespace zip {

// Entries go into the archive in the order they were first added, each
// deflated at level 9 and dated with the local time of the write. Names that
// would reach outside the folder the archive is unpacked into (absolute
// paths, drive letters, ".." segments, also where "\" is read as a
// separator) and empty names are refused with CArchiveException when the
// entry is added.
//
// The content streams are read to their end by a write; a second write gets
// from them only what they supply anew.
class CZipWriter : public CObject, public virtual IArchiveWriter {
public:
    CZipWriter();
    ~CZipWriter() override;

    // Nothing reaches the stream unless the whole archive was built; it then
    // gets the archive with one write.
    void write(IOutStream* out) override;
    // A file target is replaced only once the archive is complete; on any
    // error it stays as it was.
    void writeToURI(IURI* uri) override;
    CMimeType getMimeType() override { return mimeType; }
    void addStream(IArchiveFileObject* entry, IInStream* content) override;
    void addFile(IArchiveFileObject* entry, IURI* file) override;
    void addEmptyEntry(IArchiveFileObject* entry) override;

private:
    // The file functions through which the zip library writes into the
    // current memory stream.
    struct FileFunctions;

    P<IMemoryBlock> buildArchive();
    void writeEntry(void* archive, IArchiveFileObject* entry, IInStream* content, const CDateTime& localTime);
    // Raises what a file function caught, else a failure the library reported.
    void check(int result, const char* operation);

    CMimeType mimeType;
    P<CMemoryIOStream> current;
    // A failure inside a file function waits here until the zip library has
    // returned: it must not unwind through the library's C frames.
    std::exception_ptr pending;
    std::vector<std::pair<P<IArchiveFileObject>, P<IInStream>>> entries;
};

}  // namespace zip

}  // namespace vexa::archive
