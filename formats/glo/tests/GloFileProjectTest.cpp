/*
 * Tests GLO loading and saving against a scripted settings source placed in the global slot. It
 * covers how columns map to text, cells beyond the header, encodings and line ends, failures and
 * cancels that keep state, refused saves, Save As from another project, and opening through the
 * project factory. Files go into a temp folder and are loaded with loadFromFile. They are compared
 * through describe(), which renders each entry as "id: default -> translation", and written(),
 * which builds the UTF-16LE bytes a save is expected to produce.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/core/ProjectExceptions.h"
#include "formats/core/ProjectFactory.h"
#include "formats/glo/GloFileFormat.h"
#include "formats/glo/GloFileProject.h"
#include "formats/text/StringCodecs.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/Stream.h"
#include "framework/services/tests/TempFolder.h"

namespace plv::formats::glofile {
namespace {

using Lines = std::vector<std::string>;

orv_lang::CLanguageID language(const char* tag) {
    return orv_lang::CLanguageID(vexa::String(tag), orv_lang::ByLanguageTag);
}

// Answers each question with `answer` unless `cancel` is set. It records the languages offered and
// counts each kind of question, so tests can see whether and what the format asked.
class CFixedSettings : public vexa::CObject, public virtual IGloSettingsSource {
public:
    bool askSettings(const std::vector<orv_lang::CLanguageID>& languages, SGloSettings& settings) override {
        offered = languages;
        ++asked;
        if (cancel) return false;
        settings = answer;
        return true;
    }
    bool askCodec(vexa::P<core::IStringCodec>& codec) override {
        ++askedCodec;
        if (cancel) return false;
        codec = answer.codec;
        return true;
    }

    // A de-DE source, an en-US target and CStringCodecCPP, which the cell test below expects to
    // read "\\t" and "\\n" as tab and newline.
    SGloSettings answer{language("de-DE"), language("en-US"), vexa::makeObject<stringcodecs::CStringCodecCPP>()};
    bool cancel = false;
    int asked = 0;
    int askedCodec = 0;
    std::vector<orv_lang::CLanguageID> offered;
};

std::string utf8(const std::u16string& text) {
    return vexa::String::fromU16(text).toUTF8();
}

Lines describe(core::IProject& project) {
    Lines lines;
    for (int32_t i = 0; i < project.getTranslationCount(); ++i) {
        auto entry = project.getTranslationAt(i);
        lines.push_back(utf8(entry->getId()) + ": " + utf8(entry->getDefaultText()) + " -> " +
                        utf8(entry->getTranslation()));
    }
    return lines;
}

// UTF-16 little-endian with its mark, as the format writes.
std::string written(const std::string& utf8Lines) {
    // Each UTF-16 unit is written low byte first after the FF FE mark, so 'H' (0x0048) becomes
    // 0x48 0x00.
    std::u16string text = vexa::String::fromUTF8(utf8Lines).toU16();
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out;
}

class GloFileProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = vexa::makeObject<CFixedSettings>();
        // The slot is replaced for each test, so every load asks this object rather than a dialog.
        vexa::get<IGloSettingsSource>() = settings;
    }

    vexa::P<CGloFileProject> load(const std::string& name) {
        auto project = newGloFileProject();
        project->loadFromFile(folder.uriOf(name));
        return project;
    }

    vexa::CPrivateObjFactoryScope scope;
    vexa::P<CFixedSettings> settings;
    vexa::test::CTempFolder folder{"glo-format"};
};

TEST_F(GloFileProjectTest, ColumnsBecomeDefaultTextAndTranslation) {
    folder.put("terms.glo", "7 1\t9 1\nHaus\thouse\n");
    auto project = load("terms.glo");
    // Entry ids are "line: N", counting data rows from 1 after the header.
    EXPECT_EQ(describe(*project), Lines{"line: 1: Haus -> house"});
    // The file's two header columns are offered in order, and the first is de-DE.
    ASSERT_EQ(settings->offered.size(), 2u);
    EXPECT_TRUE(settings->offered[0].equals(language("de-DE")));
    EXPECT_TRUE(project->getSourceLanguage().equals(language("de-DE")));
    EXPECT_TRUE(project->getTargetLanguage().equals(language("en-US")));

    // A new target language becomes a last column, empty until translated.
    settings->answer.target = language("fr-FR");
    // fr-FR is not a column of the file, so translations come out empty. The save appends a third
    // header cell and one empty cell per row with CRLF line ends. The codec from the load means no
    // codec question is asked.
    auto french = load("terms.glo");
    EXPECT_EQ(describe(*french), Lines{"line: 1: Haus -> "});
    french->saveToFile(folder.uriOf("out.glo"));
    EXPECT_EQ(folder.contentOf("out.glo"), written("7 1\t9 1\t12 1\r\nHaus\thouse\t\r\n"));
    EXPECT_EQ(settings->askedCodec, 0);
}

TEST_F(GloFileProjectTest, ReadsCellsByColumnAndKeepsEveryColumn) {
    // Two columns of one language and a language the tables do not know keep
    // their own texts; cells beyond the header are kept too.
    folder.put("table.glo", "\t7 1\t\t9  1\t7 1\t999 9 5\nHaus\thouse\tGeb\xC3\xA4ude\tx\textra\na\t\tc\n\nline\\tbreak\\n\n");
    auto project = load("table.glo");
    EXPECT_EQ(describe(*project), (Lines{"line: 1: Haus -> house", "line: 2: a -> ", "line: 3:  -> ",
                                         "line: 4: line\tbreak\n -> "}));
    project->getTranslationAt(1)->setTranslation(u"b");
    project->saveToFile(folder.uriOf("table.glo"));
    // The expected save drops the empty header cells and writes "9  1" as "9 1" and "999 9 5" as
    // "999 9". Short rows are padded to four cells, the long first row is kept whole, and the
    // escapes are written back.
    EXPECT_EQ(folder.contentOf("table.glo"),
              written("7 1\t9 1\t7 1\t999 9\r\nHaus\thouse\tGeb\xC3\xA4ude\tx\textra\r\na\tb\tc\t\r\n\t\t\t\r\n"
                      "line\\tbreak\\n\t\t\t\r\n"));
    auto back = load("table.glo");
    EXPECT_EQ(describe(*back), (Lines{"line: 1: Haus -> house", "line: 2: a -> b", "line: 3:  -> ",
                                      "line: 4: line\tbreak\n -> "}));
    auto* term = dynamic_cast<CGloFileTranslation*>(back->getTranslationAt(0).get());
    ASSERT_TRUE(term);
    // Cell indexes follow the non-empty header columns: 2 is the second de-DE column and 4 lies
    // beyond the header.
    EXPECT_EQ(utf8(term->getCell(2)), "Geb\xC3\xA4ude");
    EXPECT_EQ(utf8(term->getCell(4)), "extra");
    // With two de-DE columns, getText gives the first one.
    EXPECT_EQ(utf8(term->getText(language("de-DE"))), "Haus");
    EXPECT_EQ(utf8(term->clone()->getDefaultText()), "Haus");
    // The clone keeps the cell beyond the header as well.
    vexa::P<core::ITranslation> clone = term->clone();
    auto* cloned = dynamic_cast<CGloFileTranslation*>(clone.get());
    ASSERT_TRUE(cloned);
    EXPECT_EQ(utf8(cloned->getCell(4)), "extra");
}

// Every way a file reaches the reader, under a name that is not ASCII.
TEST_F(GloFileProjectTest, ReadsEveryEncodingAndLineEnd) {
    // One text ends its lines with CRLF, a bare CR and LF, and holds a character outside the BMP
    // that UTF-16 stores as a surrogate pair.
    const std::u16string text = u"7 1\t9 1\r\nT\u00fcr\tdoor\rStra\u00dfe\tstreet \U0001F600\nEnde\tend\r\n";
    auto utf16 = [&](bool mark) {
        std::string out = mark ? "\xFF\xFE" : "";
        for (char16_t c : text) {
            out += char(c & 0xFF);
            out += char(c >> 8);
        }
        return out;
    };
    const std::string utf8Text = utf8(text);
    // The same text as UTF-8, UTF-8 with BOM, and UTF-16LE with and without its mark.
    const std::pair<const char*, std::string> files[] = {
        {"utf8", utf8Text}, {"utf8bom", "\xEF\xBB\xBF" + utf8Text}, {"utf16", utf16(true)}, {"utf16nobom", utf16(false)}};
    const Lines expected{"line: 1: T\xC3\xBCr -> door", "line: 2: Stra\xC3\x9F" "e -> street \xF0\x9F\x98\x80",
                         "line: 3: Ende -> end"};
    for (const auto& [kind, bytes] : files) {
        SCOPED_TRACE(kind);
        const std::string name = std::string("Glossar \xC3\xBC ") + kind + ".glo";
        folder.put(name, bytes);
        auto project = load(name);
        EXPECT_EQ(describe(*project), expected);
        // The save rewrites the file in the format's own encoding, and the reload must give the
        // same entries.
        project->saveToFile(folder.uriOf(name));
        EXPECT_EQ(describe(*load(name)), expected);
    }
}

TEST_F(GloFileProjectTest, FailedOrCancelledLoadKeepsTheProject) {
    folder.put("good.glo", "7 1\t9 1\nHaus\thouse\n");
    auto project = load("good.glo");
    const Lines before = describe(*project);

    folder.put("empty.glo", "");
    folder.put("noheader.glo", "\t\t\nHaus\thouse\n");
    // A missing file, an empty file and a header of only empty cells each throw
    // CExceptionErrorLoadingFile and leave the loaded entries as they were.
    for (const char* name : {"missing.glo", "empty.glo", "noheader.glo"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(project->loadFromFile(folder.uriOf(name)), core::CExceptionErrorLoadingFile);
        EXPECT_EQ(describe(*project), before);
    }
    // A cancelled question throws CExceptionCancelled and keeps the entries and the target
    // language of the previous load.
    settings->cancel = true;
    folder.put("other.glo", "7 1\t9 1\nA\tB\nC\tD\n");
    EXPECT_THROW(project->loadFromFile(folder.uriOf("other.glo")), core::CExceptionCancelled);
    EXPECT_EQ(describe(*project), before);
    EXPECT_TRUE(project->getTargetLanguage().equals(language("en-US")));
    // Only file-based loading and saving is supported; both stream methods throw.
    EXPECT_THROW(project->loadFromStream(nullptr), core::CExceptionMethodNotSupported);
    EXPECT_THROW(project->saveToStream(nullptr), core::CExceptionMethodNotSupported);
}

TEST_F(GloFileProjectTest, RefusedOrCancelledSaveLeavesTheFile) {
    folder.put("terms.glo", "7 1\t9 1\nHaus\thouse\n");
    const std::string before = folder.contentOf("terms.glo");
    // CStringCodecNone cannot carry a tab, LF or CR. Each save is refused with a message naming
    // the entry 'line: 1', and the file stays byte-for-byte the same.
    settings->answer.codec = vexa::makeObject<stringcodecs::CStringCodecNone>();
    auto project = load("terms.glo");
    for (const char16_t* text : {u"a\tb", u"a\nb", u"a\rb"}) {
        project->getTranslationAt(0)->setTranslation(text);
        try {
            project->saveToFile(folder.uriOf("terms.glo"));
            ADD_FAILURE() << "saved";
        } catch (const core::CProjectException& error) {
            EXPECT_NE(error.getMessage().toUTF8().find("'line: 1'"), std::string::npos) << error.getMessage().toUTF8();
        }
        EXPECT_EQ(folder.contentOf("terms.glo"), before);
    }

    // A table from another format has no escaping yet: a cancelled question
    // writes nothing.
    auto exported = newGloFileProject();
    // assign copies entries from another project but no codec, so the save asks askCodec once, and
    // the cancel throws before writing.
    exported->assign(project);
    settings->cancel = true;
    EXPECT_THROW(exported->saveToFile(folder.uriOf("terms.glo")), core::CExceptionCancelled);
    EXPECT_EQ(settings->askedCodec, 1);
    EXPECT_EQ(folder.contentOf("terms.glo"), before);
    // A new empty project is refused with CProjectException as well and leaves the file unchanged.
    EXPECT_THROW(newGloFileProject()->saveToFile(folder.uriOf("terms.glo")), core::CProjectException);
    EXPECT_EQ(folder.contentOf("terms.glo"), before);
}

// Save As from another format: a table of its source and target language,
// or a clear refusal when a language has no number.
TEST_F(GloFileProjectTest, SaveAsBuildsAWholeTable) {
    folder.put("terms.glo", "7 1\t9 1\nHaus\thouse\nT\xC3\xBCr\tdoor\n");
    auto source = load("terms.glo");
    // Any project whose entries are not terms of a table.
    class COther : public core::CProjectBase {
    public:
        void loadFromFile(const vexa::P<vexa::IURI>&) override {}
        void loadFromStream(const vexa::P<vexa::IInStream>&) override {}
        void saveToFile(const vexa::P<vexa::IURI>&) override {}
        void saveToStream(const vexa::P<vexa::IOutStream>&) override {}
        vexa::P<vexa::IGUID> getFormatGuid() override { return nullptr; }
        int32_t getTranslationCount() override { return int32_t(entries.size()); }
        vexa::P<core::ITranslation> getTranslationAt(int32_t index) override { return entries.at(size_t(index)); }
        vexa::String getDefaultFileName() override { return vexa::String(""); }
        vexa::P<core::IProject> clone() override { return nullptr; }
        void clear() override { entries.clear(); }
        std::vector<vexa::P<core::ITranslation>> entries;
    };
    auto other = vexa::makeObject<COther>();
    other->setSourceLanguage(language("en-US"));
    other->setTargetLanguage(language("it-IT"));
    // The entries are shared with the loaded project, so their default texts are Haus and Tür and
    // their translations house and door.
    for (int32_t i = 0; i < source->getTranslationCount(); ++i) other->entries.push_back(source->getTranslationAt(i));

    auto format = vexa::makeObject<CGloFileFormat>();
    // The flag value is compared as a whole number.
    EXPECT_EQ(format->getFlags(), 0x70400u);
    auto table = format->createProject();
    table->assign(other);
    table->saveToFile(folder.uriOf("out.glo"));
    // Expected: a two-cell header for the source en-US column and the target it-IT column, then
    // one row per entry with default text and translation.
    EXPECT_EQ(folder.contentOf("out.glo"), written("9 1\t16 1\r\nHaus\thouse\r\nT\xC3\xBCr\tdoor\r\n"));

    // An empty language ID has no number, so the save throws and no out2.glo is created.
    other->setTargetLanguage(orv_lang::CLanguageID());
    auto noTarget = format->createProject();
    noTarget->assign(other);
    EXPECT_THROW(noTarget->saveToFile(folder.uriOf("out2.glo")), core::CProjectException);
    EXPECT_FALSE(std::filesystem::exists(folder.at("out2.glo")));

    // A clone of a loaded project describes the same entries.
    auto copy = source->clone();
    EXPECT_EQ(describe(*copy), describe(*source));
}

TEST_F(GloFileProjectTest, OpensThroughTheRegistry) {
    registerGloFileFormat();
    // The uppercase extension still opens through the factory once registerGloFileFormat has run.
    folder.put("Terms.GLO", "7 1\t9 1\nHaus\thouse\n");
    auto project = vexa::get<core::CProjectFactory>()->openProject(folder.uriOf("Terms.GLO"));
    ASSERT_TRUE(project);
    EXPECT_TRUE(CGloFileProject::formatGuid.isGUIDOf(project->getFormatGuid().get()));
    EXPECT_EQ(describe(*project), Lines{"line: 1: Haus -> house"});
}

}  // namespace
}  // namespace plv::formats::glofile
