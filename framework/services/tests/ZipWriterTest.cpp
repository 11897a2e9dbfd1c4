/*
 * Tests CZipWriter, which collects entries, given as archive file objects with content from
 * streams, disk files or nothing, and writes them as one zip archive. written captures the output
 * in a collecting stream and requires exactly one write call, so the whole archive reaches the
 * target at once. entriesOf saves the archive to a temporary folder and reads it back with
 * minizip's unzip functions, which also check each entry's CRC. Further tests cover name
 * validation, replacing entries, used-up streams, write-time dates, failure without partial output
 * and the entry object's own description.
 */
#include "framework/services/ZipWriter.h"

#include <gtest/gtest.h>
#include <unzip.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/URIErrors.h"
#include "framework/services/tests/ByteStreamSupport.h"
#include "framework/services/tests/TempFolder.h"
#include "framework/services/tests/TestStreams.h"

using namespace vexa;
using namespace vexa::archive;
using vexa::archive::zip::CZipWriter;

namespace {

// Bit 11 of a zip entry's general-purpose flags marks its name and comment as UTF-8.
constexpr uLong utf8NamesFlag = 1 << 11;
// The end-of-central-directory record alone.
const std::string emptyArchive = std::string("PK\x05\x06", 4) + std::string(18, '\0');

// One entry as the zip reader returns it, with the raw header fields in info.
struct ReadEntry {
    std::string name;
    std::string content;
    std::string comment;
    unz_file_info64 info;
};

// Shifts Unix-epoch microseconds by 2208988800 seconds, the span from 1900 to 1970, onto the time
// scale the archive objects and CDateTime use.
int64_t nowAsTime() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count() + int64_t(2208988800) * 1000000;
}

// The URI has no scheme and carries the path as given; a time of -1 leaves the entry without a
// time of its own.
P<IArchiveFileObject> entryAt(const char16_t* path, const char16_t* comment = u"", int64_t time = -1) {
    return makeObject<CArchiveFileObject>(createURIFromSchemePath(String(null), String(path)).get(), String(comment),
                                          time);
}

class ZipWriterTest : public ::testing::Test {
protected:
    // Requiring a single write shows the writer hands over the finished archive in one block.
    std::string written(CZipWriter& writer) {
        P<test::CCollectingOutStream> out = makeObject<test::CCollectingOutStream>();
        writer.write(out.get());
        EXPECT_EQ(out->writes, 1);
        return out->data;
    }

    // Every entry with its bytes, read back by the zip library's own reader,
    // which also checks each entry's CRC.
    std::vector<ReadEntry> entriesOf(const std::string& archive) {
        // The archive goes to disk because unzOpen64 opens a path.
        folder.put("read.zip", archive);
        std::vector<ReadEntry> entries;
        unzFile file = unzOpen64(folder.at("read.zip").c_str());
        if (!file) {
            ADD_FAILURE() << "not a zip archive";
            return entries;
        }
        // Walks entries in central-directory order until unzGoToNextFile reports the end. Name and
        // comment buffers are 512 bytes, enough for the names used here.
        for (int at = unzGoToFirstFile(file); at == UNZ_OK; at = unzGoToNextFile(file)) {
            ReadEntry entry{};
            char name[512] = {};
            char comment[512] = {};
            EXPECT_EQ(
                unzGetCurrentFileInfo64(file, &entry.info, name, sizeof name, nullptr, 0, comment, sizeof comment),
                UNZ_OK);
            entry.name = name;
            entry.comment = comment;
            EXPECT_EQ(unzOpenCurrentFile(file), UNZ_OK);
            char block[4096];
            for (int n; (n = unzReadCurrentFile(file, block, sizeof block)) > 0;)
                entry.content.append(block, size_t(n));
            EXPECT_EQ(unzCloseCurrentFile(file), UNZ_OK) << entry.name;
            entries.push_back(entry);
        }
        unzClose(file);
        return entries;
    }

    CPrivateObjFactoryScope scope;
    test::CTempFolder folder{"zipwriter"};
};

}  // namespace

// The result is 22 bytes: the four-byte signature followed by 18 zero bytes of counts, sizes and
// comment length.
TEST_F(ZipWriterTest, AnArchiveWithoutEntriesIsTheEndRecordAlone) {
    CZipWriter writer;
    EXPECT_EQ(written(writer), emptyArchive);
}

TEST_F(ZipWriterTest, EntriesComeBackInTheOrderAddedWithNameContentAndComment) {
    std::string binary;
    // Gives 5000 varied bytes; for example, i = 1 gives 7919 >> 3 = 989, which becomes the byte
    // 221.
    for (int i = 0; i < 5000; ++i) binary += char((i * 7919) >> 3);
    struct Row {
        const char16_t* path;
        std::string content;
        const char16_t* comment;
        const char* name;
        bool utf8;  // readers take names without the flag in the old DOS code page
    } rows[] = {
        {u"/folder/name.txt", "Hello, world", u"", "folder/name.txt", false},
        {u"name.txt", binary, u"the binary one", "name.txt", false},
        {u"docs/", "", u"", "docs/", false},
        {u"a\\b.txt", "backslash", u"", "a\\b.txt", false},
        {u"Fran\u00e7ais/\u00dcbersicht.txt", "accents", u"",
         "Fran\xc3\xa7"
         "ais/\xc3\x9c"
         "bersicht.txt",
         true},
        {u"plain.txt", "x", u"Gr\u00f6\u00dfe", "plain.txt", true},
    };
    CZipWriter writer;
    for (const Row& row : rows) {
        // Empty content goes through addEmptyEntry, which is how the docs/ folder entry is made.
        if (row.content.empty())
            writer.addEmptyEntry(entryAt(row.path, row.comment).get());
        else
            writer.addStream(entryAt(row.path, row.comment).get(), test::streamOver(row.content).get());
    }

    std::vector<ReadEntry> entries = entriesOf(written(writer));
    ASSERT_EQ(entries.size(), std::size(rows));
    for (size_t i = 0; i < entries.size(); ++i) {
        const Row& row = rows[i];
        const ReadEntry& entry = entries[i];
        SCOPED_TRACE(row.name);
        // A leading slash is dropped and a backslash is kept as an ordinary character. The UTF-8
        // flag is set when either the name or the comment is non-ASCII, as plain.txt with its
        // comment shows. Every entry is deflated, including empty ones.
        EXPECT_EQ(entry.name, row.name);
        EXPECT_EQ(entry.content, row.content);
        EXPECT_EQ(entry.comment, String(row.comment).toUTF8());
        EXPECT_EQ(entry.info.compression_method, uLong(Z_DEFLATED));
        EXPECT_EQ(entry.info.uncompressed_size, row.content.size());
        EXPECT_EQ((entry.info.flag & utf8NamesFlag) != 0, row.utf8);
    }
}

// The test is skipped when no unzip command exists; unzip -tq tests every entry and exits with 0
// only when all are sound.
TEST_F(ZipWriterTest, TheStandardToolFindsTheArchiveSound) {
    if (std::system("command -v unzip >/dev/null 2>&1") != 0) GTEST_SKIP() << "unzip is not installed";
    CZipWriter writer;
    writer.addStream(entryAt(u"/folder/a.txt").get(), test::streamOver(std::string(3000, 'a')).get());
    writer.addEmptyEntry(entryAt(u"empty.txt").get());
    writer.addEmptyEntry(entryAt(u"folder/sub/").get());
    folder.put("tool.zip", written(writer));
    std::string command = "unzip -tq '" + folder.at("tool.zip").string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// Each path is refused by all three add methods. The paths are empty or root names, absolute paths
// with either slash, any .. segment that climbs out, and drive-letter prefixes. addFile refuses
// the name before it looks for the file, so the missing file raises CArchiveException and not a
// file error.
TEST_F(ZipWriterTest, NamesThatLeaveTheArchiveFolderAreRefused) {
    const char16_t* refused[] = {
        u"",          u"/",    u"//etc/passwd", u"\\etc\\passwd", u"/\\x", u"..",  u"../x", u"/../x",
        u"a/../../x", u"a/..", u"..\\x",        u"a\\..\\..\\x",  u"C:/x", u"c:x", u"/C:",  u"z:\\x",
    };
    CZipWriter writer;
    for (const char16_t* path : refused) {
        SCOPED_TRACE(String(path).toUTF8());
        EXPECT_THROW(writer.addEmptyEntry(entryAt(path).get()), CArchiveException);
        EXPECT_THROW(writer.addStream(entryAt(path).get(), test::streamOver("x").get()), CArchiveException);
        EXPECT_THROW(writer.addFile(entryAt(path).get(), folder.uriOf("missing").get()), CArchiveException);
    }
    // Percent-encoded dots decode to the same climb.
    EXPECT_THROW(writer.addEmptyEntry(makeObject<CArchiveFileObject>(
                                          createURIFromString(String(u"a/%2E%2E/%2e%2e/x")).get(), String(), -1)
                                          .get()),
                 CArchiveException);
    // Refused entries leave nothing behind, so the archive is still empty.
    EXPECT_EQ(written(writer), emptyArchive);

    // Dots and colons inside a name stay inside the folder.
    const char16_t* accepted[] = {u"a..b/..c.txt", u"./a.txt", u"x/C:y", u"...", u"ab:c"};
    // A drive letter is refused only at the start, and dots are refused only as a whole ..
    // segment, so these names are accepted.
    for (const char16_t* path : accepted) {
        SCOPED_TRACE(String(path).toUTF8());
        EXPECT_NO_THROW(writer.addEmptyEntry(entryAt(path).get()));
    }
    EXPECT_EQ(entriesOf(written(writer)).size(), std::size(accepted));
}

// The exception carries the archive error name and quotes the rejected path unchanged.
TEST_F(ZipWriterTest, TheRefusalNamesTheEntry) {
    CZipWriter writer;
    try {
        writer.addEmptyEntry(entryAt(u"../../home/user/.profile").get());
        FAIL() << "no error";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.getName().toUTF8(), "vexa.archive.exception");
        EXPECT_NE(error.getMessage().toUTF8().find("../../home/user/.profile"), std::string::npos);
    }
}

TEST_F(ZipWriterTest, AddingAnEntryAgainReplacesItsContent) {
    CZipWriter writer;
    P<IArchiveFileObject> entry = entryAt(u"a.txt");
    writer.addStream(entry.get(), test::streamOver("first").get());
    writer.addStream(entryAt(u"b.txt").get(), test::streamOver("other").get());
    writer.addStream(entry.get(), test::streamOver("second").get());
    std::vector<ReadEntry> entries = entriesOf(written(writer));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a.txt");
    EXPECT_EQ(entries[0].content, "second");
    EXPECT_EQ(entries[1].content, "other");
}

// A missing file is reported at once with CFileNotFoundError and adds no entry; the file that was
// added is read into the archive later.
TEST_F(ZipWriterTest, AFileIsOpenedWhenItIsAdded) {
    folder.put("source.txt", "from the disk");
    CZipWriter writer;
    writer.addFile(entryAt(u"source.txt").get(), folder.uriOf("source.txt").get());
    EXPECT_THROW(writer.addFile(entryAt(u"missing.txt").get(), folder.uriOf("missing.txt").get()), CFileNotFoundError);
    std::vector<ReadEntry> entries = entriesOf(written(writer));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].content, "from the disk");
}

// The first write consumes the stream. A second write still lists the entry, but its content is
// now empty.
TEST_F(ZipWriterTest, ASecondWriteFindsTheStreamsUsedUp) {
    CZipWriter writer;
    writer.addStream(entryAt(u"a.txt").get(), test::streamOver("content").get());
    EXPECT_EQ(entriesOf(written(writer)).at(0).content, "content");
    std::vector<ReadEntry> again = entriesOf(written(writer));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].name, "a.txt");
    EXPECT_EQ(again[0].content, "");
}

// DOS times in a zip file are local times; the write's moment is stored, not
// the entry's own time.
TEST_F(ZipWriterTest, EntriesAreDatedWithTheLocalTimeOfTheWrite) {
    // TZ is saved and restored around the write so that the fixed offset affects only this test.
    const char* previous = std::getenv("TZ");
    std::string saved = previous ? previous : "";
    ::setenv("TZ", "EAST-3", 1);  // three hours east of Greenwich, no daylight saving
    ::tzset();

    CZipWriter writer;
    // This entry time is ignored; the stored date must lie between the local times taken around
    // the write.
    int64_t longAgo = int64_t(3187296000) * 1000000;  // 2001-01-01
    writer.addEmptyEntry(entryAt(u"a.txt", u"", longAgo).get());
    int64_t before = CDateTime::fromTime(nowAsTime(), false)->toDosDateTime();
    std::string archive = written(writer);
    int64_t universal = CDateTime::fromTime(nowAsTime(), true)->toDosDateTime();
    int64_t after = CDateTime::fromTime(nowAsTime(), false)->toDosDateTime();

    if (previous)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();

    std::vector<ReadEntry> entries = entriesOf(archive);
    ASSERT_EQ(entries.size(), 1u);
    int64_t stored = int64_t(entries[0].info.dosDate);
    EXPECT_LE(before, stored);
    EXPECT_LE(stored, after);
    // Shifting right by 11 drops the seconds and minutes fields, so the two values differ once the
    // hour differs by three.
    EXPECT_NE(stored >> 11, universal >> 11);  // the hour differs
}

// The source gives some bytes and then an error. The write throws and the output stream receives
// nothing, because the archive is only handed over when complete.
TEST_F(ZipWriterTest, AFailingSourceWritesNothing) {
    P<test::CScriptedInStream> failing = makeObject<test::CScriptedInStream>();
    failing->give("the start");
    failing->answer(-1);
    CZipWriter writer;
    writer.addStream(entryAt(u"a.txt").get(), failing.get());
    P<test::CCollectingOutStream> out = makeObject<test::CCollectingOutStream>();
    EXPECT_THROW(writer.write(out.get()), CException);
    EXPECT_EQ(out->writes, 0);
}

// A failed write leaves the old target file untouched; a successful one replaces it.
TEST_F(ZipWriterTest, WritingToAFileReplacesItOnlyWhenTheArchiveIsComplete) {
    folder.put("target.zip", "the old archive");
    {
        P<test::CScriptedInStream> failing = makeObject<test::CScriptedInStream>();
        failing->answer(-1);
        CZipWriter writer;
        writer.addStream(entryAt(u"a.txt").get(), failing.get());
        EXPECT_THROW(writer.writeToURI(folder.uriOf("target.zip").get()), CException);
        EXPECT_EQ(folder.contentOf("target.zip"), "the old archive");
    }
    CZipWriter writer;
    writer.addStream(entryAt(u"a.txt").get(), test::streamOver("new").get());
    writer.writeToURI(folder.uriOf("target.zip").get());
    std::vector<ReadEntry> entries = entriesOf(folder.contentOf("target.zip"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].content, "new");
}

// A trailing slash makes a folder whose name loses the slash. Both sizes report unknown as -1, and
// the comment and time are kept as given.
TEST_F(ZipWriterTest, AnEntryDescribesItselfAsAFileObject) {
    struct Row {
        const char16_t* path;
        int32_t type;
        const char* name;
    } rows[] = {
        {u"/a/b.txt", IFileObject::typeFile, "b.txt"},
        {u"/a/docs/", IFileObject::typeFolder, "docs"},
        {u"Fran\u00e7ais.txt", IFileObject::typeFile,
         "Fran\xc3\xa7"
         "ais.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        P<IArchiveFileObject> entry = entryAt(row.path, u"note", 42);
        EXPECT_EQ(entry->getType(), row.type);
        EXPECT_EQ(entry->isFolder(), row.type == IFileObject::typeFolder);
        EXPECT_EQ(entry->isFile(), row.type == IFileObject::typeFile);
        EXPECT_EQ(entry->getName().toUTF8(), row.name);
        EXPECT_EQ(entry->getURI()->getPath(), String(row.path));
        EXPECT_EQ(entry->getComment(), String(u"note"));
        EXPECT_EQ(entry->getLastWriteTime(), 42);
        EXPECT_EQ(entry->getEntrySize(), -1);
        EXPECT_EQ(entry->getSize(), uint64_t(-1));
    }
    // The creation time is taken when the entry is made, so it lies between two readings of the
    // clock.
    int64_t before = nowAsTime();
    P<IArchiveFileObject> now = entryAt(u"a.txt");
    EXPECT_LE(before, now->getCreationTime());
    EXPECT_LE(now->getCreationTime(), nowAsTime());
}

// getMimeType fills text and returns it as a string.
TEST_F(ZipWriterTest, TheMimeTypeIsThatOfZipFiles) {
    CZipWriter writer;
    String text;
    EXPECT_EQ(writer.getMimeType().toString(text).toUTF8(), "application/zip");
}
