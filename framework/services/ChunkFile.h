// Chunk files: an eight-character file type, the length of the chunk area,
// then chunks (four-character id, 64-bit payload size, payload) that may nest.
// The library has its own small stream interface so that it can sit on any
// byte store; views of a chunk keep the enclosing chunks' sizes consistent
// when bytes are inserted or removed inside them.
#pragma once

#include <cstdint>

namespace chf {

class IInterface {
public:
    virtual ~IInterface() = default;
};

// Reference counted: every object deletes itself at its last release.
class IStream : public virtual IInterface {
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    virtual int64_t getPosition() = 0;
    virtual int64_t getSize() = 0;
    virtual void seek(int64_t position) = 0;
    virtual void write(const void* data, int32_t count) = 0;
    // Exactly count bytes, else the framework's end-of-stream error.
    virtual void read(void* buffer, int32_t count) = 0;
    // Inserts count bytes at the position, moving the rest towards the end.
    virtual void insertSpace(int64_t count) = 0;
    // Removes count bytes at the position, moving the rest towards the start.
    virtual void removeSpace(int64_t count) = 0;
};

// Told of bytes inserted or removed at an absolute position of the file.
class IChunkSpaceListener : public virtual IInterface {
public:
    virtual void spaceInserted(IChunkSpaceListener* source, int64_t at, int64_t count) = 0;
    virtual void spaceRemoved(IChunkSpaceListener* source, int64_t at, int64_t count) = 0;
};

class CChunkStream;

class IChunkHolder : public virtual IChunkSpaceListener {
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    // Unlinks an open child that is going away.
    virtual void removeChild(CChunkStream* child) = 0;
};

// The 32-bit value of a four-character id as the file holds it.
constexpr uint32_t chunkId(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

// A view of one chunk's payload; positions are relative to the payload.
class CChunkStream : public IStream, public virtual IChunkSpaceListener {
public:
    // Holds a reference to the parent (none for a file) and to the stream.
    CChunkStream(IChunkHolder* parent, IStream* stream, int64_t start, int64_t size);
    CChunkStream(const CChunkStream&) = delete;
    CChunkStream& operator=(const CChunkStream&) = delete;

    void addRef() override;
    // At the last reference a size changed by editing is written back into
    // the chunk's header before the view goes.
    void release() override;
    int64_t getPosition() override { return position; }
    int64_t getSize() override { return size; }
    void seek(int64_t to) override;
    // Writing past the end makes the chunk (and its parents) grow.
    void write(const void* data, int32_t count) override;
    // Never reaches past the payload: a read that would take bytes behind
    // the chunk reads what is left and raises the end-of-stream error.
    void read(void* buffer, int32_t count) override;
    void insertSpace(int64_t count) override;
    void removeSpace(int64_t count) override;

    void spaceInserted(IChunkSpaceListener* source, int64_t at, int64_t count) override;
    void spaceRemoved(IChunkSpaceListener* source, int64_t at, int64_t count) override;

    // The absolute position of the payload in the underlying stream.
    int64_t getStart() const { return start; }
    bool isRemoved() const { return removed; }

protected:
    ~CChunkStream() override;
    // The change applied to this view's own range.
    void adjustForInsertion(int64_t at, int64_t count);
    void adjustForRemoval(int64_t at, int64_t count);
    // Passes a change on to the parent unless it came from there.
    void tellParentInserted(IChunkSpaceListener* source, int64_t at, int64_t count);
    void tellParentRemoved(IChunkSpaceListener* source, int64_t at, int64_t count);

    IChunkHolder* parent;
    IStream* stream;
    int64_t start;
    int64_t size;
    int64_t position = 0;
    int64_t initialSize;
    int32_t references = 1;

private:
    friend class CChunkIterator;
    CChunkStream* next = nullptr;
    CChunkStream* previous = nullptr;
    bool removed = false;
};

// A chunk stream that also walks the chunks inside its payload.
class CChunkIterator : public CChunkStream, public virtual IChunkHolder {
public:
    CChunkIterator(IChunkHolder* parent, IStream* stream, int64_t start, int64_t size);

    void addRef() override { CChunkStream::addRef(); }
    void release() override { CChunkStream::release(); }
    void removeChild(CChunkStream* child) override;
    void spaceInserted(IChunkSpaceListener* source, int64_t at, int64_t count) override;
    void spaceRemoved(IChunkSpaceListener* source, int64_t at, int64_t count) override;

    // Moves to the next chunk of the payload; false at the end, and from then
    // on until reset. A chunk whose size runs past the payload raises the
    // framework's stream error: the data is damaged.
    bool next();
    void reset();
    bool hasCurrent() const { return current; }
    uint32_t getId() const { return currentId; }
    // The payload size of the current chunk.
    int64_t getCurrentSize() const { return currentSize; }
    // New views of the current chunk's payload (count 1, the caller releases
    // them); null when there is no current chunk.
    CChunkStream* openChunkStream();
    CChunkIterator* openChunkIterator();

protected:
    ~CChunkIterator() override;

private:
    void link(CChunkStream* child);
    CChunkStream* childAt(int64_t payloadStart) const;

    CChunkStream* children = nullptr;
    uint32_t currentId = 0;
    int64_t currentSize = 0;
    int64_t currentOffset = 0;
    bool current = false;
};

class CChunkFile : public CChunkIterator {
public:
    // Reads the type and the length of the chunk area at the stream's
    // position; a stream shorter than 16 bytes raises the end-of-stream error,
    // a length beyond the stream's end the framework's stream error. The file
    // holds a reference to the stream; the caller releases the file.
    static CChunkFile* create(IStream* stream);

    // Eight characters.
    const char* getType() const { return type; }

private:
    CChunkFile(IStream* stream, int64_t start, int64_t size, const char* type);

    char type[9] = {};
};

}  // namespace chf
