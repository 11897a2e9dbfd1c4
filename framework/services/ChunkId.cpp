/*
 * Implements the chunk identifier: text is packed into a 32-bit value one byte per character,
 * first character in the lowest byte, read and written as one 32-bit number and turned back into
 * four characters. Also builds the error for a chunk whose size runs past its data.
 */
#include "framework/services/ChunkId.h"

#include <string>

#include "framework/core/URIErrors.h"
#include "framework/services/DataStream.h"

namespace vexa {

CChunkId::CChunkId() = default;

CChunkId::CChunkId(const String& text) {
    String narrow = toCPString(text);
    int32_t n = narrow->getByteLength();
    if (n > 4) throw CException(String("Id too long. Only 4 characters allowed"), String());
    const auto* bytes = static_cast<const uint8_t*>(narrow->getData());
    // Example: "AB" gives 0x41 | 0x42 << 8 = 0x4241; the two upper bytes stay zero.
    for (int32_t i = 0; i < n; ++i) value |= uint32_t(bytes[i]) << (8 * i);
}

void CChunkId::serialize(IDataOutStream& out) {
    out.writeUInt32(value);
}

bool CChunkId::deserialize(IDataInStream& in) {
    // Checking first leaves the stream untouched when it is too short, instead of failing inside
    // the read.
    if (in.size() - in.position() < 4) return false;
    value = in.readUInt32();
    return true;
}

String& CChunkId::toString(String& out) {
    char text[4];
    for (int i = 0; i < 4; ++i) text[i] = char((value >> (8 * i)) & 0xFF);
    out = String::fromCPText(text, 4);
    return out;
}

P<CChunkId> createChunkId() {
    return makeObject<CChunkId>();
}

P<CChunkId> createChunkId(const String& text) {
    return makeObject<CChunkId>(text);
}

String chunkIdText(uint32_t value) {
    // A damaged id may hold any byte; the message shows the unprintable ones
    // as "?" so that it stays one readable line.
    char text[5] = {};
    for (int i = 0; i < 4; ++i) {
        auto c = uint8_t(value >> (8 * i));
        // Only printable ASCII is kept.
        text[i] = c >= 0x20 && c < 0x7F ? char(c) : '?';
    }
    return String::fromCPText(text, 4);
}

void throwChunkTooLarge(uint32_t id, uint64_t claimed, int64_t left, IURI* uri) {
    std::string text = "Damaged chunk data: the chunk '" + chunkIdText(id).toUTF8() + "' claims " +
                       std::to_string(claimed) + " bytes, but only " + std::to_string(left < 0 ? 0 : left) +
                       " bytes are left";
    // With a URI the text ends in a %URI% placeholder and the URI goes to CStreamError with it.
    text += uri ? " (uri: '%URI%')." : ".";
    throw CStreamError(String::fromUTF8(text), uri);
}

}  // namespace vexa
