// Small helpers for the tests of the byte streams: bytes as std::string, and
// a source that remembers how much it was asked for at once.
#pragma once

#include <algorithm>
#include <string>

#include "framework/core/URIErrors.h"
#include "framework/services/MemoryStream.h"

namespace vexa::test {

inline std::string bytesOf(IMemoryBlock* block) {
    return std::string(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize()));
}

inline std::string bytesOf(CMemoryIOStream* stream) {
    return bytesOf(stream->getMemoryBlock().get());
}

inline P<CMemoryIOStream> streamOver(const std::string& bytes) {
    return createMemoryIOStream(createMemoryBlock(int32_t(bytes.size()), bytes.data()).get());
}

inline std::string readAll(IInStream* stream) {
    std::string all;
    char piece[97];
    for (int32_t n; (n = stream->read(piece, sizeof piece)) > 0;) all.append(piece, size_t(n));
    return all;
}

// Over fixed bytes; hands out at most `pieceSize` bytes per read and keeps the
// largest count any read asked for, so a test can see whether a reader
// believed a length before the bytes were there.
class CMeteredInStream : public CObject, public virtual IInStream {
public:
    explicit CMeteredInStream(std::string bytes, int32_t pieceSize = 1 << 30)
        : bytes(std::move(bytes)), pieceSize(pieceSize) {}

    std::string bytes;
    int32_t pieceSize;
    size_t at = 0;
    int64_t largestAsk = 0;

    int64_t position() override { return int64_t(at); }
    int64_t size() override { return int64_t(bytes.size()); }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> uri() override { return nullptr; }
    int32_t read(void* buffer, int32_t count) override {
        largestAsk = std::max<int64_t>(largestAsk, count);
        size_t n = std::min({size_t(std::max(count, 0)), bytes.size() - at, size_t(pieceSize)});
        std::copy_n(bytes.data() + at, n, static_cast<char*>(buffer));
        at += n;
        return int32_t(n);
    }
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    void readExact(void* buffer, int32_t count) override {
        auto* out = static_cast<char*>(buffer);
        for (int32_t done = 0; done < count;) {
            int32_t n = read(out + done, count - done);
            if (n <= 0) throw CEndOfStreamError();
            done += n;
        }
    }
    int64_t skip(int64_t count) override {
        size_t n = std::min(size_t(std::max<int64_t>(count, 0)), bytes.size() - at);
        at += n;
        return int64_t(n);
    }
    int64_t skipSome(int64_t count) override { return skip(count); }
    void skipExact(int64_t count) override {
        if (skip(count) != count) throw CEndOfStreamError();
    }
    bool isEnd() override { return at >= bytes.size(); }
};

}  // namespace vexa::test
