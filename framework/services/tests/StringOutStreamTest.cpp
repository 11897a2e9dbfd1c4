/*
 * Tests of the output stream that gathers written bytes in memory and gives them back as text,
 * either decoded as UTF-8 or with each byte as one character.
 */
#include "framework/services/StringOutStream.h"

#include <gtest/gtest.h>

#include <string>

using namespace vexa;

TEST(StringOutStream, CollectsBytesAsText) {
    P<CStringOutStream> stream = createStringOutStream();
    EXPECT_EQ(stream->getString().toU16(), u"");
    EXPECT_EQ(stream->getCPString().toU16(), u"");
    stream->write("\xC3\xA9", 2);
    EXPECT_EQ(stream->size(), 2);
    EXPECT_EQ(stream->position(), 2);
    EXPECT_EQ(stream->getString().toU16(), u"\u00E9");
    EXPECT_EQ(stream->getCPString().toU16(), u"\u00C3\u00A9");
    EXPECT_EQ(stream->uri(), nullptr);
}

TEST(StringOutStream, GrowsPastItsCapacityAndTakesWritesAfterClose) {
    P<CStringOutStream> stream = makeObject<CStringOutStream>(4);
    stream->write("0123456", 7);
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    // Writes after close are still taken, so the size is 7 plus 3.
    EXPECT_EQ(stream->writeSome("789", 3), 3);
    stream->flush();
    EXPECT_EQ(stream->size(), 10);
    EXPECT_EQ(stream->getString().toUTF8(), "0123456789");
}
