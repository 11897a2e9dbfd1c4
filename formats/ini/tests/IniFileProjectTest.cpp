/*
 * Tests CIniFileProject on files in a temporary folder, with a fixed settings source in place of
 * the dialog. SetUp installs CFixedSettings, and each test adjusts its answer through use or its
 * fields. Loaded entries are compared as text lines, and saved files byte for byte against what
 * written builds. The tests cover the three patterns with quotes, every input encoding and line
 * end, loads and saves that fail, are cancelled or refused without changing anything, export from
 * another project, and opening through the format registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/core/FileFormatFactory.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/core/ProjectFactory.h"
#include "formats/ini/IniFileFormat.h"
#include "formats/ini/IniFileProject.h"
#include "formats/text/StringCodecs.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/Stream.h"
#include "framework/services/tests/TempFolder.h"

namespace plv::formats::inifile {
namespace {

using Lines = std::vector<std::string>;

// Counts every question and can refuse it, so tests can check how often settings were asked and
// what a cancelled question does.
class CFixedSettings : public vexa::CObject, public virtual IIniSettingsSource {
public:
    bool askSettings(SIniSettings& settings) override {
        ++asked;
        if (cancel) return false;
        settings = answer;
        return true;
    }

    // The default answer is ID=TRANSLATION with no quotes and the backslash codec, the codec the
    // program's dialog always chooses.
    SIniSettings answer{CIniFileProject::patternIdTranslation, wxString(),
                        vexa::makeObject<stringcodecs::CStringCodecCPP>()};
    bool cancel = false;
    int asked = 0;
};

std::string utf8(const std::u16string& text) {
    return vexa::String::fromU16(text).toUTF8();
}

std::u16string u16(const char* text) {
    return vexa::String::fromUTF8(text).toU16();
}

// "id | default | translation" per entry.
Lines describe(core::IProject& project) {
    Lines lines;
    for (int32_t i = 0; i < project.getTranslationCount(); ++i) {
        auto entry = project.getTranslationAt(i);
        lines.push_back(utf8(entry->getId()) + " | " + utf8(entry->getDefaultText()) + " | " +
                        utf8(entry->getTranslation()));
    }
    return lines;
}

// The bytes the format writes: UTF-16 little-endian with its mark, CR LF.
std::string written(const std::string& utf8Lines) {
    std::u16string text = vexa::String::fromUTF8(utf8Lines).toU16();
    // For example, the text a=1 becomes FF FE 61 00 3D 00 31 00: the low byte of each UTF-16 unit
    // comes first.
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out;
}

class IniFileProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = vexa::makeObject<CFixedSettings>();
        // Installed for each test, so every load and save in it gets this answer instead of a
        // dialog.
        vexa::get<IIniSettingsSource>() = settings;
    }

    vexa::P<CIniFileProject> load(const std::string& name) {
        auto project = newIniFileProject();
        project->loadFromFile(folder.uriOf(name));
        return project;
    }

    // Changes only the pattern and the quote; the codec stays the backslash one unless a test
    // replaces it.
    void use(const char* pattern, const wxString& quote = wxString()) {
        settings->answer.pattern = pattern;
        settings->answer.quote = quote;
    }

    vexa::CPrivateObjFactoryScope scope;
    vexa::P<CFixedSettings> settings;
    vexa::test::CTempFolder folder{"ini-format"};
};

TEST_F(IniFileProjectTest, PatternsAndQuotesMapLinesOntoEntries) {
    struct Row {
        const char* name;
        const char* pattern;
        const char* quote;
        std::string file;
        Lines entries;
        std::string saved;
    };
    // Each row gives a file, the entries it loads into and the exact text written back, always
    // with CR LF and one empty line at the end. In the quotes row, 'abc keeps its lone quote and
    // is saved as '\'abc', while a quote alone and '' both load as empty text and save as ''. In
    // the last row the comment and group headers vanish, and the three equal keys stay separate
    // entries.
    const Row rows[] = {
        {"id=translation", CIniFileProject::patternIdTranslation, "", "greeting=Hello\\nWorld\n",
         {"greeting |  | Hello\nWorld"}, "greeting=Hello\\nWorld\r\n\r\n"},
        {"source=translation", CIniFileProject::patternSourceTranslation, "", "Open=\xC3\x96" "ffnen\n",
         {"Open | Open | \xC3\x96" "ffnen"}, "Open=\xC3\x96" "ffnen\r\n\r\n"},
        {"id=source", CIniFileProject::patternIdSource, "", "a=Alpha\nb=Beta",
         {"a | Alpha | ", "b | Beta | "}, "a=Alpha\r\nb=Beta\r\n\r\n"},
        {"quotes", CIniFileProject::patternIdTranslation, "'", "a='abc'\nb='abc\nc='\nd=''",
         {"a |  | abc", "b |  | 'abc", "c |  | ", "d |  | "}, "a='abc'\r\nb='\\'abc'\r\nc=''\r\nd=''\r\n\r\n"},
        {"quoted source keys", CIniFileProject::patternSourceTranslation, "\"", "\"Open\"=\"Auf\"",
         {"\"Open\" | Open | Auf"}, "\"Open\"=\"Auf\"\r\n\r\n"},
        {"groups and comments", CIniFileProject::patternIdTranslation, "", "; note\nk=0\n[a]\nk=1\n[b]\nk=2\n",
         {"k |  | 0", "k |  | 1", "k |  | 2"}, "k=0\r\nk=1\r\nk=2\r\n\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        use(row.pattern, wxString::FromUTF8(row.quote));
        folder.put("in.ini", row.file);
        auto project = load("in.ini");
        EXPECT_EQ(describe(*project), row.entries);
        // A loaded project has the neutral language as its source, which reads as empty.
        EXPECT_TRUE(project->getSourceLanguage().isEmpty());
        project->saveToFile(folder.uriOf("out.ini"));
        EXPECT_EQ(folder.contentOf("out.ini"), written(row.saved));
    }
}

// Every way a file reaches the reader, under a name that is not ASCII.
TEST_F(IniFileProjectTest, ReadsEveryEncodingAndLineEnd) {
    // Mixes CR LF, a lone CR and a lone LF. The backslash-t is an escape that the codec turns into
    // a tab, and the emoji needs a surrogate pair in UTF-16.
    const std::u16string text = u"k\u00e9y=V\u00e4lue\r\nx=1\ry=\u20ac\\t\nz=\U0001F600\r\n";
    // Writes the text as UTF-16 little-endian, with or without the FF FE mark, so the reader's
    // detection is tried both ways.
    auto utf16 = [&](bool mark) {
        std::string out = mark ? "\xFF\xFE" : "";
        for (char16_t c : text) {
            out += char(c & 0xFF);
            out += char(c >> 8);
        }
        return out;
    };
    const std::string utf8Text = vexa::String::fromU16(text).toUTF8();
    const std::pair<const char*, std::string> files[] = {
        {"utf8", utf8Text}, {"utf8-bom", "\xEF\xBB\xBF" + utf8Text}, {"utf16", utf16(true)}, {"utf16-nobom", utf16(false)}};
    const Lines expected{"k\xC3\xA9y |  | V\xC3\xA4lue", "x |  | 1", "y |  | \xE2\x82\xAC\t",
                         "z |  | \xF0\x9F\x98\x80"};
    for (const auto& [kind, bytes] : files) {
        SCOPED_TRACE(kind);
        // The name begins with a non-ASCII letter, so the path must survive both load and save.
        const std::string name = std::string("\xC3\x9C" "bersetzung ") + kind + ".ini";
        folder.put(name, bytes);
        auto project = load(name);
        EXPECT_EQ(describe(*project), expected);
        // The file is saved over itself, which makes it UTF-16, and then read again; the round
        // trip must give the same entries.
        project->saveToFile(folder.uriOf(name));
        EXPECT_EQ(describe(*load(name)), expected);
    }
}

TEST_F(IniFileProjectTest, FailedOrCancelledLoadKeepsTheProject) {
    folder.put("good.ini", "a=1\n");
    auto project = load("good.ini");
    ASSERT_EQ(project->getTranslationCount(), 1);

    // A missing file fails the read before any question is asked, and the loaded entry stays.
    EXPECT_THROW(project->loadFromFile(folder.uriOf("missing.ini")), core::CExceptionErrorLoadingFile);
    EXPECT_EQ(project->getTranslationCount(), 1);

    folder.put("other.ini", "b=2\nc=3\n");
    settings->cancel = true;
    // The file reads fine but the question is refused, so the two new entries are dropped and the
    // old one remains.
    EXPECT_THROW(project->loadFromFile(folder.uriOf("other.ini")), core::CExceptionCancelled);
    EXPECT_EQ(describe(*project), Lines{"a |  | 1"});
    EXPECT_THROW(project->loadFromStream(nullptr), core::CExceptionMethodNotSupported);
    EXPECT_THROW(project->saveToStream(nullptr), core::CExceptionMethodNotSupported);
}

TEST_F(IniFileProjectTest, RefusedOrCancelledSaveLeavesTheFile) {
    folder.put("target.ini", "keep=me\n");
    const std::string before = folder.contentOf("target.ini");
    folder.put("in.ini", "a=1\n");
    auto project = load("in.ini");

    settings->cancel = true;
    EXPECT_THROW(project->saveToFile(folder.uriOf("target.ini")), core::CExceptionCancelled);
    EXPECT_EQ(folder.contentOf("target.ini"), before);
    settings->cancel = false;

    // Each row makes the written key unreadable: under the ID patterns through the id, under
    // SOURCE_TEXT=TRANSLATION through the source text, which is the key there. The error must
    // still name the entry's id, for example 'x' when the key 1+1=2 holds an equals sign.
    struct Row {
        const char* pattern;
        const char* id;
        const char* defaultText;
    } rows[] = {
        {CIniFileProject::patternIdTranslation, "a=b", ""},
        {CIniFileProject::patternIdTranslation, ";a", ""},
        {CIniFileProject::patternIdTranslation, "[a", ""},
        {CIniFileProject::patternIdTranslation, "", ""},
        {CIniFileProject::patternIdTranslation, " a", ""},
        {CIniFileProject::patternSourceTranslation, "x", "1+1=2"},
        {CIniFileProject::patternSourceTranslation, "x", "[Start]"},
        {CIniFileProject::patternIdSource, "", "text"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id + std::string(" / ") + row.defaultText);
        use(row.pattern);
        auto entry = project->getTranslationAt(0);
        entry->setId(u16(row.id));
        entry->setDefaultText(u16(row.defaultText));
        entry->setTranslation(u16("]"));
        try {
            project->saveToFile(folder.uriOf("target.ini"));
            ADD_FAILURE() << "saved";
        } catch (const core::CProjectException& error) {
            // The message puts the id in single quotes, so an empty id shows up as ''.
            EXPECT_NE(error.getMessage().toUTF8().find("'" + std::string(row.id) + "'"), std::string::npos)
                << error.getMessage().toUTF8();
        }
        EXPECT_EQ(folder.contentOf("target.ini"), before);
    }

    // A text that only the backslash codec makes writable is refused without it.
    use(CIniFileProject::patternIdTranslation);
    // Without a codec the line break would be written raw, so the line check refuses the entry.
    settings->answer.codec = nullptr;
    project->getTranslationAt(0)->setId(u"a");
    project->getTranslationAt(0)->setTranslation(u"two\nlines");
    EXPECT_THROW(project->saveToFile(folder.uriOf("target.ini")), core::CProjectException);
    EXPECT_EQ(folder.contentOf("target.ini"), before);

    project->getTranslationAt(0)->setTranslation(u"one line");
    // A folder that does not exist makes the write itself fail, with a vexa::CException.
    EXPECT_THROW(project->saveToFile(folder.uriOf("no such folder/target.ini")), vexa::CException);
}

// Export: another format's project taken over entry by entry and written
// with the settings asked for it.
TEST_F(IniFileProjectTest, ExportsAnotherProject) {
    folder.put("in.ini", "Open=Auf\nClose=Zu\n");
    use(CIniFileProject::patternSourceTranslation);
    auto source = load("in.ini");
    source->setName(vexa::String("App"));

    auto format = vexa::makeObject<CIniFileFormat>();
    EXPECT_EQ(format->getFlags(), 0xC0000u);
    auto exported = format->createProject();
    // The source was loaded with SOURCE_TEXT=TRANSLATION, so its ids are Open and Close; these
    // become the keys of the ID=TRANSLATION export, with quoted values.
    exported->assign(source);
    EXPECT_EQ(exported->getName(), vexa::String("App"));
    use(CIniFileProject::patternIdTranslation, wxS("\""));
    exported->saveToFile(folder.uriOf("out.ini"));
    EXPECT_EQ(folder.contentOf("out.ini"), written("Open=\"Auf\"\r\nClose=\"Zu\"\r\n\r\n"));

    // The clone must carry the same entries as the source, and an entry's copy must belong to the
    // clone, the project its original belongs to.
    auto copy = exported->clone();
    EXPECT_EQ(describe(*copy), describe(*source));
    auto entryCopy = copy->getTranslationAt(1)->clone();
    EXPECT_EQ(utf8(entryCopy->getTranslation()), "Zu");
    EXPECT_EQ(entryCopy->getProject().get(), copy.get());
}

TEST_F(IniFileProjectTest, OpensThroughTheRegistry) {
    registerIniFileFormat();
    // The name has an upper-case extension, yet the factory picks the INI format, and opening the
    // file asks the settings exactly once.
    folder.put("App de-DE.INI", "a=b\n");
    auto project = vexa::get<core::CProjectFactory>()->openProject(folder.uriOf("App de-DE.INI"));
    ASSERT_TRUE(project);
    EXPECT_TRUE(project->getFormatGuid()->equals(CIniFileProject::formatGuid.get()));
    EXPECT_EQ(project->getTranslationCount(), 1);
    EXPECT_EQ(settings->asked, 1);
}

}  // namespace
}  // namespace plv::formats::inifile
