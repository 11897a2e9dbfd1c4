/*
 * Implements a seekable stream over a memory block that may be shared with other holders. The
 * position `at` is the only state besides the open flag: reads and skips copy or step from it up
 * to the block's size, and writes grow the block and raise its size as they pass the end. Markers,
 * `seek` and the relative seeks all go through `seek`, which checks the target against the block's
 * current size. Every public method takes the stream's mutex; `reset`, `seekFromEnd` and
 * `seekRelative` call `seek` with it already held, so one thread locks it twice.
 */
#include "framework/services/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"

namespace vexa {

namespace {

// Block sizes are 32-bit, so no byte of the stream can lie at or past this end; `write` checks
// against it before narrowing to int32_t.
constexpr int64_t largestBlock = std::numeric_limits<int32_t>::max();

}  // namespace

CMemoryIOStream::CMemoryIOStream(IMemoryBlock* given, IURI* uri) : mutex(createMutex()), block(given) {
    // With no block given, the stream starts on a new, empty block of its own.
    if (!block) block = createMemoryBlock(0);
    if (uri) location = uri->clone();
}

CMemoryIOStream::~CMemoryIOStream() = default;

// Called under the lock by the operations that read, write or move; `position`, `size`, `uri` and
// `clear` still work on a closed stream.
void CMemoryIOStream::checkOpen() const {
    if (closed) throw CStreamClosedError();
}

int64_t CMemoryIOStream::position() {
    CMutexLock lock(mutex);
    return at;
}

int64_t CMemoryIOStream::size() {
    CMutexLock lock(mutex);
    return block->getSize();
}

bool CMemoryIOStream::isClosed() {
    CMutexLock lock(mutex);
    return closed;
}

void CMemoryIOStream::close() {
    CMutexLock lock(mutex);
    closed = true;
}

P<IURI> CMemoryIOStream::uri() {
    CMutexLock lock(mutex);
    return location;
}

int32_t CMemoryIOStream::read(void* buffer, int32_t count) {
    CMutexLock lock(mutex);
    checkOpen();
    // The block may be shared and shrunk behind our back; a position past its
    // end then has nothing to give rather than a negative count.
    int64_t left = std::max<int64_t>(block->getSize() - at, 0);
    // For example, size 10, `at` 7 and count 5 give left 3 and n 3; a negative count gives 0.
    int32_t n = int32_t(std::clamp<int64_t>(count, 0, left));
    if (n > 0) std::memcpy(buffer, block->getData() + at, size_t(n));
    at += n;
    return n;
}

void CMemoryIOStream::readExact(void* buffer, int32_t count) {
    // A short read has already consumed the bytes it copied and moved `at` before the error is
    // raised; a negative count expects 0 bytes.
    if (read(buffer, count) != std::max(count, 0)) throw CEndOfStreamError();
}

int64_t CMemoryIOStream::skip(int64_t count) {
    CMutexLock lock(mutex);
    checkOpen();
    int64_t left = std::max<int64_t>(block->getSize() - at, 0);
    // The same clamping as `read`: the position never passes the block's end by skipping.
    int64_t n = std::clamp<int64_t>(count, 0, left);
    at += n;
    return n;
}

void CMemoryIOStream::skipExact(int64_t count) {
    if (skip(count) != std::max<int64_t>(count, 0)) throw CEndOfStreamError();
}

bool CMemoryIOStream::isEnd() {
    CMutexLock lock(mutex);
    // Also true when a shared block has shrunk below `at`.
    return at >= block->getSize();
}

void CMemoryIOStream::write(const void* data, int32_t count) {
    CMutexLock lock(mutex);
    checkOpen();
    // Nothing to write is no error and leaves the block untouched.
    if (count <= 0) return;
    // Both operands are widened, so the sum cannot overflow before the check.
    int64_t end = at + count;
    if (end > largestBlock)
        throw COutOfmemoryException(String("A memory stream cannot hold more than 2 GB."), size_t(end));
    int64_t oldSize = block->getSize();
    // The block itself grows exactly; doubling here keeps a long run of small
    // writes linear.
    if (block->getCapacity() <= end) block->reserve(int32_t(std::min(oldSize * 2, largestBlock)));
    // For example, size and capacity 100 and one byte written at 100 reserve 200 first, then 101.
    block->reserve(int32_t(end));
    // Taken only after reserving, since growing may move the bytes to a new buffer.
    uint8_t* bytes = block->getData();
    // Only a shared block shrunk under our position leaves a gap; it is not
    // left holding stale bytes.
    if (oldSize < at) std::memset(bytes + oldSize, 0, size_t(at - oldSize));
    std::memcpy(bytes + at, data, size_t(count));
    at = end;
    // Overwriting inside the content leaves the size as it was.
    if (oldSize < end) block->setSize(int32_t(end));
}

int32_t CMemoryIOStream::writeSome(const void* data, int32_t count) {
    write(data, count);
    // `write` either writes every byte or throws, so the whole count is reported.
    return count;
}

void CMemoryIOStream::flush() {
    // There is nothing buffered to flush; only a closed stream makes this fail.
    CMutexLock lock(mutex);
    checkOpen();
}

P<IStreamMarker> CMemoryIOStream::createMarker() {
    CMutexLock lock(mutex);
    checkOpen();
    P<IStreamMarker> marker;
    // The marker keeps the position only, so a block shrunk since makes `reset` to it fail in
    // `seek`.
    return createObjectAs<CMarker>(marker, at);
}

void CMemoryIOStream::reset(IStreamMarker* marker) {
    CMutexLock lock(mutex);
    checkOpen();
    if (!marker) throw CInvalidArgError(String("marker"), String("CMemoryIOStream::reset"), this);
    // The cast throws for markers not made by a memory stream.
    seek(interfaceCastOrThrow<IMarker>(marker)->getPosition());
}

void CMemoryIOStream::seek(int64_t target) {
    CMutexLock lock(mutex);
    checkOpen();
    // The size itself is a valid target: the stream then stands at its end.
    if (target < 0 || target > block->getSize()) throw CInvalidArgError(String(null), String(null), this);
    at = target;
}

void CMemoryIOStream::seekFromEnd(int64_t offset) {
    CMutexLock lock(mutex);
    // For example, size 10 and offset -3 give position 7.
    seek(block->getSize() + offset);
}

void CMemoryIOStream::seekRelative(int64_t offset) {
    CMutexLock lock(mutex);
    seek(at + offset);
}

void CMemoryIOStream::clear() {
    CMutexLock lock(mutex);
    // This empties the shared block for every holder, and works even when the stream is closed.
    block->setSize(0);
    at = 0;
}

P<CMemoryIOStream> createMemoryIOStream() {
    return makeObject<CMemoryIOStream>();
}

P<CMemoryIOStream> createMemoryIOStream(IMemoryBlock* block) {
    return makeObject<CMemoryIOStream>(block);
}

}  // namespace vexa
