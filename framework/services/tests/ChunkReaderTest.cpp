/*
 * Tests CChunkId, CChunkWriter and CChunkReader together. The layout checked is an id of up to
 * four characters, padded with zero bytes, then a little-endian size of eight bytes, or four with
 * size32, then the payload. Nested writers write into their parent's stream, and a reader searches
 * chunks by id, hands out payload streams bounded by the chunk, and opens one sub-reader at a time
 * over a payload. Expected bytes come from the chunk and chunkHeader helpers or from literal
 * strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/ChunkReader.h"
#include "framework/services/ChunkWriter.h"
#include "framework/services/DataInStream.h"
#include "framework/services/DataOutStream.h"
#include "framework/services/tests/ByteStreamSupport.h"
#include "framework/services/tests/ChunkTestSupport.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// Builds a CChunkId from text; an id longer than four characters throws (see ValueTextAndLimits).
P<CChunkId> id(const char* text) {
    return createChunkId(String(text));
}

std::string messageOf(const CException& error) {
    return error.getMessage().toUTF8();
}

// A top-level writer over a new memory stream.
struct Written {
    // stream is declared before writer, so it is initialized first and exists when the writer is
    // built over it.
    P<CMemoryIOStream> stream = createMemoryIOStream();
    P<CChunkWriter> writer = makeObject<CChunkWriter>(stream.get(), false);
    std::string bytes() { return bytesOf(stream.get()); }
};

// A reader over fixed bytes, standing at their start.
P<CChunkReader> readerOver(const std::string& bytes, bool size32 = false) {
    return createChunkReader(streamOver(bytes).get(), size32);
}

std::string payloadOf(CChunkReader& reader) {
    P<IDataInStream> payload = reader.getChunkStream();
    // "(none)" marks that the reader gave no stream, which is the case for an empty payload and
    // for no current chunk, and differs from every payload used here.
    return payload ? readAll(payload.get()) : std::string("(none)");
}

}  // namespace

TEST(ChunkId, ValueTextAndLimits) {
    struct Case {
        const char* text;
        uint32_t value;
        std::string shown;
    } cases[] = {
        {"data", 0x61746164, "data"},
        {"ab", 0x00006261, std::string("ab\0\0", 4)},
        {"", 0, std::string(4, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        P<CChunkId> made = id(c.text);
        EXPECT_EQ(made->getValue(), c.value);
        String shown;
        made->toString(shown);
        EXPECT_EQ(std::string(static_cast<const char*>(toCPString(shown)->getData()), 4), c.shown);
    }
    // A default-built id has value 0, like the empty one.
    EXPECT_EQ(createChunkId()->getValue(), 0u);
    EXPECT_TRUE(id("lang")->equal(id("lang").get()));
    // "lan" is a prefix of "lang" but still compares unequal.
    EXPECT_FALSE(id("lang")->equal(id("lan").get()));
    try {
        id("langs");
        FAIL() << "five characters were taken";
    } catch (const CException& error) {
        EXPECT_EQ(messageOf(error), "Id too long. Only 4 characters allowed");
        // The error has no name, only its message.
        EXPECT_EQ(error.getName().toUTF8(), "");
    }
}

TEST(ChunkId, ReadsNothingWhenFewerThanFourBytesAreLeft) {
    P<CMemoryIOStream> stream = streamOver("abc");
    P<IDataInStream> data = createDataInStream(stream.get());
    P<CChunkId> read = createChunkId();
    // With only three bytes left, deserialize reports false and leaves the position at 0, so those
    // bytes are not consumed.
    EXPECT_FALSE(read->deserialize(*data));
    EXPECT_EQ(stream->position(), 0);
    stream = streamOver("STMPx");
    data = createDataInStream(stream.get());
    // From "STMPx" four bytes make the id and the 'x' is left.
    EXPECT_TRUE(read->deserialize(*data));
    EXPECT_TRUE(read->equal(id("STMP").get()));
}

TEST(ChunkWriter, LaysChunksOutAsTheFileHoldsThem) {
    struct Case {
        const char* id;
        bool size32;
        std::string payload;
        std::string bytes;
    } cases[] = {
        {"data", false, "12345", std::string("data\x05\0\0\0\0\0\0\0", 12) + "12345"},
        {"ab", false, "x", std::string("ab\0\0\x01\0\0\0\0\0\0\0x", 13)},
        {"vers", true, "xy", std::string("vers\x02\0\0\0xy", 10)},
        {"cmnt", false, "", std::string("cmnt\0\0\0\0\0\0\0\0", 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        P<CMemoryIOStream> stream = createMemoryIOStream();
        P<CChunkWriter> writer = makeObject<CChunkWriter>(stream.get(), c.size32);
        writer->writeChunk(id(c.id).get(), bytesPayload(c.payload).get());
        EXPECT_EQ(bytesOf(stream.get()), c.bytes);
        // The position ends right after the chunk's last byte.
        EXPECT_EQ(stream->position(), int64_t(c.bytes.size()));
    }
}

TEST(ChunkWriter, NestedSizesCoverTheirChunksAndSurviveLaterCloses) {
    Written out;
    P<CChunkWriter> outer = out.writer->openSubChunkWriter(id("STMP").get());
    P<CChunkWriter> inner = outer->openSubChunkWriter(id("data").get());
    inner->writeChunk(id("a").get(), bytesPayload("1").get());
    // A chunk written by the parent while the nested writer is open lands in
    // the nested payload: they share one stream.
    outer->writeChunk(id("b").get(), bytesPayload("22").get());
    // inner closes after b was written, so its size covers both a and b.
    inner->close();
    // c is written after inner closed, so it goes into STMP beside data.
    outer->writeChunk(id("c").get(), bytesPayload("").get());
    outer->close();
    out.writer->writeChunk(id("vers").get(), bytesPayload("v").get());
    // Closing everything again must not measure the closed chunks anew.
    out.writer->close();
    // Closing inner again, after everything above it closed, leaves the bytes unchanged.
    inner->close();

    // Ids shorter than four characters appear in the bytes padded with zeros.
    std::string data = chunk("a\0\0\0", "1") + chunk("b\0\0\0", "22");
    std::string expected = chunk("STMP", chunk("data", data) + chunk("c\0\0\0", "")) + chunk("vers", "v");
    EXPECT_EQ(out.bytes(), expected);
}

TEST(ChunkWriter, RefusesWritesWhenClosedOrWhileASubWriterIsOpen) {
    Written out;
    P<CChunkWriter> sub = out.writer->openSubChunkWriter(id("STMP").get());
    try {
        out.writer->openSubChunkWriter(id("SAMP").get());
        FAIL();
    } catch (const CException& error) {
        EXPECT_EQ(messageOf(error), "You already called (and closed) a SubChunkWriter.");
    }
    sub->close();
    // Once the first sub-writer is closed, a new one opens.
    EXPECT_NO_THROW(out.writer->openSubChunkWriter(id("SAMP").get())->close());
    out.writer->close();
    // The unary + turns each lambda without captures into a plain function pointer, so both share
    // one type in the initializer list. Writing a chunk, even with a null payload, and opening a
    // sub-writer both throw on a closed writer.
    for (auto attempt : {+[](CChunkWriter& w) { w.writeChunk(id("x").get(), nullptr); },
                         +[](CChunkWriter& w) { w.openSubChunkWriter(id("x").get()); }}) {
        try {
            attempt(*out.writer);
            FAIL();
        } catch (const CException& error) {
            EXPECT_EQ(messageOf(error), "CChunkWriter already closed");
        }
    }
}

TEST(ChunkWriter, DestroyingAWriterWithAnOpenSubWriterClosesBoth) {
    Written out;
    {
        P<CChunkWriter> outer = out.writer->openSubChunkWriter(id("STMP").get());
        P<CChunkWriter> inner = outer->openSubChunkWriter(id("data").get());
        inner->writeChunk(id("a").get(), bytesPayload("xyz").get());
        // Dropping the local pointer does not close inner, because outer still holds it open.
        inner = nullptr;  // still held, and open, by outer
    }
    // Destroying the top writer closes the still-open outer and inner writers, and every nested
    // size comes out covering its payload.
    out.writer = nullptr;
    EXPECT_EQ(out.bytes(), chunk("STMP", chunk("data", chunk("a\0\0\0", "xyz"))));
}

TEST(ChunkReader, ReadsBackWhatTheWriterWroteChunkByChunk) {
    Written out;
    out.writer->writeChunk(id("lang").get(), bytesPayload("de-DE").get());
    out.writer->writeChunk(id("apid").get(), bytesPayload("app").get());
    // The vers payload is the 32-bit value 2 written through a data stream, and it reads back with
    // readUInt32.
    out.writer->writeChunk(id("vers").get(), payload([](IDataOutStream& data) { data.writeUInt32(2); }).get());
    P<CChunkWriter> table = out.writer->openSubChunkWriter(id("STMP").get());
    table->writeChunk(id("RSID").get(), bytesPayload("r").get());
    table->writeChunk(id("data").get(), bytesPayload("entries").get());
    table->close();
    out.writer->close();

    P<CChunkReader> reader = readerOver(out.bytes());
    // Any order: each search starts from the top.
    ASSERT_TRUE(reader->nextChunk(id("vers").get()));
    EXPECT_EQ(reader->getChunkStream()->readUInt32(), 2u);
    ASSERT_TRUE(reader->nextChunk(id("lang").get()));
    EXPECT_EQ(payloadOf(*reader), "de-DE");
    // getCurrentSize gives the payload length, 5 for "de-DE".
    EXPECT_EQ(reader->getCurrentSize(), 5u);
    ASSERT_TRUE(reader->findChunk(id("apid").get()));
    EXPECT_EQ(payloadOf(*reader), "app");
    // findChunk only looks ahead.
    EXPECT_FALSE(reader->findChunk(id("lang").get()));
    EXPECT_FALSE(reader->findChunk(id("STMP").get()));  // the search ran out: only nextChunk starts over

    ASSERT_TRUE(reader->nextChunk(id("STMP").get()));
    // The sub-reader searches only inside the STMP payload.
    P<CChunkReader> nested = reader->openSubReader();
    ASSERT_TRUE(nested);
    ASSERT_TRUE(nested->nextChunk(id("data").get()));
    EXPECT_EQ(payloadOf(*nested), "entries");
    EXPECT_FALSE(nested->nextChunk(id("vers").get()));  // not beyond the nested payload
    // A second sub-reader while the first is still open is refused.
    try {
        reader->openSubReader();
        FAIL();
    } catch (const CException& error) {
        EXPECT_EQ(messageOf(error), "Please close the last sub-reader before you want to use a new one.");
    }
    // Closing the parent also closes the nested reader; the parent then finds nothing and gives no
    // stream.
    reader->close();
    EXPECT_FALSE(nested->isOpen());
    EXPECT_FALSE(reader->nextChunk(id("lang").get()));
    EXPECT_FALSE(reader->getChunkStream());
}

TEST(ChunkReader, ReadsThirtyTwoBitSizes) {
    // Both headers use four-byte sizes: lang holds 2 bytes and vers holds 1. vers is found first
    // even though lang comes first in the bytes.
    std::string bytes = std::string("lang\x02\0\0\0de", 10) + std::string("vers\x01\0\0\0\x02", 9);
    P<CChunkReader> reader = readerOver(bytes, true);
    ASSERT_TRUE(reader->nextChunk(id("vers").get()));
    EXPECT_EQ(payloadOf(*reader), "\x02");
    ASSERT_TRUE(reader->nextChunk(id("lang").get()));
    EXPECT_EQ(payloadOf(*reader), "de");
}

TEST(ChunkReader, EmptyDataAndEmptyPayloads) {
    // Over no bytes at all, every search fails and there is nothing to open.
    P<CChunkReader> empty = readerOver("");
    EXPECT_FALSE(empty->findChunk(id("lang").get()));
    EXPECT_FALSE(empty->nextChunk(id("lang").get()));
    EXPECT_FALSE(empty->getChunkStream());
    EXPECT_FALSE(empty->openSubReader());

    // An empty payload is found, also as the very last chunk, but has no stream.
    std::string bytes = chunk("cmnt", "") + chunk("vers", "2") + chunk("xdid", "");
    P<CChunkReader> reader = readerOver(bytes);
    for (const char* name : {"cmnt", "xdid"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(reader->nextChunk(id(name).get()));
        // An empty payload is found, but it has neither a stream nor a sub-reader.
        EXPECT_FALSE(reader->getChunkStream());
        EXPECT_FALSE(reader->openSubReader());
    }
    ASSERT_TRUE(reader->nextChunk(id("vers").get()));
    EXPECT_EQ(payloadOf(*reader), "2");
}

TEST(ChunkReader, APayloadStreamNeverReachesIntoTheNextChunk) {
    std::string bytes = chunk("lang", "de-DE") + chunk("apid", "app");
    P<CChunkReader> reader = readerOver(bytes);
    ASSERT_TRUE(reader->nextChunk(id("lang").get()));
    P<IDataInStream> first = reader->getChunkStream();
    char piece[3];
    // Reading three of the five payload bytes moves the position of that stream.
    first->readExact(piece, 3);
    // Asked for again after part of the payload was read, the stream still
    // starts and ends with the payload.
    P<IDataInStream> again = reader->getChunkStream();
    EXPECT_EQ(readAll(again.get()), "de-DE");
    EXPECT_TRUE(again->isEnd());
    // A further stream on the same chunk again yields all five bytes.
    EXPECT_EQ(readAll(reader->getChunkStream().get()), "de-DE");
    char more[10];
    P<IDataInStream> third = reader->getChunkStream();
    // Asking six bytes from the five-byte payload throws end-of-stream instead of going on into
    // the apid chunk.
    EXPECT_THROW(third->readExact(more, 6), CEndOfStreamError);
    // The search goes on behind the chunk, however much of it was read.
    ASSERT_TRUE(reader->findChunk(id("apid").get()));
    EXPECT_EQ(payloadOf(*reader), "app");
}

TEST(ChunkReader, RejectsChunksThatClaimMoreThanTheDataHolds) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* wanted;
    } cases[] = {
        {"size beyond the end", chunk("lang", "de") + chunkHeader("data", 1000) + "abc", "data"},
        {"huge size", chunkHeader("lang", ~uint64_t(0)) + "de", "vers"},
        {"size one past the end", chunkHeader("lang", 3) + "de", "lang"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<CChunkReader> reader = readerOver(c.bytes);
        try {
            reader->nextChunk(id(c.wanted).get());
            FAIL() << "the damaged size was taken";
        } catch (const CStreamError& error) {
            EXPECT_NE(messageOf(error).find("Damaged chunk data"), std::string::npos) << messageOf(error);
        }
        // The reader does not go on with a size it could not trust.
        EXPECT_FALSE(reader->findChunk(id(c.wanted).get()));
        EXPECT_FALSE(reader->getChunkStream());
    }
}

TEST(ChunkReader, NeedsAStreamThatCanGoBack) {
    // CMeteredInStream offers only forward reads and skips; createChunkReader refuses it with an
    // invalid-argument error.
    P<CMeteredInStream> forwardOnly = makeObject<CMeteredInStream>(chunk("lang", "de"));
    EXPECT_THROW(createChunkReader(forwardOnly.get(), false), CInvalidArgError);
}
