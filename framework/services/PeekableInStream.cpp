/*
 * Gives a forward-only input stream a look-ahead. Peeked bytes are taken from the source and kept
 * in a memory stream, where `mark` records the read position while the peek cursor runs ahead.
 * Every read, skip, position or end query first ends the peek by seeking the buffer back to the
 * mark. It then consumes buffered bytes before asking the source, and empties the buffer once all
 * of it has been consumed. indexOf peeks a window into scratch memory and searches it, so it sees
 * exactly the bytes that later reads return.
 */
#include "framework/services/PeekableInStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "framework/core/Errors.h"

namespace vexa {

namespace {

// Block sizes are int32 while hints are int64: a negative hint gives 0, and one of 5,000,000,000
// gives 2147483647.
int32_t blockSizeFor(int64_t n) {
    return int32_t(std::clamp<int64_t>(n, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

CPeekableInStream::CPeekableInStream(IInStream* stream) : source(stream), memory(createMemoryManager()) {
    // Refused here, so every other method can call the source without checking it.
    if (!source) throw CInvalidArgError(String("source"), String("CPeekableInStream::CPeekableInStream"));
}

void CPeekableInStream::resetPeek() {
    // -1 means no peek is in progress. Seeking back to the mark turns the bytes peeked past it
    // into bytes still to be read.
    if (mark < 0) return;
    buffer->seek(mark);
    mark = -1;
}

void CPeekableInStream::discardBuffer() {
    resetPeek();
    buffer = nullptr;
}

void CPeekableInStream::forgetConsumed() {
    // Only outside a peek: during one, the bytes between the mark and the cursor are still unread.
    if (buffer && mark < 0 && buffer->isEnd()) buffer->clear();
}

// The hint sizes only the first block. A peek already in progress keeps its mark, so successive
// peeks continue where the last one stopped.
void CPeekableInStream::startPeek(int64_t sizeHint) {
    if (!buffer) {
        P<IMemoryBlock> block = memory->allocate(blockSizeFor(sizeHint));
        block->setSize(0);
        buffer = createMemoryIOStream(block.get());
    }
    if (mark < 0) mark = buffer->position();
}

int64_t CPeekableInStream::getPeekPosition() {
    int64_t at = source->position();
    // The buffer holds bytes the source already gave but the cursor has not passed, so they are
    // subtracted: with the source at 100 and 10 buffered bytes with the cursor at 4, the result is
    // 94.
    if (buffer) at += buffer->position() - buffer->size();
    return at;
}

int64_t CPeekableInStream::position() {
    resetPeek();
    return getPeekPosition();
}

bool CPeekableInStream::isEnd() {
    resetPeek();
    return source->isEnd() && (!buffer || buffer->isEnd());
}

int32_t CPeekableInStream::readFrom(void* target, int32_t count, Kind kind) {
    resetPeek();
    auto* bytes = static_cast<uint8_t*>(target);
    int32_t total = 0;
    // Buffered bytes come first, since the source is already past them.
    if (buffer && count > 0) total = buffer->read(bytes, count);
    int32_t rest = count - total;
    if (rest > 0) {
        switch (kind) {
            case Kind::exact:
                source->readExact(bytes + total, rest);
                // readExact throws when the source runs short, so reaching this line means all
                // count bytes arrived.
                total = count;
                break;
            case Kind::some:
            case Kind::plain: {
                int32_t n =
                    kind == Kind::some ? source->readSome(bytes + total, rest) : source->read(bytes + total, rest);
                // A failure of the source is reported once nothing else came.
                if (n < 0) return total > 0 ? total : n;
                total += n;
                break;
            }
        }
    }
    forgetConsumed();
    return total;
}

int32_t CPeekableInStream::read(void* buffer, int32_t count) {
    return readFrom(buffer, count, Kind::plain);
}

int32_t CPeekableInStream::readSome(void* buffer, int32_t count) {
    return readFrom(buffer, count, Kind::some);
}

void CPeekableInStream::readExact(void* buffer, int32_t count) {
    readFrom(buffer, count, Kind::exact);
}

int64_t CPeekableInStream::skipIn(int64_t count, Kind kind) {
    resetPeek();
    int64_t total = 0;
    // The same order as reading: bytes already taken from the source are skipped in the buffer
    // first.
    if (buffer && count > 0) total = buffer->skip(count);
    int64_t rest = count - total;
    if (rest > 0) {
        switch (kind) {
            case Kind::exact:
                source->skipExact(rest);
                total = count;
                break;
            case Kind::some:
                total += source->skipSome(rest);
                break;
            case Kind::plain:
                total += source->skip(rest);
                break;
        }
    }
    forgetConsumed();
    return total;
}

int64_t CPeekableInStream::skip(int64_t count) {
    return skipIn(count, Kind::plain);
}

int64_t CPeekableInStream::skipSome(int64_t count) {
    return skipIn(count, Kind::some);
}

void CPeekableInStream::skipExact(int64_t count) {
    skipIn(count, Kind::exact);
}

int32_t CPeekableInStream::peek(void* target, int32_t count) {
    // This runs before the count check, so even an empty peek begins a peek and allocates the
    // buffer.
    startPeek(count);
    if (count <= 0) return 0;
    auto* bytes = static_cast<uint8_t*>(target);
    int32_t total = 0;
    // Bytes peeked earlier and handed back by resetPeek are served again before the source is
    // asked.
    if (!buffer->isEnd()) total = buffer->read(bytes, count);
    // The buffer is at its end now, so what the source gives is appended and
    // the peek cursor moves past it. A source that hands out its data in
    // pieces is asked again, so a parser peeking a two-byte character never
    // sees half of it while the rest is there.
    while (total < count) {
        int32_t n = source->read(bytes + total, count - total);
        // A source that gives 0 or fails ends the loop; the peek then returns fewer bytes and
        // reports no error.
        if (n <= 0) break;
        buffer->write(bytes + total, n);
        total += n;
    }
    return total;
}

int64_t CPeekableInStream::indexOf(IMemoryBlock* pattern, int64_t lookAhead, IAbortCheck* abort) {
    if (!pattern) throw CInvalidArgError(String("pattern"), String("CPeekableInStream::indexOf"), this);
    int32_t window = blockSizeFor(lookAhead);
    // Sizes a new buffer for the whole window at once.
    startPeek(window);
    P<IMemoryBlock> scratch = memory->allocate(window);
    const uint8_t* seen = scratch->getData();
    int64_t n = peek(scratch->getData(), window);
    // Ends the peek, so after the call the peek cursor is back at the read position and nothing is
    // consumed.
    resetPeek();
    const uint8_t* wanted = pattern->getData();
    int64_t length = pattern->getSize();
    // An empty pattern matches at once, though the window has already been peeked.
    if (length == 0) return 0;
    for (int64_t from = 0; n - from >= length;) {
        if (abort && abort->shouldAbort()) return -1;
        // Candidates are found by their first byte, only at starts where the whole pattern still
        // fits: n = 10, length = 3 and from = 0 scan the 8 starts 0 to 7.
        const void* hit = std::memchr(seen + from, wanted[0], size_t(n - from - length + 1));
        if (!hit) return -1;
        int64_t at = static_cast<const uint8_t*>(hit) - seen;
        if (std::memcmp(seen + at, wanted, size_t(length)) == 0) return at;
        // A mismatch resumes one byte after the candidate, so overlapping occurrences are still
        // found.
        from = at + 1;
    }
    return -1;
}

}  // namespace vexa
