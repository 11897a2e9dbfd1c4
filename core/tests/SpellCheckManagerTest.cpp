/*
 * Tests CSpellCheckManager on a temporary dictionary folder filled with copies of the installed
 * system Hunspell dictionaries. The tests are skipped when those dictionaries are missing. Each
 * call to load builds a new manager over the folder, so a second call stands for a restart. The
 * fixture holds a test::ClassicLocale, a private object-factory scope and a test registry. It also
 * sends wxLog output to CollectingLog so that messages about dictionary files can be checked.
 */
#include "core/SpellCheckManager.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <optional>
#include <string>
#include <vector>

#include "core/tests/SpellTestSupport.h"
#include "framework/core/Create.h"
#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/tests/RegistryTestFolder.h"

namespace plv::core {
namespace {

using test::TempFolder;
using vexa::P;

orv_lang::CLanguageID language(const char* tag) {
    return orv_lang::CLanguageID(vexa::String(tag), orv_lang::ByLanguageTag);
}

// Keeps what the manager logs instead of showing it.
class CollectingLog : public wxLog {
public:
    // Messages are kept in the order they were logged.
    std::vector<wxString> messages;

protected:
    // The level is ignored, so every message is kept.
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { messages.push_back(text); }
};

class SpellCheckManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping happens before the registry and the log target are set up.
        if (!test::haveSystemDictionaries()) GTEST_SKIP() << "hunspell-de-de and hunspell-en-us are not installed";
        registry.emplace();
        // The previous target is restored in TearDown while the log member is still alive.
        previousLog = wxLog::SetActiveTarget(&log);
    }
    void TearDown() override {
        wxLog::SetActiveTarget(previousLog);
        registry.reset();
    }

    P<CSpellCheckManager> load() {
        P<CSpellCheckManager> manager = vexa::makeObject<CSpellCheckManager>();
        // DirName makes the path count as a folder even without a trailing separator.
        manager->loadDictionaries(wxFileName::DirName(wxString::FromUTF8(folder.path.native())));
        return manager;
    }
    // Collects only the file names, in the manager's order.
    std::vector<std::string> fileNames(CSpellCheckManager& manager) {
        std::vector<std::string> names;
        for (int32_t i = 0; i < manager.getDictionaryCount(); ++i)
            names.push_back(test::fs::path(vexa::wideToUTF8StdString(manager.getDictionaryFileName(i)))
                                .filename()
                                .string());
        return names;
    }

    test::ClassicLocale locale;
    vexa::CPrivateObjFactoryScope scope;
    std::optional<wxutil::test::RegistryTestFolder> registry;
    CollectingLog log;
    wxLog* previousLog = nullptr;
    TempFolder folder{"manager"};
};

TEST_F(SpellCheckManagerTest, RegistersTheFolderByFileNamesAndKeepsWhatItCannotName) {
    test::copyDictionary("de_DE", folder.path, "de_DE");
    test::copyDictionary("de_AT", folder.path, "DE_AT");
    // The Austrian copy gets upper-case extensions, which checks that both files are matched in
    // any letter case.
    test::fs::rename(folder / "DE_AT.dic", folder / "DE_AT.DIC");
    test::fs::rename(folder / "DE_AT.aff", folder / "DE_AT.AFF");
    test::copyDictionary("de_DE", folder.path, "de_DE_frami");
    // The remaining files cover the odd names: a name with an extra part, a hidden copy, a .dic
    // without an affix file, a folder named like a dictionary and a personal dictionary file.
    test::copyDictionary("en_US", folder.path, ".hidden_en_US");
    test::writeBytes(folder / "German.dic", "1\nHaus\n");
    test::fs::create_directory(folder / "en_GB.dic");
    test::writeBytes(folder / "de-de.pvdict", std::string("\xFF\xFEP\0a\0r\0l\0a\0v\0o\0o\0\r\0\n\0", 22));

    P<CSpellCheckManager> manager = load();
    // The order matches byte order of the names: "D" before "d", and "-" before "_". The hidden
    // copy and the en_GB.dic folder are left out.
    EXPECT_EQ(fileNames(*manager), (std::vector<std::string>{"DE_AT.DIC", "de-de.pvdict", "de_DE.dic"}));
    EXPECT_TRUE(manager->getDictionaryLanguage(0).equals(language("de-AT")));

    // Names that give no language are reported, and the files stay.
    ASSERT_EQ(log.messages.size(), 2u);
    for (const char* name : {"de_DE_frami.dic", "German.dic"}) {
        EXPECT_TRUE(test::fs::exists(folder / name));
        EXPECT_TRUE(log.messages[0].Contains(name) || log.messages[1].Contains(name)) << name;
    }

    std::vector<P<ISpellChecker>> german = manager->getSpellCheckers(language("de-DE"));
    ASSERT_EQ(german.size(), 2u);
    EXPECT_TRUE(german[0]->isCorrect(u"Parlavoo")) << "the personal dictionary comes first";
    // german[1] is the Hunspell dictionary. It accepts the inflected "Hauses" but not the word the
    // personal dictionary supplies.
    EXPECT_FALSE(german[1]->isCorrect(u"Parlavoo"));
    EXPECT_TRUE(german[1]->isCorrect(u"Hauses"));

    std::vector<P<ISpellChecker>> austrian = manager->getSpellCheckers(language("de-AT"));
    ASSERT_EQ(austrian.size(), 1u) << "an exact match needs no fall-back";
    EXPECT_TRUE(austrian[0]->isCorrect(u"Hauses")) << "the affix file is found in any letter case";
    // de-CH has no exact dictionary, so all three German ones are returned: de_DE.dic, DE_AT.DIC
    // and de-de.pvdict.
    EXPECT_EQ(manager->getSpellCheckers(language("de-CH")).size(), 3u) << "every German dictionary";
    EXPECT_TRUE(manager->getSpellCheckers(language("fr-FR")).empty());
}

TEST_F(SpellCheckManagerTest, FallsBackToTheLanguageInOtherCountries) {
    test::copyDictionary("de_DE", folder.path, "de_DE");
    test::copyDictionary("de_DE", folder.path, "de");
    P<CSpellCheckManager> manager = load();
    struct Case {
        const char* requested;
        size_t checkers;
    };
    // de-AT has no exact match and gets both de_DE and the plain de. de-DE matches exactly and
    // gets one. No English dictionary is present.
    for (const Case& c : std::vector<Case>{{"de-AT", 2}, {"de-DE", 1}, {"en-US", 0}}) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(manager->getSpellCheckers(language(c.requested)).size(), c.checkers);
        // hasSpellCheckers agrees with a non-empty checker list.
        EXPECT_EQ(manager->hasSpellCheckers(language(c.requested)), c.checkers > 0);
    }
}

TEST_F(SpellCheckManagerTest, AddedWordsAreAcceptedAfterARestart) {
    test::copyDictionary("de_DE", folder.path, "de_DE");
    test::writeBytes(folder / "de-de.pvdict", std::string("\xFF\xFE", 2));
    P<CSpellCheckManager> manager = load();
    const orv_lang::CLanguageID german = language("de-DE");
    const orv_lang::CLanguageID austrian = language("de-AT");

    EXPECT_FALSE(manager->isWordCorrect(german, u"Parlavo"));
    EXPECT_TRUE(manager->addWordToPersonalDictionary(german, u"Parlavo"));
    EXPECT_TRUE(manager->isWordCorrect(german, u"Parlavo")) << "the cached answer is dropped";
    EXPECT_FALSE(manager->addWordToPersonalDictionary(german, u"Parlavo")) << "stored once";

    // Austrian German is served by the German personal dictionary through the
    // fall-back; a word added for it still gets a dictionary of its own.
    EXPECT_TRUE(manager->isWordCorrect(austrian, u"Parlavo"));
    EXPECT_FALSE(manager->isWordCorrect(austrian, u"Jänner"));
    EXPECT_TRUE(manager->addWordToPersonalDictionary(austrian, u"Jänner"));
    // The new file is named after the lower-case tag.
    EXPECT_TRUE(test::fs::exists(folder / "de-at.pvdict"));
    EXPECT_TRUE(manager->isWordCorrect(austrian, u"Hauses")) << "German still serves Austrian German";
    EXPECT_FALSE(manager->addWordToPersonalDictionary(german, u"two words\n")) << "a line break is refused";

    // A new manager reads the words back from the files.
    P<CSpellCheckManager> restarted = load();
    EXPECT_TRUE(restarted->isWordCorrect(german, u"Parlavo"));
    EXPECT_TRUE(restarted->isWordCorrect(austrian, u"Jänner"));
    // The word added for de-AT went only into de-at.pvdict.
    EXPECT_FALSE(restarted->isWordCorrect(german, u"Jänner"));
}

TEST_F(SpellCheckManagerTest, APersonalDictionaryIsCreatedWithTheFirstWord) {
    // With the folder gone, loading finds no dictionaries. The first added word recreates the
    // folder together with the file.
    test::fs::remove_all(folder.path);
    P<CSpellCheckManager> manager = load();
    EXPECT_EQ(manager->getDictionaryCount(), 0);
    EXPECT_TRUE(manager->addWordToPersonalDictionary(language("en-US"), u"Parlavo"));
    EXPECT_EQ(folder.files(), std::vector<std::string>{"en-us.pvdict"});
    EXPECT_EQ(fileNames(*manager), std::vector<std::string>{"en-us.pvdict"});
}

TEST_F(SpellCheckManagerTest, UninstallDeletesTheDictionaryFiles) {
    test::copyDictionary("de_DE", folder.path, "de_DE");
    test::writeBytes(folder / "en-us.pvdict", std::string("\xFF\xFE", 2));
    test::writeBytes(folder / "keep.aff", "");
    P<CSpellCheckManager> manager = load();
    ASSERT_EQ(fileNames(*manager), (std::vector<std::string>{"de_DE.dic", "en-us.pvdict"}));
    EXPECT_TRUE(manager->hasSpellCheckers(language("de-DE")));

    // Removes de_DE.dic and its affix file. keep.aff is not part of a registered dictionary and
    // stays.
    manager->uninstallDictionary(0);
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"en-us.pvdict", "keep.aff"}));
    EXPECT_FALSE(manager->hasSpellCheckers(language("de-DE")));
    // An index out of range is ignored.
    manager->uninstallDictionary(5);
    // After the first removal, en-us.pvdict is index 0.
    manager->uninstallDictionary(0);
    EXPECT_EQ(folder.files(), std::vector<std::string>{"keep.aff"});
    EXPECT_EQ(manager->getDictionaryCount(), 0);
}

TEST_F(SpellCheckManagerTest, SpellCheckingIsOnUnlessSwitchedOff) {
    P<CSpellCheckManager> manager = load();
    // With an empty test registry, spell checking starts switched on.
    EXPECT_TRUE(manager->isEnabled());
    manager->setEnabled(false);
    EXPECT_FALSE(manager->isEnabled());
}

}  // namespace
}  // namespace plv::core
