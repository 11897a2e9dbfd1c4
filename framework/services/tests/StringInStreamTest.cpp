/*
 * Tests of the input stream that serves the bytes of a string: narrow text gives its bytes as they
 * are, wide text gives each UTF-16 unit as two bytes, and the stream has no reset, seek or output
 * interface. The last test covers the tokenizer that splits a string into lines.
 */
#include "framework/services/StringInStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/URIErrors.h"
#include "framework/services/tests/ByteStreamSupport.h"

using namespace vexa;
using namespace vexa::test;

TEST(StringInStream, NarrowTextGivesItsBytesUnchanged) {
    P<IInStream> stream = makeObject<CStringInStream>("ab\xE9");
    EXPECT_EQ(stream->size(), 3);
    EXPECT_EQ(stream->uri(), nullptr);
    char piece[4];
    // Asking for four of the three bytes throws at the end, yet the three bytes before it are
    // already in the buffer, as the next check shows.
    EXPECT_THROW(stream->readExact(piece, 4), CEndOfStreamError);
    EXPECT_EQ(std::string(piece, 3), "ab\xE9");
    EXPECT_TRUE(stream->isEnd());
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    EXPECT_THROW(stream->read(piece, 1), CStreamClosedError);
}

TEST(StringInStream, WideTextGivesItsUnitsLowByteFirst) {
    // The single unit of U+20AC comes out as 0xAC and then 0x20.
    EXPECT_EQ(readAll(makeObject<CStringInStream>(u"a\u20AC").get()), std::string("a\0\xAC\x20", 4));
    // The creator takes every unit of the string, a NUL among them.
    EXPECT_EQ(readAll(createStringInStream(String::fromU16(std::u16string(u"x\0y", 3))).get()),
              std::string("x\0\0\0y\0", 6));
    EXPECT_EQ(createStringInStream(String())->size(), 0);
}

TEST(StringInStream, CanOnlyBeRead) {
    P<IInStream> stream = createStringInStream(String("abc"));
    EXPECT_EQ(interfaceCast<IResetableInStream>(stream), nullptr);
    EXPECT_EQ(interfaceCast<ISeekableInStream>(stream), nullptr);
    EXPECT_EQ(interfaceCast<IOutStream>(stream), nullptr);
    EXPECT_EQ(stream->skip(4), 4);
    EXPECT_EQ(stream->position(), 4);
}

TEST(StringLineTokenizer, SplitsAtLineFeedsWithoutCarriageReturns) {
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"one\r\ntwo\r\n\r\nthree", {u"one", u"two", u"", u"three"}},
        {u"a\nb\n", {u"a", u"b"}},
        {u"a\n\nb", {u"a", u"", u"b"}},
        {u"\n", {u""}},
        {u"a\rb", {u"ab"}},
        {u"\r\r\n", {u""}},
        {u"", {}},
        {u"single", {u"single"}},
    };
    // Carriage returns are dropped wherever they stand, not only before a line feed, and a final
    // line feed closes the last line without starting an empty one.
    for (const Case& c : cases) {
        CStringLineTokenizerEnum lines{String(c.text)};
        std::vector<std::u16string> got;
        while (lines.hasMoreElements()) got.push_back(lines.nextToken().toU16());
        EXPECT_EQ(got, c.lines) << String(c.text).toUTF8();
        // Past the end, nextToken gives an empty string instead of throwing.
        EXPECT_EQ(lines.nextToken().toU16(), u"");
        EXPECT_FALSE(lines.hasMoreElements());
    }
}
