/*
 * Tests of the text file reader and writer. The reader reads its source when it is made, so read
 * failures and size refusals come from the constructor; it picks the decoding from a leading
 * byte-order mark or else from the caller's encoding, and then serves the text whole, line by
 * line, or again after a rewind. The writer encodes text to a stream or file, with the mark chosen
 * through setBOMType. Sources are built from byte strings with streamOver, and a scripted stream
 * is used where a read must fail or a size must be declared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/URIErrors.h"
#include "framework/services/TextFile.h"
#include "framework/services/tests/ByteStreamSupport.h"
#include "framework/services/tests/TempFolder.h"
#include "framework/services/tests/TestStreams.h"

using namespace vexa;
using vexa::test::bytesOf;
using vexa::test::streamOver;

namespace {

std::string utf8Of(const String& text) {
    return text.toUTF8();
}

P<CTextFileReader> readerOf(const std::string& bytes, int32_t encoding = textEncodingCodePage) {
    return makeObject<CTextFileReader>(streamOver(bytes).get(), encoding);
}

std::vector<std::string> linesOf(ITextFileReader* reader) {
    std::vector<std::string> lines;
    while (reader->hasMoreLines()) lines.push_back(utf8Of(reader->readLine()));
    return lines;
}

}  // namespace

TEST(TextFile, MarksChooseTheDecoding) {
    struct Row {
        std::string bytes;
        EBOMType kind;
        std::string text;  // UTF-8
    };
    const std::string N("\0", 1);
    // Each row gives the bytes, the mark they should be recognised as, and the text the reader
    // should give, written as UTF-8; a mark that is cut short counts as no mark, and its bytes are
    // read as ordinary text.
    for (const Row& row : std::vector<Row>{
             {"", bomNone, ""},
             {"\xEF\xBB", bomNone, "\xC3\xAF\xC2\xBB"},
             {"\xEF\xBB\xBF", bomUTF8, ""},
             {"\xEF\xBB\xBF\xC3\xA9", bomUTF8, "\xC3\xA9"},
             {"\xFF\xFE", bomUTF16LittleEndian, ""},
             {"\xFF\xFE"
              "A" +
                  N,
              bomUTF16LittleEndian, "A"},
             {"\xFE\xFF" + N + "A" + N + "\n" + N + "B", bomUTF16BigEndian, "A\nB"},
             // Both UTF-32 forms are decoded as what they are, not as UTF-8.
             {"\xFF\xFE" + N + N + "A" + N + N + N + N + "\xF6\x01" + N, bomUTF32LittleEndian, "A\xF0\x9F\x98\x80"},
             {N + N + "\xFE\xFF" + N + N + N + "A" + N + "\x01\xF6" + N, bomUTF32BigEndian, "A\xF0\x9F\x98\x80"},
             // Text that merely begins with "+/" keeps it; only the whole
             // signature marks UTF-7, which is then decoded.
             {"+/- or so", bomNone, "+/- or so"},
             {"+/v8-Hi +AOk-t+-", bomUTF7, "Hi \xC3\xA9t+"},
             // Encodings without a decoder here read when the rest is plain UTF-8.
             {"\x84\x31\x95\x33"
              "abc",
              bomGB18030, "abc"},
             {"\xF7\x64\x4C"
              "abc",
              bomUTF1, "abc"},
             {"\xDD\x73\x66\x73"
              "abc",
              bomUTFEBCDIC, "abc"},
             {"\x0E\xFE\xFF"
              "abc",
              bomSCSU, "abc"},
             {"\xFB\xEE"
              "abc",
              bomBOCU1, "abc"},
         }) {
        SCOPED_TRACE(testing::PrintToString(row.bytes));
        auto data = reinterpret_cast<const uint8_t*>(row.bytes.data());
        EXPECT_EQ(detectBOMType(data, row.bytes.size()), row.kind);
        // Every reader here is made with the code page, so any row that decodes otherwise does so
        // because of its mark.
        EXPECT_EQ(utf8Of(readerOf(row.bytes)->getText()), row.text);
    }
}

TEST(TextFile, MarkLengths) {
    const int32_t lengths[] = {0, 3, 2, 2, 4, 4, 2, 3, 4, 3, 2, 4};
    // Each type from 0 through 11 has a fixed mark length, and 12, past the last type, gives -1.
    for (int32_t type = 0; type < 12; ++type) EXPECT_EQ(getBOMLength(type), lengths[type]) << type;
    EXPECT_EQ(getBOMLength(12), -1);
}

TEST(TextFile, MarkOfAnUnreadableEncodingBeforeOtherBytesFails) {
    try {
        // Unlike the table rows, where the mark was followed by plain "abc", the bytes after this
        // mark are not plain UTF-8, so the reader throws.
        readerOf("\x84\x31\x95\x33\x81\x30\x89\x38");
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(utf8Of(error.getMessage()), "The text is encoded in GB-18030, which cannot be read.");
    }
}

TEST(TextFile, TextWithoutMarkIsReadInTheCallersEncoding) {
    struct Row {
        std::string bytes;
        int32_t encoding;
        std::u16string text;
    };
    // Code page and Latin-1 differ on byte 0x80; UTF8OrCodePage reads valid UTF-8 as such and
    // otherwise falls back to the code page; and an encoding number the reader does not know still
    // gives U+00E9 for the single byte.
    for (const Row& row : std::vector<Row>{
             {"\xE9\x80", textEncodingCodePage, u"\u00E9\u20AC"},
             {"\xE9\x80", textEncodingLatin1, u"\u00E9\u0080"},
             {"\xC3\xA9", textEncodingUTF8, u"\u00E9"},
             {std::string("A\0\xE9\0", 4), textEncodingUTF16, u"A\u00E9"},
             {std::string("\xE9\0\0\0", 4), textEncodingUTF32, u"\u00E9"},
             {"\xC3\xA9", textEncodingUTF8OrCodePage, u"\u00E9"},
             {"\xE9\x80", textEncodingUTF8OrCodePage, u"\u00E9\u20AC"},
             {"\xE9", 99, u"\u00E9"},
         }) {
        SCOPED_TRACE(row.encoding);
        EXPECT_EQ(readerOf(row.bytes, row.encoding)->getText().toU16(), row.text);
    }
}

TEST(TextFile, Lines) {
    struct Row {
        std::string text;
        std::vector<std::string> lines;
        std::string rest;
    };
    // The rest column is what readToEnd gives after a rewind: line ends come back as bare line
    // feeds, a final one and leading empty lines do not appear, and a NUL ends the text for both
    // lines and rest.
    for (const Row& row : std::vector<Row>{
             {"", {}, ""},
             {"a\r\nb\r\n", {"a", "b"}, "a\nb"},
             {"a\rb", {"ab"}, "ab"},
             {"\n", {""}, ""},
             {"\n\nx", {"", "", "x"}, "x"},
             {"a\n\nb", {"a", "", "b"}, "a\n\nb"},
             {std::string("a\nb\0c\nd", 7), {"a", "b"}, "a\nb"},
         }) {
        SCOPED_TRACE(testing::PrintToString(row.text));
        P<CTextFileReader> reader = readerOf(row.text);
        EXPECT_EQ(reader->getLineCount(), int32_t(row.lines.size()));
        EXPECT_EQ(linesOf(reader.get()), row.lines);
        reader->rewind();
        EXPECT_EQ(utf8Of(reader->readToEnd()), row.rest);
        EXPECT_FALSE(reader->hasMoreLines());
    }
}

TEST(TextFile, ReadingPastTheLastLineFailsAndRewindStartsAgain) {
    P<CTextFileReader> reader = readerOf("one\ntwo\n");
    EXPECT_EQ(utf8Of(reader->readLine()), "one");
    // Asking for the count between reads does not move the reader; the next readLine still gives
    // the second line.
    EXPECT_EQ(reader->getLineCount(), 2);
    EXPECT_EQ(utf8Of(reader->readLine()), "two");
    try {
        reader->readLine();
        FAIL() << "no error";
    } catch (const CException& error) {
        EXPECT_EQ(utf8Of(error.getMessage()), "Error readline. No more lines to read");
        // The error has an empty name, so only its message tells it apart.
        EXPECT_EQ(utf8Of(error.getName()), "");
    }
    reader->rewind();
    EXPECT_EQ(utf8Of(reader->readLine()), "one");
}

TEST(TextFile, ErrorsOfTheSourcePassThrough) {
    P<test::CScriptedInStream> source = makeObject<test::CScriptedInStream>();
    source->give("abc");
    source->answer(-1);
    // endless keeps isEnd false after the script runs out, so only the -1 read result can end the
    // reading, and the constructor passes it on with its own message.
    source->endless = true;
    try {
        makeObject<CTextFileReader>(source.get(), textEncodingUTF8);
        FAIL() << "no error";
    } catch (const CException& error) {
        EXPECT_EQ(utf8Of(error.getMessage()), "Input stream read error");
    }
}

TEST(TextFile, WriterOnAStream) {
    P<CMemoryIOStream> out = createMemoryIOStream();
    P<CTextFileWriter> writer = makeObject<CTextFileWriter>(out.get(), false);
    writer->write(String(u"\u00E9"));
    EXPECT_EQ(bytesOf(out.get()), "\xC3\xA9");
    // A mark set later is written once, right before the next write's text, which is then encoded
    // to match; the bytes already written keep their UTF-8 form.
    writer->setBOMType(bomUTF16LittleEndian);
    writer->write(String("A"));
    EXPECT_EQ(bytesOf(out.get()), std::string("\xC3\xA9\xFF\xFE"
                                              "A\0",
                                              6));
    writer->write(String("B"));
    EXPECT_EQ(bytesOf(out.get()), std::string("\xC3\xA9\xFF\xFE"
                                              "A\0B\0",
                                              8));
}

TEST(TextFile, WriterRefusesAMarkItCannotWriteOnce) {
    P<CMemoryIOStream> out = createMemoryIOStream();
    P<CTextFileWriter> writer = makeObject<CTextFileWriter>(out.get(), false);
    writer->setBOMType(bomUTF16BigEndian);
    try {
        writer->write(String(u"\u00E9"));
        FAIL() << "no error";
    } catch (const CException& error) {
        EXPECT_EQ(utf8Of(error.getMessage()), "CTextFileWriter::write: BOM Type not supported (2)");
    }
    // After the refused write, the next write goes out as UTF-8 with no mark, so the unsupported
    // setting does not stay in force.
    writer->write(String(u"\u00E9"));
    EXPECT_EQ(bytesOf(out.get()), "\xC3\xA9");
}

TEST(TextFile, WriteLinesEndsEveryLineWithCRLF) {
    struct Row {
        const char* text;
        const char* written;
    };
    for (const Row& row :
         {Row{"a\nb", "a\r\nb\r\n"}, Row{"a\r\nb\n", "a\r\nb\r\n"}, Row{"", ""}, Row{"\n\nx", "\r\n\r\nx\r\n"}}) {
        P<CMemoryIOStream> out = createMemoryIOStream();
        // A line feed or a CR LF pair each become CR LF, the last line gets one as well, and empty
        // text writes nothing.
        makeObject<CTextFileWriter>(out.get(), true)->writeLines(String(row.text));
        EXPECT_EQ(bytesOf(out.get()), row.written) << row.text;
    }
}

TEST(TextFile, FilesByURI) {
    test::CTempFolder folder("textfile");
    {
        P<CTextFileWriter> writer = makeObject<CTextFileWriter>(folder.uriOf("a.txt").get(), false);
        writer->write(String(u"\u00E9"));
        writer->write(String(u"\nz"));
    }
    EXPECT_EQ(folder.contentOf("a.txt"), "\xEF\xBB\xBF\xC3\xA9\nz");
    // The code page is asked for, but the mark in the file makes the reader decode UTF-8.
    P<CTextFileReader> reader = makeObject<CTextFileReader>(folder.uriOf("a.txt").get(), textEncodingCodePage);
    EXPECT_EQ(reader->getText().toU16(), u"\u00E9\nz");
    EXPECT_THROW(makeObject<CTextFileReader>(folder.uriOf("missing.txt").get(), textEncodingCodePage),
                 CFileNotFoundError);
}

// Units that stand for no character, and bytes left over at the end, are
// read as U+FFFD and counted, never dropped.
TEST(TextFile, UndecodableUnitsBecomeReplacementCharacters) {
    struct Row {
        std::string bytes;
        int32_t encoding;
        std::string text;  // UTF-8
        int32_t replaced;
    };
    const std::string N("\0", 1);
    const std::string fffd = "\xEF\xBF\xBD";
    // Each row also checks readLine against the whole text: in the first row the trailing byte
    // 0x0A is a leftover half unit, not a line feed, and becomes a replacement, while a correct
    // surrogate pair decodes with a count of zero.
    for (const Row& row : std::vector<Row>{
             {"\xFF\xFE" "A" + N + "\n", textEncodingCodePage, "A" + fffd, 1},
             {"\xFF\xFE" + N + "\xD8" "A" + N, textEncodingCodePage, fffd + "A", 1},
             {"\xFE\xFF\xDC" + N + N + "B\xD8" + N, textEncodingCodePage, fffd + "B" + fffd, 2},
             {"\xFF\xFE\x3D\xD8" + N + "\xDE", textEncodingCodePage, "\xF0\x9F\x98\x80", 0},
             {"A" + N + "B", textEncodingUTF16, "A" + fffd, 1},
             {"\xFF\xFE" + N + N + N + N + "\x11" + N + "A" + N + N + N + "\x01", textEncodingCodePage,
              fffd + "A" + fffd, 2},
         }) {
        SCOPED_TRACE(testing::PrintToString(row.bytes));
        P<CTextFileReader> reader = readerOf(row.bytes, row.encoding);
        EXPECT_EQ(utf8Of(reader->getText()), row.text);
        EXPECT_EQ(reader->getReplacedCount(), row.replaced);
        EXPECT_EQ(utf8Of(reader->readLine()), row.text);
    }
}

// A source that says at the start how large it is is refused before any of
// it is read.
TEST(TextFile, TooLargeATextIsRefusedByItsSize) {
    P<test::CScriptedInStream> source = makeObject<test::CScriptedInStream>();
    source->declaredSize = int64_t(300) << 20;
    source->give("abc");
    try {
        makeObject<CTextFileReader>(source.get(), textEncodingUTF8);
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(utf8Of(error.getMessage()), "The text is too large to be read (more than 256 MB).");
    }
    // No read took place, so the refusal came from size() alone.
    EXPECT_EQ(source->reads, 0);
}
