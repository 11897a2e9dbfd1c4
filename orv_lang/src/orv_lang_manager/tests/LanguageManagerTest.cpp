/*
 * Tests CLanguageManager from the outside. Each test writes packs made by PackBuilder into a
 * temporary folder and registers that folder under a name prefix with addLanguagePack. It then
 * switches the current language and reads texts back through vexa::localize, with a sentinel
 * default that shows when no pack supplied a text. A recording log is attached in the fixture's
 * constructor, so every manager log line can be compared as plain text. Listeners, file listing
 * and pack metadata, damaged packs, detecting the system language from locale variables, and
 * trace-line formatting are checked the same way.
 */
#include "orv_lang/src/orv_lang_manager/LanguageManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/services/LogManager.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/tests/TempFolder.h"
#include "orv_lang/src/orv_lang_manager/Trace.h"
#include "orv_lang/src/orv_lang_manager/tests/PackBuilder.h"

using namespace orv_lang;
using namespace orv_lang::test;
using vexa::P;
using vexa::String;

namespace {

// Keeps every log call as one line of text, "ERROR component: text" for the error level and "INFO
// component: text" for every other level, so tests can compare the whole log; format, level and
// time stamp are ignored.
class CRecordingLog : public vexa::CObject, public virtual vexa::ILog {
public:
    void setFormat(const String&, const String&) override {}
    void setLevel(int32_t) override {}
    int32_t getLevel() override { return vexa::ELogLevel::debug; }
    void log(int32_t level, const String& component, const String& text, int64_t) override {
        lines.push_back((level == vexa::ELogLevel::error ? "ERROR " : "INFO ") + component.toUTF8() + ": " +
                        text.toUTF8());
    }
    std::vector<std::string> lines;
};

// Records the listener's name, the new language tag and the current text for plv.open at the
// moment it is told, so a test sees both the order of notification and whether the texts were
// already loaded.
class CRecordingListener : public vexa::CObject, public virtual ILanguageManagerListener {
public:
    CRecordingListener(std::vector<std::string>& told, std::string name) : told(told), name(std::move(name)) {}
    void languageChanged(const CLanguageID& language) override {
        // The texts are there by the time a listener hears of the change.
        told.push_back(name + " " + language.toString().toUTF8() + " " +
                       vexa::localize(String("plv.open"), String("Open")).toUTF8());
    }
    // A reference, so that every listener of a test appends to the one vector the test owns and
    // checks.
    std::vector<std::string>& told;
    std::string name;
};

// A pack holding only a "lang" chunk with the given tag and one string table built from the
// entries.
std::string pack(const char16_t* tag, const std::vector<Entry>& entries) {
    return PackBuilder().lang(tag).strings(entries).bytes();
}

// Returns "(code default)" when no loaded pack gave a text for the key, which separates a pack's
// text from the fallback.
std::string text(const char* key) {
    return vexa::localize(String(key), String("(code default)")).toUTF8();
}

class LanguageManagerTest : public ::testing::Test {
protected:
    LanguageManagerTest() { vexa::get<vexa::ILogManager>()->addLog(String(), log.get()); }

    P<vexa::IURI> folderURI() const { return packs.uriOf(""); }

    // Members are built in declaration order, so the scope exists before the log, the folder and
    // the manager are made and ends after they are destroyed.
    vexa::CPrivateObjFactoryScope scope;
    P<CRecordingLog> log = vexa::makeObject<CRecordingLog>();
    vexa::test::CTempFolder packs{"uipacks"};
    CLanguageManager manager;
};

const CLanguageID german(String("de-DE"), ByLanguageTag);
const CLanguageID french(String("fr-FR"), ByLanguageTag);

}  // namespace

TEST_F(LanguageManagerTest, TheLanguageDecidesWhetherTextsOrDefaultTextsAreLoaded) {
    // The four entries cover a text and a default, an empty text, an absent text and an empty
    // default. For en-US the default column is used, so plv.quit, whose default is empty, falls
    // back to the code default. For de-DE the text column is used, so plv.save (empty) and
    // plv.close (absent) fall back instead.
    const std::vector<Entry> entries = {
        {u"plv.open", u"Öffnen", u"Open"},
        {u"plv.save", u"", u"Save"},
        {u"plv.close", nullptr, u"Close"},
        {u"plv.quit", u"Beenden", u""},
    };
    packs.put("common-de-DE.orvlang", pack(u"de-DE", entries));
    packs.put("common-en-US.orvlang", pack(u"en-US", entries));
    manager.addLanguagePack(folderURI().get(), String("common"));

    struct Row {
        const CLanguageID& language;
        std::map<std::string, std::string> texts;
    };
    // The third row returns to en-US and shows that German texts loaded by the second row do not
    // linger for keys the en-US pack provides.
    const Row rows[] = {
        {kLanguageEnUS(),
         {{"plv.open", "Open"}, {"plv.save", "Save"}, {"plv.close", "Close"}, {"plv.quit", "(code default)"}}},
        {german,
         {{"plv.open", "Öffnen"},
          {"plv.save", "(code default)"},
          {"plv.close", "(code default)"},
          {"plv.quit", "Beenden"}}},
        {kLanguageEnUS(),
         {{"plv.open", "Open"}, {"plv.save", "Save"}, {"plv.close", "Close"}, {"plv.quit", "(code default)"}}},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(manager.setCurrentLanguage(row.language));
        EXPECT_TRUE(manager.getCurrentLanguage().equals(row.language));
        for (const auto& [key, expected] : row.texts) EXPECT_EQ(text(key.c_str()), expected) << key;
    }
}

TEST_F(LanguageManagerTest, KeysThatTheNewPacksLackKeepTheirEarlierTexts) {
    // German gives both keys. The French pack has only plv.open, so plv.save must still show the
    // German "Speichern" after the switch.
    packs.put("common-de-DE.orvlang",
              pack(u"de-DE", {{u"plv.open", u"Öffnen", u"Open"}, {u"plv.save", u"Speichern", u"Save"}}));
    packs.put("common-fr-FR.orvlang", pack(u"fr-FR", {{u"plv.open", u"Ouvrir", u"Open"}}));
    manager.addLanguagePack(folderURI().get(), String("common"));
    manager.setCurrentLanguage(german);
    manager.setCurrentLanguage(french);
    EXPECT_EQ(text("plv.open"), "Ouvrir");
    EXPECT_EQ(text("plv.save"), "Speichern");

    // No pack at all for the language: nothing changes, and it is still the
    // current language.
    manager.setCurrentLanguage(kLanguageEsES());
    EXPECT_EQ(text("plv.open"), "Ouvrir");
    EXPECT_TRUE(manager.getCurrentLanguage().equals(kLanguageEsES()));
}

TEST_F(LanguageManagerTest, PacksAreLoadedInTheOrderOfTheirNamesAndListenersAreToldInTheirOrder) {
    vexa::test::CTempFolder other("uipacks-other");
    packs.put("beta-de-DE.orvlang", pack(u"de-DE", {{u"plv.open", u"von beta", u"Open"}}));
    other.put("alpha-de-DE.orvlang", pack(u"de-DE", {{u"plv.open", u"von alpha", u"Open"}}));
    // "Beta" is registered before "alpha", yet beta's text is the one left. Loading therefore
    // follows the names with case ignored ("alpha" before "Beta"), so beta is loaded last. A
    // case-sensitive order would have put "Beta" first and left alpha's text.
    manager.addLanguagePack(folderURI().get(), String("Beta"));
    manager.addLanguagePack(other.uriOf("").get(), String("alpha"));

    std::vector<std::string> told;
    manager.addListener(vexa::makeObject<CRecordingListener>(told, "first").get());
    manager.addListener(vexa::makeObject<CRecordingListener>(told, "second").get());
    manager.setCurrentLanguage(german);
    // Both listeners already see beta's text, and they are told in the order they were added.
    EXPECT_EQ(told, (std::vector<std::string>{"first de-DE von beta", "second de-DE von beta"}));
}

TEST_F(LanguageManagerTest, ANameRegisteredTwiceKeepsItsFirstFolderAndSpelling) {
    vexa::test::CTempFolder other("uipacks-other");
    packs.put("Common-de-DE.orvlang", pack(u"de-DE", {{u"plv.open", u"Öffnen", u"Open"}}));
    other.put("common-fr-FR.orvlang", pack(u"fr-FR", {{u"plv.open", u"Ouvrir", u"Open"}}));
    other.put("common-de-DE.orvlang", pack(u"de-DE", {{u"plv.open", u"aus dem zweiten Ordner", u"Open"}}));
    manager.addLanguagePack(folderURI().get(), String("Common"));
    // The second registration of the same name with different case is ignored. Its folder's fr-FR
    // and de-DE files are neither listed nor loaded.
    manager.addLanguagePack(other.uriOf("").get(), String("common"));

    // The lookup with "COMMON" shows that prefix names are compared without regard to case.
    EXPECT_EQ(manager.getLanguageFileCount(String("COMMON")), 1);
    EXPECT_EQ(manager.getLanguageFile(String("common"), 0)->getURI()->getName().toUTF8(), "Common-de-DE.orvlang");
    manager.setCurrentLanguage(german);
    EXPECT_EQ(text("plv.open"), "Öffnen");
}

TEST_F(LanguageManagerTest, AFileNameThatDiffersOnlyInCaseIsTaken) {
    // The prefix and the tag are both in a different case from the registered name and the
    // language, and the file is still found.
    packs.put("COMMON-DE-de.orvlang", pack(u"de-DE", {{u"plv.open", u"Öffnen", u"Open"}}));
    manager.addLanguagePack(folderURI().get(), String("common"));
    manager.setCurrentLanguage(german);
    EXPECT_EQ(text("plv.open"), "Öffnen");
}

TEST_F(LanguageManagerTest, AFolderGivenWithoutItsFinalSlashHoldsThePacks) {
    packs.put("common-de-DE.orvlang", pack(u"de-DE", {{u"plv.open", u"Öffnen", u"Open"}}));
    String folderText;
    folderURI()->toString(folderText);
    std::string withSlash = folderText.toUTF8();
    // Drops the final slash, so the URI names the folder as a file; the assertion below confirms
    // it is not seen as a folder.
    P<vexa::IURI> bare = vexa::createURIFromString(String::fromUTF8(withSlash.substr(0, withSlash.size() - 1)));
    ASSERT_FALSE(bare->isFolder());
    P<CLanguagePack> common = createLanguagePack(bare.get(), String("common"));
    String fileText;
    common->getLanguageFileURI(german)->toString(fileText);
    // The pack file still lands inside the folder, at the text with the slash restored, followed
    // by "prefix-tag.orvlang".
    EXPECT_EQ(fileText.toUTF8(), withSlash + "common-de-DE.orvlang");
    EXPECT_TRUE(common->loadLanguage(german));
    EXPECT_EQ(text("plv.open"), "Öffnen");
}

TEST_F(LanguageManagerTest, FileNamesFollowThePrefixAndTheLanguageTag) {
    P<CLanguagePack> common = createLanguagePack(folderURI().get(), String("common"));
    struct Row {
        CLanguageID language;
        const char* name;
    };
    // Names are prefix, "-", the language's string form and ".orvlang". A neutral language gives
    // "common-.orvlang", and ISO 639-1 or ISO 3166 ids give only their two-letter code.
    const Row rows[] = {
        {german, "common-de-DE.orvlang"},
        {kLanguageNeutral(), "common-.orvlang"},
        {CLanguageID(String("de"), ByISO639_1), "common-de.orvlang"},
        {CLanguageID(String("DE"), ByISO3166), "common-DE.orvlang"},
    };
    for (const Row& row : rows) EXPECT_EQ(common->getLanguageFileURI(row.language)->getName().toUTF8(), row.name);
}

TEST_F(LanguageManagerTest, ListingTakesThePackFilesAndLeavesOutWhatIsNoPack) {
    // The xdid chunk holds a count of 1, then one key/value pair; the author comes from the value
    // under the key ORV_LANG_AUTHOR.
    packs.put("common-de-DE.orvlang", PackBuilder()
                                          .lang(u"de-DE", u"Deutsch", u"Deutschland")
                                          .chunk("apid", {str(u"Parlavo"), str(u"1.2")})
                                          .chunk("cmnt", {str(u"Für die Oberfläche")})
                                          .chunk("xdid", {u32(1), str(u"ORV_LANG_AUTHOR"), str(u"Ana")})
                                          .bytes());
    packs.put("common-en-US.orvlang", pack(u"en-US", {}));
    // Of these six entries only the two well-formed .orvlang files named "common-" plus a tag are
    // expected to be listed. A text file, a file with the right type but no body, another prefix
    // and a folder with a pack-like name are all left out.
    packs.put("common-readme.txt", "read me");
    // Correct type, but cut off inside the size field, so reading it fails.
    packs.put("common-damaged.orvlang", "URESFILE\x01");
    packs.put("other-fr-FR.orvlang", pack(u"fr-FR", {}));
    std::filesystem::create_directories(packs.at("common-folder.orvlang"));
    manager.addLanguagePack(folderURI().get(), String("common"));

    // ASSERT so that the index 0 and 1 lookups below cannot touch a missing file.
    ASSERT_EQ(manager.getLanguageFileCount(String("common")), 2);
    EXPECT_EQ(manager.getLanguageFileCount(String("never registered")), 0);
    // Unknown names give a count of 0 and a null file, and indexes outside 0..count-1 give null,
    // negative ones included.
    EXPECT_EQ(manager.getLanguageFile(String("never registered"), 0), nullptr);
    EXPECT_EQ(manager.getLanguageFile(String("common"), 2), nullptr);
    EXPECT_EQ(manager.getLanguageFile(String("common"), -1), nullptr);

    P<CLanguageFile> first = manager.getLanguageFile(String("common"), 0);
    EXPECT_TRUE(first->getLanguage().equals(german));
    EXPECT_EQ(first->getAuthor().toUTF8(), "Ana");
    EXPECT_EQ(first->getApplicationName().toUTF8(), "Parlavo");
    EXPECT_EQ(first->getApplicationVersion().toUTF8(), "1.2");
    EXPECT_EQ(first->getComment().toUTF8(), "Für die Oberfläche");
    // Language and country names come from the tag ("German", "Germany"), while the getPack...
    // names come from the pack's own lang chunk.
    EXPECT_EQ(first->getLanguageName().toUTF8(), "German");
    EXPECT_EQ(first->getCountryName().toUTF8(), "Germany");
    EXPECT_EQ(first->getPackLanguageName().toUTF8(), "Deutsch");
    EXPECT_EQ(first->getPackCountryName().toUTF8(), "Deutschland");
    P<CLanguageFile> second = manager.getLanguageFile(String("common"), 1);
    EXPECT_TRUE(second->getLanguage().equals(kLanguageEnUS()));
    EXPECT_EQ(second->getAuthor().toUTF8(), "");

    const std::string damaged =
        "ERROR orv_lang::manager: error while loading '" + packs.at("common-damaged.orvlang").string() + "'";
    // The damaged file must be logged by its full path exactly once while the listing is built.
    EXPECT_EQ(std::count(log->lines.begin(), log->lines.end(), damaged), 1);
}

TEST_F(LanguageManagerTest, ADamagedPackIsLoggedByItsPathAndLoadsNothing) {
    std::string bytes = pack(u"de-DE", {{u"plv.open", u"Öffnen", u"Open"}});
    // Dropping the last three bytes leaves a pack whose string table cannot be read in full.
    packs.put("common-de-DE.orvlang", bytes.substr(0, bytes.size() - 3));
    manager.addLanguagePack(folderURI().get(), String("common"));
    P<CLanguagePack> common = createLanguagePack(folderURI().get(), String("common"));
    // A pack made directly by createLanguagePack reports the failure: it loads nothing, and the
    // error line naming the path is the latest one logged.
    EXPECT_FALSE(common->loadLanguage(german));
    EXPECT_EQ(text("plv.open"), "(code default)");
    EXPECT_EQ(log->lines.back(),
              "ERROR orv_lang::manager: error while loading '" + packs.at("common-de-DE.orvlang").string() + "'");
    // No French file exists, so this also returns false.
    EXPECT_FALSE(common->loadLanguage(french));
    // Switching language still succeeds although the only German pack is damaged.
    EXPECT_TRUE(manager.setCurrentLanguage(german));
}

TEST_F(LanguageManagerTest, SettingALanguageIsLogged) {
    manager.setCurrentLanguage(german);
    // Setting a language writes exactly one log line, with the tag.
    EXPECT_EQ(log->lines, std::vector<std::string>{"INFO orv_lang::manager: Setting Language: de-DE"});
}

TEST_F(LanguageManagerTest, TheLoadedKeysTellWhichTextsThePacksGave) {
    packs.put("common-de-DE.orvlang",
              pack(u"de-DE",
                   {{u"id:&OK", u"&OK", u"&OK"}, {u"plv.open", u"Öffnen", u"Open"}, {u"id:Cancel", u"", u"Cancel"}}));
    packs.put("wxwidgets-de-DE.orvlang", pack(u"de-DE", {{u"id:&Help", u"&Hilfe", u"&Help"}}));
    manager.addLanguagePack(folderURI().get(), String("common"));
    manager.addLanguagePack(folderURI().get(), String("wxwidgets"));
    // No keys are reported before any language is loaded.
    EXPECT_TRUE(manager.getLoadedKeys(String("id:")).empty());
    manager.setCurrentLanguage(german);
    std::vector<std::string> keys;
    for (const String& key : manager.getLoadedKeys(String("id:"))) keys.push_back(key.toUTF8());
    // Keys starting with "id:" come from both packs and are sorted by code unit: '&' sorts before
    // 'C', so "id:&Help" and "id:&OK" precede "id:Cancel". Keys with an empty text are included,
    // while plv.open is left out by the prefix.
    EXPECT_EQ(keys, (std::vector<std::string>{"id:&Help", "id:&OK", "id:Cancel"}));
}

// Saves the four locale variables before a test and puts each back, or unsets it if it was absent,
// afterwards, so the rest of the process sees the environment unchanged.
class SystemLanguageTest : public LanguageManagerTest {
protected:
    SystemLanguageTest() {
        for (const char* name : names)
            if (const char* value = std::getenv(name)) saved[name] = value;
    }
    ~SystemLanguageTest() override {
        for (const char* name : names) {
            auto found = saved.find(name);
            if (found == saved.end())
                unsetenv(name);
            else
                setenv(name, found->second.c_str(), 1);
        }
    }
    // Clears all four variables before setting LANG, so that LANGUAGE, LC_ALL or LC_MESSAGES left
    // from the outside cannot take precedence over the value under test.
    static void useLocale(const char* value) {
        for (const char* name : names) unsetenv(name);
        setenv("LANG", value, 1);
    }

    static constexpr const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::string> saved;
};

TEST_F(SystemLanguageTest, TheUsersLocaleIsTheSystemLanguageAndEnglishTheFallBack) {
    const std::vector<std::string> header = {
        "INFO orv_lang::manager: --------------------------",
        "INFO orv_lang::manager: Getting system language ID",
        "INFO orv_lang::manager: --------------------------",
    };
    // "de_DE.UTF-8" must map to de-DE, with the underscore turned into a hyphen and the encoding
    // dropped.
    useLocale("de_DE.UTF-8");
    EXPECT_TRUE(manager.detectSystemLanguage().equals(german));
    std::vector<std::string> expected = header;
    expected.push_back("INFO orv_lang::manager: System Language ID: de-DE");
    EXPECT_EQ(log->lines, expected);

    log->lines.clear();
    // The "C" locale names no language, so detection falls back to en-US and logs that it found
    // none.
    useLocale("C");
    EXPECT_TRUE(manager.detectSystemLanguage().equals(kLanguageEnUS()));
    expected = header;
    expected.push_back("INFO orv_lang::manager: could not detect systemm language");
    EXPECT_EQ(log->lines, expected);
}

TEST(Trace, TheLineNamesTheFileTheLineAndTheContext) {
    // Tracing is expected to be off in the test environment.
    EXPECT_FALSE(isTraceEnabled());
    // The line is "orv_trace: " followed by the file and the line number in parentheses. " c=" and
    // the context are added only when the context is not empty, and a newline ends it.
    EXPECT_EQ(formatTraceLine(12, "Manager.cpp", String()).toUTF8(), "orv_trace: Manager.cpp (12)\n");
    EXPECT_EQ(formatTraceLine(7, "Bridge.cpp", String("to de-DE")).toUTF8(), "orv_trace: Bridge.cpp (7) c=to de-DE\n");

    // Cut to 1023 characters, and never between the halves of a pair.
    std::u16string longContext(2000, u'x');
    longContext[1003] = u'\xD83D';
    longContext[1004] = u'\xDE00';
    // With an empty file name the prefix "orv_trace:  (1) c=" is 18 units, so the pair sits at
    // 1021 and 1022. A cut to 1023 units keeps both halves, and no newline follows.
    std::u16string pairKept = formatTraceLine(1, "", String::fromU16(longContext)).toU16();
    EXPECT_EQ(pairKept.size(), 1023u);
    EXPECT_EQ(pairKept.back(), u'\xDE00');
    // With file "a" the prefix is 19 units, so the pair sits at 1022 and 1023. A cut at 1023 would
    // split it, so the high half is dropped too, leaving 1022 units ending in 'x'.
    std::u16string pairDropped = formatTraceLine(1, "a", String::fromU16(longContext)).toU16();
    EXPECT_EQ(pairDropped.size(), 1022u);
    EXPECT_EQ(pairDropped.back(), u'x');
}
