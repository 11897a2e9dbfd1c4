#include "framework/services/ZipWriter.h"

#include <zip.h>

#include <climits>
#include <string>
#include <utility>

#include "framework/core/Errors.h"
#include "framework/core/Number.h"
#include "framework/core/TimeManager.h"
#include "framework/services/StreamManager.h"
#include "framework/services/StringLocalizer.h"
#include "framework/win32/SafeSave.h"

namespace vexa::archive {

namespace {

constexpr int32_t copyBlockSize = 1024;
constexpr int compressionLevel = 9;
// The general-purpose flag that tells readers the name and comment are UTF-8;
// without it they read the bytes in the old DOS code page.
constexpr uLong utf8NamesFlag = 1 << 11;

int64_t currentTime() {
    return get<ITimeManager>()->getCurrentTime();
}

[[noreturn]] void refuseName(const std::string& name) {
    String message = localize(String("vexa.archive.zip.CZipWriter.unsafeEntryName"),
                              String("The archive entry name '%NAME%' points outside the archive's folder."));
    throw CArchiveException(message.replace(String("%NAME%"), String::fromUTF8(name)));
}

// The name an entry gets inside the archive, as UTF-8. Whoever unpacks the
// archive must not be led outside the folder it unpacks into, whatever
// separator their system uses, so "\" counts as a separator here too.
std::string entryName(IArchiveFileObject* entry) {
    P<IURI> uri = entry->getURI();
    std::string name = uri ? uri->getPath().toUTF8() : std::string();
    if (!name.empty() && name[0] == '/') name.erase(0, 1);
    if (name.empty())
        throw CArchiveException(
            localize(String("vexa.archive.zip.CZipWriter.emptyEntryName"), String("An archive entry has no name.")));
    std::string checked = name;
    for (char& c : checked)
        if (c == '\\') c = '/';
    bool driveLetter = checked.size() >= 2 && checked[1] == ':' &&
                       ((checked[0] >= 'A' && checked[0] <= 'Z') || (checked[0] >= 'a' && checked[0] <= 'z'));
    if (checked[0] == '/' || driveLetter) refuseName(name);
    for (size_t start = 0; start <= checked.size();) {
        size_t end = checked.find('/', start);
        if (end == std::string::npos) end = checked.size();
        if (checked.compare(start, end - start, "..") == 0) refuseName(name);
        start = end + 1;
    }
    return name;
}

bool hasNonASCII(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

bool isFileURI(IURI* uri) {
    return !uri->hasScheme() || uri->isScheme(String(u"file"));
}

}  // namespace

CArchiveException::CArchiveException(const String& message) : CException(message, String("vexa.archive.exception")) {}

CArchiveFileObject::CArchiveFileObject(IURI* location, const String& comment, int64_t time)
    : comment(comment), time(time == -1 ? currentTime() : time) {
    if (!location) throw CInvalidArgError(String("uri"), String("CArchiveFileObject::CArchiveFileObject"));
    uri = location->clone();
    name = uri->getName();
}

namespace zip {

// The zip library sees the current memory stream as its file. A failure
// inside one of these answers the library's own error value and is kept
// until the library has returned, since it must not unwind through C code.
struct CZipWriter::FileFunctions {
    static CZipWriter& writerOf(voidpf opaque) { return *static_cast<CZipWriter*>(opaque); }
    static CMemoryIOStream& streamOf(voidpf stream) { return *static_cast<CMemoryIOStream*>(stream); }

    static void keep(voidpf opaque) {
        CZipWriter& writer = writerOf(opaque);
        if (!writer.pending) writer.pending = std::current_exception();
    }

    static voidpf open(voidpf opaque, const void*, int) { return writerOf(opaque).current.get(); }

    static uLong write(voidpf opaque, voidpf stream, const void* data, uLong count) {
        try {
            // The library writes at most its own buffer at once; a larger
            // count would be a fault of the library, answered as a failure.
            if (count > uLong(INT32_MAX)) return 0;
            streamOf(stream).write(data, int32_t(count));
            return count;
        } catch (...) {
            keep(opaque);
            return 0;
        }
    }

    static ZPOS64_T tell(voidpf opaque, voidpf stream) {
        try {
            return ZPOS64_T(streamOf(stream).position());
        } catch (...) {
            keep(opaque);
            return ZPOS64_T(-1);
        }
    }

    static long seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin) {
        try {
            CMemoryIOStream& memory = streamOf(stream);
            switch (origin) {
                case ZLIB_FILEFUNC_SEEK_SET:
                    memory.seek(int64_t(offset));
                    return 0;
                case ZLIB_FILEFUNC_SEEK_CUR:
                    memory.seekRelative(int64_t(offset));
                    return 0;
                case ZLIB_FILEFUNC_SEEK_END:
                    memory.seekFromEnd(int64_t(offset));
                    return 0;
                default:
                    return -1;
            }
        } catch (...) {
            keep(opaque);
            return -1;
        }
    }

    // The block keeps the bytes after the stream is closed.
    static int close(voidpf opaque, voidpf stream) {
        try {
            streamOf(stream).close();
            return 0;
        } catch (...) {
            keep(opaque);
            return -1;
        }
    }
};

CZipWriter::CZipWriter() : mimeType(String("application/zip")) {}

CZipWriter::~CZipWriter() = default;

void CZipWriter::check(int result, const char* operation) {
    if (pending) std::rethrow_exception(std::exchange(pending, nullptr));
    if (result == ZIP_OK) return;
    String message = localize(String("vexa.archive.zip.CZipWriter.zipFailed"),
                              String("The zip archive could not be written (%OPERATION% answered %CODE%)."));
    throw CArchiveException(
        message.replace(String("%OPERATION%"), String(operation)).replace(String("%CODE%"), intToString(result)));
}

void CZipWriter::addStream(IArchiveFileObject* entry, IInStream* content) {
    if (!entry) throw CInvalidArgError(String("entry"), String("CZipWriter::addStream"), this);
    if (!content) throw CInvalidArgError(String("content"), String("CZipWriter::addStream"), this);
    entryName(entry);
    for (auto& [known, stream] : entries)
        if (known.get() == entry) {
            stream = content;
            return;
        }
    entries.emplace_back(entry, content);
}

void CZipWriter::addFile(IArchiveFileObject* entry, IURI* file) {
    if (!entry) throw CInvalidArgError(String("entry"), String("CZipWriter::addFile"), this);
    entryName(entry);
    addStream(entry, openInStream(file, streamShareRead).get());
}

void CZipWriter::addEmptyEntry(IArchiveFileObject* entry) {
    addStream(entry, createMemoryIOStream().get());
}

void CZipWriter::write(IOutStream* out) {
    if (!out) throw CInvalidArgError(String("out"), String("CZipWriter::write"), this);
    P<IMemoryBlock> archive = buildArchive();
    out->write(archive->getData(), archive->getSize());
}

void CZipWriter::writeToURI(IURI* uri) {
    if (!uri) throw CInvalidArgError(String("uri"), String("CZipWriter::writeToURI"), this);
    if (isFileURI(uri)) {
        win32::saveFile(uri, [this](IOutStream& out) { write(&out); });
        return;
    }
    P<ISeekableOutStream> out =
        get<IStreamManager>()->createSeekableOutStream(uri, streamShareNone, streamCreateAlways, false);
    write(out.get());
}

P<IMemoryBlock> CZipWriter::buildArchive() {
    P<IMemoryBlock> block = createMemoryBlock(0);
    current = createMemoryIOStream(block.get());
    pending = nullptr;

    zlib_filefunc64_def functions{};
    functions.zopen64_file = &FileFunctions::open;
    functions.zwrite_file = &FileFunctions::write;
    functions.ztell64_file = &FileFunctions::tell;
    functions.zseek64_file = &FileFunctions::seek;
    functions.zclose_file = &FileFunctions::close;
    functions.opaque = this;

    // Whatever fails, the library's handle is given back; what it writes then
    // goes into a block that is thrown away.
    struct Archive {
        zipFile handle;
        ~Archive() {
            if (handle) zipClose(handle, nullptr);
        }
    } archive{zipOpen2_64(nullptr, APPEND_STATUS_CREATE, nullptr, &functions)};
    check(archive.handle ? ZIP_OK : ZIP_ERRNO, "zipOpen2_64");

    // Every entry carries the moment of the write, as the local time that
    // the DOS date of a zip entry stands for.
    P<CDateTime> localTime = CDateTime::fromTime(currentTime(), false);
    for (auto& [entry, content] : entries) writeEntry(archive.handle, entry.get(), content.get(), *localTime);

    int closed = zipClose(std::exchange(archive.handle, nullptr), nullptr);
    check(closed, "zipClose");
    current = nullptr;
    return block;
}

void CZipWriter::writeEntry(void* archive, IArchiveFileObject* entry, IInStream* content, const CDateTime& localTime) {
    std::string name = entryName(entry);
    std::string comment = entry->getComment().toUTF8();

    zip_fileinfo info{};
    info.dosDate = uLong(uint32_t(localTime.toDosDateTime()));
    info.tmz_date.tm_year = uInt(localTime.getYear());
    info.tmz_date.tm_mon = uInt(localTime.getMonth() - 1);
    info.tmz_date.tm_mday = uInt(localTime.getDay());
    info.tmz_date.tm_hour = uInt(localTime.getHour());
    info.tmz_date.tm_min = uInt(localTime.getMinute());
    info.tmz_date.tm_sec = uInt(localTime.getSecond());

    uLong flags = hasNonASCII(name) || hasNonASCII(comment) ? utf8NamesFlag : 0;
    // The defaults of the library's plain deflate entry, with the UTF-8 flag added.
    check(zipOpenNewFileInZip4_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, comment.c_str(), Z_DEFLATED,
                                  compressionLevel, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                  flags, 0),
          "zipOpenNewFileInZip");

    uint8_t buffer[copyBlockSize];
    // A failing source raises rather than ending the entry early, so a
    // truncated entry never passes for a complete one.
    while (int32_t n = readForCopy(*content, buffer, copyBlockSize, nullptr))
        check(zipWriteInFileInZip(archive, buffer, unsigned(n)), "zipWriteInFileInZip");
    check(zipCloseFileInZip(archive), "zipCloseFileInZip");
}

}  // namespace zip

}  // namespace vexa::archive
