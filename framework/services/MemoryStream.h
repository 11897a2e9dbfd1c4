// The framework's in-memory stream: read, written, reset to markers and
// sought over a memory block that holds the bytes. Every operation runs under
// the stream's own mutex, so threads may share one stream.
#pragma once

#include <cstdint>

#include "framework/core/Create.h"
#include "framework/core/Mutex.h"
#include "framework/services/MemoryBlock.h"
#include "framework/services/Stream.h"
#include "framework/services/URI.h"

namespace vexa {

class CMemoryIOStream : public CObject,
                        public virtual ISeekableIOStream,
                        public virtual ISeekableInStream,
                        public virtual ISeekableOutStream,
                        public virtual ISeekableStream {
public:
    // The private marker interface of memory streams: a position.
    class IMarker : public virtual IStreamMarker {
    public:
        virtual int64_t getPosition() = 0;
    };
    // Holds no reference to its stream.
    class CMarker : public CObject, public virtual IMarker {
    public:
        explicit CMarker(int64_t position) : position(position) {}
        void discard() override {}
        int64_t getPosition() override { return position; }

    private:
        int64_t position;
    };

    // A null block starts an empty growable stream; a given block is used as it
    // is (shared, not copied) and its content can be read at once. A given URI
    // is copied.
    explicit CMemoryIOStream(IMemoryBlock* block = nullptr, IURI* uri = nullptr);
    ~CMemoryIOStream() override;

    int64_t position() override;
    int64_t size() override;
    bool isClosed() override;
    void close() override;
    P<IURI> uri() override;

    void readExact(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    void skipExact(int64_t count) override;
    int64_t skip(int64_t count) override;
    int64_t skipSome(int64_t count) override { return skip(count); }
    bool isEnd() override;

    // Overwrites in the middle, extends past the end.
    void write(const void* data, int32_t count) override;
    int32_t writeSome(const void* data, int32_t count) override;
    void flush() override;

    P<IStreamMarker> createMarker() override;
    void reset(IStreamMarker* marker) override;
    // Only 0 to size; anything else raises CInvalidArgError.
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

    // The block itself, shared.
    P<IMemoryBlock> getMemoryBlock() { return block; }
    // Empties the block and moves to 0; the stream stays open or closed as it was.
    void clear();

private:
    void checkOpen() const;

    P<IMutex> mutex;
    P<IMemoryBlock> block;
    P<IURI> location;
    int64_t at = 0;
    bool closed = false;
};

// An empty growable stream.
P<CMemoryIOStream> createMemoryIOStream();
// A stream over the block, starting at 0.
P<CMemoryIOStream> createMemoryIOStream(IMemoryBlock* block);

}  // namespace vexa
