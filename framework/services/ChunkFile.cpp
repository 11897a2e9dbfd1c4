/*
 * Reads and edits a chunked stream in which each chunk has a 12-byte header, a 4-byte id followed
 * by an 8-byte little-endian payload size, and then its payload. A CChunkStream is a counted view
 * of one payload with its own position. A CChunkIterator is such a view whose payload is walked
 * header by header by next(), and it keeps the views it opens in an intrusive doubly linked list.
 * When a view inserts or removes space, the event travels to its parent and to every other child,
 * except the one it came from, so that starts and sizes stay in step. A view whose size changed
 * rewrites its size field on its last release. CChunkFile is the root iterator, built from a
 * 16-byte file header.
 */
#include "framework/services/ChunkFile.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/ChunkId.h"

namespace chf {

namespace {

// The 4-byte id plus the 8-byte size.
constexpr int64_t headerSize = 12;

// Little-endian. For example, the bytes 01 02 00 00 give 0x0201.
uint32_t readLE32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint64_t readLE64(const uint8_t* bytes) {
    return uint64_t(readLE32(bytes)) | uint64_t(readLE32(bytes + 4)) << 32;
}

}  // namespace

// Holds one reference on the parent and one on the stream, given back in release(). The parent is
// null for the file's root.
CChunkStream::CChunkStream(IChunkHolder* parent, IStream* stream, int64_t start, int64_t size)
    : parent(parent), stream(stream), start(start), size(size), initialSize(size) {
    if (parent) parent->addRef();
    stream->addRef();
}

CChunkStream::~CChunkStream() = default;

void CChunkStream::addRef() {
    ++references;
}

void CChunkStream::release() {
    // Only the release that drops the count to zero destroys the view.
    if (--references > 0) return;
    // The view goes even when writing the new size fails; the error is passed
    // on once the references it held are given back.
    std::exception_ptr failure;
    // The size field is the 8 bytes just before the payload, written low byte first. It is skipped
    // when the size never changed or when a removal has swallowed the chunk.
    if (size != initialSize && !removed) {
        try {
            uint8_t bytes[8];
            for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(uint64_t(size) >> (8 * i));
            stream->seek(start - 8);
            stream->write(bytes, 8);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The parent unlinks this view before it is released, so the parent never walks a deleted
    // child. The failure is rethrown only after `delete this`, and no member is touched after
    // that.
    if (parent) {
        parent->removeChild(this);
        parent->release();
    }
    stream->release();
    delete this;
    if (failure) std::rethrow_exception(failure);
}

void CChunkStream::seek(int64_t to) {
    // A position past the end is allowed. A read there then throws, and a write there grows the
    // payload.
    if (to < 0) throw vexa::CInvalidArgError(vexa::String("position"), vexa::String("chf::CChunkStream::seek"));
    position = to;
}

void CChunkStream::read(void* buffer, int32_t count) {
    if (count <= 0) return;
    // Clamps to zero when the position is beyond the payload.
    int64_t left = std::max<int64_t>(size - position, 0);
    auto n = int32_t(std::min<int64_t>(count, left));
    if (n > 0) {
        stream->seek(start + position);
        // A short read still copies what it can and moves the position before throwing. For
        // example, size 10, position 8 and count 5 copy 2 bytes, leave the position at 10, then
        // throw.
        stream->read(buffer, n);
        position += n;
    }
    // The bytes behind the payload belong to the next chunk, never to this one.
    if (n < count) throw vexa::CEndOfStreamError();
}

void CChunkStream::write(const void* data, int32_t count) {
    if (count <= 0) return;
    // Grows the payload by inserting the missing bytes at its end. For example, size 10, position
    // 8 and count 5 insert 3 bytes at start + 10 and make the size 13. The size is raised here by
    // hand and the parent is told with this view as the source, so the event does not come back
    // and grow it twice.
    if (position + count > size) {
        int64_t missing = position + count - size;
        int64_t at = start + size;
        stream->seek(at);
        stream->insertSpace(missing);
        tellParentInserted(this, at, missing);
        size += missing;
    }
    stream->seek(start + position);
    stream->write(data, count);
    position += count;
}

// Passes itself as the source to its own spaceInserted, which adjusts this view's size and tells
// the parent. The parent then skips this view when it passes the event on.
void CChunkStream::insertSpace(int64_t count) {
    if (count <= 0) return;
    int64_t at = start + position;
    stream->seek(at);
    stream->insertSpace(count);
    spaceInserted(this, at, count);
}

void CChunkStream::removeSpace(int64_t count) {
    if (count <= 0) return;
    int64_t at = start + position;
    stream->seek(at);
    stream->removeSpace(count);
    spaceRemoved(this, at, count);
}

// The range includes the payload end, so an insertion right after the payload grows it. For
// example, start 100 and size 10 grow on an insertion at 110, and move start up by the count on an
// insertion at 50. Insertions past the end change nothing.
void CChunkStream::adjustForInsertion(int64_t at, int64_t count) {
    if (at >= start && at <= start + size)
        size += count;
    else if (at < start)
        start += count;
}

// A removal that begins inside the payload shrinks it, never below zero. One that begins before
// the payload shifts it down if it ends before the payload's end. Otherwise the chunk counts as
// gone and its size is not rewritten.
void CChunkStream::adjustForRemoval(int64_t at, int64_t count) {
    if (at >= start && at <= start + size)
        size = std::max<int64_t>(size - count, 0);
    else if (at < start) {
        if (at + count < start + size)
            start -= count;
        else
            removed = true;
    }
}

void CChunkStream::tellParentInserted(IChunkSpaceListener* source, int64_t at, int64_t count) {
    // The parent is not told of an event that came from it, so an event never bounces back.
    if (parent && source != static_cast<IChunkSpaceListener*>(parent)) parent->spaceInserted(this, at, count);
}

void CChunkStream::tellParentRemoved(IChunkSpaceListener* source, int64_t at, int64_t count) {
    if (parent && source != static_cast<IChunkSpaceListener*>(parent)) parent->spaceRemoved(this, at, count);
}

void CChunkStream::spaceInserted(IChunkSpaceListener* source, int64_t at, int64_t count) {
    adjustForInsertion(at, count);
    tellParentInserted(source, at, count);
}

void CChunkStream::spaceRemoved(IChunkSpaceListener* source, int64_t at, int64_t count) {
    adjustForRemoval(at, count);
    tellParentRemoved(source, at, count);
}

CChunkIterator::CChunkIterator(IChunkHolder* parent, IStream* stream, int64_t start, int64_t size)
    : CChunkStream(parent, stream, start, size) {}

CChunkIterator::~CChunkIterator() = default;

// Pushes the view at the front of the list.
void CChunkIterator::link(CChunkStream* child) {
    child->next = children;
    child->previous = nullptr;
    if (children) children->previous = child;
    children = child;
}

// Handles both the head of the list and a view in its middle, then clears the view's links.
void CChunkIterator::removeChild(CChunkStream* child) {
    if (child->previous)
        child->previous->next = child->next;
    else if (children == child)
        children = child->next;
    if (child->next) child->next->previous = child->previous;
    child->next = child->previous = nullptr;
}

// Finds an open view by the absolute start of its payload, walking the whole list.
CChunkStream* CChunkIterator::childAt(int64_t payloadStart) const {
    for (CChunkStream* child = children; child; child = child->next)
        if (child->start == payloadStart) return child;
    return nullptr;
}

// The current chunk's header is kept relative to `start`, so the old start is saved before the
// adjustment. An event before the payload moves `start` alone and leaves the offset as it is.
// Inside the current payload it grows the current size, and at or before the current header it
// moves the header. Children other than the source and then the parent hear of it.
void CChunkIterator::spaceInserted(IChunkSpaceListener* source, int64_t at, int64_t count) {
    int64_t oldStart = start;
    adjustForInsertion(at, count);
    if (current && at >= oldStart) {
        int64_t header = oldStart + currentOffset;
        int64_t payload = header + headerSize;
        if (at >= payload && at <= payload + currentSize)
            currentSize += count;
        else if (at <= header)
            currentOffset += count;
    }
    for (CChunkStream* child = children; child; child = child->next)
        if (static_cast<IChunkSpaceListener*>(child) != source) child->spaceInserted(this, at, count);
    tellParentInserted(source, at, count);
}

// A removal that cuts into the current header leaves no valid current chunk, so `current` is
// cleared.
void CChunkIterator::spaceRemoved(IChunkSpaceListener* source, int64_t at, int64_t count) {
    int64_t oldStart = start;
    adjustForRemoval(at, count);
    if (current && at >= oldStart) {
        int64_t header = oldStart + currentOffset;
        int64_t payload = header + headerSize;
        if (at >= payload && at <= payload + currentSize)
            currentSize = std::max<int64_t>(currentSize - count, 0);
        else if (at + count <= header)
            currentOffset -= count;
        else if (at < header)
            current = false;
    }
    for (CChunkStream* child = children; child; child = child->next)
        if (static_cast<IChunkSpaceListener*>(child) != source) child->spaceRemoved(this, at, count);
    tellParentRemoved(source, at, count);
}

bool CChunkIterator::next() {
    // Moves past the current chunk, or stays at the last offset when there is none: 0 after reset,
    // the end after the walk has finished.
    seek(current ? currentOffset + headerSize + currentSize : currentOffset);
    // A header that ends exactly at the end of the payload still counts: it
    // is a chunk with an empty payload.
    if (position + headerSize > size) {
        currentOffset = position;
        current = false;
        currentSize = 0;
        currentId = 0;
        return false;
    }
    currentOffset = position;
    uint8_t header[headerSize];
    // Reading the header leaves the position at the start of the payload.
    read(header, int32_t(headerSize));
    uint32_t id = readLE32(header);
    uint64_t claimed = readLE64(header + 4);
    // An open view of this chunk knows its size better than the header on
    // disk, which it rewrites only when it goes.
    if (CChunkStream* child = childAt(start + currentOffset + headerSize)) claimed = uint64_t(child->size);
    int64_t left = size - position;
    // Compared unsigned, so a claimed size too large for int64 is also caught.
    if (claimed > uint64_t(left)) {
        // Everything from here on is unreliable: the walk ends at the damage.
        currentOffset = size;
        current = false;
        currentSize = 0;
        currentId = 0;
        vexa::throwChunkTooLarge(id, claimed, left);
    }
    currentId = id;
    currentSize = int64_t(claimed);
    current = true;
    return true;
}

void CChunkIterator::reset() {
    seek(0);
    currentOffset = 0;
    currentSize = 0;
    currentId = 0;
    current = false;
}

CChunkStream* CChunkIterator::openChunkStream() {
    if (!current) return nullptr;
    // Returns null unless next() has stopped on a chunk. Linking the view lets it receive the
    // space events of its siblings and parent.
    auto* child = new CChunkStream(this, stream, start + currentOffset + headerSize, currentSize);
    link(child);
    return child;
}

CChunkIterator* CChunkIterator::openChunkIterator() {
    if (!current) return nullptr;
    auto* child = new CChunkIterator(this, stream, start + currentOffset + headerSize, currentSize);
    link(child);
    return child;
}

CChunkFile::CChunkFile(IStream* stream, int64_t start, int64_t size, const char* fileType)
    : CChunkIterator(nullptr, stream, start, size) {
    // Keeps the first 8 bytes of the file header as the file type.
    std::memcpy(type, fileType, 8);
}

CChunkFile* CChunkFile::create(IStream* stream) {
    // Reads at the stream's current position: 8 type bytes, then the 8-byte length of the chunk
    // area, which starts right after the header.
    uint8_t header[16];
    stream->read(header, 16);
    uint64_t length = readLE64(header + 8);
    int64_t start = stream->getPosition();
    int64_t left = std::max<int64_t>(stream->getSize() - start, 0);
    // A length that runs past the end of the stream is rejected before any chunk is read.
    if (length > uint64_t(left))
        throw vexa::CStreamError(vexa::String::fromUTF8("Damaged chunk file: the chunk area claims " +
                                                        std::to_string(length) + " bytes, but only " +
                                                        std::to_string(left) + " bytes are left."));
    return new CChunkFile(stream, start, int64_t(length), reinterpret_cast<const char*>(header));
}

}  // namespace chf
