// Collects written bytes in memory and hands them out as a string.
#pragma once

#include <cstdint>

#include "framework/services/MemoryStream.h"
#include "framework/services/URI.h"

namespace vexa {

class CStringOutStream : public CObject, public virtual IOutStream {
public:
    // Room for `initialCapacity` bytes before the buffer grows; 0 means 65535.
    explicit CStringOutStream(int32_t initialCapacity = 0);

    int64_t position() override { return stream->position(); }
    // The bytes written.
    int64_t size() override { return written; }
    bool isClosed() override { return closed; }
    // Only marks the stream; later writes are still taken.
    void close() override { closed = true; }
    P<IURI> uri() override { return nullptr; }
    void write(const void* data, int32_t count) override;
    int32_t writeSome(const void* data, int32_t count) override;
    void flush() override { stream->flush(); }

    // The bytes as text in the code page.
    String getCPString();
    // The bytes decoded as UTF-8.
    String getString();

private:
    P<CMemoryIOStream> stream;
    bool closed = false;
    int32_t written = 0;
};

P<CStringOutStream> createStringOutStream();

}  // namespace vexa
