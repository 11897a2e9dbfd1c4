/*
 * Implements the byte stores under chunk files: a reference-counted base that makes room or closes
 * gaps by moving the bytes behind the position in blocks, using only the subclass's own seek,
 * read, write and setLength, and an adapter over a framework stream opened from a path. The
 * adapter routes seek and write to whichever seekable or writable interface the opened stream
 * offers, and raises the not-implemented error for what it cannot do.
 */
#include "framework/services/ChunkFileStream.h"

#include <algorithm>
#include <cstring>

#include "framework/core/Errors.h"
#include "framework/services/StreamManager.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"

namespace chf {

namespace {
// The work buffer's size: each move reads and writes at most this many bytes at a time.
constexpr int32_t blockSize = 65536;
}

CBaseStream::~CBaseStream() = default;

void CBaseStream::release() {
    if (--references == 0) delete this;
}

// Allocated on first use, so a stream that never inserts or removes space holds no buffer.
uint8_t* CBaseStream::workBuffer() {
    if (!buffer) {
        buffer = std::make_unique<uint8_t[]>(blockSize);
        bufferSize = blockSize;
    }
    return buffer.get();
}

void CBaseStream::setLength(int64_t) {
    throw vexa::CMethodNotImplementedError(vexa::String("chf::CBaseStream::setLength"));
}

void CBaseStream::insertSpace(int64_t count) {
    if (count <= 0) return;
    int64_t at = getPosition();
    int64_t total = getSize();
    uint8_t* block = workBuffer();
    // The length grows first, so the moved tail has room behind the old end.
    setLength(total + count);
    // Last block first, so that no byte is overwritten before it has moved.
    for (int64_t end = total; end > at;) {
        // Example with the position at 10, size 70000 and count 5: a block of 65536 bytes moves
        // from 4464 to 4469, then a block of 4454 moves from 10 to 15.
        auto n = int32_t(std::min<int64_t>(end - at, bufferSize));
        seek(end - n);
        read(block, n);
        seek(end - n + count);
        write(block, n);
        end -= n;
    }
    // Zeroed only after the moves, since until then the buffer holds moved bytes; the gap is then
    // filled with zeros.
    std::memset(block, 0, size_t(bufferSize));
    seek(at);
    for (int64_t done = 0; done < count;) {
        auto n = int32_t(std::min<int64_t>(count - done, bufferSize));
        write(block, n);
        done += n;
    }
    seek(at);
}

void CBaseStream::removeSpace(int64_t count) {
    if (count <= 0) return;
    int64_t at = getPosition();
    int64_t total = getSize();
    // Asking for more bytes than the position has behind it raises the error before anything
    // moves.
    if (count > total - at)
        throw vexa::CInvalidArgError(vexa::String("count"), vexa::String("chf::CBaseStream::removeSpace"));
    uint8_t* block = workBuffer();
    // First block first: each target lies before its source, so no unread byte is overwritten.
    for (int64_t from = at + count; from < total;) {
        auto n = int32_t(std::min<int64_t>(total - from, bufferSize));
        seek(from);
        read(block, n);
        seek(from - count);
        write(block, n);
        from += n;
    }
    setLength(total - count);
    seek(at);
}

CVexaFileStream::CVexaFileStream(const vexa::String& path, int32_t share) {
    vexa::P<vexa::IURI> location;
    vexa::pathToUri(location, path);
    stream = vexa::get<vexa::IStreamManager>()->createSeekableInStream(location.get(), share);
}

// The seekable input, input-output and output interfaces are tried in that order.
void CVexaFileStream::seek(int64_t position) {
    if (auto* in = vexa::interfaceCast<vexa::ISeekableInStream>(stream))
        in->seek(position);
    else if (auto* io = vexa::interfaceCast<vexa::ISeekableIOStream>(stream))
        io->seek(position);
    else if (auto* out = vexa::interfaceCast<vexa::ISeekableOutStream>(stream))
        out->seek(position);
    else
        throw vexa::CMethodNotImplementedError(vexa::String("chf::CVexaFileStream::seek"));
}

void CVexaFileStream::write(const void* data, int32_t count) {
    if (auto* io = vexa::interfaceCast<vexa::IIOStream>(stream))
        io->write(data, count);
    else if (auto* out = vexa::interfaceCast<vexa::IOutStream>(stream))
        out->write(data, count);
    else
        throw vexa::CMethodNotImplementedError(vexa::String("chf::CVexaFileStream::write"));
}

void CVexaFileStream::insertSpace(int64_t) {
    throw vexa::CMethodNotImplementedError(vexa::String("chf::CVexaFileStream::insertSpace"));
}

void CVexaFileStream::removeSpace(int64_t) {
    throw vexa::CMethodNotImplementedError(vexa::String("chf::CVexaFileStream::removeSpace"));
}

}  // namespace chf
