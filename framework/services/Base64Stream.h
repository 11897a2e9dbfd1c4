// Base64 over streams: an encoder that turns everything written to it into
// base64 text for a target stream, and a decoder that reads such text from a
// source. Both work on whole contents in memory, in pooled buffers.
//
// The text uses the standard alphabet without "=" fill characters or line
// breaks and ends with one zero byte.
#pragma once

#include <cstdint>

#include "framework/services/MemoryManager.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/Stream.h"
#include "framework/services/URI.h"

namespace vexa {

// Decodes the whole source at the first read. The text ends at its first zero
// byte; characters outside the alphabet (fill characters, line breaks, other
// bytes) carry no data and are passed over.
class CBase64InStream : public CObject, public virtual IInStream {
public:
    // Without a memory manager the stream makes one of its own.
    explicit CBase64InStream(IInStream* source, IMemoryManager* memory = nullptr);

    // The decoded bytes delivered so far.
    int64_t position() override { return delivered; }
    // Not known before the end: -1.
    int64_t size() override { return -1; }
    bool isClosed() override { return source->isClosed(); }
    void close() override { source->close(); }
    P<IURI> uri() override { return source->uri(); }
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    void readExact(void* buffer, int32_t count) override;
    int64_t skip(int64_t count) override;
    int64_t skipSome(int64_t count) override { return skip(count); }
    void skipExact(int64_t count) override;
    bool isEnd() override;

private:
    // Makes sure decoded bytes are waiting; false when there are none left.
    bool hasDecoded(int64_t wanted);
    void refill(int64_t wanted);

    P<IInStream> source;
    P<IMemoryManager> memory;
    P<CMemoryIOStream> decoded;
    int64_t delivered = 0;
};

// Collects the bytes written to it and encodes them at `flush`.
class CBase64OutStream : public CObject, public virtual IOutStream {
public:
    // Without a memory manager the stream makes one of its own.
    explicit CBase64OutStream(IOutStream* target, IMemoryManager* memory = nullptr);
    // Encodes what no flush has encoded yet.
    ~CBase64OutStream() override;

    int64_t position() override { return target->position(); }
    int64_t size() override { return target->size(); }
    bool isClosed() override { return target->isClosed(); }
    // Closes the target; nothing is encoded.
    void close() override { target->close(); }
    P<IURI> uri() override { return target->uri(); }
    void write(const void* data, int32_t count) override;
    int32_t writeSome(const void* data, int32_t count) override;
    // Writes the text of the bytes written since the previous flush, then its
    // zero byte, and flushes the target. The first flush always writes a text
    // (a lone zero byte for no data); a later flush without new bytes writes
    // nothing, so the text is never repeated.
    void flush() override;

private:
    P<IOutStream> target;
    P<IMemoryManager> memory;
    P<CMemoryIOStream> raw;
    bool flushedOnce = false;
};

}  // namespace vexa
