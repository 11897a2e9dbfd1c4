/*
 * Checks part streams, which expose a fixed range of a source stream and count positions from the
 * start of that range. The Fixture places a 10-byte part at offset 4 of 100 bytes whose values
 * equal their indexes, with the source already at 4. The tests then check reads, skips and exact
 * transfers against the part's end, along with the source's position, markers and a source moved
 * elsewhere.
 */
#include "framework/services/PartStream.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/URIErrors.h"
#include "framework/services/tests/ByteStreamSupport.h"

using namespace vexa;
using namespace vexa::test;

namespace {

std::string hundredBytes() {
    std::string bytes(100, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i);
    return bytes;
}

// A part of length 10 from byte 4 of 100 numbered bytes, the source at 4.
struct Fixture {
    P<CMemoryIOStream> source = streamOver(hundredBytes());
    P<IResetableInStream> part;
    Fixture() {
        source->seek(4);
        part = createResetablePartInStream(source.get(), 4, 10);
    }
};

std::string read(IInStream* stream, int32_t count) {
    std::string bytes(size_t(count), '\0');
    // A negative read result counts as nothing read, so the string never gets a negative size.
    bytes.resize(size_t(std::max(stream->read(bytes.data(), count), 0)));
    return bytes;
}

}  // namespace

TEST(PartStream, ReadsStopAtTheEndOfThePart) {
    Fixture f;
    EXPECT_EQ(f.part->size(), 10);
    EXPECT_EQ(f.part->position(), 0);
    // A request for 50 yields only bytes 4 through 13, leaving the source at 14 rather than at its
    // own end.
    EXPECT_EQ(read(f.part.get(), 50), hundredBytes().substr(4, 10));
    EXPECT_TRUE(f.part->isEnd());
    EXPECT_FALSE(f.source->isEnd());
    EXPECT_EQ(read(f.part.get(), 1), "");
    EXPECT_EQ(f.source->position(), 14);
}

TEST(PartStream, ExactTransfersBeyondThePartFail) {
    Fixture f;
    char bytes[11];
    // The exact read of 11 fails, yet the source still advances to the part's end at 14.
    EXPECT_THROW(f.part->readExact(bytes, 11), CEndOfStreamError);
    EXPECT_EQ(f.source->position(), 14);

    Fixture g;
    EXPECT_EQ(g.part->skip(4), 4);
    // After 4 are skipped only 6 remain, so asking for 100 returns 6.
    EXPECT_EQ(g.part->skip(100), 6);
    EXPECT_EQ(g.source->position(), 14);

    Fixture h;
    h.part->skipExact(10);
    EXPECT_THROW(h.part->skipExact(1), CEndOfStreamError);
    h.part->readExact(bytes, 0);
}

TEST(PartStream, AnEmptyPartIsAtItsEndAtOnce) {
    P<CMemoryIOStream> source = streamOver("abc");
    P<IInStream> part = createPartInStream(source.get(), 0, 0);
    EXPECT_TRUE(part->isEnd());
    EXPECT_EQ(read(part.get(), 3), "");
    char byte;
    part->readExact(&byte, 0);
    // An empty part never touches its source.
    EXPECT_EQ(source->position(), 0);
}

TEST(PartStream, MarkersOfTheSourceResetThePart) {
    Fixture f;
    read(f.part.get(), 3);
    P<IStreamMarker> marker = f.part->createMarker();
    read(f.part.get(), 100);
    f.part->reset(marker.get());
    EXPECT_EQ(f.part->position(), 3);
    // The reset returns to part position 3, which is source byte 7, so the rest is bytes 7 through
    // 13.
    EXPECT_EQ(read(f.part.get(), 100), hundredBytes().substr(7, 7));
}

TEST(PartStream, ASourceMovedBeyondThePartGivesNothing) {
    Fixture f;
    f.source->seek(50);
    // With the source at 50, past the part's end at 14, reads and skips give nothing and leave the
    // source where it is.
    EXPECT_EQ(read(f.part.get(), 10), "");
    EXPECT_EQ(f.part->skip(10), 0);
    EXPECT_TRUE(f.part->isEnd());
    EXPECT_EQ(f.source->position(), 50);
}

TEST(PartStream, ExactReadsCollectFromASourceThatGivesLittleAtATime) {
    P<CMeteredInStream> source = makeObject<CMeteredInStream>("abcdefgh", 3);
    // The metered source gives at most 3 bytes per read, so the exact read of 7 must gather them
    // over several reads; over a non-resetable source the part offers no reset.
    P<IInStream> part = createPartInStream(source.get(), 0, 7);
    char bytes[7];
    part->readExact(bytes, 7);
    EXPECT_EQ(std::string(bytes, 7), "abcdefg");
    EXPECT_TRUE(part->isEnd());
    EXPECT_EQ(interfaceCast<IResetableInStream>(part), nullptr);
}
