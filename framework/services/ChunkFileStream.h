// The byte stores under chunk files: a base with the reference count and the
// generic moving of bytes, and the adapter over a framework stream opened
// from a file path.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/services/ChunkFile.h"
#include "framework/services/Stream.h"

namespace chf {

class CBaseStream : public IStream {
public:
    CBaseStream() = default;
    CBaseStream(const CBaseStream&) = delete;
    CBaseStream& operator=(const CBaseStream&) = delete;

    void addRef() override { ++references; }
    void release() override;
    // Move the bytes behind the position in blocks of 64 KiB through the
    // stream's own seek, read and write; the length changes through
    // setLength (before an insertion, after a removal). Inserted bytes are
    // zero.
    void insertSpace(int64_t count) override;
    void removeSpace(int64_t count) override;
    // For classes that can change their length; this one cannot.
    virtual void setLength(int64_t length);

protected:
    ~CBaseStream() override;

private:
    uint8_t* workBuffer();

    int32_t references = 1;
    std::unique_ptr<uint8_t[]> buffer;
    int32_t bufferSize = 0;
};

// A file read through the stream manager. It cannot make the file longer or
// shorter, so chunk files on it are read, not edited.
class CVexaFileStream : public CBaseStream {
public:
    // The path becomes a file URI; the stream manager opens it as a seekable
    // input stream with the given share code.
    CVexaFileStream(const vexa::String& path, int32_t share);

    int64_t getPosition() override { return stream->position(); }
    int64_t getSize() override { return stream->size(); }
    void seek(int64_t position) override;
    void write(const void* data, int32_t count) override;
    void read(void* buffer, int32_t count) override { stream->readExact(buffer, count); }
    void insertSpace(int64_t count) override;
    void removeSpace(int64_t count) override;

private:
    vexa::P<vexa::IInStream> stream;
};

}  // namespace chf
