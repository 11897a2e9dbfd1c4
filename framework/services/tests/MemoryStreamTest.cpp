/*
 * Checks the in-memory read-write stream through its public calls: behaviour when empty,
 * overwriting versus extending, sharing a caller's memory block, seek bounds, refusal after close,
 * markers, clearing, a block shrunk underneath, buffer growth, concurrent writers and interface
 * casts. Each test builds its own stream and reads the bytes back through bytesOf or readAll, so
 * no test depends on another's state.
 */
#include "framework/services/MemoryStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <thread>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/tests/ByteStreamSupport.h"
#include "framework/win32/DiskStream.h"

using namespace vexa;
using namespace vexa::test;

TEST(MemoryStream, AnEmptyStreamIsAtItsEnd) {
    P<CMemoryIOStream> stream = createMemoryIOStream();
    char byte = 0;
    EXPECT_TRUE(stream->isEnd());
    // Plain read and skip report 0 bytes instead of throwing; only the exact forms fail, and only
    // when they need at least one byte.
    EXPECT_EQ(stream->read(&byte, 1), 0);
    EXPECT_EQ(stream->skip(5), 0);
    stream->readExact(&byte, 0);
    stream->skipExact(0);
    try {
        stream->readExact(&byte, 1);
        FAIL() << "no error";
    } catch (const CEndOfStreamError& error) {
        EXPECT_EQ(error.getMessage().toUTF8(), "Unexpected end of data stream.");
    }
    EXPECT_THROW(stream->skipExact(1), CEndOfStreamError);
    EXPECT_EQ(stream->uri(), nullptr);
}

TEST(MemoryStream, WritesOverwriteInTheMiddleAndExtendAtTheEnd) {
    P<CMemoryIOStream> stream = createMemoryIOStream();
    stream->write("abc", 3);
    stream->seek(1);
    // Writing 5 bytes at position 1 of "abc" replaces "bc" and appends the rest, so the size grows
    // to 1 + 5 = 6 and the position ends after the last byte written.
    stream->write("12345", 5);
    EXPECT_EQ(stream->size(), 6);
    EXPECT_EQ(stream->position(), 6);
    EXPECT_EQ(bytesOf(stream.get()), "a12345");

    stream->seek(2);
    char piece[10] = {};
    // From position 2 of 6 bytes only 4 remain, so a request for 10 returns 4 and leaves the
    // stream at its end.
    EXPECT_EQ(stream->read(piece, 10), 4);
    EXPECT_EQ(std::string(piece, 4), "2345");
    EXPECT_TRUE(stream->isEnd());
}

TEST(MemoryStream, ReadsABlockItWasGivenAndSharesIt) {
    P<IMemoryBlock> block = createMemoryBlock(5, "hello");
    // The stream starts at 0 over the block's 5 bytes, and its writes land in that same block, as
    // the checks below show.
    P<CMemoryIOStream> stream = createMemoryIOStream(block.get());
    EXPECT_EQ(stream->size(), 5);
    EXPECT_EQ(stream->position(), 0);
    EXPECT_EQ(readAll(stream.get()), "hello");
    stream->write("!", 1);
    EXPECT_EQ(bytesOf(block.get()), "hello!");
    EXPECT_EQ(stream->getMemoryBlock().get(), block.get());
}

TEST(MemoryStream, SeeksStayWithinZeroAndTheSize) {
    struct Case {
        const char* what;
        std::function<void(CMemoryIOStream&)> move;
        int64_t expected;  // -1: CInvalidArgError
    };
    // Valid targets run from 0 to the size inclusive; seekFromEnd takes zero or negative offsets
    // (-3 gives 10 - 3 = 7), and relative moves count from 4.
    const Case cases[] = {
        {"seek to the size", [](CMemoryIOStream& s) { s.seek(10); }, 10},
        {"seek past the size", [](CMemoryIOStream& s) { s.seek(11); }, -1},
        {"seek before 0", [](CMemoryIOStream& s) { s.seek(-1); }, -1},
        {"from the end by 0", [](CMemoryIOStream& s) { s.seekFromEnd(0); }, 10},
        {"from the end by -3", [](CMemoryIOStream& s) { s.seekFromEnd(-3); }, 7},
        {"from the end past the start", [](CMemoryIOStream& s) { s.seekFromEnd(-11); }, -1},
        {"from the end forwards", [](CMemoryIOStream& s) { s.seekFromEnd(1); }, -1},
        {"relative by 0", [](CMemoryIOStream& s) { s.seekRelative(0); }, 4},
        {"relative by -4", [](CMemoryIOStream& s) { s.seekRelative(-4); }, 0},
        {"relative past the size", [](CMemoryIOStream& s) { s.seekRelative(7); }, -1},
    };
    for (const Case& c : cases) {
        // A fresh stream at position 4 for each case, so a refused move must leave the position at
        // 4.
        P<CMemoryIOStream> stream = streamOver("0123456789");
        stream->seek(4);
        if (c.expected < 0) {
            EXPECT_THROW(c.move(*stream), CInvalidArgError) << c.what;
            EXPECT_EQ(stream->position(), 4) << c.what;
        } else {
            c.move(*stream);
            EXPECT_EQ(stream->position(), c.expected) << c.what;
        }
    }
}

TEST(MemoryStream, AClosedStreamRefusesTransfersButStillAnswers) {
    P<CMemoryIOStream> stream = streamOver("abc");
    stream->seek(1);
    P<IStreamMarker> marker = stream->createMarker();
    stream->close();
    char byte;
    // Every transfer or position change, including flush, marker creation and seek, must throw
    // CStreamClosedError.
    const std::function<void()> refused[] = {
        [&] { stream->read(&byte, 1); }, [&] { stream->skip(1); },
        [&] { stream->write("x", 1); },  [&] { stream->flush(); },
        [&] { stream->createMarker(); }, [&] { stream->reset(marker.get()); },
        [&] { stream->seek(0); },        [&] { stream->readExact(&byte, 1); },
    };
    for (const auto& call : refused) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const CStreamClosedError& error) {
            EXPECT_EQ(error.getMessage().toUTF8(), "The stream has been closed.");
        }
    }
    // Queries still answer after close; isEnd is false because position 1 is short of size 3.
    EXPECT_TRUE(stream->isClosed());
    EXPECT_EQ(stream->position(), 1);
    EXPECT_EQ(stream->size(), 3);
    EXPECT_FALSE(stream->isEnd());
    EXPECT_EQ(bytesOf(stream.get()), "abc");
}

TEST(MemoryStream, MarkersReturnToTheirPositionAnyNumberOfTimes) {
    P<CMemoryIOStream> stream = createMemoryIOStream();
    stream->write("ab", 2);
    P<IStreamMarker> atTwo = stream->createMarker();
    stream->write("0123456789", 10);
    stream->reset(atTwo.get());
    EXPECT_EQ(stream->position(), 2);
    stream->seek(0);
    stream->skip(5);
    P<IStreamMarker> atFive = stream->createMarker();
    stream->seekFromEnd(0);
    stream->reset(atTwo.get());
    EXPECT_EQ(stream->position(), 2);
    stream->reset(atFive.get());
    EXPECT_EQ(stream->position(), 5);
    atFive->discard();
    stream->reset(atFive.get());
    EXPECT_EQ(stream->position(), 5);

    // The marker interface of the memory stream is its own.
    P<IStreamMarker> diskMarker = makeObject<win32::CDiskIOStream::CMarker>(int64_t(1));
    // A marker of another stream type fails the cast and a null marker is an invalid argument;
    // neither moves the position.
    EXPECT_THROW(stream->reset(diskMarker.get()), CCastError);
    EXPECT_THROW(stream->reset(nullptr), CInvalidArgError);
    EXPECT_EQ(stream->position(), 5);
}

TEST(MemoryStream, ClearEmptiesButKeepsTheStreamOpen) {
    P<CMemoryIOStream> stream = streamOver(std::string(100, 'x'));
    stream->seek(50);
    P<IStreamMarker> marker = stream->createMarker();
    // Drops all 100 bytes and returns to 0; the marker taken at 50 is refused afterwards.
    stream->clear();
    EXPECT_EQ(stream->size(), 0);
    EXPECT_EQ(stream->position(), 0);
    EXPECT_FALSE(stream->isClosed());
    EXPECT_THROW(stream->reset(marker.get()), CInvalidArgError);
    stream->write("y", 1);
    EXPECT_EQ(bytesOf(stream.get()), "y");
}

TEST(MemoryStream, ABlockShrunkBehindTheStreamIsReadAsEnded) {
    P<IMemoryBlock> block = createMemoryBlock(10, "0123456789");
    P<CMemoryIOStream> stream = createMemoryIOStream(block.get());
    stream->seek(8);
    block->setSize(3);
    char piece[4];
    EXPECT_EQ(stream->read(piece, 4), 0);
    EXPECT_EQ(stream->skip(4), 0);
    EXPECT_TRUE(stream->isEnd());
    // Writing at position 8 after the block was cut to 3 regrows it to 9 bytes, with the gap 3..7
    // read back as zeros.
    stream->write("!", 1);
    EXPECT_EQ(bytesOf(block.get()), std::string("012\0\0\0\0\0!", 9));
}

TEST(MemoryStream, ManySmallWritesReallocateOnlyLogarithmicallyOften) {
    P<CMemoryIOStream> stream = createMemoryIOStream();
    P<IMemoryBlock> block = stream->getMemoryBlock();
    // Each distinct data address seen after a write means the block's storage was moved.
    std::set<const uint8_t*> buffers;
    for (int32_t i = 0; i < 200000; ++i) {
        uint8_t byte = uint8_t(i);
        stream->write(&byte, 1);
        buffers.insert(block->getData());
    }
    EXPECT_EQ(stream->size(), 200000);
    // Growth that at least doubles needs about 18 buffers for 200000 bytes, since 2^18 is 262144;
    // the bound of 40 leaves room for a smaller factor.
    EXPECT_LT(buffers.size(), 40u);
    for (int32_t i = 0; i < 200000; i += 997) ASSERT_EQ(block->getData()[i], uint8_t(i));
}

TEST(MemoryStream, ThreadsSharingAStreamWriteWholeRecords) {
    P<CMemoryIOStream> stream = createMemoryIOStream();
    auto writer = [&stream](char tag) {
        for (int i = 0; i < 2000; ++i) {
            char record[4] = {tag, tag, tag, tag};
            stream->write(record, 4);
        }
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();
    std::string all = bytesOf(stream.get());
    ASSERT_EQ(all.size(), 16000u);
    // 2 threads × 2000 records × 4 bytes = 16000; every aligned group of four must hold a single
    // tag, so no record is split by the other thread's write.
    for (size_t i = 0; i < all.size(); i += 4) ASSERT_EQ(all.substr(i, 4), std::string(4, all[i])) << i;
}

TEST(MemoryStream, AnswersEveryStreamInterface) {
    P<CMemoryIOStream> stream = createMemoryIOStream();
    // Seekable and resetable in both directions, but not peekable.
    EXPECT_NE(interfaceCast<ISeekableIOStream>(stream), nullptr);
    EXPECT_NE(interfaceCast<ISeekableInStream>(stream), nullptr);
    EXPECT_NE(interfaceCast<ISeekableOutStream>(stream), nullptr);
    EXPECT_NE(interfaceCast<IResetableStream>(stream), nullptr);
    EXPECT_EQ(interfaceCast<IPeekableInStream>(stream), nullptr);

    // Written as a plain output stream, read back as an input stream.
    IOutStream* out = interfaceCast<IOutStream>(stream);
    EXPECT_EQ(out->writeSome("xyz", 3), 3);
    out->flush();
    interfaceCast<ISeekableInStream>(stream)->seek(0);
    EXPECT_EQ(readAll(interfaceCast<IInStream>(stream)), "xyz");
}
