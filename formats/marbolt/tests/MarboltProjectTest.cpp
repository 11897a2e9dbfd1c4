/*
 * Tests the Marbolt project's loading, saving, Save As, placeholders and filters against files
 * written into temporary folders. Files are written with the support helpers in chosen encodings
 * and line ends. SetUp registers the Marbolt format and sets the program's creation tool to
 * "Parlavo" 1.2, and the saved header and the expected tool names depend on this. Most checks
 * compare describe() output with expected lines. A last test checks that text survives the trip
 * between UTF-16 and wxString.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "formats/core/FileFormatFactory.h"
#include "formats/core/ProjectBase.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/core/ProjectFactory.h"
#include "formats/core/TranslationBase.h"
#include "formats/marbolt/LanguageTextFiles.h"
#include "formats/marbolt/MarboltFileFormat.h"
#include "formats/marbolt/MarboltProject.h"
#include "formats/marbolt/tests/LanguageFileTestSupport.h"
#include "framework/core/Errors.h"
#include "framework/services/Stream.h"
#include "framework/services/tests/TempFolder.h"

using namespace plv;
using namespace plv::formats::marbolt;
using namespace plv::formats::test;
using vexa::P;
using vexa::String;
using Lines = std::vector<std::string>;

namespace {

// The English file decides which groups and entries exist. "Blank= |Next" has a single space as
// its first text, and "Empty=" has no text at all.
const char english[] =
    "; Created with Tool (2.0)\n"
    "\n"
    "[Header]\n"
    "LanguageNameLocal=English\n"
    "Application=My App\n"
    "\n"
    "[Dialog]\n"
    "Title=Open file\n"
    "Buttons=OK|Cancel\n"
    "Blank= |Next\n"
    "Empty=\n"
    "\n"
    "[Menu]\n"
    "File=&File\n";

// Title__D holds a default, while Buttons has one text where English has two. Extra and
// [OnlyGerman] do not exist in the English file. The escaped "\r\n" in Comment reads back as a
// line break.
const char german[] =
    "; Created with Tool (2.0).\n"
    "\n"
    "[Header]\n"
    "LanguageNameLocal=Deutsch\n"
    "Application=Meine App\n"
    "Author=Anna\n"
    "Email=anna@example.org\n"
    "Comment=Zeile 1\\r\\nZeile 2\n"
    "LanguageName=German\n"
    "\n"
    "[Dialog]\n"
    "Title=Datei öffnen\n"
    "Title__D=Open file\n"
    "Buttons=OK\n"
    "Blank= |Weiter\n"
    "Extra=nur hier\n"
    "\n"
    "[OnlyGerman]\n"
    "Key=Wert\n";

// Extra and OnlyGerman are dropped because the English file lacks them. The target comes from the
// "de-DE" in the name. The lone space in Blank reads as an empty, hidden translation, while its
// default keeps the space.
const Lines germanRead = {
    "author=Anna",
    "mail=anna@example.org",
    "name=Meine App",
    "comment=Zeile 1\nZeile 2",
    "language=Deutsch",
    "source=",
    "target=de-DE",
    "Dialog.Title.0: Open file -> Datei öffnen",
    // One text where the English file has two: both are left untranslated.
    "Dialog.Buttons.0: OK -> ",
    "Dialog.Buttons.1: Cancel -> ",
    "Dialog.Blank.0:   ->  [hidden]",
    "Dialog.Blank.1: Next -> Weiter",
    "Dialog.Empty.0:  -> ",
    "Menu.File.0: &File -> ",
};

class MarboltProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registration is needed for openProject through the factory. The tool set here
        // appears in the written header as "; Created with Parlavo (1.2)".
        registerMarboltFileFormat();
        vexa::get<core::CProjectFactory>()->setCreationTool(String("Parlavo"), String("1.2"));
    }

    P<core::IProject> open(const std::string& name) {
        // Opening through the factory replaces the file's creation tool with the program's, which
        // the first test checks.
        return vexa::get<core::CProjectFactory>()->openProject(folder.uriOf(name));
    }

    P<core::IProject> load(const std::string& name) {
        // A direct load keeps the tool named in the file's own first comment line.
        auto project = vexa::makeObject<CMarboltProject>();
        project->loadFromFile(folder.uriOf(name));
        return project;
    }

    vexa::test::CTempFolder folder{"marbolt"};
};

TEST_F(MarboltProjectTest, ReadsEveryEncodingLineEndAndName) {
    struct Case {
        const char* name;
        const char* englishName;
        Encoding encoding;
        const char* lineEnd;
    };
    // Each encoding is paired with a line end, including lone CR for utf8Mark and utf16be. One
    // case uses a non-ASCII base name.
    const Case cases[] = {
        {"MyApp-de-DE.marbolt", "MyApp-en-US.marbolt", Encoding::utf16le, "\r\n"},
        {"MyApp-de-DE.marbolt", "MyApp-en-US.marbolt", Encoding::utf16leNoMark, "\r\n"},
        {"MyApp-de-DE.marbolt", "MyApp-en-US.marbolt", Encoding::utf8, "\n"},
        {"MyApp-de-DE.marbolt", "MyApp-en-US.marbolt", Encoding::utf8Mark, "\r"},
        {"MyApp-de-DE.marbolt", "MyApp-en-US.marbolt", Encoding::utf16be, "\r"},
        // The English file found whatever the case of its name.
        {"MyApp-de-DE.marbolt", "myapp-EN-us.MARBOLT", Encoding::utf16le, "\r\n"},
        {"Übersicht-de-DE.marbolt", "Übersicht-en-US.marbolt", Encoding::utf16le, "\r"},
    };
    for (const Case& c : cases) {
        // The encoding is printed as its enum number.
        SCOPED_TRACE(std::string(c.name) + " " + c.englishName + " " + std::to_string(int(c.encoding)));
        // A fresh folder per case keeps an English file from an earlier case from being found.
        vexa::test::CTempFolder files{"marbolt-case"};
        files.put(c.name, encoded(withLineEnds(german, c.lineEnd), c.encoding));
        files.put(c.englishName, encoded(withLineEnds(english, c.lineEnd), c.encoding));
        P<core::IProject> project = vexa::get<core::CProjectFactory>()->openProject(files.uriOf(c.name));
        EXPECT_EQ(describe(project.get()), germanRead);
        // The file's own creation tool gives way to the program's.
        EXPECT_EQ(project->getCreationTool().toUTF8(), "Parlavo");
    }
}

TEST_F(MarboltProjectTest, NamesAndCreationTool) {
    folder.put("MyApp-de-DE.marbolt", utf16File(german));
    folder.put("MyApp-en-US.marbolt", utf16File(english));
    P<core::IProject> project = load("MyApp-de-DE.marbolt");
    // The base name is upper-cased, then joined by "-" to the language: "MyApp" gives
    // "MYAPP-de-DE".
    EXPECT_EQ(project->getDefaultFileName().toUTF8(), "MYAPP-de-DE");
    EXPECT_EQ(project->getCreationTool().toUTF8(), "Tool (2.0)");
    // "Tool (2.0)" is kept whole as the tool, with no version split off.
    EXPECT_EQ(project->getCreationToolVersion().toUTF8(), "");
}

// With no English file, every group of the file stays and all defaults are empty, even where a __D
// line is present.
TEST_F(MarboltProjectTest, WithoutEnglishFileEveryGroupStays) {
    folder.put("de-DE.marbolt", utf16File(german));
    Lines lines = describe(load("de-DE.marbolt").get());
    EXPECT_EQ(Lines(lines.begin() + 7, lines.end()), (Lines{
                                                         "Dialog.Title.0:  -> Datei öffnen",
                                                         "Dialog.Buttons.0:  -> OK",
                                                         "Dialog.Blank.0:  -> ",
                                                         "Dialog.Blank.1:  -> Weiter",
                                                         "Dialog.Extra.0:  -> nur hier",
                                                         "OnlyGerman.Key.0:  -> Wert",
                                                     }));
}

TEST_F(MarboltProjectTest, IdsArePaddedToTheNumberOfTexts) {
    // Twelve texts make two-digit ids, so the first is "00" and the last is "11".
    folder.put("x-de-DE.marbolt", utf16File("[G]\nK=a|b|c|d|e|f|g|h|i|j|k|l\n"));
    P<core::IProject> project = load("x-de-DE.marbolt");
    ASSERT_EQ(project->getTranslationCount(), 12);
    EXPECT_EQ(utf8Of(project->getTranslationAt(0)->getId()), "G.K.00");
    EXPECT_EQ(utf8Of(project->getTranslationAt(11)->getId()), "G.K.11");
    EXPECT_EQ(utf8Of(project->getTranslationAt(11)->getTranslation()), "l");
}

TEST_F(MarboltProjectTest, EnglishFileShowsItsTranslationsAsDefaults) {
    // An English file read alone shows its translations as defaults, and saving it writes no __D
    // lines.
    folder.put("app-en-US.marbolt", utf16File("[G]\nK=Hello|World\n"));
    P<core::IProject> project = load("app-en-US.marbolt");
    ASSERT_EQ(project->getTranslationCount(), 2);
    EXPECT_EQ(utf8Of(project->getTranslationAt(0)->getDefaultText()), "Hello");
    project->saveToFile(folder.uriOf("app-en-US.marbolt"));
    const std::string written = textOfUtf16(folder.contentOf("app-en-US.marbolt"));
    EXPECT_NE(written.find("K=Hello|World\r\n"), std::string::npos);
    EXPECT_EQ(written.find("__D"), std::string::npos);
}

TEST_F(MarboltProjectTest, SavesTheLayoutAndReadsBackWhatItKept) {
    folder.put("MyApp-de-DE.marbolt", utf16File(german));
    folder.put("MyApp-en-US.marbolt", utf16File(english));
    P<core::IProject> project = open("MyApp-de-DE.marbolt");
    // Translation 1 is Dialog.Buttons.0, and translation 5 is Dialog.Empty.0, whose new text mixes
    // CR LF and a lone LF.
    project->getTranslationAt(1)->setTranslation(u"Gut");
    project->getTranslationAt(5)->setTranslation(u"Erste\r\nZweite\nDritte");
    project->saveToFile(folder.uriOf("MyApp-de-DE.marbolt"));

    // The written file replaces the header comment and adds a UTF-16 note. It keeps only the
    // English file's groups, writes an empty text as a single space, and follows each key with its
    // __D default line. Both kinds of line break are written as the escape "\r\n".
    EXPECT_EQ(textOfUtf16(folder.contentOf("MyApp-de-DE.marbolt")),
              "; Created with Parlavo (1.2)\r\n"
              "\r\n"
              "; UTF-16 little endian encoded!\r\n"
              "\r\n"
              "[Header]\r\n"
              "LanguageNameLocal=Deutsch\r\n"
              "Application=Meine App\r\n"
              "Author=Anna\r\n"
              "Email=anna@example.org\r\n"
              "Comment=Zeile 1\\r\\nZeile 2\r\n"
              "LanguageName=German\r\n"
              "\r\n"
              "[Dialog]\r\n"
              "Title=Datei öffnen\r\n"
              "Title__D=Open file\r\n"
              "Buttons=Gut| \r\n"
              "Buttons__D=OK|Cancel\r\n"
              "Blank= |Weiter\r\n"
              "Blank__D= |Next\r\n"
              "Empty=Erste\\r\\nZweite\\r\\nDritte\r\n"
              "Empty__D= \r\n"
              "\r\n"
              "[Menu]\r\n"
              "File= \r\n"
              "File__D=&File\r\n"
              "\r\n");

    Lines expected = describe(project.get());
    // Index 12 is the seven property lines plus translation 5. It reads back with LF breaks only,
    // so the CR LF typed before saving becomes LF.
    expected[12] = "Dialog.Empty.0:  -> Erste\nZweite\nDritte";
    EXPECT_EQ(describe(open("MyApp-de-DE.marbolt").get()), expected);
}

TEST_F(MarboltProjectTest, RefusesTextsTheFileCannotHold) {
    // With two texts the ids take one digit, so translation 1 is "G.K.1".
    folder.put("de-DE.marbolt", utf16File("[G]\nK=a|b\n"));
    const std::string before = folder.contentOf("de-DE.marbolt");
    struct Case {
        const char16_t* text;
        const char* message;
    };
    // A pipe, a lone CR, and a literal backslash-r backslash-n each have to be refused.
    const Case cases[] = {
        {u"x|y", "The translation of the entry \"G.K.1\" contains \"|\""},
        {u"x\ry", "The translation of the entry \"G.K.1\" contains a carriage return"},
        {u"C:\\r\\n", "The translation of the entry \"G.K.1\" contains the characters \\r\\n"},
    };
    for (const Case& c : cases) {
        P<core::IProject> project = load("de-DE.marbolt");
        project->getTranslationAt(1)->setTranslation(c.text);
        try {
            project->saveToFile(folder.uriOf("de-DE.marbolt"));
            ADD_FAILURE() << c.message;
        } catch (const core::CProjectException& error) {
            // rfind with position 0 checks that the message starts with the expected text.
            EXPECT_EQ(error.getMessage().toUTF8().rfind(c.message, 0), 0u) << error.getMessage().toUTF8();
        }
        // A refused save leaves the file byte for byte as it was.
        EXPECT_EQ(folder.contentOf("de-DE.marbolt"), before);
    }
}

TEST_F(MarboltProjectTest, DamagedFilesEndWithAnErrorAndChangeNothing) {
    struct Case {
        const char* name;
        std::string own;
        std::string english;  // none when empty
    };
    // The cases are an odd byte count after the mark, binary bytes, text with no group, and a
    // valid file beside an English file whose bytes are no readable text.
    const Case cases[] = {
        {"odd-de-DE.marbolt", std::string("\xFF\xFE[\0G\0]", 7), ""},
        {"binary-de-DE.marbolt", std::string("\x01\x02\x03\x00\x7F\x00\x10\x00", 8), ""},
        {"text-de-DE.marbolt", "just some words\nand no group\n", ""},
        {"bad-english-de-DE.marbolt", utf16File("[G]\nK=a\n"), std::string("\xFF\xFE\x00\xD8", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.put(c.name, c.own);
        // The English name swaps "de-DE" for "en-US": "bad-english-de-DE.marbolt" gives
        // "bad-english-en-US.marbolt".
        std::string englishName = std::string(c.name).replace(std::string(c.name).find("de-DE"), 5, "en-US");
        if (!c.english.empty()) folder.put(englishName, c.english);
        auto project = vexa::makeObject<CMarboltProject>();
        try {
            project->loadFromFile(folder.uriOf(c.name));
            ADD_FAILURE() << "loaded";
        } catch (const core::CExceptionErrorLoadingFile& error) {
            const std::string message = error.getMessage().toUTF8();
            EXPECT_EQ(message.rfind("Error while loading file '", 0), 0u) << message;
            // The message has to name the English file when that is the damaged one, and the
            // project's own file otherwise.
            const std::string named = c.english.empty() ? c.name : englishName;
            EXPECT_NE(message.find(named), std::string::npos) << message;
        }
        // A failed load leaves the project with no entries and no target language.
        EXPECT_EQ(project->getTranslationCount(), 0);
        EXPECT_TRUE(project->getTargetLanguage().isEmpty());
        EXPECT_EQ(folder.contentOf(c.name), c.own);
    }

    // A file that cannot be opened, through the registry.
    folder.put("locked-de-DE.marbolt", utf16File("[G]\nK=a\n"));
    ::chmod(folder.at("locked-de-DE.marbolt").c_str(), 0);
    // A root user can read the file despite its mode 0, so the check is skipped there.
    if (::geteuid() != 0) {
        EXPECT_THROW(open("locked-de-DE.marbolt"), core::CExceptionErrorLoadingFile);
    }
    EXPECT_THROW(open("missing-de-DE.marbolt"), core::CExceptionErrorLoadingFile);
    // No language in the path.
    folder.put("plain.marbolt", utf16File("[G]\nK=a\n"));
    // "plain.marbolt" holds no language, so the language error comes before any read.
    EXPECT_THROW(load("plain.marbolt"), core::CExceptionLanguageIDNotRecognized);
}

TEST_F(MarboltProjectTest, SaveFailureIsReported) {
    folder.put("de-DE.marbolt", utf16File("[G]\nK=a\n"));
    P<core::IProject> project = load("de-DE.marbolt");
    // Only that some error is raised is checked, not its type.
    EXPECT_ANY_THROW(project->saveToFile(folder.uriOf("no-such-folder/de-DE.marbolt")));
    EXPECT_THROW(project->saveToStream(nullptr), core::CExceptionMethodNotSupported);
    EXPECT_THROW(project->loadFromStream(nullptr), core::CExceptionMethodNotSupported);
}

// A bare translation for another format: it has no placeholders, and clone gives null.
class CPlainTranslation : public core::CTranslationBase {
public:
    using CTranslationBase::CTranslationBase;
    core::PlaceholderList getPlaceholders() override { return {}; }
    P<core::ITranslation> clone() override { return nullptr; }
};

// A project of another format, as Save As hands it over.
class CPlainProject : public core::CProjectBase {
public:
    // Each entry gets an id, a default text and a translation.
    void add(const char16_t* id, const char16_t* source, const char16_t* text) {
        auto entry = vexa::makeObject<CPlainTranslation>(this);
        entry->setId(id);
        entry->setDefaultText(source);
        entry->setTranslation(text);
        entries.push_back(entry);
    }
    void loadFromFile(const P<vexa::IURI>&) override {}
    void loadFromStream(const P<vexa::IInStream>&) override {}
    void saveToFile(const P<vexa::IURI>&) override {}
    void saveToStream(const P<vexa::IOutStream>&) override {}
    P<vexa::IGUID> getFormatGuid() override { return nullptr; }
    int32_t getTranslationCount() override { return int32_t(entries.size()); }
    P<core::ITranslation> getTranslationAt(int32_t index) override { return entries[size_t(index)]; }
    String getDefaultFileName() override { return String(); }
    P<core::IProject> clone() override { return nullptr; }
    void clear() override { entries.clear(); }

    std::vector<P<core::ITranslation>> entries;
};

TEST_F(MarboltProjectTest, SaveAsBuildsTheFileFromAnotherProject) {
    auto other = vexa::makeObject<CPlainProject>();
    other->setTargetLanguage(orv_lang::CLanguageID(String("de-DE"), orv_lang::ByLanguageTag));
    other->setAuthor(String("Anna"));
    other->add(u"Dialog.Title", u"Open", u"Öffnen");
    other->add(u"Dialog.Buttons.0", u"OK", u"OK");
    other->add(u"Dialog.Buttons.1", u"Cancel", u"Abbrechen");
    other->add(u"Menu.File", u"File", u"");

    // A newly created project has no groups, so assign takes the entries by their ids.
    P<core::IProject> made = vexa::makeObject<CMarboltFileFormat>()->createProject();
    made->assign(other);
    made->saveToFile(folder.uriOf("app-de-DE.marbolt"));
    const std::string written = textOfUtf16(folder.contentOf("app-de-DE.marbolt"));
    EXPECT_NE(written.find("Author=Anna\r\n"), std::string::npos) << written;
    // "Dialog.Title" without a number and "Buttons.0"/"Buttons.1" end up on shared lines. The
    // empty translation of Menu.File is written as a single space.
    EXPECT_NE(written.find("[Dialog]\r\nTitle=Öffnen\r\nTitle__D=Open\r\nButtons=OK|Abbrechen\r\n"
                           "Buttons__D=OK|Cancel\r\n\r\n[Menu]\r\nFile= \r\nFile__D=File\r\n"),
              std::string::npos)
        << written;
    Lines lines = describe(load("app-de-DE.marbolt").get());
    // No English file lies beside this one, so the reread defaults are empty.
    EXPECT_EQ(Lines(lines.begin() + 7, lines.end()), (Lines{"Dialog.Title.0:  -> Öffnen", "Dialog.Buttons.0:  -> OK",
                                                           "Dialog.Buttons.1:  -> Abbrechen", "Menu.File.0:  -> "}));

    // Ids that name no group and key are refused, naming the entry.
    other->add(u"NoGroup", u"x", u"y");
    P<core::IProject> refused = vexa::makeObject<CMarboltFileFormat>()->createProject();
    try {
        refused->assign(other);
        ADD_FAILURE();
    } catch (const core::CProjectException& error) {
        EXPECT_NE(error.getMessage().toUTF8().find("\"NoGroup\""), std::string::npos);
    }
    // The refused assign leaves the project without entries.
    EXPECT_EQ(refused->getTranslationCount(), 0);

    // From a Marbolt project the groups come over whole.
    folder.put("MyApp-de-DE.marbolt", utf16File(german));
    folder.put("MyApp-en-US.marbolt", utf16File(english));
    P<core::IProject> source = load("MyApp-de-DE.marbolt");
    P<core::IProject> copy = vexa::makeObject<CMarboltFileFormat>()->createProject();
    // From a Marbolt source the groups come over, so copy and clone both describe the same as the
    // source.
    copy->assign(source);
    EXPECT_EQ(describe(copy.get()), describe(source.get()));
    EXPECT_EQ(describe(source->clone().get()), describe(source.get()));
}

TEST_F(MarboltProjectTest, PlaceholdersAndFilters) {
    folder.put("de-DE.marbolt", utf16File("[G]\nK=x\n"));
    // The default text comes from the English file, and its placeholders are read from there.
    folder.put("en-US.marbolt", utf16File("[G]\nK=%s of %d at %f, not %i or 100%\n"));
    P<core::IProject> project = load("de-DE.marbolt");
    core::PlaceholderList found = project->getTranslationAt(0)->getPlaceholders();
    ASSERT_EQ(found.size(), 3u);
    // The three placeholders found are %s, %d and %f, in that order.
    EXPECT_EQ(found[1]->getText().toUTF8(), "%d");
    // A loaded project offers as many filters as a fresh one.
    EXPECT_EQ(project->getFilters().size(), vexa::makeObject<CMarboltProject>()->getFilters().size());
    EXPECT_GE(project->getFilters().size(), 3u);
}

}  // namespace

namespace {

TEST(LanguageTextFilesTest, TextCrossesToTheToolkitAndBack) {
    // 'a', the emoji, 'é' and '中' are five UTF-16 units, since the emoji takes two. The expected
    // length of 4 counts the emoji once.
    const std::u16string text = u"a\U0001F600\u00E9\u4E2D";
    const wxString wide = formats::wxOfU16(text);
    EXPECT_EQ(wide.length(), 4u);
    EXPECT_EQ(formats::u16OfWx(wide), text);
    // An empty text also survives the round trip.
    EXPECT_EQ(formats::u16OfWx(formats::wxOfU16(u"")), u"");
}

}  // namespace
