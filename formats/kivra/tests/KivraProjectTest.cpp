/*
 * Exercises the Kivra projects through the project factory. SetUp registers the three versions,
 * and each test writes a language file, often with an index, into a temporary folder, opens it by
 * path and compares describe's lines: seven property lines, then one line per message. Further
 * tests cover saving and what the format refuses, damaged inputs that must fail with a load error
 * naming the bad file while leaving it unchanged, and assign across versions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/core/ProjectExceptions.h"
#include "formats/core/ProjectFactory.h"
#include "formats/kivra/KivraFileFormat.h"
#include "formats/kivra/KivraProject.h"
#include "formats/marbolt/tests/LanguageFileTestSupport.h"
#include "framework/services/Stream.h"
#include "framework/services/tests/TempFolder.h"

using namespace plv;
using namespace plv::formats::kivra;
using namespace plv::formats::test;
using vexa::P;
using vexa::String;
using Lines = std::vector<std::string>;

namespace {

class KivraProjectTest : public ::testing::Test {
protected:
    // All three versions are registered before every test so that files with each of the three
    // extensions can be opened.
    void SetUp() override {
        registerKivra3FileFormat();
        registerKivra2FileFormat();
        registerKivraFileFormat();
    }

    P<core::IProject> open(const std::string& name) {
        return vexa::get<core::CProjectFactory>()->openProject(folder.uriOf(name));
    }

    // Drops the seven property lines (author, mail, name, comment, language, source, target) that
    // describe puts before the messages.
    Lines entries(core::IProject* project) {
        Lines lines = describe(project);
        return Lines(lines.begin() + 7, lines.end());
    }

    vexa::test::CTempFolder folder{"kivra"};
};

// Three index forms: type, number and note; type and number; a type alone. ABOUT.MISSING is absent
// from the language file, so it becomes a message with an empty translation.
const char index[] =
    "ABOUT.TITLE=TEXT,10,window title\n"
    "ABOUT.BODY=HTML,80\n"
    "ABOUT.MISSING=TEXT\n";

// Author and mail lines, an escaped line break, and OLD.KEY, which the index does not list and
// which is therefore kept as a line, not a message, when the index is present.
const char german[] =
    "MESSAGES.MESSAGE_TRANSLATOR_NAME=Anna\n"
    "MESSAGES.MESSAGE_TRANSLATOR_EMAIL=anna@example.org\n"
    "ABOUT.BODY=Zeile 1%CRLFZeile 2\n"
    "ABOUT.TITLE=Über\n"
    "OLD.KEY=nicht im Index\n";

TEST_F(KivraProjectTest, ReadsEveryEncodingLineEndAndName) {
    struct Case {
        const char* name;
        const char* indexName;
        Encoding encoding;
        const char* lineEnd;
    };
    const Case cases[] = {
        {"de-DE.kivra2", "index.txt", Encoding::utf16le, "\r\n"},
        {"de-DE.kivra2", "index.txt", Encoding::utf16leNoMark, "\r\n"},
        {"de-DE.kivra2", "index.txt", Encoding::utf8, "\n"},
        {"de-DE.kivra2", "Index.TXT", Encoding::utf8Mark, "\r"},
        {"Größe-de-DE.kivra3", "INDEX.txt", Encoding::latin1, "\r\n"},
        {"Größe-de-DE.kivra", "index.txt", Encoding::utf16be, "\r"},
    };
    // Both files share one encoding and line end per case. Index names differing only in case are
    // still found, and a prefix before the language in the name still yields target de-DE.
    // Messages follow the index order, and neither OLD.KEY nor the author and mail keys appear
    // among them.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(c.encoding)));
        vexa::test::CTempFolder files{"kivra-case"};
        files.put(c.name, encoded(withLineEnds(german, c.lineEnd), c.encoding));
        files.put(c.indexName, encoded(withLineEnds(index, c.lineEnd), c.encoding));
        P<core::IProject> project = vexa::get<core::CProjectFactory>()->openProject(files.uriOf(c.name));
        EXPECT_EQ(describe(project.get()), (Lines{
                                               "author=Anna",
                                               "mail=anna@example.org",
                                               "name=",
                                               "comment=",
                                               "language=",
                                               "source=",
                                               "target=de-DE",
                                               "ABOUT.TITLE:  -> Über",
                                               "ABOUT.BODY:  -> Zeile 1\nZeile 2",
                                               "ABOUT.MISSING:  -> ",
                                           }));
    }
}

TEST_F(KivraProjectTest, IndexEntriesAndNames) {
    folder.put("de-DE.kivra2", utf16File(german));
    folder.put("index.txt", utf16File(index));
    P<core::IProject> project = open("de-DE.kivra2");
    auto* kivra = dynamic_cast<CKivraProjectBase*>(project.get());
    // Three index lines give three entries in index order, whatever the language file holds.
    ASSERT_EQ(kivra->getIndexEntryCount(), 3);
    EXPECT_EQ(kivra->getIndexEntryAt(0)->getContentType(), CKivraIndexEntry::typeText);
    EXPECT_EQ(kivra->getIndexEntryAt(0)->getNumber(), 10);
    EXPECT_EQ(kivra->getIndexEntryAt(0)->getNote(), wxT("window title"));
    EXPECT_EQ(kivra->getIndexEntryAt(1)->getContentType(), CKivraIndexEntry::typeHtml);
    EXPECT_EQ(kivra->getIndexEntryAt(1)->getNumber(), 80);
    EXPECT_EQ(kivra->getIndexEntryAt(2)->getContentType(), CKivraIndexEntry::typeNotGiven);
    EXPECT_EQ(project->getDefaultFileName().toUTF8(), "de-DE.kivra2");
    EXPECT_EQ(project->clone()->getDefaultFileName().toUTF8(), "de-DE.kivra2");
    EXPECT_EQ(vexa::makeObject<CKivraProject3>()->clone()->getFormatGuid()->toString(),
              CKivraProject3::formatGuid.get()->toString());
    EXPECT_GE(project->getFilters().size(), 3u);
    core::PlaceholderList found = project->getTranslationAt(0)->getPlaceholders();
    EXPECT_TRUE(found.empty());
}

TEST_F(KivraProjectTest, WithoutIndexTheFileIsItsOwn) {
    folder.put("de-DE.kivra", utf16File(german));
    P<core::IProject> project = open("de-DE.kivra");
    EXPECT_EQ(project->getAuthor().toUTF8(), "Anna");
    EXPECT_EQ(entries(project.get()),
              (Lines{"ABOUT.BODY:  -> Zeile 1\nZeile 2", "ABOUT.TITLE:  -> Über", "OLD.KEY:  -> nicht im Index"}));
}

TEST_F(KivraProjectTest, SavesAndKeepsWhatWasNotTouched) {
    folder.put("de-DE.kivra2", utf16File(german));
    // The index lists neither the author nor the mail line.
    folder.put("index.txt", utf16File(index));
    P<core::IProject> project = open("de-DE.kivra2");
    // In index order, translation 2 is ABOUT.MISSING and translation 0 is ABOUT.TITLE; emptying
    // the title leaves it untranslated, so it is dropped from the saved file.
    project->getTranslationAt(2)->setTranslation(u"Neu\r\nZeile");
    project->getTranslationAt(0)->setTranslation(u"");
    project->saveToFile(folder.uriOf("de-DE.kivra2"));
    // The expected bytes show author and mail first, the CRLF pair escaped, the kept OLD.KEY last,
    // and CRLF line ends.
    EXPECT_EQ(textOfUtf16(folder.contentOf("de-DE.kivra2")),
              "MESSAGES.MESSAGE_TRANSLATOR_NAME=Anna\r\n"
              "MESSAGES.MESSAGE_TRANSLATOR_EMAIL=anna@example.org\r\n"
              "ABOUT.BODY=Zeile 1%CRLFZeile 2\r\n"
              "ABOUT.MISSING=Neu%CRLFZeile\r\n"
              "OLD.KEY=nicht im Index\r\n"
              "\r\n");
    Lines expected = describe(project.get());
    // On reopening, the saved "%CRLF" reads back as a bare "\n"; the title, absent from the file
    // but listed in the index, reads back empty as before.
    expected.back() = "ABOUT.MISSING:  -> Neu\nZeile";
    EXPECT_EQ(describe(open("de-DE.kivra2").get()), expected);
}

TEST_F(KivraProjectTest, RefusesTextsAndKeysTheFileCannotHold) {
    // No index, so A and B are the messages and translation 1 is B.
    folder.put("de-DE.kivra", utf16File("A=1\nB=2\n"));
    const std::string before = folder.contentOf("de-DE.kivra");
    struct Case {
        const char16_t* id;
        const char16_t* text;
        const char* message;
    };
    const Case cases[] = {
        {u"B", u"x\ry", "The translation of the entry \"B\" contains a carriage return"},
        {u"B", u"50%CRLF", "The translation of the entry \"B\" contains the characters %CRLF"},
        {u"B=C", u"x", "The entry \"B=C\" cannot be saved in a Kivra file"},
        {u"[B]", u"x", "The entry \"[B]\" cannot be saved in a Kivra file"},
    };
    for (const Case& c : cases) {
        P<core::IProject> project = open("de-DE.kivra");
        project->getTranslationAt(1)->setId(c.id);
        project->getTranslationAt(1)->setTranslation(c.text);
        try {
            project->saveToFile(folder.uriOf("de-DE.kivra"));
            ADD_FAILURE() << c.message;
        } catch (const core::CProjectException& error) {
            // rfind from position 0 can only match at the start, so this checks that the message
            // begins with the expected text.
            EXPECT_EQ(error.getMessage().toUTF8().rfind(c.message, 0), 0u) << error.getMessage().toUTF8();
        }
        // Refusal happens before writing, so the file must keep its exact bytes.
        EXPECT_EQ(folder.contentOf("de-DE.kivra"), before);
    }
    P<core::IProject> project = open("de-DE.kivra");
    project->setAuthor(String("Anna\nB"));
    EXPECT_THROW(project->saveToFile(folder.uriOf("de-DE.kivra")), core::CProjectException);
    // A save into a folder that does not exist must raise some error.
    EXPECT_ANY_THROW(project->saveToFile(folder.uriOf("missing/de-DE.kivra")));
    EXPECT_THROW(project->saveToStream(nullptr), core::CExceptionMethodNotSupported);
}

TEST_F(KivraProjectTest, DamagedFilesEndWithAnErrorAndChangeNothing) {
    struct Case {
        const char* name;
        std::string file;
        std::string index;  // none when empty
        const char* named;
    };
    // The first two cases break the language file and the last two break the index, so the error
    // must name the language file or index.txt respectively.
    const Case cases[] = {
        {"de-DE.kivra", std::string("\xFF\xFE" "A\0=", 5), "", "de-DE.kivra"},
        {"de-DE.kivra2", "no key line here\n[Group]\nA=1\n", "", "de-DE.kivra2"},
        {"de-DE.kivra3", utf16File("A=1\n"), std::string("\xFE\xFF\xD8\x00", 4), "index.txt"},
        {"de-DE.kivra", utf16File("A=1\n"), "just words\n", "index.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vexa::test::CTempFolder files{"kivra-damaged"};
        files.put(c.name, c.file);
        // An empty index string means no index file is written.
        if (!c.index.empty()) files.put("index.txt", c.index);
        try {
            vexa::get<core::CProjectFactory>()->openProject(files.uriOf(c.name));
            ADD_FAILURE() << "opened";
        } catch (const core::CExceptionErrorLoadingFile& error) {
            EXPECT_NE(error.getMessage().toUTF8().find(c.named), std::string::npos) << error.getMessage().toUTF8();
        }
        // A failed open must not alter the file.
        EXPECT_EQ(files.contentOf(c.name), c.file);
    }
    EXPECT_THROW(open("missing-de-DE.kivra"), core::CExceptionErrorLoadingFile);
    folder.put("plain.kivra", "A=1\n");
    // plain.kivra has no language in its name, so detection fails before the file's content
    // matters.
    EXPECT_THROW(open("plain.kivra"), core::CExceptionLanguageIDNotRecognized);
}

TEST_F(KivraProjectTest, AssignCopiesTheEntries) {
    folder.put("de-DE.kivra", utf16File(german));
    P<core::IProject> source = open("de-DE.kivra");
    P<core::IProject> copy = vexa::makeObject<CKivraFileFormat2>()->createProject();
    // The copy is a version 2 project, yet after assign its description matches the version 1
    // source, properties and every translation alike.
    copy->assign(source);
    EXPECT_EQ(describe(copy.get()), describe(source.get()));
}

}  // namespace
