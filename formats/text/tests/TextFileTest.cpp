/*
 * Tests CTextFile loading and saving: decoding in each encoding, line splitting, the U+FFFD
 * replacement count and appending loads. It also covers the exact bytes each encoding writes and
 * the replacement of a file on save only after a full write. Bytes reach load through a memory
 * stream or a temporary folder. Saves go to a memory stream, whose bytes are compared and then
 * loaded again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/text/TextFile.h"
#include "framework/core/Create.h"
#include "framework/core/Errors.h"
#include "framework/services/tests/ByteStreamSupport.h"
#include "framework/services/tests/TempFolder.h"

namespace plv::components {
namespace {

using Lines = std::vector<std::wstring>;

Lines linesOf(CTextFile& file) {
    Lines out;
    for (int32_t i = 0; i < file.getLineCount(); ++i) out.push_back(file.getLine(i).ToStdWstring());
    return out;
}

wxString pathOf(const std::filesystem::path& path) {
    return wxString::FromUTF8(path.string());
}

// The ISO-8859-1 set has a pound sign instead of the euro sign and no clef, because that encoding
// holds neither.
const Lines unicodeLines = {L"[Général]", L"title=Grüße aus Köln", L"price=€ 5", L"clef=\U0001D11E", L"", L"end"};
const Lines latin1Lines = {L"[Général]", L"title=Grüße aus Köln", L"price=£ 5", L"", L"end"};

TEST(TextFileTest, ReadsEveryEncoding) {
    struct Row {
        const char* file;
        int32_t encoding;
        const Lines& expected;
    };
    const Row rows[] = {
        {"encodings/utf8.txt", CTextFile::encodingAuto, unicodeLines},
        {"encodings/utf8-bom.txt", CTextFile::encodingAuto, unicodeLines},
        {"encodings/utf16le.txt", CTextFile::encodingAuto, unicodeLines},
        {"encodings/utf16be.txt", CTextFile::encodingAuto, unicodeLines},
        {"encodings/utf32le.txt", CTextFile::encodingAuto, unicodeLines},
        {"encodings/utf32be.txt", CTextFile::encodingAuto, unicodeLines},
        {"encodings/latin1.txt", CTextFile::encodingAuto, latin1Lines},  // not UTF-8: read again as ISO-8859-1
        {"encodings/latin1.txt", CTextFile::encodingLatin1, latin1Lines},
        {"encodings/utf8.txt", CTextFile::encodingUTF8, unicodeLines},
        {"encodings/utf16le.txt", CTextFile::encodingUTF16LittleEndian, unicodeLines},  // the mark is dropped
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        auto file = vexa::makeObject<CTextFile>();
        ASSERT_TRUE(file->load(wxString(PLV_TEST_DATA) + "/" + row.file, row.encoding));
        EXPECT_EQ(linesOf(*file), row.expected);
    }
}

TEST(TextFileTest, SplitsLinesAndRefusesWhatDoesNotDecode) {
    struct Row {
        std::string bytes;
        int32_t encoding;
        bool ok;
        Lines expected;
        int32_t replaced = 0;
    };
    // CR LF, LF and a lone CR each end a line, and a break at the very end adds no empty line, so
    // "a\n" is one line and "\r\n\r" is two empty ones. Explicit UTF-8 refuses overlong forms,
    // encoded surrogates and cut sequences. Automatic detection instead falls back to ISO-8859-1
    // for "caf" followed by byte E9.
    const Row rows[] = {
        {"a\r\nb\nc\rd", CTextFile::encodingLatin1, true, {L"a", L"b", L"c", L"d"}},
        {"a\n", CTextFile::encodingLatin1, true, {L"a"}},
        {"a\n\n", CTextFile::encodingLatin1, true, {L"a", L""}},
        {"\r\n\r", CTextFile::encodingLatin1, true, {L"", L""}},
        {"", CTextFile::encodingAuto, true, {}},
        {"caf\xE9", CTextFile::encodingAuto, true, {L"caf\u00E9"}},
        {"caf\xE9", CTextFile::encodingUTF8, false, {}},
        {"\xC0\xAF", CTextFile::encodingUTF8, false, {}},      // overlong
        {"\xED\xA0\x80", CTextFile::encodingUTF8, false, {}},  // surrogate
        {"\xE2\x82", CTextFile::encodingUTF8, false, {}},      // cut short
        {std::string("\xFF\xFE\x78\x00\x0D\x00\x0A\x00", 8), CTextFile::encodingUTF16LittleEndian, true, {L"x"}},
        {std::string("\xFF\xFE", 2), CTextFile::encodingUTF16LittleEndian, true, {}},
        {std::string("\xFE\xFF\x00\x78", 4), CTextFile::encodingUTF16LittleEndian, true, {L"\u7800"}},
        {std::string("\x00\x78\x00\x79", 4), CTextFile::encodingUTF16BigEndian, true, {L"xy"}},
        // What cannot be a character is kept as U+FFFD and counted, never dropped.
        {std::string("\x78\x00\x79", 3), CTextFile::encodingUTF16LittleEndian, true, {L"x\uFFFD"}, 1},  // odd length
        {std::string("\x00\xD8\x78\x00", 4), CTextFile::encodingUTF16LittleEndian, true, {L"\uFFFDx"}, 1},
        {std::string("\x78\x00\x00\xDC\x00\xD8", 6), CTextFile::encodingUTF16LittleEndian, true,
         {L"x\uFFFD\uFFFD"}, 2},  // lone low, then a high surrogate at the end
        {std::string("\x3D\xD8\x00\xDE\x0A\x00\x00\xD8\x0A\x00", 10), CTextFile::encodingUTF16LittleEndian, true,
         {L"\U0001F600", L"\uFFFD"}, 1},  // a pair is one character; a high surrogate before a line break
        {std::string("\xFF\xFE\x00\xD8", 4), CTextFile::encodingAuto, true, {L"\uFFFD"}, 1},
        {std::string("\xFE\xFF\xD8\x00\x00", 5), CTextFile::encodingAuto, true, {L"\uFFFD\uFFFD"}, 2},
        // The UTF-32 mark is also the UTF-16 one before a U+0000.
        {std::string("\xFF\xFE\x00\x00\x41\x00\x0D\x00\x0A\x00", 10), CTextFile::encodingAuto, true,
         {std::wstring(L"\0A", 2)}},
        {std::string("\x00\x00\xFE\xFF\x00\x11\x00\x00", 8), CTextFile::encodingAuto, true,
         {std::wstring(L"\0\0\u00FE\u00FF\0\x11\0\0", 8)}},  // beyond U+10FFFF: no UTF-32
        {"x", 7, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.bytes));
        auto file = vexa::makeObject<CTextFile>();
        // Unknown code 7 makes load return false rather than raise. In the row after a UTF-32
        // big-endian mark, the next four bytes give 00110000, above U+10FFFF, and FE FF is not
        // UTF-8, so each byte becomes one ISO-8859-1 character.
        EXPECT_EQ(file->load(vexa::test::streamOver(row.bytes).get(), row.encoding), row.ok);
        // With little-endian given explicitly, a leading FE FF does not appear in the lines, and
        // 00 78 reads as U+7800.
        EXPECT_EQ(linesOf(*file), row.expected);
        // From the rows: an odd last byte gives one U+FFFD, a surrogate pair one character, and
        // each lone surrogate one U+FFFD. In the five-byte big-endian row, the lone D800 and the
        // odd trailing byte make two.
        EXPECT_EQ(file->getReplacedCount(), row.replaced);
    }
}

TEST(TextFileTest, TheReplacedCountIsThatOfTheLastLoad) {
    auto file = vexa::makeObject<CTextFile>();
    std::string damaged("\xFF\xFE\x78\x00\x00\xDC", 6);
    // The mark, an 'x', then a low surrogate with no high one before it: one replacement.
    ASSERT_TRUE(file->load(vexa::test::streamOver(damaged).get(), CTextFile::encodingAuto));
    EXPECT_EQ(file->getReplacedCount(), 1);
    ASSERT_TRUE(file->load(vexa::test::streamOver("y").get(), CTextFile::encodingAuto));
    EXPECT_EQ(file->getReplacedCount(), 0);
    ASSERT_TRUE(file->load(vexa::test::streamOver(damaged).get(), CTextFile::encodingUTF16LittleEndian));
    // Loads append, so the lines pile up across the three successful loads; the failed one adds
    // nothing and resets the count to 0.
    EXPECT_FALSE(file->load(vexa::test::streamOver("\xE2\x82").get(), CTextFile::encodingUTF8));
    EXPECT_EQ(file->getReplacedCount(), 0);
    EXPECT_EQ(linesOf(*file), (Lines{L"x\uFFFD", L"y", L"x\uFFFD"}));
}

TEST(TextFileTest, LoadAppendsAndFailsWithoutAdding) {
    vexa::test::CTempFolder folder("textfile");
    folder.put("one #%20?.txt", "a\nb");  // characters that URIs escape
    folder.put("two.txt", "c");
    std::filesystem::create_directories(folder.at("folder"));
    auto file = vexa::makeObject<CTextFile>();
    ASSERT_TRUE(file->load(pathOf(folder.at("one #%20?.txt")), CTextFile::encodingAuto));
    ASSERT_TRUE(file->load(wxFileName(pathOf(folder.at("two.txt"))), CTextFile::encodingAuto));
    // Codes 0, 1 and 4: a missing path and a folder fail alike under automatic, ISO-8859-1 and
    // UTF-16 little-endian reading.
    for (int32_t encoding : {0, 1, 4}) {
        EXPECT_FALSE(file->load(pathOf(folder.at("missing.txt")), encoding));
        EXPECT_FALSE(file->load(pathOf(folder.at("folder")), encoding));
    }
    EXPECT_EQ(linesOf(*file), (Lines{L"a", L"b", L"c"}));
    EXPECT_THROW(file->getLine(3), vexa::CInvalidArgError);
    EXPECT_THROW(file->getLine(-1), vexa::CInvalidArgError);
}

TEST(TextFileTest, WritesEveryEncoding) {
    struct Row {
        Lines lines;
        int32_t encoding;
        std::string bytes;
    };
    // An empty file writes only the mark, and UTF-16 writes the clef as a surrogate pair in either
    // byte order. ISO-8859-1 writes no mark, and automatic writes UTF-8 with its mark.
    const Row rows[] = {
        {{}, CTextFile::encodingUTF16LittleEndian, "\xFF\xFE"},
        {{L"x", L""}, CTextFile::encodingUTF16LittleEndian, std::string("\xFF\xFE\x78\x00\x0D\x00\x0A\x00\x0D\x00\x0A\x00", 12)},
        {{L"\U0001D11E"}, CTextFile::encodingUTF16LittleEndian, std::string("\xFF\xFE\x34\xD8\x1E\xDD\x0D\x00\x0A\x00", 10)},
        {{L"\U0001D11E"}, CTextFile::encodingUTF16BigEndian, std::string("\xFE\xFF\xD8\x34\xDD\x1E\x00\x0D\x00\x0A", 10)},
        {{L"caf\u00E9", L"b"}, CTextFile::encodingLatin1, "caf\xE9\r\nb\r\n"},
        {{L"\u20AC"}, CTextFile::encodingUTF8, "\xEF\xBB\xBF\xE2\x82\xAC\r\n"},
        {{L"\u20AC"}, CTextFile::encodingAuto, "\xEF\xBB\xBF\xE2\x82\xAC\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.bytes));
        auto file = vexa::makeObject<CTextFile>();
        for (const auto& line : row.lines) file->addLine(line);
        auto out = vexa::createMemoryIOStream();
        file->save(*out, row.encoding);
        EXPECT_EQ(vexa::test::bytesOf(out.get()), row.bytes);

        // What is written reads back the same, the mark of automatic
        // detection included.
        auto back = vexa::makeObject<CTextFile>();
        // ISO-8859-1 has no mark to detect, so it is read back with its own code; all other rows
        // go through automatic detection.
        ASSERT_TRUE(back->load(vexa::test::streamOver(row.bytes).get(),
                               row.encoding == CTextFile::encodingLatin1 ? row.encoding : CTextFile::encodingAuto));
        EXPECT_EQ(linesOf(*back), row.lines);
    }
}

TEST(TextFileTest, SaveReplacesTheFileOnlyWhenAllIsWritten) {
    vexa::test::CTempFolder folder("textfile-save");
    // A distinct mode, checked after the successful save to show that the replaced file keeps it.
    folder.put("keep.txt", "old");
    ::chmod(folder.at("keep.txt").c_str(), 0640);
    auto file = vexa::makeObject<CTextFile>();
    file->addLine(L"new \u20AC");

    // ISO-8859-1 has no euro sign: the file keeps what it held.
    EXPECT_THROW(file->save(pathOf(folder.at("keep.txt")), CTextFile::encodingLatin1), vexa::CError);
    EXPECT_EQ(folder.contentOf("keep.txt"), "old");
    // An unknown encoding raises on save, whereas load returns false for one; either way the file
    // keeps its old bytes.
    EXPECT_THROW(file->save(pathOf(folder.at("keep.txt")), 9), vexa::CInvalidArgError);
    EXPECT_EQ(folder.contentOf("keep.txt"), "old");
    EXPECT_ANY_THROW(file->save(pathOf(folder.at("no/such/folder.txt")), CTextFile::encodingUTF16LittleEndian));

    file->save(wxFileName(pathOf(folder.at("keep.txt"))), CTextFile::encodingUTF16LittleEndian);
    EXPECT_EQ(folder.contentOf("keep.txt"), std::string("\xFF\xFEn\0e\0w\0 \0\xAC\x20\r\0\n\0", 16));
    struct stat info {};
    ASSERT_EQ(::stat(folder.at("keep.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Only keep.txt is left in the folder, so no other file remains after the saves, the failed
    // ones included.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.at("")), {}), 1);
}

TEST(TextFileTest, SortsByUTF16Units) {
    auto file = vexa::makeObject<CTextFile>();
    for (const wchar_t* line : {L"b", L"B", L"a", L"\uFFFD", L"\U0001D11E", L"ab", L""}) file->addLine(line);
    // The empty line comes first, then order by code units: 'B' (0x42) before 'a' (0x61), "a"
    // before "ab", and the clef, whose first unit is D834, before FFFD.
    file->sortLines();
    // A supplementary character is a surrogate pair, below U+E000.
    EXPECT_EQ(linesOf(*file), (Lines{L"", L"B", L"a", L"ab", L"b", L"\U0001D11E", L"\uFFFD"}));
}

// A language file of a hundred thousand lines goes through in one pass.
TEST(TextFileTest, LargeFileRoundTrips) {
    vexa::test::CTempFolder folder("textfile-large");
    auto file = vexa::makeObject<CTextFile>();
    // Each line carries its index, so comparing the last one checks order as well as count.
    for (int i = 0; i < 100000; ++i) file->addLine(wxString::Format(L"key.%d=Text number %d \u00E9", i, i));
    file->save(pathOf(folder.at("large.txt")), CTextFile::encodingUTF16LittleEndian);
    auto back = vexa::makeObject<CTextFile>();
    ASSERT_TRUE(back->load(pathOf(folder.at("large.txt")), CTextFile::encodingAuto));
    ASSERT_EQ(back->getLineCount(), 100000);
    EXPECT_EQ(back->getLine(99999), file->getLine(99999));
}

}  // namespace
}  // namespace plv::components
