/*
 * Checks an emulator that adds markers and reset to a forward-only source. While markers exist,
 * bytes read or skipped from the source are also kept in a spill file opened through the stream
 * manager. A reset replays those bytes before reading continues from the source. The fixture
 * routes file creation through CRecordingDiskFactory, which notes each path, mode and owner, while
 * openDescriptors counts the process's open files. Together they let the tests check when the
 * spill file appears, that it is private, and that it is closed and removed once no marker needs
 * it.
 */
#include "framework/services/ResetableStreamEmulator.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/tests/ByteStreamSupport.h"
#include "framework/win32/DiskStream.h"
#include "framework/win32/Pathes.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// Bytes that differ from position to position, so a byte read from the wrong
// place shows.
std::string patternBytes(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Opens spill files as the disk-stream factory does and notes what they were
// when they were opened.
class CRecordingDiskFactory : public win32::CDiskStreamFactory {
public:
    struct Opened {
        std::string path;
        unsigned mode;
        bool ownedByUs;
    };

    // Records the file's permission bits and whether the current user owns it at the moment of the
    // call, then lets the base factory open it as usual; a path with no file records mode 0 and
    // not owned.
    P<IResetableIOStream> tryCreateResetableIOStream(IURI* uri, int32_t share, int32_t open,
                                                     bool deleteOnClose) override {
        String path;
        uriToPath(path, uri, false);
        struct stat info {};
        bool there = ::stat(path.toUTF8().c_str(), &info) == 0;
        opened.push_back(
            {path.toUTF8(), there ? unsigned(info.st_mode & 07777) : 0u, there && info.st_uid == ::getuid()});
        return CDiskStreamFactory::tryCreateResetableIOStream(uri, share, open, deleteOnClose);
    }

    std::vector<Opened> opened;
};

size_t openDescriptors() {
    size_t count = 0;
    // Counts the entries of /proc/self/fd, which also include the directory's own entries and the
    // descriptor opendir holds; these extras are the same on every call, so only differences
    // between counts matter.
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir)) ++count;
        ::closedir(dir);
    }
    return count;
}

class ResetableStreamEmulatorTest : public ::testing::Test {
protected:
    // A forward-only source that hands out at most pieceSize bytes per read.
    P<CResetableInStreamEmulator> over(const std::string& bytes, int32_t pieceSize = 1 << 30) {
        source = makeObject<CMeteredInStream>(bytes, pieceSize);
        // The source is kept in the fixture so tests can check how much the emulator asked of it
        // at once.
        return makeObject<CResetableInStreamEmulator>(source.get(), false, manager.get());
    }

    static std::string readText(IInStream& stream, int32_t count) {
        std::string bytes(size_t(count), '\0');
        bytes.resize(size_t(stream.read(bytes.data(), count)));
        return bytes;
    }

    CPrivateObjFactoryScope scope;
    P<CRecordingDiskFactory> factory = makeObject<CRecordingDiskFactory>();
    // Built after factory, since members initialize in declaration order, and given it so spill
    // files pass through the recorder.
    P<CStreamManager> manager = [this] {
        P<CStreamManager> made = makeObject<CStreamManager>();
        made->addFactory(factory.get());
        return made;
    }();
    P<CMeteredInStream> source;
};

}  // namespace

TEST_F(ResetableStreamEmulatorTest, AResetReplaysTheBytesAndReadingGoesOnFromTheSource) {
    const std::string bytes = patternBytes(300);
    // With 37 bytes per source read, the exact read of 100 spans several source reads, all of
    // which must be kept for the replay.
    P<CResetableInStreamEmulator> stream = over(bytes, 37);
    P<IStreamMarker> marker = stream->createMarker();
    std::string first(100, '\0');
    stream->readExact(first.data(), 100);
    EXPECT_EQ(first, bytes.substr(0, 100));
    stream->reset(marker.get());
    EXPECT_EQ(stream->position(), 0);
    EXPECT_FALSE(stream->isEnd());

    std::string again(100, '\0');
    stream->readExact(again.data(), 100);
    EXPECT_EQ(again, bytes.substr(0, 100));
    // After the replay, reading continues from the source at 100, with nothing lost or repeated.
    EXPECT_EQ(readAll(stream.get()), bytes.substr(100));
    EXPECT_TRUE(stream->isEnd());
}

TEST_F(ResetableStreamEmulatorTest, MarkersReturnToTheirOwnPositionsInAnyOrder) {
    const std::string bytes = patternBytes(200);
    P<CResetableInStreamEmulator> stream = over(bytes);
    EXPECT_EQ(readText(*stream, 10), bytes.substr(0, 10));
    P<IStreamMarker> at10 = stream->createMarker();
    EXPECT_EQ(readText(*stream, 40), bytes.substr(10, 40));
    P<IStreamMarker> at50 = stream->createMarker();
    EXPECT_EQ(readText(*stream, 100), bytes.substr(50, 100));

    // Resets alternate between the markers in both directions, and each 20-byte read must match
    // that marker's offset.
    for (auto [marker, position] : {std::pair{at50.get(), 50}, {at10.get(), 10}, {at50.get(), 50}, {at10.get(), 10}}) {
        stream->reset(marker);
        EXPECT_EQ(stream->position(), position);
        EXPECT_EQ(readText(*stream, 20), bytes.substr(size_t(position), 20));
    }
    // Discarding one marker leaves the other intact, still replaying from 50 to the end.
    at10->discard();
    stream->reset(at50.get());
    EXPECT_EQ(readAll(stream.get()), bytes.substr(50));
}

TEST_F(ResetableStreamEmulatorTest, SkippedBytesGoToTheSpillFileInSmallChunksAndAreReplayed) {
    const std::string bytes = patternBytes(6000);
    P<CResetableInStreamEmulator> stream = over(bytes);
    P<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(stream->skip(5000), 5000);
    // Skipping while a marker exists still pulls the bytes through to store them, in requests of
    // at most 1024.
    EXPECT_LE(source->largestAsk, 1024);
    EXPECT_EQ(stream->position(), 5000);
    stream->reset(marker.get());
    EXPECT_EQ(readAll(stream.get()), bytes);

    stream->reset(marker.get());
    stream->skipExact(4000);
    EXPECT_EQ(readText(*stream, 10), bytes.substr(4000, 10));
    // From 4010 only 6000 - 4010 = 1990 bytes remain.
    EXPECT_EQ(stream->skip(5000), 1990);
    EXPECT_THROW(stream->skipExact(1), CEndOfStreamError);
}

TEST_F(ResetableStreamEmulatorTest, WithoutMarkersItPassesTheSourceThroughAndCountsThePosition) {
    const std::string bytes = patternBytes(100);
    P<CResetableInStreamEmulator> stream = over(bytes);
    EXPECT_EQ(readText(*stream, 30), bytes.substr(0, 30));
    EXPECT_EQ(stream->skip(20), 20);
    stream->skipExact(10);
    EXPECT_EQ(stream->position(), 60);
    EXPECT_EQ(stream->size(), 100);
    EXPECT_EQ(readAll(stream.get()), bytes.substr(60));
    EXPECT_TRUE(stream->isEnd());
    std::string byte(1, '\0');
    EXPECT_THROW(stream->readExact(byte.data(), 1), CEndOfStreamError);
    // No marker was made, so no spill file was opened.
    EXPECT_TRUE(factory->opened.empty());
}

TEST_F(ResetableStreamEmulatorTest, TheSpillFileIsPrivateAndGoesWithTheLastMarker) {
    const std::string bytes = patternBytes(3000);
    P<CResetableInStreamEmulator> stream = over(bytes);
    // Counted before the first marker, because the spill file is opened when markers are created.
    size_t before = openDescriptors();
    P<IStreamMarker> first = stream->createMarker();
    P<IStreamMarker> second = stream->createMarker();
    ASSERT_EQ(factory->opened.size(), 1u);
    // Mode 0600 lets only the owner read or write the spill file, and the owner must be the
    // running user.
    EXPECT_EQ(factory->opened[0].mode, 0600u);
    EXPECT_TRUE(factory->opened[0].ownedByUs);
    EXPECT_EQ(readText(*stream, 2000), bytes.substr(0, 2000));

    // While one marker is still held, the file stays open and on disk.
    first->discard();
    EXPECT_GT(openDescriptors(), before);
    EXPECT_TRUE(std::filesystem::exists(factory->opened[0].path));
    // Releasing the last marker, even without discard, closes the descriptor and deletes the path.
    second = nullptr;
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_FALSE(std::filesystem::exists(factory->opened[0].path));
    EXPECT_FALSE(stream->isEnd());
    EXPECT_EQ(readAll(stream.get()), bytes.substr(2000));
    EXPECT_EQ(stream->isEnd(), source->isEnd());
}

// Dropping the spill file while it still held bytes after the position would
// go on from the source, which is already past them.
TEST_F(ResetableStreamEmulatorTest, GivingUpTheLastMarkerAfterAResetKeepsTheBytesStillToBeReadAgain) {
    const std::string bytes = patternBytes(4000);
    P<CResetableInStreamEmulator> stream = over(bytes);
    size_t before = openDescriptors();
    P<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(readText(*stream, 3000), bytes.substr(0, 3000));
    stream->reset(marker.get());
    // The stream is at 0 with 3000 stored bytes ahead of it, and those must still come from the
    // file although no marker remains.
    marker->discard();
    EXPECT_EQ(readText(*stream, 1000), bytes.substr(0, 1000));
    EXPECT_EQ(stream->skip(1500), 1500);
    EXPECT_EQ(readText(*stream, 1000), bytes.substr(2500, 1000));
    // Once the position has passed the stored 3000 bytes, the file is released.
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(readAll(stream.get()), bytes.substr(3500));
}

// A decoder that reads past the end of a short picture must not take the
// tail away from the next decoder.
TEST_F(ResetableStreamEmulatorTest, BytesOfAnExactReadThatRanShortAreReplayedAfterAReset) {
    const std::string bytes = patternBytes(150);
    P<CResetableInStreamEmulator> stream = over(bytes, 40);
    P<IStreamMarker> marker = stream->createMarker();
    std::string tooMuch(200, '\0');
    // The source runs out at 150; the bytes taken before the short exact read must still be stored
    // so the reset replays all 150.
    EXPECT_THROW(stream->readExact(tooMuch.data(), 200), CEndOfStreamError);
    stream->reset(marker.get());
    EXPECT_EQ(readAll(stream.get()), bytes);

    stream->reset(marker.get());
    // The same holds for a skip that runs past the end.
    EXPECT_THROW(stream->skipExact(500), CEndOfStreamError);
    stream->reset(marker.get());
    EXPECT_EQ(readAll(stream.get()), bytes);
}

TEST_F(ResetableStreamEmulatorTest, MarkersThatCannotBeResetToAreRefused) {
    P<CResetableInStreamEmulator> stream = over(patternBytes(100));
    P<CResetableInStreamEmulator> other = makeObject<CResetableInStreamEmulator>(
        makeObject<CMeteredInStream>(patternBytes(100)).get(), false, manager.get());
    P<IStreamMarker> live = stream->createMarker();
    P<IStreamMarker> discarded = stream->createMarker();
    discarded->discard();
    P<IStreamMarker> foreign = other->createMarker();
    P<IStreamMarker> ofAMemoryStream = createMemoryIOStream()->createMarker();

    // Null, discarded and foreign markers of the same type are invalid arguments, while a marker
    // of another stream type fails the cast instead.
    EXPECT_THROW(stream->reset(nullptr), CInvalidArgError);
    EXPECT_THROW(stream->reset(discarded.get()), CInvalidArgError);
    EXPECT_THROW(stream->reset(foreign.get()), CInvalidArgError);
    EXPECT_THROW(stream->reset(ofAMemoryStream.get()), CCastError);
    stream->reset(live.get());

    stream->close();
    // After close even a live marker is refused.
    EXPECT_THROW(stream->reset(live.get()), CStreamClosedError);
}

TEST_F(ResetableStreamEmulatorTest, AMarkerMayOutliveItsEmulator) {
    size_t before = openDescriptors();
    P<CResetableInStreamEmulator> stream = over(patternBytes(100));
    P<IStreamMarker> kept = stream->createMarker();
    P<IStreamMarker> discardedLater = stream->createMarker();
    // Releasing the emulator while markers remain closes the spill file at once; the markers can
    // still be discarded and released afterwards.
    stream = nullptr;
    EXPECT_EQ(openDescriptors(), before);
    discardedLater->discard();
    kept = nullptr;
}

TEST(ResetableStreamEmulator, TheCreatorWrapsAStreamThatCannotGoBack) {
    const std::string bytes = patternBytes(64);
    P<CMeteredInStream> source = makeObject<CMeteredInStream>(bytes);
    // The metered source alone offers no reset, so the reset must come from the wrapper.
    ASSERT_EQ(interfaceCast<IResetableInStream>(source.get()), nullptr);
    P<IResetableInStream> stream = createResetableInStreamEmulator(source.get());
    P<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(readAll(stream.get()), bytes);
    stream->reset(marker.get());
    EXPECT_EQ(readAll(stream.get()), bytes);
}
