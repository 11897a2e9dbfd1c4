// Text held in memory seen from the stream world: an input stream over a
// text's bytes, and the splitting of a text into its lines.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/String.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/URI.h"

namespace vexa {

// Reads a copy of a text's bytes; it can be neither reset, sought nor written.
class CStringInStream : public CObject, public virtual IInStream {
public:
    // The bytes of the text up to its NUL, unchanged (no code-page conversion).
    explicit CStringInStream(const char* text);
    // The 16-bit units up to the NUL, two bytes each, low byte first.
    explicit CStringInStream(const char16_t* text);
    // `count` units, NULs included.
    CStringInStream(const char16_t* text, int32_t count);

    int64_t position() override { return stream->position(); }
    int64_t size() override { return stream->size(); }
    bool isClosed() override { return stream->isClosed(); }
    void close() override { stream->close(); }
    P<IURI> uri() override { return nullptr; }
    void readExact(void* buffer, int32_t count) override { stream->readExact(buffer, count); }
    int32_t read(void* buffer, int32_t count) override { return stream->read(buffer, count); }
    int32_t readSome(void* buffer, int32_t count) override { return stream->readSome(buffer, count); }
    void skipExact(int64_t count) override { stream->skipExact(count); }
    int64_t skip(int64_t count) override { return stream->skip(count); }
    int64_t skipSome(int64_t count) override { return stream->skipSome(count); }
    bool isEnd() override { return stream->isEnd(); }

private:
    void hold(const void* bytes, int32_t byteCount);

    P<CMemoryIOStream> stream;
};

// An input stream over the UTF-16 units of the text, two bytes each.
P<IInStream> createStringInStream(const String& text);

// The lines of a text. Lines end at line feeds; carriage returns are dropped
// wherever they stand, so "\r\n" and "\n" files split alike. A last line feed
// ends the last line rather than starting an empty one. The text ends at its
// first NUL.
class CStringLineTokenizerEnum : public CObject {
public:
    explicit CStringLineTokenizerEnum(const String& text);

    bool hasMoreElements() const;
    // The next line without its line feed; the empty string at the end.
    String nextToken();

private:
    std::u16string buffer;
    size_t readPosition = 0;
};

}  // namespace vexa
