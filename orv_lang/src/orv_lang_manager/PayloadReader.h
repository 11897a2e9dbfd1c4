// The fields of one chunk's payload in a language file: 32-bit numbers and
// counted UTF-16 strings, least significant byte first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/String.h"
#include "framework/services/ChunkFile.h"

namespace vexa {
class IInStream;
class IURI;
}  // namespace vexa

namespace orv_lang {

// The payload is taken in large reads, so that a table of many thousand texts
// costs a few transfers instead of two per text. Every count is checked
// against the bytes that are left before anything is taken on its word: a
// field that runs past the payload raises CEndOfStreamError.
class CPayloadReader {
public:
    // The uri names the file in errors; it may be null.
    CPayloadReader(chf::IStream* payload, vexa::IURI* uri);
    // The rest of a framework stream, from its position to its end; its size
    // must be that of bytes that are there (a payload checked against its file).
    // The stream is read as the fields are, a window at a time, so a payload
    // of many megabytes is never held whole: it must outlive the reader.
    CPayloadReader(vexa::IInStream* payload, vexa::IURI* uri);

    uint32_t readUInt32();
    // A count of UTF-16 units that includes a terminator, then the units; the
    // last unit is taken for the terminator whatever it holds. A count of 0 is
    // the absent (null) string.
    vexa::String readString();
    size_t remaining() const { return total - consumed - at; }
    // Raises CEndOfStreamError naming the file: a field or a count runs past
    // the payload.
    [[noreturn]] void throwTruncated() const;

private:
    // Makes the next n bytes (no more than remaining()) readable at `at`.
    void require(size_t n);

    // The bytes read and not yet consumed start at `at`; `consumed` counts
    // those dropped before the window.
    std::vector<uint8_t> bytes;
    size_t at = 0;
    size_t consumed = 0;
    size_t total = 0;
    // The stream still to be read from, or null when it is read whole.
    vexa::IInStream* source = nullptr;
    std::u16string units;
    vexa::IURI* uri;
};

}  // namespace orv_lang
