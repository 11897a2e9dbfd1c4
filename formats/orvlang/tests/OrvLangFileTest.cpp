/*
 * Checks the OrvLang file layout byte by byte, and how tolerant the reader is. A worked example
 * and two golden files must be written exactly and survive a read and a rewrite, and the program's
 * own language pack reader must read what is written. Chunk order, extra chunks, versions, extra
 * data, and damaged and foreign files are each driven through readFrom, readInto and written.
 * Files are built from literal bytes with the small helpers here, or with PackBuilder, whose
 * string entries begin with id, translation and default text, as the read-back descriptions show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/orvlang/FormatException.h"
#include "formats/orvlang/OrvLangChunks.h"
#include "formats/orvlang/tests/GoldenDocuments.h"
#include "formats/resource/ResourceException.h"
#include "framework/core/Exception.h"
#include "framework/core/URIErrors.h"
#include "framework/services/ChunkWriter.h"
#include "framework/services/DataOutStream.h"
#include "orv_lang/src/orv_lang_manager/ResourceFileReader.h"
#include "orv_lang/src/orv_lang_manager/tests/PackBuilder.h"

using namespace parlavo::format;
using namespace parlavo::format::orvlang;
using namespace parlavo::format::orvlang::test;
using orv_lang::test::blob;
using orv_lang::test::chunkString;
using orv_lang::test::PackBuilder;
using orv_lang::test::str;
using orv_lang::test::u32;
using vexa::P;
using vexa::String;

namespace {

// The same lookup under PLV_TEST_DATA as in the document tests.
std::string golden(const char* name) {
    return fileContent(std::string(PLV_TEST_DATA) + "/" + name);
}

// The bytes of the worked example of the file layout: target de-DE, one
// string entry A with default text B and no translation.
const std::string workedExample = hexBytes(R"(
    55 52 45 53 46 49 4C 45  BC 00 00 00 00 00 00 00
    6C 61 6E 67  18 00 00 00 00 00 00 00
      06 00 00 00  64 00 65 00 2D 00 44 00 45 00 00 00
      00 00 00 00  00 00 00 00
    61 70 69 64  08 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00
    63 6D 6E 74  04 00 00 00 00 00 00 00  00 00 00 00
    78 64 69 64  04 00 00 00 00 00 00 00  00 00 00 00
    76 65 72 73  04 00 00 00 00 00 00 00  02 00 00 00
    53 54 4D 50  2C 00 00 00 00 00 00 00
      64 61 74 61  20 00 00 00 00 00 00 00
        01 00 00 00  00 00 00 00  02 00 00 00 41 00 00 00  00 00 00 00
        02 00 00 00 42 00 00 00  00 00 00 00
    53 41 4D 50  10 00 00 00 00 00 00 00
      64 61 74 61  04 00 00 00 00 00 00 00  00 00 00 00
)");

// Little-endian: 0x12345678 gives the bytes 78 56 34 12, least significant first.
std::string le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = char(value >> (8 * i));
    return bytes;
}

// A chunk inside another one's payload, header and all.
std::string nestedChunk(const char* id, const std::string& payload) {
    // The header is the four id characters, then the payload size as 64 bits (a 32-bit low half
    // and a zero high half), then the payload.
    return std::string(id, 4) + le32(uint32_t(payload.size())) + le32(0) + payload;
}

// The bytes with the body size set to everything after the header.
std::string wholeBody(std::string bytes) {
    // The 64-bit body size sits in bytes 8 to 15. Example: a 100-byte file gets 84 written there,
    // least significant byte first. The input needs at least 16 bytes.
    uint64_t body = bytes.size() - 16;
    for (int i = 0; i < 8; ++i) bytes[size_t(8 + i)] = char(body >> (8 * i));
    return bytes;
}

// A file with the usual header chunks around the tables given.
PackBuilder& withHeader(PackBuilder& pack, const char16_t* locale = u"de-DE") {
    // These chunks come in the order that FindsChunksWhereverTheyStand compares against a shuffled
    // file.
    return pack.lang(locale, u"German", u"Germany")
        .chunk("apid", {str(u"App"), str(u"1.0")})
        .chunk("cmnt", {str(u"note")})
        .chunk("xdid", {u32(1), str(u"ORV_LANG_AUTHOR"), str(u"Ana")})
        .chunk("vers", {u32(2)});
}

}  // namespace

// A target with no map and one source text still writes empty file properties and an empty
// translation. Read back, these appear as empty values, and writing the read document gives the
// same 204 bytes again.
TEST(OrvLangFile, WritesTheWorkedExampleByteForByte) {
    P<IFormat> document = newOrvLangFormat();
    document->getResources()->setTargetLocale(CLocale::fromString(String("de-DE")).get());
    addText(addMap(document.get(), "en-US").get(), u"A", u"B");
    EXPECT_EQ(written(document.get()), workedExample);
    ASSERT_EQ(workedExample.size(), 204u);
    EXPECT_EQ(golden("worked-example.orvlang"), workedExample);

    P<IFormat> read = readFrom(workedExample);
    EXPECT_EQ(describe(read.get()),
              (Lines{"source en-US, target de-DE", "document format.version=2", "en-US A=B #",
                     "de-DE orvlang.format.application.name=", "de-DE orvlang.format.application.version=",
                     "de-DE orvlang.format.comment=", "de-DE orvlang.format.country.name=",
                     "de-DE orvlang.format.language.name=", "de-DE A= #"}));
    EXPECT_EQ(written(read.get()), workedExample);
}

// Each golden document must be written exactly and then read and rewritten exactly. A clone of the
// read document must also write the same bytes, so cloning loses nothing the file holds.
TEST(OrvLangFile, GoldenFilesAreWrittenAndReadBackByteForByte) {
    struct Case {
        const char* file;
        P<IFormat> document;
    } cases[] = {{"de-DE.orvlang", translatedDocument()}, {"en-US.orvlang", sourceDocument()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string bytes = golden(c.file);
        // An empty read means the golden file is missing, which would make the comparisons below
        // meaningless.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(written(c.document.get()), bytes);
        P<IFormat> read = readFrom(bytes);
        EXPECT_EQ(written(read.get()), bytes);
        EXPECT_EQ(written(read->clone().get()), bytes);
    }
}

// Flags set on English resources only read back on both maps, and OTHER_KEY is gone. Entries or
// array elements with no German text come back empty, keeping their comments.
TEST(OrvLangFile, ReadsTheTranslatedGoldenFile) {
    P<IFormat> document = readFrom(golden("de-DE.orvlang"));
    EXPECT_EQ(describe(document.get()), (Lines{
                                            "source en-US, target de-DE",
                                            "document format.version=2",
                                            "en-US menu.open=Open #File menu",
                                            "en-US menu.quit=Quit # [hidden]",
                                            "en-US msg.saved=Saved %1 files # [revisit]",
                                            "en-US msg.smile=Smile \U0001F600 #",
                                            "en-US only.source=Only here #",
                                            "en-US days={day.0:Monday #, day.1:Tuesday #} #weekdays",
                                            "en-US months={month.0:January #first} #",
                                            "de-DE ORV_LANG_AUTHOR=Anaïs",
                                            "de-DE ORV_LANG_CREATION_TOOL=Parlavo",
                                            "de-DE ORV_LANG_MAIL=anais@example.org",
                                            "de-DE orvlang.format.application.name=Orvantis Writer",
                                            "de-DE orvlang.format.application.version=3.1",
                                            "de-DE orvlang.format.comment=Für die Oberfläche",
                                            "de-DE orvlang.format.country.name=Germany",
                                            "de-DE orvlang.format.language.name=German",
                                            "de-DE menu.open=Öffnen #File menu",
                                            "de-DE menu.quit=Beenden # [hidden]",
                                            "de-DE msg.saved= # [revisit]",
                                            "de-DE msg.smile=Lächeln \U0001F600 #",
                                            "de-DE only.source= #",
                                            "de-DE days={day.0:Montag #, day.1:Dienstag #} #weekdays",
                                            "de-DE months={month.0: #first} #",
                                        }));
}

// The language pack reader lists strings only, so the arrays are absent. Empty translations come
// back as null texts, shown as (none), and sorting makes the comparison independent of the
// reader's order.
TEST(OrvLangFile, TheLanguagePackReaderReadsWhatIsWritten) {
    orv_lang::test::TempFile file(golden("de-DE.orvlang"));
    orv_lang::CResourceFileReader pack;
    pack.load(file.pathText());
    EXPECT_EQ(pack.getLanguageTag().toUTF8(), "de-DE");
    EXPECT_EQ(pack.getApplicationName().toUTF8(), "Orvantis Writer");
    EXPECT_EQ(pack.getAuthor().toUTF8(), "Anaïs");
    EXPECT_EQ(pack.getVersion(), 2u);
    std::vector<std::string> entries;
    for (const auto& entry : pack.getStrings())
        entries.push_back(entry.key.toUTF8() + "=" + (entry.text->isNull() ? "(none)" : entry.text.toUTF8()));
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (Lines{"menu.open=Öffnen", "menu.quit=Beenden", "msg.saved=(none)",
                              "msg.smile=Lächeln \U0001F600", "only.source=(none)"}));
}

// The length is passed explicitly because a text may hold a NUL. The third text is 3 units long
// since U+00E4 takes one UTF-16 unit and U+1F600 takes two. Each text is written, compared with
// the expected bytes, then read back from the start of the same stream.
TEST(OrvLangFile, ChunkStrings) {
    struct Case {
        const char16_t* text;
        size_t length;  // of the text, which may hold a NUL
        const char* bytes;
        const char16_t* readBack;
    } cases[] = {
        {u"", 0, "00 00 00 00", u""},
        {u"A", 1, "02 00 00 00 41 00 00 00", u"A"},
        {u"\u00E4\U0001F600", 3, "04 00 00 00 E4 00 3D D8 00 DE 00 00", u"\u00E4\U0001F600"},
        // Nothing after a NUL could be read back: the text ends there.
        {u"a\0b", 3, "02 00 00 00 61 00 00 00", u"a"},
        {u"\0b", 2, "00 00 00 00", u""},
    };
    for (const Case& c : cases) {
        P<vexa::CMemoryIOStream> stream = vexa::createMemoryIOStream();
        writeChunkString(*vexa::createDataOutStream(stream.get()),
                         String::fromU16(std::u16string_view(c.text, c.length)));
        EXPECT_EQ(vexa::test::bytesOf(stream.get()), hexBytes(c.bytes));
        stream->seek(0);
        orv_lang::CPayloadReader payload(static_cast<vexa::IInStream*>(stream.get()), nullptr);
        EXPECT_EQ(readChunkString(payload), String(c.readBack));
    }
}

// The reader takes a table a window at a time: texts longer than a window,
// and numbers and texts that straddle two, read back whole.
TEST(OrvLangFile, LargeTablesReadBackWhole) {
    P<IFormat> document = newOrvLangFormat();
    document->getResources()->setTargetLocale(CLocale::fromString(String("de-DE")).get());
    vexa::P<CResourceMap> english = addMap(document.get(), "en-US");
    vexa::P<CResourceMap> german = addMap(document.get(), "de-DE");
    // Lengths cycle every 8 entries, and translations use the length three places on. Entry 4 thus
    // has a 70001-unit text of 'a' + 4 = 'e' and a translation of lengths[7] = 2 units. One cycle
    // sums to 125,689 units, so 64 entries give 1,005,512 units each of text and translation.
    const size_t lengths[] = {1, 40000, 7, 3333, 70001, 0, 12345, 2};
    for (int i = 0; i < 64; ++i) {
        std::u16string id = u"id." + String::fromUTF8(std::to_string(i)).toU16();
        // i % 26 picks the letter, so entry 27 uses 'b' again.
        std::u16string text(lengths[i % 8], char16_t(u'a' + i % 26));
        std::u16string translation(lengths[(i + 3) % 8], u'\u00E4');
        addText(english.get(), id.c_str(), text.c_str());
        addText(german.get(), id.c_str(), translation.c_str());
    }
    std::string bytes = written(document.get());
    ASSERT_GT(bytes.size(), size_t(1) << 20);
    P<IFormat> read = readFrom(bytes);
    // id.4 holds the longest text, so it shows that a text spanning many windows is joined back
    // whole.
    vexa::P<IResource> longest = read->getResources()->getSourceMap()->get(String(u"id.4"));
    ASSERT_TRUE(longest);
    EXPECT_EQ(vexa::interfaceCast<IStringResource>(longest.get())->getString().toU16(), std::u16string(70001, u'e'));
    EXPECT_EQ(written(read.get()), bytes);
}

// The unknown chunks RSID and XTRA are skipped and chunk order does not matter. The second lang
// chunk, naming fr-FR, changes nothing after de-DE.
TEST(OrvLangFile, FindsChunksWhereverTheyStand) {
    PackBuilder ordered;
    std::string expected = withHeader(ordered).strings({{u"a", u"A2", u"A1", u"c", 1}}).bytes();
    std::string shuffled = PackBuilder()
                               .chunk("RSID", {str(u"res")})
                               .strings({{u"a", u"A2", u"A1", u"c", 1}})
                               .chunk("vers", {u32(2)})
                               .chunk("XTRA", {u32(9)})
                               .chunk("xdid", {u32(1), str(u"ORV_LANG_AUTHOR"), str(u"Ana")})
                               .chunk("cmnt", {str(u"note")})
                               .chunk("apid", {str(u"App"), str(u"1.0")})
                               .lang(u"de-DE", u"German", u"Germany")
                               .chunk("lang", {str(u"fr-FR"), str(u""), str(u"")})
                               .bytes();
    EXPECT_EQ(describe(readFrom(shuffled).get()), describe(readFrom(expected).get()));
    // Rewriting both gives the same bytes, so the file written does not depend on the order in
    // which chunks were read.
    EXPECT_EQ(written(readFrom(shuffled).get()), written(readFrom(expected).get()));
}

TEST(OrvLangFile, ReadsTheFileLanguage) {
    // In the first case the file's language is the source language, so the translation "dropped"
    // is discarded and Open is the only text. Without a lang chunk, both languages are en-US.
    // DE-de reads as de-DE. A header whose body size is zero yields only the two languages.
    struct Case {
        const char* name;
        std::string bytes;
        Lines described;
    } cases[] = {
        {"a file in the source language keeps no translations",
         PackBuilder().lang(u"en-US", u"English").strings({{u"a", u"dropped", u"Open"}}).bytes(),
         {"source en-US, target en-US",
          "en-US orvlang.format.country.name=", "en-US orvlang.format.language.name=English", "en-US a=Open #"}},
        {"no language chunk is the source language",
         PackBuilder().strings({{u"a", u"dropped", u"Open"}}).bytes(),
         {"source en-US, target en-US", "en-US a=Open #"}},
        {"the language in either case",
         PackBuilder().lang(u"DE-de").strings({{u"a", u"Auf", u"Open"}}).bytes(),
         {"source en-US, target de-DE", "en-US a=Open #",
          "de-DE orvlang.format.country.name=", "de-DE orvlang.format.language.name=", "de-DE a=Auf #"}},
        {"an empty file", hexBytes("55 52 45 53 46 49 4C 45 00 00 00 00 00 00 00 00"), {"source en-US, target en-US"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<IFormat> document = readFrom(c.bytes);
        EXPECT_EQ(describe(document.get()), c.described);
    }

    // Written back, the source-language file takes its file properties from
    // its one map and has no translations.
    P<IFormat> english = readFrom(PackBuilder().lang(u"en-US", u"English").strings({{u"a", u"x", u"Open"}}).bytes());
    orv_lang::test::TempFile file(written(english.get()));
    orv_lang::CResourceFileReader pack;
    pack.load(file.pathText());
    EXPECT_EQ(pack.getLanguageTag().toUTF8(), "en-US");
    EXPECT_EQ(pack.getLanguageName().toUTF8(), "English");
    ASSERT_EQ(pack.getStrings().getCount(), 1);
    EXPECT_TRUE(pack.getStrings().begin()->text->isNull());
    EXPECT_EQ(pack.getStrings().begin()->defaultText.toUTF8(), "Open");

    P<IFormat> german = readFrom(PackBuilder().lang(u"DE-de").bytes());
    // The 16 bytes from offset 28 of the rewritten file are compared with a fixed sequence,
    // checking how the tag read as DE-de is written.
    EXPECT_EQ(written(german.get()).substr(28, 16), hexBytes("06 00 00 00 64 00 65 00 2D 00 44 00 45 00 00 00"));
}

TEST(OrvLangFile, VersionsAreReadButNotWrittenBack) {
    struct Case {
        uint32_t inFile;
        const char* property;
    } cases[] = {{2, "2"}, {7, "7"}, {0, "0"}, {0x80000000u, "-2147483648"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inFile);
        P<IFormat> document = readFrom(PackBuilder().lang(u"de-DE").chunk("vers", {u32(c.inFile)}).bytes());
        // Held unsigned and widened with the sign; the variant prints its
        // 64 bits as a signed number.
        EXPECT_EQ(document->getProperties()->find(String(versionProperty))->toString().toUTF8(), c.property);
        // getVersion stays 2 whatever the file held, and the 16 bytes from offset 104 are the same
        // in every case, so the version read is not written back.
        EXPECT_EQ(document->getVersion(), 2);
        EXPECT_EQ(written(document.get()).substr(104, 16), hexBytes("76 65 72 73 04 00 00 00 00 00 00 00 02 00 00 00"));
    }
    P<IFormat> document = readFrom(PackBuilder().lang(u"de-DE").chunk("vers", {u32(0x80000000u)}).bytes());
    // 0x80000000 is 2,147,483,648. Widened with its sign it becomes 0xFFFFFFFF80000000, which is
    // 18,446,744,071,562,067,968 unsigned and -2,147,483,648 when printed as a signed number.
    EXPECT_EQ(vexa::interfaceCast<vexa::CVariantUInt64>(document->getProperties()->find(String(versionProperty)).get())
                  ->getValue(),
              18446744071562067968ull);
    // A version a caller sets as a number is written.
    document->getProperties()->setInt64(String(versionProperty), 3);
    // Offset 116 is 12 bytes into the run checked above; the int64 property puts 3 there.
    EXPECT_EQ(written(document.get()).substr(116, 4), hexBytes("03 00 00 00"));
}

TEST(OrvLangFile, ExtraDataKeepsEveryPairButWritesOnlyTheProgramsKeys) {
    std::string bytes = PackBuilder()
                            .lang(u"de-DE")
                            .chunk("xdid", {u32(3), str(u"ZZ"), str(u"z"), str(u"ORV_LANG_MAIL"), str(u"m"),
                                            str(u"ORV_LANG_AUTHOR"), str(u"a")})
                            .bytes();
    // Three pairs are read into the target map's properties, ZZ included. After writing, only keys
    // starting with ORV_LANG_ in upper case remain: ZZ and the lower-case key are dropped, while
    // ORV_LANG_FLAG stays although it was set as a boolean.
    P<IFormat> document = readFrom(bytes);
    P<vexa::CVariantMap> file = document->getResources()->getTargetMap()->getProperties();
    EXPECT_EQ(file->getString(String("ZZ"), String()), String("z"));
    file->setString(String("orv_lang_lower"), String("x"));
    file->setBoolean(String("ORV_LANG_FLAG"), true);
    EXPECT_EQ(describe(readFrom(written(document.get())).get()),
              (Lines{"source en-US, target de-DE", "document format.version=2", "de-DE ORV_LANG_AUTHOR=a",
                     "de-DE ORV_LANG_FLAG=", "de-DE ORV_LANG_MAIL=m", "de-DE orvlang.format.application.name=",
                     "de-DE orvlang.format.application.version=", "de-DE orvlang.format.comment=",
                     "de-DE orvlang.format.country.name=", "de-DE orvlang.format.language.name="}));
}

TEST(OrvLangFile, RefusesWhatIsNotALanguageFile) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;  // null: no reason
    } cases[] = {
        {"15 bytes", std::string("URESFILE\0\0\0\0\0\0\0", 15), "File to small"},
        {"nothing", "", "File to small"},
        {"another magic", std::string("URESFILF\0\0\0\0\0\0\0\0", 16), nullptr},
        {"lower case magic", std::string("uresfile\0\0\0\0\0\0\0\0", 16), nullptr},
        {"a language the tables do not know", PackBuilder().lang(u"xx-YY").bytes(), "Unknown language 'xx-YY'"},
        {"an empty language", PackBuilder().lang(u"").bytes(), "Unknown language ''"},
        {"a country without language", PackBuilder().lang(u"-DE").bytes(), "Unknown language '-DE'"},
    };
    // Fewer than 16 bytes, including none at all, give the reason "File to small". A wrong magic,
    // even the same letters in lower case, gives no reason. An unknown or empty language, or a
    // country alone, names the tag in the reason. In every case the document is left as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<IFormat> document = newOrvLangFormat();
        std::vector<std::string> before = describe(document.get());
        try {
            readInto(document.get(), c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const CFormatNotSupportedException& error) {
            if (c.reason) {
                EXPECT_EQ(error.getReason().toUTF8(), c.reason);
                EXPECT_EQ(error.getMessage().toUTF8(), "The format is not supported (" + std::string(c.reason) + ").");
            } else {
                EXPECT_TRUE(error.getReason()->isEmpty());
                EXPECT_EQ(error.getMessage().toUTF8(), "The format is not supported.");
            }
            EXPECT_EQ(error.getName().toUTF8(), "");
        }
        EXPECT_EQ(describe(document.get()), before);
    }
}

TEST(OrvLangFile, DamagedFilesRaiseStreamErrors) {
    auto strings = [](const std::string& table) {
        return PackBuilder().lang(u"de-DE").chunk("STMP", {blob(nestedChunk("data", table))}).bytes();
    };
    auto arrays = [](const std::string& table) {
        return PackBuilder().lang(u"de-DE").chunk("SAMP", {blob(nestedChunk("data", table))}).bytes();
    };
    // One string entry as its table holds it: a 32-bit value, then four chunk strings; the second
    // reads back as the translation and the third as the default text.
    std::string entry = le32(0) + chunkString(u"a") + chunkString(u"A2") + chunkString(u"A1") + chunkString(u"");
    // good is a valid file; the case that cuts its last three bytes leaves the final chunk running
    // past the end.
    std::string good = strings(le32(1) + entry);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a count beyond the entries", strings(le32(2) + entry)},
        {"a huge count", strings(le32(0xFFFFFFFFu) + entry)},
        {"a string beyond its chunk", strings(le32(1) + le32(0) + le32(0x7FFFFFFF))},
        {"a string count of 2^31", strings(le32(1) + le32(0) + le32(0x80000000u))},
        {"a missing string", strings(le32(1) + le32(0) + chunkString(u"a"))},
        {"an empty table", PackBuilder().lang(u"de-DE").stringMap({{"data", {}}, {"next", {u32(0)}}}).bytes()},
        {"an element count beyond the elements",
         arrays(le32(1) + le32(0) + chunkString(u"arr") + chunkString(u"") + le32(1000))},
        {"an element cut short", arrays(le32(1) + le32(0) + chunkString(u"arr") + chunkString(u"") + le32(1) +
                                        chunkString(u"e") + chunkString(u"E2"))},
        {"an empty language chunk", PackBuilder().chunk("lang", {}).chunk("vers", {u32(2)}).bytes()},
        {"a language chunk cut short", PackBuilder().chunk("lang", {str(u"de-DE")}).bytes()},
        {"an empty version chunk", PackBuilder().chunk("vers", {}).chunk("cmnt", {str(u"x")}).bytes()},
        {"a chunk running past the file", good.substr(0, good.size() - 3)},
        {"a chunk size of 2^64 - 1",
         wholeBody(PackBuilder().lang(u"de-DE").bytes() + "cmnt" + le32(0xFFFFFFFFu) + le32(0xFFFFFFFFu) + le32(0))},
    };
    // Each damaged layout must end in a stream error instead of being accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(readFrom(c.bytes), vexa::CStreamError);
    }
}

TEST(OrvLangFile, WhatWasReadBeforeTheDamageStays) {
    std::string entry = le32(0) + chunkString(u"a") + chunkString(u"A2") + chunkString(u"A1") + chunkString(u"");
    std::string bytes =
        PackBuilder().lang(u"de-DE").chunk("STMP", {blob(nestedChunk("data", le32(5) + entry))}).bytes();
    // The table claims 5 entries but holds one; that first entry is kept before the end-of-stream
    // error.
    P<IFormat> document = newOrvLangFormat();
    EXPECT_THROW(readInto(document.get(), bytes), vexa::CEndOfStreamError);
    EXPECT_EQ(describe(document.get()),
              (Lines{"source en-US, target de-DE", "en-US a=A1 #",
                     "de-DE orvlang.format.country.name=", "de-DE orvlang.format.language.name=", "de-DE a=A2 #"}));

    // The second entry has an empty id, which raises a resource error after a has already been
    // added.
    std::string emptyId = le32(0) + chunkString(u"") + chunkString(u"x") + chunkString(u"y") + chunkString(u"");
    document = newOrvLangFormat();
    EXPECT_THROW(
        readInto(
            document.get(),
            PackBuilder().lang(u"de-DE").chunk("STMP", {blob(nestedChunk("data", le32(2) + entry + emptyId))}).bytes()),
        parlavo::resource::CResourceException);
    // The entry read before the failure stays in the target map.
    EXPECT_TRUE(document->getResources()->getTargetMap()->get(String("a")));
}

TEST(OrvLangFile, ToleratesWhatDoesNotHarm) {
    std::string entry = le32(0) + chunkString(u"a") + chunkString(u"A2") + chunkString(u"A1") + chunkString(u"");
    std::string table =
        PackBuilder().lang(u"de-DE").chunk("STMP", {blob(nestedChunk("data", le32(1) + entry))}).bytes();
    Lines expected = describe(readFrom(table).get());
    std::string longer = table;
    // Byte 8 is the lowest byte of the body size, so this claims far more body than the file has,
    // yet it reads without error.
    longer[8] = char(0xFF);  // a body size beyond the file
    std::string trailing = table + "garbage after the body";
    // Inside STMP the unknown RSID chunk is skipped, and the empty second data table changes
    // nothing.
    std::string nested = PackBuilder()
                             .lang(u"de-DE")
                             .chunk("STMP", {blob(nestedChunk("RSID", chunkString(u"x")) +
                                                  nestedChunk("data", le32(1) + entry) + nestedChunk("data", le32(0)))})
                             .bytes();
    for (const std::string& bytes : {longer, trailing, nested}) EXPECT_EQ(describe(readFrom(bytes).get()), expected);
}

TEST(OrvLangFile, WritesWhatTheMapsHold) {
    P<IFormat> document = newOrvLangFormat();
    document->getResources()->setTargetLocale(CLocale::fromString(String("de-DE")).get());
    P<CResourceMap> english = addMap(document.get(), "en-US");
    P<CResourceMap> german = addMap(document.get(), "de-DE");
    addText(english.get(), u"cut", u"before\0after");
    addText(german.get(), u"cut", std::u16string(u"vorher\0nachher", 14).c_str());
    // The German array holds only one of the three elements.
    addArray(english.get(), u"three", {{u"t0", u"a"}, {u"t1", u"b"}, {u"t2", u"c"}});
    addArray(german.get(), u"three", {{u"t0", u"A"}});
    // An id that only the target map has is not written.
    addText(german.get(), u"only.target", u"not written");
    P<IStringArrayResource> flagged = addArray(english.get(), u"flagged", {});
    // Flags on a source array stay on the source side: read back, only the English flagged array
    // is hidden and marked. String flags, by contrast, show on both maps.
    flagged->getProperties()->setBoolean(String(parlavo::resource::arrayVisibleProperty), false);
    flagged->getProperties()->setBoolean(String(parlavo::resource::arrayRevisitProperty), true);

    // Read back, each text ends at its NUL.
    EXPECT_EQ(describe(readFrom(written(document.get())).get()),
              (Lines{"source en-US, target de-DE", "document format.version=2", "en-US cut=before #",
                     "en-US three={t0:a #, t1:b #, t2:c #} #", "en-US flagged={} # [hidden] [revisit]",
                     "de-DE orvlang.format.application.name=", "de-DE orvlang.format.application.version=",
                     "de-DE orvlang.format.comment=", "de-DE orvlang.format.country.name=",
                     "de-DE orvlang.format.language.name=", "de-DE cut=vorher #",
                     // A target array shorter than its source leaves the rest untranslated.
                     "de-DE three={t0:A #, t1: #, t2: #} #", "de-DE flagged={} #"}));
}

TEST(OrvLangFile, EachTranslationGoesWithItsIdWhateverTheOrderOfTheMaps) {
    P<IFormat> document = newOrvLangFormat();
    document->getResources()->setTargetLocale(CLocale::fromString(String("de-DE")).get());
    P<CResourceMap> english = addMap(document.get(), "en-US");
    P<CResourceMap> german = addMap(document.get(), "de-DE");
    for (const char16_t* id : {u"a", u"b", u"c"}) addText(english.get(), id, id);
    addText(german.get(), u"c", u"C");
    addText(german.get(), u"x", u"X");
    addText(german.get(), u"a", u"A");

    // The German map was filled c, x, a. Read back, the translations follow the source ids a, b,
    // c: b gets an empty text and x is dropped.
    EXPECT_EQ(describe(readFrom(written(document.get())).get()),
              (Lines{"source en-US, target de-DE", "document format.version=2", "en-US a=a #", "en-US b=b #",
                     "en-US c=c #", "de-DE orvlang.format.application.name=",
                     "de-DE orvlang.format.application.version=", "de-DE orvlang.format.comment=",
                     "de-DE orvlang.format.country.name=", "de-DE orvlang.format.language.name=", "de-DE a=A #",
                     "de-DE b= #", "de-DE c=C #"}));
}

TEST(OrvLangFile, WritingTakesTheSourceLocalesMapWithoutEnglish) {
    P<IFormat> document = newOrvLangFormat();
    P<parlavo::resource::CResourceCollection> resources = document->getResources();
    // With a source locale other than English, its map supplies the default texts, which the file
    // reads back under en-US.
    resources->setSourceLocale(CLocale::fromString(String("fr-FR")).get());
    resources->setTargetLocale(CLocale::fromString(String("de-DE")).get());
    addText(addMap(document.get(), "fr-FR").get(), u"a", u"Ouvrir");
    // No map for the target language: no translations.
    EXPECT_EQ(describe(readFrom(written(document.get())).get()),
              (Lines{"source en-US, target de-DE", "document format.version=2", "en-US a=Ouvrir #",
                     "de-DE orvlang.format.application.name=", "de-DE orvlang.format.application.version=",
                     "de-DE orvlang.format.comment=", "de-DE orvlang.format.country.name=",
                     "de-DE orvlang.format.language.name=", "de-DE a= #"}));
}

TEST(OrvLangFile, RefusesToWriteWhatCannotBeReadBack) {
    struct Case {
        const char* name;
        const char* target;  // null: none
    } cases[] = {{"no target language", nullptr}, {"a target the tables do not know", "xx-YY"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<IFormat> document = newOrvLangFormat();
        if (c.target) document->getResources()->setTargetLocale(CLocale::fromString(String(c.target)).get());
        addText(addMap(document.get(), "en-US").get(), u"a", u"Open");
        P<vexa::CMemoryIOStream> stream = vexa::createMemoryIOStream();
        // Writing fails before any byte reaches the stream, so the stream stays empty.
        EXPECT_THROW(document->writeToStream(stream.get()), CFormatException);
        EXPECT_EQ(stream->size(), 0);
    }
}

TEST(OrvLangFile, EntriesOfTheWrongKindAreCastErrors) {
    P<IFormat> document = newOrvLangFormat();
    document->getResources()->setTargetLocale(CLocale::fromString(String("de-DE")).get());
    addText(addMap(document.get(), "en-US").get(), u"a", u"Open");
    // The German entry with the source's id is an array rather than a string, so writing fails on
    // the cast.
    addArray(addMap(document.get(), "de-DE").get(), u"a", {{u"a0", u"x"}});
    EXPECT_THROW(written(document.get()), vexa::CCastError);
}

TEST(OrvLangFile, ReadingAddsToWhatTheDocumentHolds) {
    P<IFormat> document = newOrvLangFormat();
    addText(addMap(document.get(), "fr-FR").get(), u"kept", u"gardé");
    addText(addMap(document.get(), "en-US").get(), u"replaced", u"gone");
    // Reading replaces the en-US map and adds the de-DE map, but leaves the fr-FR map alone.
    readInto(document.get(), PackBuilder().lang(u"de-DE").strings({{u"a", u"Auf", u"Open"}}).bytes());
    EXPECT_EQ(describe(document.get()),
              (Lines{"source en-US, target de-DE", "en-US a=Open #", "de-DE orvlang.format.country.name=",
                     "de-DE orvlang.format.language.name=", "de-DE a=Auf #", "fr-FR kept=gardé #"}));
}
