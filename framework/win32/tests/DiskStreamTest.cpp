/*
 * Exercises the disk stream factory against real files in a per-test temporary folder. Each test
 * opens streams through CDiskStreamFactory with a share mode, an open code and a delete-on-close
 * flag, then checks positions, file contents and the error types thrown. The helpers put, at,
 * uriOf and contentOf come from the TempFilesTest base and tie stream results back to the files on
 * disk. In these tests share modes 0, 1 and 2 act as exclusive, read-sharing and lenient, and open
 * codes 1, 2 and 3 act as open-existing, create-or-truncate and open-or-create. Releasing the last
 * P handle to a stream lets its file go, which the share and delete tests rely on.
 */
#include "framework/win32/DiskStream.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;
using namespace vexa::win32;
namespace fs = std::filesystem;

namespace {

class DiskStreamTest : public test::TempFilesTest {
protected:
    // Reads through a 7-byte buffer, so longer contents take several calls: "Original" arrives as
    // 7 bytes and then 1. The loop ends on the first return of 0 or less.
    std::string readAll(IInStream* in) {
        std::string text;
        char buffer[7];
        for (int32_t n; (n = in->read(buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
        return text;
    }

    // gtest builds a new fixture object for each test, so each test gets a fresh factory.
    P<CDiskStreamFactory> factory = makeObject<CDiskStreamFactory>();
};

// A marker no stream created, so reset can be checked against markers of a foreign class; discard
// does nothing.
class CForeignMarker : public CObject, public virtual IStreamMarker {
public:
    void discard() override {}
};

}  // namespace

TEST_F(DiskStreamTest, WritesReadsAndSeeks) {
    // Open code 2 creates data.bin empty, so position and size start at 0.
    P<ISeekableIOStream> io = factory->createSeekableIOStream(uriOf("data.bin").get(), 0, 2, false);
    io->write("0123456789", 10);
    EXPECT_EQ(io->position(), 10);
    EXPECT_EQ(io->size(), 10);
    io->seek(0);
    char buffer[16] = {};
    EXPECT_EQ(io->read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // From position 8 only two of the ten bytes remain, so read returns 2 and reaches the end; a
    // further read returns 0.
    io->seek(8);
    EXPECT_EQ(io->read(buffer, 10), 2);
    EXPECT_TRUE(io->isEnd());
    EXPECT_EQ(io->read(buffer, 10), 0);
    io->seekFromEnd(0);
    EXPECT_EQ(io->position(), 10);
    // seekFromEnd counts from the size, 10 - 4 = 6; seekRelative(-2) from 6 lands on 4, where "ab"
    // then overwrites bytes 4 and 5.
    io->seekFromEnd(-4);
    EXPECT_EQ(io->position(), 6);
    io->seekRelative(0);
    EXPECT_EQ(io->position(), 6);
    io->seekRelative(-2);
    EXPECT_EQ(io->position(), 4);
    io->write("ab", 2);
    // Flushed and closed first, so the bytes are in the file when contentOf reads it.
    io->flush();
    io->close();
    EXPECT_EQ(contentOf("data.bin"), "0123ab6789");
}

TEST_F(DiskStreamTest, SeeksBeyondTheEndButNotBeforeTheStart) {
    P<ISeekableIOStream> io = factory->createSeekableIOStream(uriOf("sparse.bin").get(), 0, 2, false);
    // Seeking past the end of the empty file is allowed and reading there gives 0 bytes; writing
    // one byte at offset 4 grows the file to 5.
    io->seek(4);
    char buffer[4];
    EXPECT_EQ(io->read(buffer, 4), 0);
    io->write("x", 1);
    EXPECT_EQ(io->size(), 5);
    // Absolute seeks below 0 and relative moves before the start throw, and the failed seeks leave
    // the position at 5.
    EXPECT_THROW(io->seek(-1), CError);
    EXPECT_THROW(io->seekRelative(-100), CError);
    EXPECT_EQ(io->position(), 5);
}

TEST_F(DiskStreamTest, ExactTransfersFailAtTheEnd) {
    put("ten.bin", "0123456789");
    P<ISeekableInStream> in = factory->createSeekableInStream(uriOf("ten.bin").get(), 1);
    char buffer[16];
    // Zero-length exact transfers succeed without moving the stream.
    in->readExact(buffer, 0);
    in->skipExact(0);
    in->seek(6);
    try {
        // Only 4 of the 10 bytes exist after offset 6, so readExact throws the end-of-stream
        // error.
        in->readExact(buffer, 10);
        ADD_FAILURE() << "no error";
    } catch (const CEndOfStreamError& error) {
        EXPECT_EQ(error.getMessage().toUTF8(), "Unexpected end of data stream.");
    }
    // The bytes read stay consumed.
    EXPECT_TRUE(in->isEnd());

    in->seek(0);
    // skip returns the bytes it passed: 10 of the 100 asked for. At the end, or beyond it at 90,
    // skip returns 0 and leaves the position where it was.
    EXPECT_EQ(in->skip(100), 10);
    EXPECT_TRUE(in->isEnd());
    EXPECT_EQ(in->skip(5), 0);
    in->seek(90);
    EXPECT_EQ(in->skip(5), 0);
    EXPECT_EQ(in->position(), 90);

    in->seek(2);
    // skipExact over the end throws, yet it still passes the 8 bytes from 2 to 10. Exactly 8 bytes
    // from offset 2 succeeds and stops at the end.
    EXPECT_THROW(in->skipExact(100), CEndOfStreamError);
    EXPECT_EQ(in->position(), 10);
    in->seek(2);
    in->skipExact(8);
    EXPECT_TRUE(in->isEnd());
}

TEST_F(DiskStreamTest, OpenCodesDecideWhatHappensToTheFile) {
    // Open code 1 needs an existing file, and code 2 cannot create a file in a missing folder.
    // Both report not found and create nothing.
    EXPECT_THROW(factory->createInStream(uriOf("missing.txt").get(), 1), CFileNotFoundError);
    EXPECT_THROW(factory->createOutStream(uriOf("missing.txt").get(), 0, 1, false), CFileNotFoundError);
    EXPECT_THROW(factory->createOutStream(uriOf("no/such/folder.txt").get(), 0, 2, false), CFileNotFoundError);
    EXPECT_FALSE(fs::exists(at("missing.txt")));

    // Code 2 creates an empty file here and, further down, truncates the existing keep.txt to
    // nothing.
    factory->createOutStream(uriOf("new.txt").get(), 0, 2, false)->close();
    EXPECT_TRUE(fs::exists(at("new.txt")));
    EXPECT_EQ(fs::file_size(at("new.txt")), 0u);

    put("keep.txt", "content");
    // Code 3 opens the existing file without truncating it and starts at position 0.
    P<IIOStream> kept = factory->createIOStream(uriOf("keep.txt").get(), 0, 3, false);
    EXPECT_EQ(kept->position(), 0);
    EXPECT_EQ(readAll(kept.get()), "content");
    kept->close();

    factory->createOutStream(uriOf("keep.txt").get(), 0, 2, false)->close();
    EXPECT_EQ(contentOf("keep.txt"), "");

    try {
        factory->createInStream(uriOf("missing.txt").get(), 1);
    } catch (const CFileNotFoundError& error) {
        // The not-found message quotes the local path, not the URI text.
        EXPECT_EQ(error.getMessage().toUTF8(), "The file '" + at("missing.txt").string() + "' was not found.");
    }
}

TEST_F(DiskStreamTest, RejectsUnknownCodes) {
    put("a.txt", "a");
    // Share mode 7, open code 0 and share mode -1 are rejected before the file is touched, so
    // a.txt keeps its content.
    EXPECT_THROW(factory->createInStream(uriOf("a.txt").get(), 7), CInvalidArgError);
    EXPECT_THROW(factory->createOutStream(uriOf("a.txt").get(), 0, 0, false), CInvalidArgError);
    EXPECT_THROW(factory->createIOStream(uriOf("a.txt").get(), -1, 2, false), CInvalidArgError);
    EXPECT_EQ(contentOf("a.txt"), "a");
}

TEST_F(DiskStreamTest, ServesFileURIsAndURIsWithoutScheme) {
    put("a.txt", "abc");
    P<IURI> web = createURIFromString(String("http://example.org/a.txt"));
    // For a non-file scheme the try variants return null, while the create variants throw not
    // found.
    EXPECT_FALSE(factory->tryCreateInStream(web.get(), 1));
    EXPECT_FALSE(factory->tryCreateSeekableOutStream(web.get(), 0, 2, false));
    EXPECT_FALSE(factory->tryCreateResetableIOStream(web.get(), 0, 2, false));
    EXPECT_THROW(factory->createInStream(web.get(), 1), CFileNotFoundError);
    EXPECT_THROW(factory->createSeekableIOStream(web.get(), 0, 2, false), CFileNotFoundError);

    // The scheme is matched without regard to case.
    P<IURI> capitals = createURIFromString(String::fromUTF8("FILE://" + at("a.txt").string()));
    EXPECT_EQ(readAll(factory->createInStream(capitals.get(), 1).get()), "abc");
    // A plain path parses as a relative URI without a scheme, and the factory still opens it as a
    // local file.
    P<IURI> bare = createURIFromString(String::fromUTF8(at("a.txt").string()));
    EXPECT_TRUE(bare->isRelative());
    EXPECT_EQ(readAll(factory->createResetableInStream(bare.get(), 1).get()), "abc");
    // A URI naming a server has no local file.
    EXPECT_THROW(factory->createInStream(createURIFromString(String("file://server/share/a.txt")).get(), 1),
                 CFileNotFoundError);
}

TEST_F(DiskStreamTest, RefusesPathsThatHideWhereTheyGo) {
    fs::create_directories(at("inner"));
    put("secret.txt", "secret");
    // Percent-encoded dot segments and encoded control bytes would change the path once decoded,
    // so each one is refused with a URI format error.
    const char* tricks[] = {"inner/%2E%2E/secret.txt", "inner/%2e%2e/secret.txt", "a%00b.txt", "a%0Ab.txt"};
    for (const char* trick : tricks) {
        SCOPED_TRACE(trick);
        P<IURI> base = uriOf("");
        P<IURI> uri = createResolvedURI(base.get(), CURI(String(trick)));
        EXPECT_THROW(factory->createInStream(uri.get(), 1), CURIFormatError);
    }
    // The same names written plainly are what they say.
    P<IURI> plain = createResolvedURI(uriOf("").get(), CURI(String("inner/../secret.txt")));
    // Written plainly, inner/../secret.txt resolves to secret.txt beside inner and reads normally.
    EXPECT_EQ(readAll(factory->createInStream(plain.get(), 1).get()), "secret");
}

TEST_F(DiskStreamTest, ClosingIsFinal) {
    P<IURI> uri = uriOf("closed.txt");
    P<ISeekableIOStream> io = factory->createSeekableIOStream(uri.get(), 0, 2, false);
    // A second close is accepted. After closing, isClosed and uri still answer, while the data
    // calls below throw CStreamClosedError.
    io->close();
    io->close();
    EXPECT_TRUE(io->isClosed());
    EXPECT_TRUE(io->uri()->isEqual(*uri));
    char buffer[4];
    EXPECT_THROW(io->position(), CStreamClosedError);
    EXPECT_THROW(io->read(buffer, 4), CStreamClosedError);
    EXPECT_THROW(io->write("x", 1), CStreamClosedError);
    EXPECT_THROW(io->flush(), CStreamClosedError);
    EXPECT_THROW(io->seek(0), CStreamClosedError);
    try {
        io->size();
    } catch (const CStreamClosedError& error) {
        EXPECT_EQ(error.getMessage().toUTF8(), "The stream has been closed.");
    }
}

TEST_F(DiskStreamTest, DeleteOnCloseRemovesTheFileWithItsLastHandle) {
    // Share mode 2 on both handles lets the reader open the file while the writer holds it. With
    // delete-on-close set, the file lasts until the last of the two handles is released, not just
    // the creating one.
    P<IOutStream> temporary = factory->createOutStream(uriOf("temp.txt").get(), 2, 2, true);
    temporary->write("x", 1);
    EXPECT_TRUE(fs::exists(at("temp.txt")));
    P<IInStream> reader = factory->createInStream(uriOf("temp.txt").get(), 2);
    temporary.reset();
    EXPECT_TRUE(fs::exists(at("temp.txt")));
    reader.reset();
    EXPECT_FALSE(fs::exists(at("temp.txt")));

    // A file that is to go cannot be opened again meanwhile.
    P<IOutStream> going = factory->createOutStream(uriOf("going.txt").get(), 2, 2, true);
    P<IInStream> holder = factory->createInStream(uriOf("going.txt").get(), 2);
    going->close();
    EXPECT_THROW(factory->createInStream(uriOf("going.txt").get(), 2), CFileAccessDeniedError);
    holder->close();
    EXPECT_FALSE(fs::exists(at("going.txt")));
}

TEST_F(DiskStreamTest, ShareModesHoldBetweenTheProgramsOwnHandles) {
    put("shared.txt", "original");
    P<IURI> uri = uriOf("shared.txt");
    {
        // Share mode 0 is exclusive, so even a lenient second open fails.
        P<IInStream> exclusive = factory->createInStream(uri.get(), 0);
        EXPECT_THROW(factory->createInStream(uri.get(), 2), CError);
    }
    {
        P<IInStream> reading = factory->createInStream(uri.get(), 1);
        P<IInStream> second = factory->createInStream(uri.get(), 1);
        try {
            // Two read-sharing handles refuse a writer. The refusal is a sharing error rather than
            // a CFileError, and it comes before open code 2 could truncate the file.
            factory->createOutStream(uri.get(), 2, 2, false);
            ADD_FAILURE() << "a writer got in";
        } catch (const CFileError&) {
            ADD_FAILURE() << "a sharing violation is no missing file";
        } catch (const CError& error) {
            EXPECT_NE(error.getMessage().toUTF8().find("being used by another process"), std::string::npos);
        }
        // The refused open emptied nothing.
        EXPECT_EQ(contentOf("shared.txt"), "original");
    }
    {
        // Share mode 2 admits a writer. Open code 3 keeps the content and overwrites only the
        // first byte with "O", which the still-open reader then sees.
        P<IInStream> lenient = factory->createInStream(uri.get(), 2);
        P<IOutStream> writer = factory->createOutStream(uri.get(), 2, 3, false);
        writer->write("O", 1);
        writer->close();
        EXPECT_EQ(readAll(lenient.get()), "Original");
    }
    {
        // A writer that shares nothing keeps readers out, and the other way round.
        P<IOutStream> writer = factory->createOutStream(uri.get(), 0, 3, false);
        EXPECT_THROW(factory->createInStream(uri.get(), 2), CError);
    }
    // Every earlier handle went out of scope with its block, so an exclusive open now succeeds.
    EXPECT_NO_THROW(factory->createInStream(uri.get(), 0));
}

TEST_F(DiskStreamTest, FoldersAreNoFiles) {
    fs::create_directories(at("sub"));
    // Opening a folder as a file is denied, for reading and for writing alike.
    EXPECT_THROW(factory->createInStream(uriOf("sub").get(), 1), CFileAccessDeniedError);
    EXPECT_THROW(factory->createOutStream(uriOf("sub").get(), 0, 2, false), CFileAccessDeniedError);
    try {
        factory->createInStream(uriOf("sub").get(), 1);
    } catch (const CFileAccessDeniedError& error) {
        EXPECT_EQ(error.getMessage().toUTF8(), "The access of the file '" + at("sub").string() + "' was denied.");
    }
}

TEST_F(DiskStreamTest, AShortWriteIsAnError) {
    P<IOutStream> out = factory->createOutStream(uriOf("limited.bin").get(), 0, 2, false);
    // Lowers the soft file-size limit to 50 bytes so the 100-byte write can only partly succeed.
    // SIGXFSZ is ignored, so the process is not killed and the write sees the failure instead.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 50;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string data(100, 'x');
    bool failed = false;
    try {
        out->write(data.data(), int32_t(data.size()));
    } catch (const CError&) {
        failed = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(failed) << "50 of 100 bytes were taken for all of them";
}

TEST_F(DiskStreamTest, MarkersReturnToTheirPosition) {
    put("marks.txt", std::string(30, 'm'));
    P<ISeekableInStream> in = factory->createSeekableInStream(uriOf("marks.txt").get(), 1);
    in->seek(5);
    // The marker records position 5; reset returns there after reads, after seeks and even after
    // discard.
    P<IStreamMarker> marker = in->createMarker();
    char buffer[15];
    in->readExact(buffer, 15);
    in->reset(marker.get());
    EXPECT_EQ(in->position(), 5);
    in->seek(0);
    in->reset(marker.get());
    EXPECT_EQ(in->position(), 5);
    marker->discard();
    in->reset(marker.get());
    EXPECT_EQ(in->position(), 5);

    auto foreign = makeObject<CForeignMarker>();
    // A marker of another class cannot be reset to and raises a cast error.
    EXPECT_THROW(in->reset(foreign.get()), CCastError);
}

TEST_F(DiskStreamTest, EachKindAnswersForItsOwnInterfacesOnly) {
    put("kinds.txt", "k");
    // An in stream also answers as seekable and resetable but as no output interface. An out
    // stream answers as seekable output only. An IO stream answers for all the combined kinds.
    P<IInStream> in = factory->createInStream(uriOf("kinds.txt").get(), 2);
    EXPECT_TRUE(interfaceCast<ISeekableInStream>(in));
    EXPECT_TRUE(interfaceCast<IResetableStream>(in));
    EXPECT_FALSE(interfaceCast<IOutStream>(in));
    EXPECT_FALSE(interfaceCast<IIOStream>(in));

    P<IOutStream> out = factory->createOutStream(uriOf("other.txt").get(), 2, 2, false);
    EXPECT_TRUE(interfaceCast<ISeekableOutStream>(out));
    EXPECT_FALSE(interfaceCast<IInStream>(out));

    P<IIOStream> io = factory->createIOStream(uriOf("third.txt").get(), 2, 2, false);
    EXPECT_TRUE(interfaceCast<IOutStream>(io));
    EXPECT_TRUE(interfaceCast<ISeekableIOStream>(io));
    EXPECT_TRUE(interfaceCast<ISeekableInStream>(io));
    EXPECT_TRUE(interfaceCast<ISeekableOutStream>(io));
    EXPECT_TRUE(interfaceCast<ISeekableStream>(io));
    EXPECT_TRUE(interfaceCast<IResetableIOStream>(io));
}
