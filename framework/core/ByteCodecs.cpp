/*
 * Converts byte data to and from text in two forms: pairs of hexadecimal digits, and Base64 groups
 * of four characters for each three bytes. The encoders build a std::string and turn it into a
 * String through fromCPText. The decoders map each character through hexValue or base64Value,
 * where -1 marks a character outside the set, and throw CParseError on it. parseHexData writes
 * into a block the caller supplies, and only after every pair has parsed. base64Decode allocates
 * its own block, sized for full groups and then cut down to the bytes actually written.
 */
#include "framework/core/ByteCodecs.h"

#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/services/MemoryBlock.h"
#include "framework/services/MemoryManager.h"

namespace vexa {

namespace {

constexpr char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char hexDigits[] = "0123456789abcdef";

// Both letter cases are accepted, so "A7" and "a7" each give 10 and 7, which combine to the byte
// 0xA7. Any other character gives -1.
int32_t hexValue(int32_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Returns the position of c in base64Alphabet: 'a' gives 26 and '0' gives 52. The '=' sign gives
// -1 like any foreign character, so callers must deal with padding before they get here.
int32_t base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

void parseHexData(const String& text, IMemoryBlock* block, int32_t offset) {
    int32_t length = text->length();
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(length / 2));
    IString::Position position = IString::begin;
    // The test i + 1 < length stops before a lone final digit. With length 5, the pairs at 0 and 2
    // are read and the fifth character is never examined.
    for (int32_t i = 0; i + 1 < length; i += 2) {
        int32_t high = hexValue(text->nextChar(position));
        int32_t low = hexValue(text->nextChar(position));
        if (high < 0 || low < 0) throw CParseError(String("Error parsing hex data."));
        bytes.push_back(uint8_t(high << 4 | low));
    }
    // The block is resized only after every pair has parsed, so a bad digit throws before the
    // block is touched.
    block->setSize(offset + int32_t(bytes.size()));
    block->makeOwned();
    for (size_t i = 0; i < bytes.size(); ++i) block->getData()[size_t(offset) + i] = bytes[i];
}

String hexEncode(const uint8_t* bytes, int32_t count) {
    std::string text;
    text.reserve(size_t(count) * 2);
    for (int32_t i = 0; i < count; ++i) {
        text += hexDigits[bytes[i] >> 4];
        text += hexDigits[bytes[i] & 15];
    }
    return String::fromCPText(text.data(), int32_t(text.size()));
}

String base64Encode(const uint8_t* bytes, int32_t count) {
    std::string text;
    // Each started group of three bytes yields four characters. For example, 4 bytes reserve (4 +
    // 2) / 3 * 4 = 8.
    text.reserve(size_t(count + 2) / 3 * 4);
    int32_t i = 0;
    for (; i + 2 < count; i += 3) {
        uint32_t group = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        text += base64Alphabet[group >> 18];
        text += base64Alphabet[(group >> 12) & 63];
        text += base64Alphabet[(group >> 6) & 63];
        text += base64Alphabet[group & 63];
    }
    // Handles the bytes left over after the whole groups. For count 4 the loop stops with i at 3,
    // so one byte remains and gives two characters plus "=="; two leftover bytes give three
    // characters plus "=".
    if (count - i == 1) {
        uint32_t group = uint32_t(bytes[i]) << 16;
        text += base64Alphabet[group >> 18];
        text += base64Alphabet[(group >> 12) & 63];
        text += "==";
    } else if (count - i == 2) {
        uint32_t group = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8;
        text += base64Alphabet[group >> 18];
        text += base64Alphabet[(group >> 12) & 63];
        text += base64Alphabet[(group >> 6) & 63];
        text += '=';
    }
    return String::fromCPText(text.data(), int32_t(text.size()));
}

P<IMemoryBlock> base64Decode(const char* text, int32_t length, IMemoryManager* source) {
    // Characters beyond a multiple of four are ignored, and a negative length counts as no groups.
    // For example, length 10 gives 2 groups and a 6-byte block.
    int32_t groups = length > 0 ? length / 4 : 0;
    P<IMemoryBlock> block = source ? source->allocate(groups * 3) : createMemoryBlock(groups * 3);
    block->fill(0);
    uint8_t* out = block->getData();
    int32_t written = 0;
    for (int32_t g = 0; g < groups; ++g) {
        const char* c = text + 4 * g;
        // Padding sets the byte count. '=' in the third place means two characters carry one byte;
        // '=' in only the fourth place means three characters carry two bytes.
        int32_t bytes = c[2] == '=' ? 1 : c[3] == '=' ? 2 : 3;
        uint32_t group = 0;
        for (int32_t k = 0; k < 4; ++k) {
            int32_t value = 0;
            // Only the bytes + 1 characters that carry data are checked. The positions after them
            // shift in as 0, so '=' never reaches base64Value.
            if (k <= bytes) {
                value = base64Value(c[k]);
                if (value < 0) throw CParseError(String("Error parsing base64 data."));
            }
            group = group << 6 | uint32_t(value);
        }
        out[written++] = uint8_t(group >> 16);
        if (bytes > 1) out[written++] = uint8_t(group >> 8);
        if (bytes > 2) out[written++] = uint8_t(group);
    }
    // Cuts the block to what was written: two groups, one ending in a single "=", allocate 6 bytes
    // and keep 5.
    block->setSize(written);
    return block;
}

}  // namespace vexa
