/*
 * Tests the TMX format from tables to files. Each test registers the format, sets the creation
 * tool, and installs a CFixedSettings object that answers the language question and records what
 * it was asked. Each test also copies the golden sample into a temporary folder. The tests cover
 * reading and printing the document, opening projects and saving and reopening them, keeping
 * inline markup, cloning, cancelling, damaged files, encodings, export from another format, and
 * refused saves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "formats/core/FileFormatFactory.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/core/ProjectFactory.h"
#include "formats/core/tests/TestProject.h"
#include "formats/tmx/TmxFileFormat.h"
#include "formats/tmx/TmxProject.h"
#include "formats/tmx/tests/TmxTestSupport.h"
#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/tests/TempFolder.h"

namespace plv::formats::tmx {
namespace {

using test::tag;
using vexa::P;
using vexa::String;

// A missing file reads as an empty string, since the failed stream's iterator equals the end.
std::string golden(const char* name) {
    std::ifstream in(std::string(PLV_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string utf8(const std::u16string& text) { return String::fromU16(text).toUTF8(); }
std::u16string u16(const char* text) { return String::fromUTF8(text).toU16(); }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class TmxTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTmxFileFormat();
        vexa::get<core::CProjectFactory>()->setCreationTool(String("Parlavo"), String("1.2"));
        // From here on, the project's question goes to CFixedSettings.
        vexa::get<ITmxSettings>() = settings;
        folder.put("sample.tmx", golden("sample.tmx"));
    }

    P<core::IProject> open(const std::string& name) {
        return vexa::get<core::CProjectFactory>()->openProject(folder.uriOf(name));
    }
    // One "id|default|translation" line per entry, so whole projects compare as one string.
    static std::string texts(core::IProject* project) {
        std::string out;
        for (int32_t i = 0; i < project->getTranslationCount(); ++i) {
            P<core::ITranslation> entry = project->getTranslationAt(i);
            out += utf8(entry->getId()) + "|" + utf8(entry->getDefaultText()) + "|" + utf8(entry->getTranslation()) +
                   "\n";
        }
        return out;
    }

    vexa::CPrivateObjFactoryScope scope;
    // Answers en-US as source and de-DE as target; tests change these and the cancel flag per
    // case.
    P<test::CFixedSettings> settings = vexa::makeObject<test::CFixedSettings>("en-US", "de-DE");
    vexa::test::CTempFolder folder{"tmx"};
};

TEST_F(TmxTest, TypeAndLanguageTables) {
    EXPECT_EQ(segmentTypeFromString(u"Sentence"), 2);
    EXPECT_EQ(segmentTypeFromString(u"words"), -1);
    EXPECT_EQ(segmentTypeToString(-1), u"block");
    EXPECT_EQ(segmentTypeToString(3), u"phrase");
    EXPECT_EQ(dataTypeFromString(u"HTML"), 6);
    EXPECT_EQ(dataTypeToString(99), u"unknown");
    EXPECT_EQ(dataTypeToString(25), u"xptag");
    // Each text is read and written back; an empty result prints as "*all*".
    struct Case {
        const char16_t* text;
        const char* expected;  // languageIDToString of the result
    } cases[] = {{u"EN", "en"}, {u"deu", "de"}, {u"en-us", "en-US"}, {u"*all*", ""},
                 {u"", ""},     {u"x-y-z", ""}, {u"de_DE", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(utf8(languageToTmxString(languageFromTmxString(c.text))), *c.expected ? c.expected : "*all*")
            << utf8(c.text);
}

// The file says version 1.1 but is written as 1.4. Unit 2's blank German segment reads as empty
// and is not written. Unit 3's variant uses "lang", so its language stays empty and it is written
// as a bare tuv.
TEST_F(TmxTest, DocumentReadsItsSubsetAndWritesItBack) {
    P<CTmxFile> document = newTmxFile();
    document->read(folder.uriOf("sample.tmx").get());
    EXPECT_EQ(document->getVersion(), u"1.1");
    EXPECT_EQ(document->getCreationTool(), u"po2tmx");
    EXPECT_EQ(document->getSegmentType(), 2);
    EXPECT_EQ(document->getDataType(), 6);
    EXPECT_TRUE(document->getSourceLanguage().equals(tag("en-US")));
    ASSERT_EQ(document->getUnitCount(), 4);
    EXPECT_EQ(document->getUnitAt(0)->variants.size(), 3u);
    EXPECT_EQ(document->getUnitAt(1)->variants[0]->getText(), u"Press ");
    EXPECT_TRUE(document->getUnitAt(2)->variants[1]->getText().empty());  // blanks only
    EXPECT_TRUE(document->getUnitAt(3)->variants[0]->getLanguage().isEmpty());  // "lang", not "xml:lang"

    std::vector<orv_lang::CLanguageID> languages = document->collectLanguages();
    std::vector<std::string> names;
    for (const auto& language : languages) names.push_back(utf8(languageToTmxString(language)));
    EXPECT_EQ(names, (std::vector<std::string>{"*all*", "de-DE", "en-US", "fr"}));

    // The written header lower-cases srclang, and the text escapes the newline as &#x0A; along
    // with the ampersand and the quotes.
    std::string written = document->print();
    for (const char* part : {
             "<tmx version=\"1.4\">",
             " <header creationtool=\"po2tmx\" creationtoolversion=\"3.8\" segtype=\"sentence\" o-tmf=\"PO\" "
             "adminlang=\"en\" srclang=\"en-us\" datatype=\"html\">",
             "  <prop type=\"x-origin\">catalogue</prop>",
             "   <tuv xml:lang=\"de-de\">\n    <prop type=\"x-state\">final</prop>\n    <seg>Datei öffnen</seg>",
             "<seg>Press <bpt i=\"1\">&lt;b&gt;</bpt>OK<ept i=\"1\">&lt;/b&gt;</ept> now</seg>",
             "<seg>Line one&#x0A;Line two &amp; &quot;quotes&quot;</seg>",
             "   <tuv>\n    <seg>old attribute</seg>",
         })
        EXPECT_TRUE(contains(written, part)) << part << "\n" << written;
    // Notes, tuid attributes, blank segments and the DOCTYPE are dropped.
    for (const char* gone : {"note", "tuid", "<seg>   </seg>", "DOCTYPE"})
        EXPECT_FALSE(contains(written, gone)) << gone;

    // What was written reads back to the same document.
    folder.put("again.tmx", written);
    P<CTmxFile> again = newTmxFile();
    again->read(folder.uriOf("again.tmx").get());
    // Printing what was read from the printed text gives the same text again.
    EXPECT_EQ(again->print(), written);
}

TEST_F(TmxTest, EmptyDocumentWritesHeaderAndEmptyBody) {
    // The defaults come from index 0 of each table and the empty language IDs.
    EXPECT_EQ(newTmxFile()->print(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n <header segtype=\"block\" "
              "adminlang=\"*all*\" srclang=\"*all*\" datatype=\"unknown\" />\n <body>\n </body>\n</tmx>\n");
}

// The question is asked once, with the document's four languages, including the empty one, and the
// header's srclang preselected. Unit 1 shows only its first text, "Press ". Unit 2 has no German
// text and so counts as untranslated.
TEST_F(TmxTest, ProjectShowsTheChosenLanguagesAndKeepsEditsInTheVariants) {
    P<core::IProject> project = open("sample.tmx");
    ASSERT_TRUE(project);
    EXPECT_EQ(settings->asked, 1);
    EXPECT_EQ(settings->offered.size(), 4u);
    EXPECT_TRUE(settings->preselected.equals(tag("en-US")));
    EXPECT_EQ(texts(project.get()),
              "0|Open file|Datei öffnen\n"
              "1|Press |Drücken Sie \n"
              "2|Line one\nLine two & \"quotes\"|\n"
              "3|Only English|\n");
    EXPECT_EQ(project->getCreationTool(), String("Parlavo"));
    EXPECT_TRUE(project->getTranslationAt(2)->isUntranslated());
    EXPECT_FALSE(project->getTranslationAt(0)->isUntranslated());

    // A target the units lack gets new variants only where a text is typed.
    project->setTargetLanguage(tag("fr-FR"));
    EXPECT_EQ(utf8(project->getTranslationAt(0)->getTranslation()), "");  // "fr" is not "fr-FR"
    project->getTranslationAt(0)->setTranslation(u"Ouvrir le fichier");
    project->saveToFile(folder.uriOf("saved.tmx"));
    std::string saved = folder.contentOf("saved.tmx");
    EXPECT_TRUE(contains(saved, "<tuv xml:lang=\"fr\">\n    <seg>Ouvrir</seg>"));
    EXPECT_TRUE(contains(saved, "<tuv xml:lang=\"fr-fr\">\n    <seg>Ouvrir le fichier</seg>"));
    // The creation tool comes from the project factory, not from the read file.
    EXPECT_TRUE(contains(saved, "creationtool=\"Parlavo\" creationtoolversion=\"1.2\""));
    EXPECT_FALSE(contains(saved, "tuid"));

    // Open, save, open again: every kept field is equal.
    settings->target = tag("fr-FR");
    P<core::IProject> reopened = open("saved.tmx");
    EXPECT_EQ(texts(reopened.get()), texts(project.get()));
    reopened->saveToFile(folder.uriOf("saved-again.tmx"));
    EXPECT_EQ(folder.contentOf("saved-again.tmx"), saved);
}

TEST_F(TmxTest, InlineMarkupIsKeptUntilItsTextIsEdited) {
    P<core::IProject> project = open("sample.tmx");
    // Setting unchanged text must not drop any markup.
    project->getTranslationAt(0)->setTranslation(u"Datei öffnen");  // unchanged text
    project->saveToFile(folder.uriOf("kept.tmx"));
    // Unit 1, never edited, keeps its German markup.
    EXPECT_TRUE(contains(folder.contentOf("kept.tmx"),
                         "<seg>Drücken Sie <bpt i=\"1\">&lt;b&gt;</bpt>OK<ept i=\"1\">&lt;/b&gt;</ept> jetzt</seg>"));
    project->getTranslationAt(1)->setTranslation(u"Jetzt OK drücken");
    project->saveToFile(folder.uriOf("edited.tmx"));
    std::string edited = folder.contentOf("edited.tmx");
    EXPECT_TRUE(contains(edited, "<seg>Jetzt OK drücken</seg>"));
    // Editing the German text drops only that variant's markup.
    EXPECT_TRUE(contains(edited, "<seg>Press <bpt i=\"1\">"));  // the source keeps its markup
}

TEST_F(TmxTest, ClonedEntriesAndProjects) {
    P<core::IProject> project = open("sample.tmx");
    P<core::ITranslation> entry = project->getTranslationAt(0);
    // The copy is independent until assign brings its translation back.
    P<core::ITranslation> copy = entry->clone();
    copy->setTranslation(u"Öffnen");
    EXPECT_EQ(utf8(entry->getTranslation()), "Datei öffnen");
    entry->assign(copy);
    EXPECT_EQ(utf8(entry->getTranslation()), "Öffnen");

    P<core::IProject> cloned = project->clone();
    // A cloned project has no entries but keeps the target language.
    EXPECT_EQ(cloned->getTranslationCount(), 0);
    EXPECT_TRUE(cloned->getTargetLanguage().equals(tag("de-DE")));
}

TEST_F(TmxTest, CancelledQuestionEndsTheLoadAndKeepsTheProject) {
    P<core::IProject> project = open("sample.tmx");
    std::string before = texts(project.get());
    settings->cancel = true;
    EXPECT_THROW(project->loadFromFile(folder.uriOf("sample.tmx")), core::CExceptionCancelled);
    // Both reloading and a fresh open end with the cancel exception.
    EXPECT_THROW(open("sample.tmx"), core::CExceptionCancelled);
    EXPECT_EQ(texts(project.get()), before);
}

TEST_F(TmxTest, DamagedFilesEndWithAnErrorAndChangeNothing) {
    P<core::IProject> project = open("sample.tmx");
    std::string before = texts(project.get());
    struct Case {
        const char* file;
        std::string content;
    } cases[] = {
        {"empty.tmx", ""},
        {"text.tmx", "not xml at all"},
        {"truncated.tmx", golden("sample.tmx").substr(0, 700)},
        {"binary.tmx", std::string("\x00\x01\x02\xff\xfe", 5)},
        {"unclosed.tmx", "<tmx><body><tu><tuv><seg>x</tuv></tu></body></tmx>"},
    };
    // None of these files reaches the language question, so the count must stay the same.
    int asked = settings->asked;
    for (const Case& c : cases) {
        folder.put(c.file, c.content);
        EXPECT_THROW(project->loadFromFile(folder.uriOf(c.file)), vexa::CException) << c.file;
        EXPECT_THROW(open(c.file), vexa::CException) << c.file;
        // A failed load leaves the file's bytes as they were.
        EXPECT_EQ(folder.contentOf(c.file), c.content) << c.file;
    }
    EXPECT_THROW(project->loadFromFile(folder.uriOf("missing.tmx")), vexa::CException);
    EXPECT_EQ(settings->asked, asked);
    EXPECT_EQ(texts(project.get()), before);
}

TEST_F(TmxTest, EncodingsLineEndsAndFileNames) {
    const std::string body =
        "<tmx version=\"1.4\"><header srclang=\"en\"/><body><tu><tuv xml:lang=\"en\"><seg>Größe</seg></tuv>"
        "<tuv xml:lang=\"de\"><seg>Übersetzung</seg></tuv></tu></body></tmx>";
    // Each UTF-16 unit becomes one byte, which holds because every character of body is below 256.
    auto latin1 = [](const std::string& text) {
        std::string bytes;
        for (char16_t c : String::fromUTF8(text).toU16()) bytes += char(c);
        return bytes;
    };
    // Little-endian, low byte first, with an optional byte-order mark.
    auto utf16 = [](const std::string& text, bool bom) {
        std::u16string wide = String::fromUTF8(text).toU16();
        std::string bytes = bom ? std::string("\xff\xfe") : std::string();
        for (char16_t c : wide) {
            bytes += char(c & 0xFF);
            bytes += char(c >> 8);
        }
        return bytes;
    };
    struct Case {
        const char* file;
        std::string content;
    } cases[] = {
        {"plain.tmx", body},
        {"bom.tmx", "\xEF\xBB\xBF" + body},
        {"declared.tmx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + body + "\r\n"},
        {"utf16.tmx", utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + body, true)},
        {"latin1.tmx", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r" +
                           latin1(body)},
        {"Übersetzungsspeicher ä.tmx", body},
    };
    // Plain "en" as source, so it matches the body's "en" variant exactly.
    settings->source = tag("en");
    settings->target = tag("de-DE");
    for (const Case& c : cases) {
        folder.put(c.file, c.content);
        P<core::IProject> project = open(c.file);
        ASSERT_TRUE(project) << c.file;
        ASSERT_EQ(project->getTranslationCount(), 1) << c.file;
        EXPECT_EQ(utf8(project->getTranslationAt(0)->getDefaultText()), "Größe") << c.file;
        project->getTranslationAt(0)->setTranslation(u"Übersetzung");
        // Each file is saved over itself, then reopened and compared.
        project->saveToFile(folder.uriOf(c.file));
        P<core::IProject> again = open(c.file);
        EXPECT_EQ(texts(again.get()), texts(project.get())) << c.file;
    }
}

TEST_F(TmxTest, SaveAsFromAnotherFormatBuildsUnitsOrRefuses) {
    auto other = vexa::makeObject<core::test::CTestProject>();
    other->setSourceLanguage(tag("en-US"));
    other->setTargetLanguage(tag("de-DE"));
    // Arguments are id, translation and source text, as the reopened texts show. The ids are not
    // kept: the reopened entries are numbered 0 to 2.
    other->add("menu.open", "Öffnen", "Open");
    other->add("menu.close", "", "Close");
    // Tabs, a control character, markup characters and both quote kinds must survive the save and
    // reopen.
    other->add("odd", "Tab\there \xF0\x9D\x84\x9E <&> \"'", "Bell\x07 \xC3\xA4");
    P<core::IProject> tmx = core::getFileFormatFactory()->getFormatByGuid(CTmxProject::formatGuid.get())
                                ->createProject();
    tmx->assign(other);
    tmx->saveToFile(folder.uriOf("exported.tmx"));
    std::string saved = folder.contentOf("exported.tmx");
    EXPECT_TRUE(contains(saved, "srclang=\"en-us\""));
    EXPECT_TRUE(contains(saved, "<tuv xml:lang=\"de-de\">\n    <seg>Öffnen</seg>"));
    EXPECT_TRUE(contains(saved, "<seg>Close</seg>"));
    P<core::IProject> reopened = open("exported.tmx");
    EXPECT_EQ(texts(reopened.get()),
              "0|Open|Öffnen\n1|Close|\n2|Bell\x07 ä|Tab\there \xF0\x9D\x84\x9E <&> \"'\n");

    auto noLanguages = vexa::makeObject<core::test::CTestProject>();
    noLanguages->add("a", "b", "c");
    P<core::IProject> refused = newTmxProject();
    // A project without source and target languages is refused.
    EXPECT_THROW(refused->assign(noLanguages), core::CProjectException);
}

TEST_F(TmxTest, FailedSaveLeavesTheFileAndStreamsAreRefused) {
    P<core::IProject> project = open("sample.tmx");
    std::filesystem::create_directory(folder.at("locked"));
    folder.put("locked/file.tmx", "original");
    // Read and execute only, so the file in the directory cannot be replaced.
    std::filesystem::permissions(folder.at("locked"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
    // Skipped as root, whom directory permissions do not stop.
    if (::geteuid() != 0) {
        EXPECT_THROW(project->saveToFile(folder.uriOf("locked/file.tmx")), vexa::CException);
        EXPECT_EQ(folder.contentOf("locked/file.tmx"), "original");
    }
    // Restored so that the temporary folder can be removed.
    std::filesystem::permissions(folder.at("locked"), std::filesystem::perms::owner_all);
    // Streams are refused even before their argument is used.
    EXPECT_THROW(project->saveToStream(nullptr), core::CExceptionMethodNotSupported);
    EXPECT_THROW(project->loadFromStream(nullptr), core::CExceptionMethodNotSupported);
}

}  // namespace
}  // namespace plv::formats::tmx
