// The four-character identifier that names a chunk of a chunked binary file.
#pragma once

#include <cstdint>

#include "framework/core/Create.h"
#include "framework/core/String.h"
#include "framework/services/MemoryBlock.h"

namespace vexa {

class IURI;

class CChunkId : public CObject, public virtual ISerializable {
public:
    // The id 0.
    CChunkId();
    // Up to four characters of the code page; the first lands in the lowest
    // byte, so that the value written least significant byte first puts the
    // characters on disk in their order. Shorter ids are padded with zero
    // bytes; longer ones raise CException.
    explicit CChunkId(const String& text);

    bool equal(const CChunkId* other) const { return other && value == other->value; }
    uint32_t getValue() const { return value; }

    void serialize(IDataOutStream& out) override;
    // False, reading nothing, when fewer than four bytes are left.
    bool deserialize(IDataInStream& in) override;
    // The four bytes as code-page characters, zero bytes included.
    String& toString(String& out) override;

private:
    uint32_t value = 0;
};

P<CChunkId> createChunkId();
P<CChunkId> createChunkId(const String& text);

// The identifier's four bytes as text, for messages.
String chunkIdText(uint32_t value);

// A chunk whose size runs past the data that holds it: the file is damaged.
// Raised before anything is allocated or skipped on the size's word.
[[noreturn]] void throwChunkTooLarge(uint32_t id, uint64_t claimed, int64_t left, IURI* uri = nullptr);

}  // namespace vexa
