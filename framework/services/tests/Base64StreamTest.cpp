/*
 * Exercises the base64 streams through memory streams: encoded() pushes bytes through a
 * CBase64OutStream and flushes it, and decoded() reads a CBase64InStream over fixed text to its
 * end. The cases fix the shape of the text, which has no fill characters and one closing zero byte
 * per flushed text. They also cover what the decoder passes over, round trips of every byte value
 * and of large random data, how the decoder counts position and end, and when flush, close and
 * destruction emit text.
 */
#include "framework/services/Base64Stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "framework/core/URIErrors.h"
#include "framework/services/StringOutStream.h"
#include "framework/services/tests/ByteStreamSupport.h"

using namespace vexa;
using namespace vexa::test;

namespace {

std::string encoded(const std::string& bytes) {
    P<CMemoryIOStream> target = createMemoryIOStream();
    {
        // The encoder lives in an inner scope and is gone before the bytes are taken; its
        // destruction after the flush adds nothing, so the result holds exactly one text.
        P<CBase64OutStream> encoder = makeObject<CBase64OutStream>(target.get());
        encoder->write(bytes.data(), int32_t(bytes.size()));
        encoder->flush();
    }
    return bytesOf(target.get());
}

std::string decoded(const std::string& text) {
    return readAll(makeObject<CBase64InStream>(streamOver(text).get()).get());
}

}  // namespace

TEST(Base64Stream, EncodesWithoutFillCharactersAndEndsWithAZeroByte) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // Each expected text is built with an explicit length so the std::string keeps its closing
    // zero byte. For example, "M" is one byte and encodes as "TQ" plus the zero, three bytes in
    // all, and empty input still yields the lone zero byte.
    const Case cases[] = {
        {"Man", std::string("TWFu\0", 5)},
        {"M", std::string("TQ\0", 3)},
        {"Ma", std::string("TWE\0", 4)},
        {"", std::string("\0", 1)},
        {std::string("\xFF\xFE\xFD\x00", 4), std::string("//79AA\0", 7)},
    };
    for (const Case& c : cases) EXPECT_EQ(encoded(c.bytes), c.text) << c.bytes;
}

TEST(Base64Stream, DecodesAndPassesOverWhatIsNotData) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    // A lone "T" carries only six bits, less than one byte, so it decodes to nothing.
    const Case cases[] = {
        {"TWFu", "Man"},
        {"TWE", "Ma"},
        {"TQ", "M"},
        {"T", ""},
        {"", ""},
        // Fill characters and line breaks carry no data.
        {"TQ==", "M"},
        {"TWE=", "Ma"},
        {"TW\r\nFu\n", "Man"},
        {" T W F u ", "Man"},
        // The text ends at its zero byte.
        {std::string("TWFu\0TWFu", 9), "Man"},
    };
    for (const Case& c : cases) EXPECT_EQ(decoded(c.text), c.bytes) << c.text;
}

TEST(Base64Stream, RoundTripsAnyBytes) {
    std::string bytes;
    // The first input holds each of the 256 byte values once; the second comes from a fixed seed,
    // so a failure repeats run after run.
    for (int i = 0; i < 256; ++i) bytes += char(i);
    std::mt19937 random(42);
    // Longer than the one-megabyte buffers, so both have to grow.
    std::string large(3 * 1024 * 1024 + 2, '\0');
    for (char& c : large) c = char(random());
    for (const std::string& original : {bytes, large}) {
        P<CBase64InStream> in = makeObject<CBase64InStream>(streamOver(encoded(original)).get());
        std::string back;
        // 4093 is not a multiple of 3, so read boundaries fall inside decoded three-byte groups
        // rather than on their edges.
        char piece[4093];
        for (int32_t n; (n = in->read(piece, sizeof piece)) > 0;) back.append(piece, size_t(n));
        EXPECT_EQ(back.size(), original.size());
        EXPECT_TRUE(back == original);
        // The position counts the decoded bytes delivered, not the characters taken from the text.
        EXPECT_EQ(in->position(), int64_t(original.size()));
        EXPECT_TRUE(in->isEnd());
    }
}

TEST(Base64Stream, TheDecoderCountsWhatItDelivers) {
    // "TWFuTWFu" decodes to "ManMan", six bytes. Skipping 2 leaves "nM" for the exact read, at
    // position 4.
    P<CBase64InStream> in = makeObject<CBase64InStream>(streamOver("TWFuTWFu").get());
    // The decoded length is not known ahead, so size reports -1.
    EXPECT_EQ(in->size(), -1);
    EXPECT_FALSE(in->isEnd());
    EXPECT_EQ(in->skip(2), 2);
    char bytes[4];
    in->readExact(bytes, 2);
    EXPECT_EQ(std::string(bytes, 2), "nM");
    EXPECT_EQ(in->position(), 4);
    // Exact transfers report a short text rather than returning quietly.
    EXPECT_THROW(in->readExact(bytes, 3), CEndOfStreamError);
    // The failed three-byte read still consumed the two bytes "an" that were left, which is why
    // the stream is at its end and the position reads 6.
    EXPECT_TRUE(in->isEnd());
    EXPECT_THROW(in->skipExact(1), CEndOfStreamError);
    EXPECT_EQ(in->position(), 6);

    EXPECT_TRUE(makeObject<CBase64InStream>(streamOver("").get())->isEnd());
}

TEST(Base64Stream, TheTextIsWrittenOnce) {
    P<CStringOutStream> target = createStringOutStream();
    {
        P<CBase64OutStream> encoder = makeObject<CBase64OutStream>(target.get());
        // write and writeSome feed the same pending bytes, so "Ma" and "n" encode together as one
        // text, "TWFu".
        encoder->write("Ma", 2);
        encoder->writeSome("n", 1);
        encoder->flush();
        // A second flush with nothing new written adds no further zero byte.
        encoder->flush();
    }  // destruction after the flush adds nothing
    EXPECT_EQ(target->getCPString().toUTF8(), std::string("TWFu\0", 5));

    // Destruction encodes what was not flushed; bytes after a flush make a new text.
    P<CStringOutStream> second = createStringOutStream();
    {
        P<CBase64OutStream> encoder = makeObject<CBase64OutStream>(second.get());
        encoder->write("M", 1);
        encoder->flush();
        encoder->write("Ma", 2);
    }
    // Each flushed batch ends its own text: "M" gives "TQ" and its zero, then the unflushed "Ma"
    // gives "TWE" and a zero at destruction.
    EXPECT_EQ(second->getCPString().toUTF8(), std::string("TQ\0TWE\0", 7));

    // A closed target: closing encodes nothing, and neither does destruction.
    P<CStringOutStream> closed = createStringOutStream();
    {
        P<CBase64OutStream> encoder = makeObject<CBase64OutStream>(closed.get());
        encoder->write("Man", 3);
        encoder->close();
        EXPECT_TRUE(encoder->isClosed());
    }
    EXPECT_EQ(closed->size(), 0);
}

TEST(Base64Stream, DestructionSwallowsAFailingTarget) {
    P<CMemoryIOStream> target = createMemoryIOStream();
    {
        P<CBase64OutStream> encoder = makeObject<CBase64OutStream>(target.get());
        encoder->write("Man", 3);
        // Closing the target under the encoder leaves the pending "Man" nowhere to go; the test
        // passes only if the encoder's destruction lets no error escape, and the target stays
        // empty.
        target->close();
    }
    EXPECT_EQ(target->size(), 0);
}
