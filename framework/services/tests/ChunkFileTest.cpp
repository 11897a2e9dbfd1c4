/*
 * Tests chf::CChunkFile, its nested chunk iterators and chunk streams, and the file-backed
 * chf::CVexaFileStream. The bytes come from the chunkFile, chunk and chunkHeader helpers or from a
 * CChunkWriter. Pointers returned by create, openChunkIterator and openChunkStream are handed to a
 * P through adopt. The cases cover walking and rewinding, nested walks bounded by their parent
 * chunk, reads that stop at a chunk's end, refusal of damaged sizes, edits that resize every
 * enclosing chunk, and a file stream that refuses to write or resize.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/ChunkFile.h"
#include "framework/services/ChunkFileStream.h"
#include "framework/services/ChunkWriter.h"
#include "framework/services/tests/ByteStreamSupport.h"
#include "framework/services/tests/ChunkTestSupport.h"

using namespace vexa;
using namespace vexa::test;
using chf::chunkId;

namespace {

// Takes the raw pointer into a P with attach rather than assignment; every factory result in this
// file goes through here.
template <class T>
P<T> adopt(T* object) {
    P<T> held;
    held.attach(object);
    return held;
}

// Members are destroyed in reverse order, so file goes before bytes and can still write its
// headers into them as it goes.
struct OpenFile {
    P<CMemoryChunkStream> bytes;
    P<chf::CChunkFile> file;
};

OpenFile open(const std::string& content) {
    // file starts null because create needs the stream in bytes, which exists only once the struct
    // is built.
    OpenFile opened{adopt(new CMemoryChunkStream(content)), nullptr};
    opened.file = adopt(chf::CChunkFile::create(opened.bytes.get()));
    return opened;
}

// Turns each id back into four characters by copying the uint32's bytes as they lie in memory, so
// ids compare as the text they were built from.
std::vector<std::string> idsOf(chf::CChunkIterator& iterator) {
    std::vector<std::string> ids;
    while (iterator.next()) {
        uint32_t value = iterator.getId();
        ids.push_back(std::string(reinterpret_cast<const char*>(&value), 4));
    }
    return ids;
}

// Reads the whole payload in one call and checks the stream then stands at its size, so a payload
// whose reported length disagrees with its bytes shows up.
std::string payloadOf(chf::CChunkIterator& iterator) {
    P<chf::CChunkStream> payload = adopt(iterator.openChunkStream());
    std::string bytes(size_t(payload->getSize()), '\0');
    payload->read(bytes.data(), int32_t(bytes.size()));
    EXPECT_EQ(payload->getPosition(), payload->getSize());
    return bytes;
}

// The chunks a chunk writer puts behind the file header, as the language
// files are written.
std::string writtenArea() {
    P<CMemoryIOStream> stream = createMemoryIOStream();
    // With false the writer uses eight-byte sizes, the same layout the chunk() helper builds.
    P<CChunkWriter> writer = makeObject<CChunkWriter>(stream.get(), false);
    writer->writeChunk(createChunkId(String("RSID")).get(), bytesPayload("r").get());
    writer->writeChunk(createChunkId(String("lang")).get(), bytesPayload("de-DE").get());
    writer->writeChunk(createChunkId(String("cmnt")).get(), bytesPayload("hello").get());
    writer->close();
    return bytesOf(stream.get());
}

}  // namespace

TEST(ChunkFile, WalksTheChunksAChunkWriterWrote) {
    OpenFile opened = open(chunkFile(writtenArea()));
    // The file header begins with the eight type characters; DamagedSizesAreRefused builds the
    // same header by hand, followed by a 64-bit area length.
    EXPECT_EQ(std::string(opened.file->getType(), 8), "URESFILE");
    chf::CChunkFile& file = *opened.file;
    ASSERT_TRUE(file.next());
    EXPECT_EQ(file.getId(), chunkId("RSID"));
    // next moves past the RSID payload without it being read.
    ASSERT_TRUE(file.next());
    EXPECT_EQ(file.getId(), chunkId("lang"));
    EXPECT_EQ(payloadOf(file), "de-DE");
    ASSERT_TRUE(file.next());
    EXPECT_EQ(file.getId(), chunkId("cmnt"));
    // Past the last chunk, next keeps returning false and there is no chunk to open a stream on;
    // reset then starts the walk again from the first chunk.
    EXPECT_FALSE(file.next());
    EXPECT_FALSE(file.next());
    EXPECT_FALSE(file.openChunkStream());
    file.reset();
    ASSERT_TRUE(file.next());
    EXPECT_EQ(file.getId(), chunkId("RSID"));
}

TEST(ChunkFile, ShapesOfChunkAreas) {
    struct Case {
        const char* name;
        std::string area;
        std::vector<std::string> ids;
    } cases[] = {
        {"no chunks", "", {}},
        {"empty payload at the very end", chunk("vers", "2") + chunk("cmnt", ""), {"vers", "cmnt"}},
        {"a truncated header ends the walk", chunk("vers", "2") + "cmnt\x01", {"vers"}},
    };
    // The truncated case ends with "cmnt\x01", five bytes, fewer than a full header of four id
    // bytes and eight size bytes, so the walk stops quietly after "vers" instead of failing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFile opened = open(chunkFile(c.area));
        EXPECT_EQ(idsOf(*opened.file), c.ids);
    }
    // Bytes behind the declared area do not belong to it.
    std::string trailing = chunkFile(chunk("vers", "2")) + chunk("lang", "de");
    // The area length in the header covers only the vers chunk, so the lang chunk appended behind
    // it is never reached.
    OpenFile opened = open(trailing);
    EXPECT_EQ(idsOf(*opened.file), std::vector<std::string>{"vers"});
}

TEST(ChunkFile, NestedIteratorsStopAtTheirChunksEnd) {
    std::string area = chunk("STMP", chunk("RSID", "r") + chunk("data", "1234")) + chunk("SAMP", chunk("data", ""));
    OpenFile opened = open(chunkFile(area));
    ASSERT_TRUE(opened.file->next());
    // The nested iterator covers only the STMP payload, so it yields RSID and data and then stops
    // before SAMP.
    P<chf::CChunkIterator> nested = adopt(opened.file->openChunkIterator());
    EXPECT_EQ(idsOf(*nested), (std::vector<std::string>{"RSID", "data"}));
    nested->reset();
    // After reset, two next calls land on data again.
    ASSERT_TRUE(nested->next() && nested->next());
    EXPECT_EQ(payloadOf(*nested), "1234");
    // The parent walks on independently of its open child.
    ASSERT_TRUE(opened.file->next());
    EXPECT_EQ(opened.file->getId(), chunkId("SAMP"));
}

TEST(ChunkFile, AReadPastAChunksEndTakesNothingBehindIt) {
    OpenFile opened = open(chunkFile(chunk("lang", "de") + chunk("cmnt", "secret")));
    ASSERT_TRUE(opened.file->next());
    P<chf::CChunkStream> payload = adopt(opened.file->openChunkStream());
    char buffer[8] = "-------";
    // Only two payload bytes exist for the eight-byte read. It throws, yet "de" has been copied
    // and the rest of the buffer, including the array's closing zero, is left as it was; nothing
    // is taken from the cmnt chunk behind.
    EXPECT_THROW(payload->read(buffer, 8), CEndOfStreamError);
    EXPECT_EQ(std::string(buffer, 8), std::string("de-----\0", 8));
    EXPECT_EQ(payload->getPosition(), 2);
    // At the chunk's end even a one-byte read throws.
    EXPECT_THROW(payload->read(buffer, 1), CEndOfStreamError);
}

TEST(ChunkFile, DamagedSizesAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        bool atCreate;
    } cases[] = {
        {"area longer than the file", std::string("URESFILE") + le64(100) + chunk("vers", "2"), true},
        {"chunk longer than the area", chunkFile(chunk("vers", "2") + chunkHeader("STMP", 50) + "xx"), false},
        {"nested chunk longer than its parent",
         chunkFile(chunk("STMP", chunkHeader("data", 9) + "12345678") + chunk("vers", "2")), false},
        {"size that is negative as a signed number", chunkFile(chunkHeader("STMP", ~uint64_t(0)) + "x"), false},
    };
    // atCreate marks damage that create itself must refuse; the other cases surface only during
    // the walk. The cases are: an area length of 100 over a far shorter file; STMP claiming 50
    // bytes with two present; a nested data chunk claiming 9 bytes where its parent leaves 8; and
    // an all-ones size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            OpenFile opened = open(c.bytes);
            // Reaching this line means create accepted the bytes, which is expected only for cases
            // not marked atCreate.
            ASSERT_FALSE(c.atCreate);
            chf::CChunkIterator* walked = opened.file.get();
            P<chf::CChunkIterator> nested;
            // The walk steps into each STMP it meets, so damage inside a nested chunk is reached
            // as well; walked moves to the nested iterator and does not come back out.
            while (walked->next()) {
                if (walked->getId() == chunkId("STMP")) {
                    nested = adopt(walked->openChunkIterator());
                    walked = nested.get();
                }
            }
            FAIL() << "the damage went unnoticed";
        } catch (const CStreamError& error) {
            // Any stream error passes as long as its message names the damage.
            EXPECT_NE(error.getMessage().toUTF8().find("Damaged chunk"), std::string::npos);
        }
    }
    // Nine bytes are too short for the eight-byte area length, so create fails with end-of-stream
    // rather than with a damage message.
    EXPECT_THROW(open("URESFILE\x01"), CEndOfStreamError);
}

TEST(ChunkFile, EditingKeepsEveryEnclosingSizeRight) {
    std::string area = chunk("STMP", chunk("data", "ab") + chunk("more", "z")) + chunk("vers", "2");
    OpenFile opened = open(chunkFile(area));
    {
        ASSERT_TRUE(opened.file->next());
        P<chf::CChunkIterator> table = adopt(opened.file->openChunkIterator());
        ASSERT_TRUE(table->next());
        // Streams on data and on its sibling more are open at the same time, so the edits on one
        // can be checked through the other.
        P<chf::CChunkStream> data = adopt(table->openChunkStream());
        P<chf::CChunkStream> more;
        {
            ASSERT_TRUE(table->next());
            more = adopt(table->openChunkStream());
        }
        // Growing by writing past the end, then inserting and removing inside.
        data->seek(2);
        data->write("cdef", 4);
        data->seek(0);
        data->insertSpace(2);
        data->write("XY", 2);
        data->seek(4);
        data->removeSpace(1);
        EXPECT_EQ(data->getSize(), 7);
        // A sibling behind the edited chunk moved with its bytes.
        std::string tail(1, '\0');
        more->seek(0);
        // more now sits five bytes further on in the file, yet reading it through its own stream
        // still gives "z".
        more->read(tail.data(), 1);
        EXPECT_EQ(tail, "z");
    }
    opened.file = nullptr;  // the headers are written as the views go
    std::string expected = chunk("STMP", chunk("data", "XYabdef") + chunk("more", "z")) + chunk("vers", "2");
    // The expected bytes show the data size grown to 7 and the enclosing STMP size grown with it,
    // with vers unchanged behind.
    EXPECT_EQ(opened.bytes->bytes, chunkFile(expected));
}

TEST(ChunkFile, FileStreamReadsAFileByPathAndCannotResizeIt) {
    // The process id in the name keeps test processes that run at the same time on different
    // files.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("plv-chunkfile-" + std::to_string(::getpid()) + ".bin");
    {
        std::ofstream out(path, std::ios::binary);
        std::string bytes = chunkFile(writtenArea());
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    {
        P<chf::CVexaFileStream> stream = adopt(new chf::CVexaFileStream(String::fromUTF8(path.string()), 1));
        P<chf::CChunkFile> file = adopt(chf::CChunkFile::create(stream.get()));
        ASSERT_TRUE(file->next() && file->next());
        EXPECT_EQ(payloadOf(*file), "de-DE");
        stream->seek(0);
        EXPECT_THROW(stream->insertSpace(1), CMethodNotImplementedError);
        EXPECT_THROW(stream->removeSpace(1), CMethodNotImplementedError);
        EXPECT_THROW(stream->write("x", 1), CMethodNotImplementedError);
    }
    std::filesystem::remove(path);
}
