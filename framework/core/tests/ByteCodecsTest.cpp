/*
 * Tests the hex and base64 codecs. It covers encoding byte buffers into strings and decoding into
 * memory blocks. It also checks the CParseError, with its fixed message, raised for characters
 * outside each alphabet.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/core/ByteCodecs.h"
#include "framework/core/Errors.h"
#include "framework/services/MemoryBlock.h"
#include "framework/services/MemoryManager.h"

using namespace vexa;

namespace {

std::string bytesOf(IMemoryBlock* block) {
    return std::string(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize()));
}

}  // namespace

TEST(ByteCodecs, Hex) {
    const uint8_t bytes[] = {0x0A, 0xFF};
    EXPECT_EQ(hexEncode(bytes, 2), String("0aff"));
    P<IMemoryBlock> block = createMemoryBlock(1, "Z");
    // Digits of either case are written from offset 1, after the existing "Z". The trailing
    // unpaired digit 1 adds no byte.
    parseHexData(String(u"0AfF1"), block.get(), 1);
    EXPECT_EQ(bytesOf(block.get()), "Z\x0a\xff");
}

TEST(ByteCodecs, HexRejectsOtherCharactersAndLeavesTheBlock) {
    for (const char16_t* bad : {u"0G", u"G0", u"0a 1"}) {
        P<IMemoryBlock> block = createMemoryBlock(2, "xy");
        try {
            parseHexData(String(bad), block.get(), 0);
            ADD_FAILURE() << String(bad);
        } catch (const CParseError& error) {
            EXPECT_EQ(error.getMessage(), String("Error parsing hex data."));
        }
        // The block must still hold its original two bytes after a rejected parse.
        EXPECT_EQ(bytesOf(block.get()), "xy");
    }
}

TEST(ByteCodecs, Base64RoundTrips) {
    struct Row {
        const char* bytes;
        const char* text;
    };
    for (const Row& row : {Row{"abc", "YWJj"}, Row{"ab", "YWI="}, Row{"a", "YQ=="}, Row{"", ""},
                           Row{"\xff\xfe\x00\x01", "//4AAQ=="}, Row{"hello world", "aGVsbG8gd29ybGQ="}}) {
        // strlen stops at the embedded zero byte in the fifth row, so 2 is added to reach all four
        // of its bytes.
        size_t n = std::strlen(row.bytes) + (row.bytes[0] == '\xff' ? 2 : 0);
        EXPECT_EQ(base64Encode(reinterpret_cast<const uint8_t*>(row.bytes), int32_t(n)), String(row.text));
        P<IMemoryBlock> decoded = base64Decode(row.text, int32_t(std::strlen(row.text)));
        EXPECT_EQ(bytesOf(decoded.get()), std::string(row.bytes, n)) << row.text;
    }
    // A rest beyond a multiple of four is ignored.
    EXPECT_EQ(bytesOf(base64Decode("YWJjZA", 6).get()), "abc");
    // A pooled source hands out the block.
    P<IMemoryManager> pool = createMemoryManager();
    EXPECT_EQ(bytesOf(base64Decode("YWJjZA==", 8, pool.get()).get()), "abcd");
}

// Characters outside the alphabet are an error, not data.
TEST(ByteCodecs, Base64RejectsForeignCharacters) {
    // The rejected inputs contain a punctuation mark, a line break, padding before the end, a dash
    // and a space.
    for (const char* bad : {"YW!j", "YWJ\n", "=WJj", "Y=Jj", "YWJjYW-=", "YW J"}) {
        try {
            base64Decode(bad, int32_t(std::strlen(bad)));
            ADD_FAILURE() << bad;
        } catch (const CParseError& error) {
            EXPECT_EQ(error.getMessage(), String("Error parsing base64 data."));
        }
    }
}
