/*
 * Tests CResourceFileReader on packs built by PackBuilder and written to temporary files. load
 * reads the header chunks and the string table, while loadHeader reads only the header. The tests
 * cover where header chunks may stand, the extra-data key/value pairs, packs with several string
 * maps, and refusal of files of another type before any chunk is read. They also check that damage
 * raises a stream error while keeping what was read before it, that oversized files are refused,
 * and how a table of 100000 entries loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/URIErrors.h"
#include "orv_lang/src/orv_lang_manager/ResourceFileReader.h"
#include "orv_lang/src/orv_lang_manager/tests/PackBuilder.h"

using namespace orv_lang;
using namespace orv_lang::test;
using vexa::String;

namespace {

std::string utf8(const String& text) {
    // Maps a null String to "(null)", so an absent text stays distinct from an empty one.
    return text->isNull() ? "(null)" : text.toUTF8();
}

// "key: text | default text", sorted; "(null)" marks an absent text.
std::vector<std::string> entriesOf(const CResourceFileReader& reader) {
    std::vector<std::string> entries;
    for (const CStringTable::Entry& entry : reader.getStrings())
        entries.push_back(utf8(entry.key) + ": " + utf8(entry.text) + " | " + utf8(entry.defaultText));
    std::sort(entries.begin(), entries.end());
    return entries;
}

CResourceFileReader loaded(const std::string& bytes) {
    // The temporary file is removed when this returns, so callers check only what the reader keeps
    // after the file is gone.
    TempFile file(bytes);
    CResourceFileReader reader;
    reader.load(file.pathText());
    return reader;
}

}  // namespace

TEST(ResourceFileReader, ReadsTheHeaderAndTheStringTable) {
    // The pack puts RSID before lang, adds a second extra-data pair and a trailing SAMP chunk
    // after the strings. The loop below expects loadHeader to give the same header as load, with
    // only load filling the string table.
    std::string bytes = PackBuilder()
                            .chunk("RSID", {str(u"res")})
                            .lang(u"de-DE", u"Deutsch", u"Deutschland")
                            .chunk("apid", {str(u"Parlavo"), str(u"1.2")})
                            .chunk("cmnt", {str(u"Für die Oberfläche")})
                            .chunk("xdid", {u32(2), str(u"ORV_LANG_AUTHOR"), str(u"Ana"), str(u"ORV_LANG_MAIL"),
                                            str(u"ana@example.org")})
                            .chunk("vers", {u32(2)})
                            .strings({{u"plv.menu.open", u"Öffnen", u"Open"},
                                      {u"plv.menu.save", u"", u"Save"},
                                      {u"plv.menu.quit", nullptr, u"Quit", u"remark", 3}})
                            .chunk("SAMP", {u32(0)})
                            .bytes();
    TempFile file(bytes);
    for (bool withStrings : {true, false}) {
        SCOPED_TRACE(withStrings ? "load" : "loadHeader");
        CResourceFileReader reader;
        if (withStrings)
            reader.load(file.pathText());
        else
            reader.loadHeader(file.pathText());
        EXPECT_EQ(utf8(reader.getLanguageTag()), "de-DE");
        EXPECT_EQ(reader.getTag().getPartCount(), 2);
        EXPECT_EQ(utf8(reader.getLanguageName()), "Deutsch");
        EXPECT_EQ(utf8(reader.getCountryName()), "Deutschland");
        EXPECT_EQ(utf8(reader.getApplicationName()), "Parlavo");
        EXPECT_EQ(utf8(reader.getApplicationVersion()), "1.2");
        EXPECT_EQ(utf8(reader.getComment()), "Für die Oberfläche");
        EXPECT_EQ(utf8(reader.getAuthor()), "Ana");
        EXPECT_EQ(reader.getVersion(), 2u);
        std::vector<std::string> expected;
        if (withStrings)
            expected = {"plv.menu.open: Öffnen | Open", "plv.menu.quit: (null) | Quit", "plv.menu.save:  | Save"};
        EXPECT_EQ(entriesOf(reader), expected);
    }
}

TEST(ResourceFileReader, HeaderChunksAndWhereTheyStand) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* tag;
        const char* comment;
    } cases[] = {
        {"nothing at all", PackBuilder().bytes(), "", ""},
        {"language after a comment", PackBuilder().chunk("cmnt", {str(u"c")}).lang(u"de-DE").bytes(), "", "c"},
        {"language after resource ids",
         PackBuilder().chunk("RSID", {str(u"a")}).chunk("RSID", {str(u"b")}).lang(u"fr-FR").bytes(), "fr-FR", ""},
        {"absent texts read as empty",
         PackBuilder().lang(nullptr, nullptr, nullptr).chunk("cmnt", {str(nullptr)}).bytes(), "", ""},
        {"the first of two comments", PackBuilder().chunk("cmnt", {str(u"one")}).chunk("cmnt", {str(u"two")}).bytes(),
         "", "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CResourceFileReader reader = loaded(c.bytes);
        EXPECT_EQ(utf8(reader.getLanguageTag()), c.tag);
        EXPECT_EQ(utf8(reader.getComment()), c.comment);
        EXPECT_EQ(utf8(reader.getLanguageName()), "");
        EXPECT_EQ(reader.getVersion(), 0u);
    }
}

TEST(ResourceFileReader, ExtraDataPairs) {
    struct Case {
        const char* name;
        std::vector<Field> fields;
        const char* author;
    } cases[] = {
        {"a later pair replaces",
         {u32(2), str(u"ORV_LANG_AUTHOR"), str(u"x"), str(u"ORV_LANG_AUTHOR"), str(u"y")},
         "y"},
        {"a pair without a value removes",
         {u32(3), str(u"ORV_LANG_AUTHOR"), str(u"x"), str(u"B"), str(u"y"), str(u"ORV_LANG_AUTHOR"), str(nullptr)},
         ""},
        {"a pair without a key is passed over",
         {u32(2), str(nullptr), str(u"x"), str(u"ORV_LANG_AUTHOR"), str(u"z")},
         "z"},
        {"keys keep their case", {u32(1), str(u"orv_lang_author"), str(u"x")}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CResourceFileReader reader = loaded(PackBuilder().chunk("xdid", c.fields).bytes());
        EXPECT_EQ(utf8(reader.getAuthor()), c.author);
    }
}

TEST(ResourceFileReader, StringTablesOfSeveralChunks) {
    std::vector<Field> tableA = PackBuilder::tableOf({{u"a", u"A", u"a"}});
    std::vector<Field> tableB = PackBuilder::tableOf({{u"b", u"B", u"b"}, {u"b", u"B2", u"b"}});
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> entries;
    } cases[] = {
        {"a map without data changes nothing",
         PackBuilder().stringMap({{"data", tableA}}).stringMap({{"RSID", {str(u"r")}}}).bytes(),
         {"a: A | a"}},
        {"the data of the last map wins; a key listed twice stays twice",
         PackBuilder().stringMap({{"data", tableA}}).stringMap({{"data", tableB}}).bytes(),
         {"b: B | b", "b: B2 | b"}},
        {"only the first data of a map counts",
         PackBuilder().stringMap({{"RSID", {str(u"r")}}, {"data", tableA}, {"data", tableB}}).bytes(),
         {"a: A | a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CResourceFileReader reader = loaded(c.bytes);
        EXPECT_EQ(entriesOf(reader), c.entries);
    }
}

TEST(ResourceFileReader, OtherFilesAreRefusedBeforeAnyChunkIsRead) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"too short for a type", "URES"},
        {"another type", std::string("NOTAPACK") + std::string(8, '\xff') + "garbage"},
        {"type in the wrong case", std::string("uresfile") + std::string(8, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(c.bytes);
        CResourceFileReader reader;
        EXPECT_THROW(reader.load(file.pathText()), vexa::CFileFormatNotSupportedError);
        EXPECT_THROW(reader.loadHeader(file.pathText()), vexa::CFileFormatNotSupportedError);
    }
    CResourceFileReader reader;
    // A path that does not exist raises CFileNotFoundError instead.
    EXPECT_THROW(reader.load(String("/nonexistent/folder/pack.orvlang")), vexa::CFileNotFoundError);
}

TEST(ResourceFileReader, DamagedPacksRaiseAndKeepWhatCameBefore) {
    std::string good = PackBuilder().lang(u"de-DE").bytes();
    std::vector<Field> cutString = PackBuilder::tableOf({{u"a", u"A", u"a"}});
    cutString.push_back(u32(0));           // flags of a second entry
    cutString.push_back(u32(0x7FFFFFFF));  // a key of two thousand million units
    // The count is set to 2 so that the reader goes on to the second entry, whose key then
    // overruns the chunk.
    cutString[0] = u32(2);
    std::vector<Field> hugeCount = PackBuilder::tableOf({{u"a", u"A", u"a"}});
    // Only one entry is present after the count, so reading fails at the second, and the first is
    // expected to stay.
    hugeCount[0] = u32(0xFFFFFFFF);
    struct Case {
        const char* name;
        std::string bytes;
        int32_t entriesKept;
    } cases[] = {
        {"a string longer than its chunk", PackBuilder().stringMap({{"data", cutString}}).bytes(), 1},
        {"more entries counted than there are", PackBuilder().stringMap({{"data", hugeCount}}).bytes(), 1},
        {"a number cut off",
         PackBuilder().chunk("vers", {[](vexa::IDataOutStream& out) { out.writeUInt16(2); }}).bytes(), 0},
        {"a file cut short", good.substr(0, 16) + good.substr(16, 10), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(c.bytes);
        CResourceFileReader reader;
        try {
            reader.load(file.pathText());
            FAIL() << "the damage went unnoticed";
        } catch (const vexa::CStreamError& error) {
            EXPECT_FALSE(error.getMessage()->isEmpty());
        }
        // entriesKept shows that what was read before the damage stays in the reader after the
        // exception.
        EXPECT_EQ(reader.getStrings().getCount(), c.entriesKept);
    }
    // A chunk that claims more than the file holds.
    std::string bytes = PackBuilder().lang(u"de-DE").chunk("cmnt", {str(u"abc")}).bytes();
    // The comment u"abc" with its terminator is 4 + 2 × 4 = 12 bytes and ends the file, so its
    // data starts 12 bytes from the end. Raising that size makes the chunk claim more than
    // remains.
    bytes[bytes.size() - 12 - 8] = '\x7f';  // the low byte of the comment chunk's size
    TempFile file(bytes);
    CResourceFileReader reader;
    try {
        reader.load(file.pathText());
        FAIL();
    } catch (const vexa::CStreamError& error) {
        EXPECT_NE(error.getMessage().toUTF8().find("Damaged chunk data: the chunk 'cmnt'"), std::string::npos)
            << error.getMessage().toUTF8();
    }
}

TEST(ResourceFileReader, ReadsAHundredThousandEntries) {
    std::vector<std::u16string> keys;
    std::vector<Entry> entries;
    for (int i = 0; i < 100000; ++i) {
        std::string digits = std::to_string(i);
        keys.push_back(u"plv.CParlavoFrame.menu.item" + std::u16string(digits.begin(), digits.end()));
    }
    // Entry keeps raw pointers, so keys is filled in full first; further push_back calls could
    // move the strings and leave the c_str pointers dangling.
    for (const std::u16string& key : keys) entries.push_back({key.c_str(), u"Übersetzter Text", u"Source text"});
    TempFile file(PackBuilder().lang(u"de-DE").strings(entries).bytes());
    auto started = std::chrono::steady_clock::now();
    CResourceFileReader reader;
    reader.load(file.pathText());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(reader.getStrings().getCount(), 100000);
    // The table must have at least 125000 buckets for 100000 entries. The load time is only
    // recorded, not checked.
    EXPECT_GE(reader.getStrings().getBucketCount(), 125000);
    RecordProperty("loadSeconds", std::to_string(seconds));
}

TEST(ResourceFileReader, APackTooLargeIsRefusedByItsSize) {
    TempFile file(PackBuilder().lang(u"de-DE").strings({{u"a", u"A", u"a"}}).bytes());
    // Padding the file to one byte past 64 MiB must make both load and loadHeader refuse it, with
    // a message naming the limit.
    std::filesystem::resize_file(file.path, (std::uintmax_t(64) << 20) + 1);
    for (bool headerOnly : {true, false}) {
        CResourceFileReader reader;
        try {
            headerOnly ? reader.loadHeader(file.pathText()) : reader.load(file.pathText());
            ADD_FAILURE() << "no error";
        } catch (const vexa::CStreamError& error) {
            EXPECT_NE(error.getMessage().toUTF8().find("is too large (more than 64 MB)"), std::string::npos)
                << error.getMessage().toUTF8();
        }
    }
}
