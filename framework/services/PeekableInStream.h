// Look-ahead over a forward-only input stream, for character parsers: bytes
// can be peeked without being consumed, and a pattern searched ahead.
#pragma once

#include <cstdint>

#include "framework/services/MemoryManager.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/Stream.h"
#include "framework/services/URI.h"

namespace vexa {

class CPeekableInStream : public CObject, public virtual IInStream, public virtual IPeekableInStream {
public:
    explicit CPeekableInStream(IInStream* source);

    // Every operation of the input stream first ends a peek in progress.
    int64_t position() override;
    int64_t size() override { return source->size(); }
    bool isClosed() override { return source->isClosed(); }
    void close() override { source->close(); }
    P<IURI> uri() override { return source->uri(); }
    void readExact(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override;
    void skipExact(int64_t count) override;
    int64_t skip(int64_t count) override;
    int64_t skipSome(int64_t count) override;
    bool isEnd() override;

    // Successive peeks return successive bytes until the peek ends.
    int32_t peek(void* buffer, int32_t count) override;
    int64_t getPeekPosition() override;
    int64_t indexOf(IMemoryBlock* pattern, int64_t lookAhead, IAbortCheck* abort) override;
    void resetPeek() override;
    // The bytes peeked but not yet read are lost.
    void discardBuffer() override;

private:
    enum class Kind { plain, some, exact };

    int32_t readFrom(void* buffer, int32_t count, Kind kind);
    int64_t skipIn(int64_t count, Kind kind);
    void startPeek(int64_t sizeHint);
    // Keeps the look-ahead buffer from growing with the input: once every
    // byte in it has been consumed it starts over empty.
    void forgetConsumed();

    P<IInStream> source;
    // Bytes taken from the source but not consumed yet; null before the first peek.
    P<CMemoryIOStream> buffer;
    P<CMemoryManager> memory;
    // The buffer position of the read position while a peek is in progress, else -1.
    int64_t mark = -1;
};

}  // namespace vexa
