/*
 * Tests decoding, encoding and the position helpers of the character encodings. It covers how each
 * handles malformed or truncated input, surrogates and positions outside the buffer. UTF-8 refuses
 * some overlong and out-of-range forms yet accepts others, as the table rows record. UTF-16 pairs
 * surrogates where it can. The fixed-width and code-page encodings cover replacement on encode and
 * the lack of backward reading, and the last tests check the standard-string conversions and UTF-8
 * offset mapping.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/CharEncoding.h"
#include "framework/core/Errors.h"

using namespace vexa;

namespace {
using Bytes = std::vector<uint8_t>;

struct Decoded {
    int32_t next;
    int32_t code;
};
// Returns the next position and the code point, or -1 for both when decodeCharAt finds no
// character at pos.
Decoded at(const ICharEncoding& e, const Bytes& b, int32_t pos) {
    int32_t c = -1;
    int32_t next = e.decodeCharAt(c, b.data(), int32_t(b.size()), pos);
    return {next, next == -1 ? -1 : c};
}
}  // namespace

TEST(CharEncoding, Utf8StrictAndLenient) {
    CUTF8CharEncoding utf8;
    struct Row {
        Bytes bytes;
        int32_t next, code;
    } rows[] = {
        {{0xC0, 0x80}, -1, -1},              // overlong NUL is refused
        {{0xC1, 0x81}, 2, 0x41},             // but C1 is accepted
        {{0xE0, 0x80, 0x80}, 3, 0},          // three-byte overlong accepted
        {{0xED, 0xA0, 0x80}, 3, 0xD800},     // surrogate value accepted
        {{0xF4, 0x90, 0x80, 0x80}, -1, -1},  // above U+10FFFF
        {{0xF8, 0x80, 0x80, 0x80}, -1, -1},
        {{0xE2, 0x82}, -1, -1},  // truncated at the end
    };
    for (const Row& row : rows) {
        Decoded d = at(utf8, row.bytes, 0);
        EXPECT_EQ(d.next, row.next);
        EXPECT_EQ(d.code, row.code);
    }

    Bytes mixed = {'A', 0x80, 'B'};
    // decodeCharAt fails on the stray continuation byte. decodeNextChar skips it and returns 3,
    // the position after B, and countChars likewise counts only A and B.
    EXPECT_EQ(at(utf8, mixed, 1).next, -1);
    int32_t c = 0;
    EXPECT_EQ(utf8.decodeNextChar(c, mixed.data(), 3, 1), 3);
    EXPECT_EQ(c, 'B');
    EXPECT_EQ(utf8.countChars(mixed.data(), 3, 0), 2);

    Bytes truncated = {'a', 0xE2, 0x82};
    // The incomplete sequence at the end is not counted, and decodeNextChar finds no character
    // after it.
    EXPECT_EQ(utf8.countChars(truncated.data(), 3, 0), 1);
    EXPECT_EQ(utf8.decodeNextChar(c, truncated.data(), 3, 1), -1);

    uint8_t buffer[4] = {};
    // The euro sign needs three bytes, so a two-byte buffer gets nothing and 0 is returned.
    EXPECT_EQ(utf8.encodeChar(0x20AC, buffer, 2, 0), 0);  // does not fit
    EXPECT_EQ(utf8.getEncodedSize(0xD800), 3);
    EXPECT_EQ(utf8SequenceLength(0xF8), -1);
}

TEST(CharEncoding, Utf8Backward) {
    CUTF8CharEncoding utf8;
    Bytes text = {'a', 0xC3, 0xA4, 0xE2, 0x82, 0xAC};  // a ä €
    int32_t c = 0;
    // Reading backward from the end, decodePreviousChar returns 3, where the three-byte euro
    // sequence starts.
    EXPECT_EQ(utf8.decodePreviousChar(c, text.data(), 6, 6), 3);
    EXPECT_EQ(c, 0x20AC);
    EXPECT_EQ(utf8.decodeCharBefore(c, text.data(), 6, 3), 1);
    EXPECT_EQ(c, 0xE4);
    EXPECT_EQ(utf8.getPreviousPosition(text.data(), 6, 1), 0);
    EXPECT_EQ(utf8.decodeCharBefore(c, text.data(), 6, 5), -1);  // inside a sequence
}

TEST(CharEncoding, Utf16Surrogates) {
    CUTF16CharEncoding utf16;
    // The bytes are little-endian units, D83D then DE00, which pair into U+1F600 and take all four
    // bytes.
    Bytes pair = {0x3D, 0xD8, 0x00, 0xDE};  // U+1F600
    int32_t c = 0;
    EXPECT_EQ(utf16.decodeNextChar(c, pair.data(), 4, 0), 4);
    EXPECT_EQ(c, 0x1F600);
    EXPECT_EQ(utf16.decodeCharBefore(c, pair.data(), 4, 4), 0);
    EXPECT_EQ(c, 0x1F600);

    Bytes loneLow = {0x00, 0xDE};
    EXPECT_EQ(utf16.decodeNextChar(c, loneLow.data(), 2, 0), -1);
    EXPECT_EQ(utf16.decodePreviousChar(c, loneLow.data(), 2, 2), -1);
    EXPECT_EQ(utf16.decodeCharBefore(c, loneLow.data(), 2, 2), -1);

    Bytes loneHigh = {0x3D, 0xD8};
    EXPECT_EQ(utf16.decodeNextChar(c, loneHigh.data(), 2, 0), -1);
    // Read backward, a lone high surrogate is returned as its own unit, although forward reading
    // refuses it.
    EXPECT_EQ(utf16.decodeCharBefore(c, loneHigh.data(), 2, 2), 0);
    EXPECT_EQ(c, 0xD83D);

    // Surrogate code points cannot be encoded, so their size is 0, while U+10000 needs a four-byte
    // pair.
    EXPECT_EQ(utf16.getEncodedSize(0xD800), 0);
    EXPECT_EQ(utf16.getEncodedSize(0x10000), 4);
}

TEST(CharEncoding, FixedWidthEncodings) {
    CLatin1CharEncoding latin1;
    uint8_t buffer[1] = {};
    // An unrepresentable character is written as "?" and still counts as one byte.
    EXPECT_EQ(latin1.encodeChar(0x263A, buffer, 1, 0), 1);
    EXPECT_EQ(buffer[0], '?');
    EXPECT_EQ(latin1.getEncodedSize(0x263A), 1);

    CUTF32CharEncoding utf32;
    Bytes big = {0xFF, 0xFF, 0xFF, 0xFF, 0x41};
    int32_t c = 0;
    // The four bytes are taken as one unit without a range check. The fifth, lone byte is no
    // character, so the count is 1 and character 2 has no offset.
    EXPECT_EQ(utf32.decodeNextChar(c, big.data(), 5, 0), 4);
    EXPECT_EQ(uint32_t(c), 0xFFFFFFFFu);
    EXPECT_EQ(utf32.countChars(big.data(), 5, 0), 1);
    EXPECT_EQ(utf32.getByteOffsetOfChar(big.data(), 5, 2), -1);
}

TEST(CharEncoding, CodePageReadsWindows1252AndWritesLatin1) {
    CCPCharEncoding cp;
    Bytes euro = {0x80};
    int32_t c = 0;
    EXPECT_EQ(cp.decodeNextChar(c, euro.data(), 1, 0), 1);
    EXPECT_EQ(c, 0x20AC);
    // Decoding maps 0x80 to the euro sign, but the euro cannot be encoded, while Latin-1 0xE9
    // takes one byte.
    EXPECT_EQ(cp.getEncodedSize(0x20AC), 0);
    EXPECT_EQ(cp.getEncodedSize(0xE9), 1);
    EXPECT_FALSE(cp.canReadBackward());
    EXPECT_THROW(cp.decodeCharBefore(c, euro.data(), 1, 1), CMethodNotImplementedError);
}

TEST(CharEncoding, StandardStringConversions) {
    const char devanagari[] = "\xE0\xA4\x85";
    EXPECT_EQ(utf8ToWideStdString(devanagari), std::u16string(u"\u0905"));
    EXPECT_EQ(wideToUTF8StdString(u"a\u00e4\U0001F600"), std::string("a\xC3\xA4\xF0\x9F\x98\x80"));
    const char16_t text[] = u"\U0001F600a";
    // The emoji is two UTF-16 units and four UTF-8 bytes. So offset 4 maps to index 2 and offset 5
    // to index 3, while offset 2 falls inside the emoji and gives -1.
    EXPECT_EQ(wideIndexOfUTF8Offset(text, 3, 4), 2);
    EXPECT_EQ(wideIndexOfUTF8Offset(text, 3, 5), 3);
    EXPECT_EQ(wideIndexOfUTF8Offset(text, 3, 2), -1);
    EXPECT_EQ(wideIndexOfUTF8Offset(text, 3, 0), 0);
}

TEST(CharEncoding, PositionsOutsideTheTextReadNothing) {
    CUTF8CharEncoding utf8;
    CUTF16CharEncoding utf16;
    Bytes text = {'a', 'b'};
    int32_t c = 0;
    for (const ICharEncoding* e :
         {static_cast<const ICharEncoding*>(&utf8), static_cast<const ICharEncoding*>(&utf16)}) {
        // A start past the end and a negative start both read nothing and return -1.
        EXPECT_EQ(e->decodeCharAt(c, text.data(), 2, 5), -1);
        EXPECT_EQ(e->decodeCharAt(c, text.data(), 2, -3), -1);
        EXPECT_EQ(e->getCharSizeAt(text.data(), 2, 7), -1);
    }
}
