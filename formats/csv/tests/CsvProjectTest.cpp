/*
 * Tests the tab-separated CSV export both through the format registry and directly: reading every
 * encoding and line end, writing back what was read, refusing texts the format cannot hold,
 * damaged files, and building a new file by Save As. Most cases open files through the project
 * factory, which asks the format's probe first. Files that fail the probe therefore raise
 * CExceptionFormatNotFound rather than a load error. Each test writes its input into a temporary
 * folder and compares file bytes or describe() lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/core/ProjectExceptions.h"
#include "formats/core/ProjectFactory.h"
#include "formats/csv/CsvFileFormat.h"
#include "formats/csv/CsvProject.h"
#include "formats/marbolt/tests/LanguageFileTestSupport.h"
#include "framework/services/Stream.h"
#include "framework/services/tests/TempFolder.h"

using namespace plv;
using namespace plv::formats::csvfile;
using namespace plv::formats::test;
using vexa::P;
using vexa::String;
using Lines = std::vector<std::string>;

namespace {

// Covers the read rules in one file: two spaces inside the source numbers, further header fields
// after the languages, a line without a translation, an empty line, and a line with two further
// fields.
const char export1[] =
    "PSLCODE 223\t7  1\t9 1\tmore header\n"
    "DLG/1/Title\tDatei öffnen\tOpen file\n"
    "DLG/1/OK\tOK\n"
    "\n"
    "MENU/File\tDatei\tFile\tnote\textra\n";

// The describe() lines export1 must give: empty properties, the languages named by the header's
// numbers (7 1 as de-DE, 9 1 as en-US), then id, source and translation per line. The empty line
// becomes an entry with an empty id and empty texts.
const Lines export1Read = {
    "author=", "mail=", "name=", "comment=", "language=", "source=de-DE", "target=en-US",
    "DLG/1/Title: Datei öffnen -> Open file",
    "DLG/1/OK: OK -> ",
    ":  -> ",
    "MENU/File: Datei -> File",
};

class CsvProjectTest : public ::testing::Test {
protected:
    // Registers the CSV format so that the project factory's probe can pick it for the files
    // below.
    void SetUp() override { registerCsvFileFormat(); }

    P<core::IProject> open(const std::string& name) {
        return vexa::get<core::CProjectFactory>()->openProject(folder.uriOf(name));
    }

    vexa::test::CTempFolder folder{"csv"};
};

TEST_F(CsvProjectTest, ReadsEveryEncodingLineEndAndName) {
    struct Case {
        const char* name;
        Encoding encoding;
        const char* lineEnd;
    };
    // Every file holds the same export, so a mishandled line end or encoding shows as a difference
    // from export1Read; the names also try an upper-case extension and a non-ASCII name.
    const Case cases[] = {
        {"export.csv", Encoding::utf16le, "\r\n"},    {"export.csv", Encoding::utf16leNoMark, "\r\n"},
        {"export.CSV", Encoding::utf8, "\n"},         {"Übersetzung.csv", Encoding::utf8Mark, "\r"},
        {"Übersetzung.csv", Encoding::latin1, "\r\n"}, {"export.csv", Encoding::utf16be, "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(c.encoding)));
        folder.put(c.name, encoded(withLineEnds(export1, c.lineEnd), c.encoding));
        EXPECT_EQ(describe(open(c.name).get()), export1Read);
    }
}

TEST_F(CsvProjectTest, SavesWhatItReadAndReopens) {
    folder.put("export.csv", encoded(export1, Encoding::utf8));
    P<core::IProject> project = open("export.csv");
    project->getTranslationAt(1)->setTranslation(u"Okay");
    project->saveToFile(folder.uriOf("export.csv"));
    // Whatever the input's encoding and line ends, the file is written as UTF-16 with CRLF. The
    // spacing of 7  1, the further fields and the empty line come back as read, the empty line as
    // two TABs, and the new translation follows a TAB.
    EXPECT_EQ(textOfUtf16(folder.contentOf("export.csv")),
              "PSLCODE 223\t7  1\t9 1\tmore header\r\n"
              "DLG/1/Title\tDatei öffnen\tOpen file\r\n"
              "DLG/1/OK\tOK\tOkay\r\n"
              "\t\t\r\n"
              "MENU/File\tDatei\tFile\tnote\textra\r\n");
    EXPECT_EQ(describe(open("export.csv").get()), describe(project.get()));

    // A changed language is written with its own numbers.
    project->setTargetLanguage(orv_lang::CLanguageID(String("fr-FR"), orv_lang::ByLanguageTag));
    project->saveToFile(folder.uriOf("export.csv"));
    EXPECT_EQ(textOfUtf16(folder.contentOf("export.csv")).substr(0, 32), "PSLCODE 223\t7  1\t12 1\tmore heade");
}

TEST_F(CsvProjectTest, HeaderOnlyAndOddHeaders) {
    auto project = vexa::makeObject<CCsvPassoloFileProject>();
    // Loaded directly, without the probe, a header-only file gives no entries and, as expected
    // here, no source language.
    folder.put("one.csv", "PSLCODE 223\t7 1\t9 1\n");
    project->loadFromFile(folder.uriOf("one.csv"));
    EXPECT_EQ(project->getTranslationCount(), 0);
    EXPECT_TRUE(project->getSourceLanguage().isEmpty());
    // The probe wants two lines and the tag.
    EXPECT_THROW(open("one.csv"), core::CExceptionFormatNotFound);
    folder.put("other.csv", "id;text\na;b\n");
    EXPECT_THROW(open("other.csv"), core::CExceptionFormatNotFound);
    // Numbers that are no numbers read as 0.
    folder.put("odd.csv", "PSLCODE 223\tx y\t9\nA\tB\tC\n");
    P<core::IProject> odd = open("odd.csv");
    EXPECT_EQ(odd->getTranslationCount(), 1);
    EXPECT_EQ(odd->getTargetLanguage().getLCID(), orv_lang::CLanguageID(9, 0, orv_lang::ByLangID).getLCID());
}

TEST_F(CsvProjectTest, RefusesWhatTheFileCannotHold) {
    folder.put("export.csv", encoded(export1, Encoding::utf16le));
    const std::string before = folder.contentOf("export.csv");
    for (const char16_t* text : {u"a\tb", u"a\nb", u"a\rb"}) {
        P<core::IProject> project = open("export.csv");
        project->getTranslationAt(0)->setTranslation(text);
        try {
            project->saveToFile(folder.uriOf("export.csv"));
            ADD_FAILURE();
        } catch (const core::CProjectException& error) {
            EXPECT_EQ(error.getMessage().toUTF8(),
                      "The translation of the entry \"DLG/1/Title\" (line 2) contains a tab or a line break, which a "
                      "CSV file cannot hold.");
        }
        EXPECT_EQ(folder.contentOf("export.csv"), before);
    }
    P<core::IProject> project = open("export.csv");
    // An empty source language has no number to write, so it is refused in the same way.
    project->setSourceLanguage(orv_lang::CLanguageID());
    EXPECT_THROW(project->saveToFile(folder.uriOf("export.csv")), core::CProjectException);
    EXPECT_EQ(folder.contentOf("export.csv"), before);
}

TEST_F(CsvProjectTest, DamagedFilesEndWithAnErrorAndChangeNothing) {
    // A damaged file raises the load error and is left untouched; a missing file raises the same
    // error whether it is opened through the factory or directly.
    folder.put("odd.csv", std::string("\xFF\xFE" "P\0S\0L", 7));
    EXPECT_THROW(open("odd.csv"), core::CExceptionErrorLoadingFile);
    EXPECT_EQ(folder.contentOf("odd.csv"), std::string("\xFF\xFE" "P\0S\0L", 7));
    EXPECT_THROW(open("missing.csv"), core::CExceptionErrorLoadingFile);
    auto project = vexa::makeObject<CCsvPassoloFileProject>();
    EXPECT_THROW(project->loadFromFile(folder.uriOf("missing.csv")), core::CExceptionErrorLoadingFile);
    EXPECT_THROW(project->loadFromStream(nullptr), core::CExceptionMethodNotSupported);
    EXPECT_THROW(project->saveToStream(nullptr), core::CExceptionMethodNotSupported);
}

TEST_F(CsvProjectTest, SaveAsBuildsAFileThatReopens) {
    folder.put("export.csv", encoded(export1, Encoding::utf8));
    P<core::IProject> source = open("export.csv");
    P<core::IProject> made = vexa::makeObject<CCsvFileFormat>()->createProject();
    made->assign(source->clone());
    made->saveToFile(folder.uriOf("copy.csv"));
    // The lambda re-saves the source so that export.csv holds the written form (UTF-16, CRLF)
    // rather than the UTF-8 input; Save As through assign must give the same bytes.
    EXPECT_EQ(folder.contentOf("copy.csv"), [&] {
        source->saveToFile(folder.uriOf("export.csv"));
        return folder.contentOf("export.csv");
    }());

    // From a project that never read a header, the tag the probe knows.
    P<core::IProject> fresh = vexa::makeObject<CCsvFileFormat>()->createProject();
    fresh->setSourceLanguage(orv_lang::CLanguageID(String("de-DE"), orv_lang::ByLanguageTag));
    fresh->setTargetLanguage(orv_lang::CLanguageID(String("en-US"), orv_lang::ByLanguageTag));
    fresh->saveToFile(folder.uriOf("fresh.csv"));
    // A project that never read a header writes the tag with single-spaced numbers and no further
    // header fields.
    EXPECT_EQ(textOfUtf16(folder.contentOf("fresh.csv")), "PSLCODE 223\t7 1\t9 1\r\n");
    EXPECT_GE(source->getFilters().size(), 3u);
}

}  // namespace
