/*
 * Checks a wrapper that lets callers look ahead without consuming. Peeks move a separate peek
 * cursor through a buffer. Any consuming call takes the buffered bytes first, then the source, and
 * returns the peek cursor to the read position. Sources come from CMeteredInStream, whose piece
 * size caps each underlying read, and indexOf is checked for matches within a look-ahead window
 * that leave the position unchanged.
 */
#include "framework/services/PeekableInStream.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/URIErrors.h"
#include "framework/services/StringInStream.h"
#include "framework/services/tests/ByteStreamSupport.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// The default piece size is large enough that the source answers each request in full.
P<CPeekableInStream> peekableOver(const std::string& bytes, int32_t pieceSize = 1 << 30) {
    return makeObject<CPeekableInStream>(makeObject<CMeteredInStream>(bytes, pieceSize).get());
}

std::string peekText(CPeekableInStream& stream, int32_t count) {
    std::string bytes(size_t(count), '\0');
    bytes.resize(size_t(stream.peek(bytes.data(), count)));
    return bytes;
}

std::string readText(CPeekableInStream& stream, int32_t count) {
    std::string bytes(size_t(count), '\0');
    bytes.resize(size_t(stream.read(bytes.data(), count)));
    return bytes;
}

P<IMemoryBlock> pattern(const std::string& bytes) {
    return createMemoryBlock(int32_t(bytes.size()), bytes.data());
}

}  // namespace

TEST(PeekableInStream, PeeksContinueUntilAReadConsumes) {
    P<CPeekableInStream> stream = peekableOver("abcdef");
    EXPECT_EQ(peekText(*stream, 2), "ab");
    // Successive peeks continue from the peek cursor instead of repeating the first bytes.
    EXPECT_EQ(peekText(*stream, 2), "cd");
    EXPECT_EQ(stream->getPeekPosition(), 4);
    EXPECT_EQ(readText(*stream, 3), "abc");
    // Reading 3 bytes the peek had already covered moves the peek cursor back to the read
    // position, 3.
    EXPECT_EQ(stream->getPeekPosition(), 3);
    EXPECT_EQ(stream->position(), 3);
    EXPECT_EQ(peekText(*stream, 10), "def");
    // Once all remaining bytes are peeked, a further peek returns nothing, though they are still
    // unread.
    EXPECT_EQ(peekText(*stream, 1), "");
    // Peeked bytes are still to be read: the stream is not at its end.
    EXPECT_FALSE(stream->isEnd());
    EXPECT_EQ(readText(*stream, 10), "def");
    EXPECT_TRUE(stream->isEnd());
}

TEST(PeekableInStream, EveryConsumingOperationEndsThePeek) {
    P<CPeekableInStream> stream = peekableOver("abcdefgh");
    peekText(*stream, 3);
    EXPECT_EQ(stream->position(), 0);
    EXPECT_EQ(peekText(*stream, 2), "ab");

    peekText(*stream, 2);  // "cd": four bytes are buffered now
    // The skip takes 2 of the 4 buffered bytes, leaving "cd" for the next read.
    EXPECT_EQ(stream->skip(2), 2);
    EXPECT_EQ(readText(*stream, 3), "cde");  // two from the buffer, one from the source
    peekText(*stream, 1);
    // The peek cursor goes back to the read position without consuming, so the same byte is peeked
    // again.
    stream->resetPeek();
    EXPECT_EQ(peekText(*stream, 1), "f");
    stream->skipExact(1);
    EXPECT_EQ(readText(*stream, 5), "gh");
}

TEST(PeekableInStream, ExactTransfersTakeTheBufferThenTheSource) {
    P<CPeekableInStream> stream = peekableOver("abcdef");
    peekText(*stream, 4);
    char bytes[6];
    // The fifth byte comes from the source; only "f" then remains, so an exact read of 2 fails.
    stream->readExact(bytes, 5);
    EXPECT_EQ(std::string(bytes, 5), "abcde");
    EXPECT_THROW(stream->readExact(bytes, 2), CEndOfStreamError);

    P<CPeekableInStream> other = peekableOver("abcdef");
    peekText(*other, 2);
    EXPECT_THROW(other->skipExact(7), CEndOfStreamError);
}

TEST(PeekableInStream, DiscardingTheBufferLosesWhatWasPeeked) {
    P<CPeekableInStream> stream = peekableOver("abcdef");
    peekText(*stream, 2);
    // The two peeked bytes are dropped unread, so reading resumes at "c".
    stream->discardBuffer();
    EXPECT_EQ(readText(*stream, 2), "cd");
}

TEST(PeekableInStream, PeekCollectsFromASourceThatGivesLittleAtATime) {
    P<CPeekableInStream> stream = peekableOver("abcdef", 1);
    EXPECT_EQ(peekText(*stream, 4), "abcd");
    // A plain read does not loop to fill the request, so asking for 6 yields 5.
    EXPECT_EQ(readText(*stream, 6), "abcde");  // the buffer's four, then one read of the source
}

TEST(PeekableInStream, IndexOfSearchesAheadWithoutConsuming) {
    struct Case {
        const char* text;
        const char* wanted;
        int64_t lookAhead;
        int64_t expected;
    };
    // lookAhead bounds the bytes inspected: "ef" spans offsets 4..5, so a window of 5 misses it,
    // while "aab" in "aaab" ends exactly at 4; a pattern running past the data gives -1.
    const Case cases[] = {
        {"abcdef", "de", 10, 3}, {"abcdef", "xy", 10, -1}, {"abcdef", "ef", 10, 4},
        {"abcdef", "ef", 5, -1}, {"ababc", "abc", 10, 2},  {"aaab", "aab", 4, 1},
        {"abcdef", "a", 1, 0},   {"", "a", 10, -1},        {"abcdef", "fg", 10, -1},
    };
    for (const Case& c : cases) {
        P<CPeekableInStream> stream = peekableOver(c.text);
        EXPECT_EQ(stream->indexOf(pattern(c.wanted).get(), c.lookAhead, nullptr), c.expected)
            << c.text << " / " << c.wanted;
        // A search consumes nothing: the position stays 0 and the whole text still reads back.
        EXPECT_EQ(stream->position(), 0);
        EXPECT_EQ(readText(*stream, 10), c.text);
    }

    // Offsets count from the peek cursor.
    P<CPeekableInStream> stream = peekableOver("abcdef");
    peekText(*stream, 2);
    // "de" sits at absolute offset 3, and after 2 peeked bytes it is reported as 3 - 2 = 1.
    EXPECT_EQ(stream->indexOf(pattern("de").get(), 10, nullptr), 1);
}

TEST(PeekableInStream, WorksOverUTF16Text) {
    P<CPeekableInStream> stream = makeObject<CPeekableInStream>(createStringInStream(String(u"{\"k\": 1}")).get());
    // The string stream gives two-byte UTF-16 units, so "k" appears as 'k' then 0; unit 2 starts
    // at byte 4, and the 8-unit text is 16 bytes.
    EXPECT_EQ(stream->indexOf(pattern(std::string("k\0", 2)).get(), 100, nullptr), 4);
    char16_t unit = 0;
    EXPECT_EQ(stream->peek(&unit, 2), 2);
    EXPECT_EQ(unit, u'{');
    EXPECT_EQ(stream->read(&unit, 2), 2);
    // The read consumed the 2 peeked bytes, so the peek cursor is back at 2.
    EXPECT_EQ(stream->getPeekPosition(), 2);
    EXPECT_EQ(stream->size(), 16);
}
