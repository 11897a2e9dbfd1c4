// Streams over files on disk, the factory that opens them for "file" URIs,
// and the open-file table under them.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/Mutex.h"
#include "framework/services/StreamManager.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// A file of the disk opened by the program. Every open file is entered in a
// table of the process, so that the share modes of the program's own handles
// hold as the platform's do: an open that another handle does not share
// fails with a sharing violation, and a file opened with delete-on-close goes
// away when its last handle closes.
class CDiskFile {
public:
    // Access bits.
    static constexpr uint32_t readAccess = 1;
    static constexpr uint32_t writeAccess = 2;
    static constexpr uint32_t deleteAccess = 4;
    // Share bits: what other handles may do meanwhile.
    static constexpr uint32_t shareRead = 1;
    static constexpr uint32_t shareWrite = 2;
    static constexpr uint32_t shareDelete = 4;
    // Creation dispositions.
    static constexpr DWORD createNew = 1;
    static constexpr DWORD createAlways = 2;
    static constexpr DWORD openExisting = 3;
    static constexpr DWORD openAlways = 4;

    CDiskFile() = default;
    ~CDiskFile();
    CDiskFile(const CDiskFile&) = delete;
    CDiskFile& operator=(const CDiskFile&) = delete;

    // Opens a regular file; false with the last error set (a folder or a
    // device is refused as access denied). An existing file is emptied only
    // once the open is known to be allowed.
    bool open(const std::string& path, uint32_t access, uint32_t share, DWORD disposition, bool deleteOnClose);
    // Closes the file; harmless when it is not open.
    void close();
    bool isOpen() const { return descriptor >= 0; }
    int getDescriptor() const { return descriptor; }

    // Whether the program's open handles on the file at `path` let someone
    // else have `access` to it (delete it, replace it); false with the last
    // error set to a sharing violation. True when the file is not open.
    static bool othersMay(const std::string& path, uint32_t access);

private:
    int descriptor = -1;
    uint64_t handleId = 0;
};

class CDiskIOStream : public CObject,
                      public virtual ISeekableIOStream,
                      public virtual ISeekableInStream,
                      public virtual ISeekableOutStream,
                      public virtual ISeekableStream {
public:
    // The private marker interface of disk streams: a position.
    class IMarker : public virtual IStreamMarker {
    public:
        virtual int64_t getPosition() = 0;
    };
    class CMarker : public CObject, public virtual IMarker {
    public:
        explicit CMarker(int64_t position) : position(position) {}
        void discard() override {}
        int64_t getPosition() override { return position; }

    private:
        int64_t position;
    };

    // Access bits: 1 read, 2 write. Share codes 0, 1, 2 and open codes 1, 2, 3
    // as the stream manager defines them; other values raise CInvalidArgError.
    // A missing file raises CFileNotFoundError, a denied access
    // CFileAccessDeniedError, any other failure the platform's error.
    CDiskIOStream(IURI* uri, int32_t share, int32_t open, int32_t access, bool deleteOnClose);
    ~CDiskIOStream() override;

    int64_t position() override;
    int64_t size() override;
    bool isClosed() override;
    void close() override;
    P<IURI> uri() override;

    void readExact(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    // Raises CEndOfStreamError when fewer bytes are left; the stream is then at its end.
    void skipExact(int64_t count) override;
    int64_t skip(int64_t count) override;
    int64_t skipSome(int64_t count) override { return skip(count); }
    bool isEnd() override;

    // Writes every byte or raises; a short write is never taken for success.
    void write(const void* data, int32_t count) override;
    int32_t writeSome(const void* data, int32_t count) override;
    // Pushes the data to the disk.
    void flush() override;

    P<IStreamMarker> createMarker() override;
    void reset(IStreamMarker* marker) override;
    // Positions past the end are allowed (the file grows when written there);
    // negative ones are not.
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

private:
    void checkOpen();
    void moveTo(int64_t target);

    CDiskFile file;
    P<IMutex> mutex;
    P<IURI> location;
};

// The input side of a disk file alone.
class CDiskInStream : public CObject, public virtual ISeekableInStream, public virtual ISeekableStream {
public:
    CDiskInStream(IURI* uri, int32_t share);

    int64_t position() override { return stream.position(); }
    int64_t size() override { return stream.size(); }
    bool isClosed() override { return stream.isClosed(); }
    void close() override { stream.close(); }
    P<IURI> uri() override { return stream.uri(); }
    void readExact(void* buffer, int32_t count) override { stream.readExact(buffer, count); }
    int32_t read(void* buffer, int32_t count) override { return stream.read(buffer, count); }
    int32_t readSome(void* buffer, int32_t count) override { return stream.readSome(buffer, count); }
    void skipExact(int64_t count) override { stream.skipExact(count); }
    int64_t skip(int64_t count) override { return stream.skip(count); }
    int64_t skipSome(int64_t count) override { return stream.skipSome(count); }
    bool isEnd() override { return stream.isEnd(); }
    P<IStreamMarker> createMarker() override { return stream.createMarker(); }
    void reset(IStreamMarker* marker) override { stream.reset(marker); }
    void seek(int64_t position) override { stream.seek(position); }
    void seekFromEnd(int64_t offset) override { stream.seekFromEnd(offset); }
    void seekRelative(int64_t offset) override { stream.seekRelative(offset); }

private:
    CDiskIOStream stream;
};

// The output side of a disk file alone.
class CDiskOutStream : public CObject, public virtual ISeekableOutStream, public virtual ISeekableStream {
public:
    CDiskOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose);

    int64_t position() override { return stream.position(); }
    int64_t size() override { return stream.size(); }
    bool isClosed() override { return stream.isClosed(); }
    void close() override { stream.close(); }
    P<IURI> uri() override { return stream.uri(); }
    void write(const void* data, int32_t count) override { stream.write(data, count); }
    int32_t writeSome(const void* data, int32_t count) override { return stream.writeSome(data, count); }
    void flush() override { stream.flush(); }
    P<IStreamMarker> createMarker() override { return stream.createMarker(); }
    void reset(IStreamMarker* marker) override { stream.reset(marker); }
    void seek(int64_t position) override { stream.seek(position); }
    void seekFromEnd(int64_t offset) override { stream.seekFromEnd(offset); }
    void seekRelative(int64_t offset) override { stream.seekRelative(offset); }

private:
    CDiskIOStream stream;
};

P<CDiskIOStream> createDiskIOStream(IURI* uri, int32_t share, int32_t open, int32_t access, bool deleteOnClose);
P<CDiskInStream> createDiskInStream(IURI* uri, int32_t share);
P<CDiskOutStream> createDiskOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose);

// Serves "file" URIs and URIs without a scheme; answers null for every other scheme.
class CDiskStreamFactory : public CStreamFactoryBase {
public:
    P<IInStream> tryCreateInStream(IURI* uri, int32_t share) override;
    P<IResetableInStream> tryCreateResetableInStream(IURI* uri, int32_t share) override;
    P<ISeekableInStream> tryCreateSeekableInStream(IURI* uri, int32_t share) override;
    P<IOutStream> tryCreateOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) override;
    P<IResetableOutStream> tryCreateResetableOutStream(IURI* uri, int32_t share, int32_t open,
                                                       bool deleteOnClose) override;
    P<ISeekableOutStream> tryCreateSeekableOutStream(IURI* uri, int32_t share, int32_t open,
                                                     bool deleteOnClose) override;
    P<IIOStream> tryCreateIOStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) override;
    P<IResetableIOStream> tryCreateResetableIOStream(IURI* uri, int32_t share, int32_t open,
                                                     bool deleteOnClose) override;
    P<ISeekableIOStream> tryCreateSeekableIOStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) override;
};

}  // namespace vexa::win32
