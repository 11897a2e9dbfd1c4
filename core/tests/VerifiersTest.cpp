/*
 * Tests the placeholder verifier and the spelling verifier on fake entries. CFakeCollector finds a
 * fixed list of placeholder tokens and is handed both to the placeholder verifier and, through
 * CEntry::getPlaceholders, to the entries, so both sides see the same placeholders. CEntry adds
 * languages and a removeInfos that deletes notes by kind and origin, which lets a verifier clear
 * the notes of an earlier run before it adds new ones. notes and misspellings turn an entry's
 * notes into plain values for the expectations. The spelling tests need installed system hunspell
 * dictionaries, copy them into a temporary folder and are skipped without them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ConfigManager.h"
#include "core/SpellCheckManager.h"
#include "core/TranslationInfoMisspelling.h"
#include "core/TranslationInfos.h"
#include "core/VerifierPlaceholders.h"
#include "core/VerifierSpellcheck.h"
#include "core/tests/FakeTranslation.h"
#include "core/tests/SpellTestSupport.h"
#include "formats/text/Placeholder.h"
#include "framework/core/Create.h"
#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/tests/RegistryTestFolder.h"

namespace plv::verifier {
namespace {

using translationinfo::CTranslationInfoError;
using translationinfo::CTranslationInfoWarning;
using vexa::P;

// Builds a language from a tag such as "de-DE".
orv_lang::CLanguageID language(const char* tag) {
    return orv_lang::CLanguageID(vexa::String(tag), orv_lang::ByLanguageTag);
}

// Finds the fixed placeholder texts: printf-style ones are kind 0, named
// fields kind 1.
class CFakeCollector : public vexa::CObject, public virtual core::IPlaceholderCollector {
public:
    // Finds every occurrence of every token, then sorts by position so the list runs left to
    // right; for "%NAME% has %d" that gives %NAME% at 0 with length 6 and %d at 11 with length 2.
    core::PlaceholderList collect(const vexa::String& text) override {
        const std::u16string subject = text.toU16();
        std::vector<std::pair<size_t, std::pair<std::u16string, int32_t>>> found;
        for (const auto& [token, kind] : std::vector<std::pair<std::u16string, int32_t>>{
                 {u"%s", 0}, {u"%d", 0}, {u"%NAME%", 1}, {u"%FILE%", 1}, {u"%DATEI%", 1}}) {
            // Searching again from one past each hit finds repeats, so "%s of %s" yields %s at 0
            // and at 6.
            for (size_t at = subject.find(token); at != std::u16string::npos; at = subject.find(token, at + 1))
                found.push_back({at, {token, kind}});
        }
        std::sort(found.begin(), found.end());
        core::PlaceholderList list;
        for (const auto& [at, placeholder] : found)
            list.push_back(vexa::makeObject<placeholders::CPlaceholder>(
                vexa::String::fromU16(placeholder.first), int32_t(at), int32_t(placeholder.first.size()),
                placeholder.second));
        return list;
    }
    // The indexed members are not used here and report nothing.
    int32_t getCount() override { return 0; }
    P<core::IPlaceholder> getAt(int32_t) override { return nullptr; }
    core::PlaceholderList getAll() override { return {}; }
};

// An entry that removes notes by kind and origin as real entries do, with
// languages and the placeholders of its default text.
class CEntry : public test::CFakeTranslation {
public:
    orv_lang::CLanguageID source = language("en-US");
    orv_lang::CLanguageID target = language("de-DE");

    orv_lang::CLanguageID getSourceLanguage() override { return source; }
    orv_lang::CLanguageID getTargetLanguage() override { return target; }
    core::PlaceholderList getPlaceholders() override {
        return vexa::makeObject<CFakeCollector>()->collect(vexa::String::fromU16(defaultText));
    }
    // With neither kind nor origin nothing is removed; a null kind or origin matches any value, so
    // an origin alone removes every note from that origin.
    void removeInfos(const P<vexa::IGUID>& kind, const P<vexa::IGUID>& origin) override {
        if (!kind && !origin) return;
        // Walks backwards, so an erase only shifts elements that were already visited.
        for (size_t i = infos.size(); i-- > 0;) {
            if (kind && !infos[i]->getKindGUID()->equals(kind.get())) continue;
            if (origin && !infos[i]->getOriginGUID()->equals(origin.get())) continue;
            infos.erase(infos.begin() + ptrdiff_t(i));
        }
    }
};

// The languages stay at en-US source and de-DE target unless a test changes them.
P<CEntry> entry(std::u16string defaultText, std::u16string translation) {
    P<CEntry> made = vexa::makeObject<CEntry>();
    made->defaultText = std::move(defaultText);
    made->translation = std::move(translation);
    return made;
}

// "E:" or "W:" and the text of every note, in order.
std::vector<std::string> notes(CEntry& entry) {
    std::vector<std::string> list;
    for (const P<core::ITranslationInfo>& info : entry.infos) {
        const std::string text = info->getText().toUTF8();
        // Errors and warnings are told apart by kind GUID; any other note shows just its text.
        if (CTranslationInfoError::kind.isGUIDOf(info->getKindGUID().get())) list.push_back("E:" + text);
        else if (CTranslationInfoWarning::kind.isGUIDOf(info->getKindGUID().get())) list.push_back("W:" + text);
        else list.push_back(text);
    }
    return list;
}

P<vexa::IGUID> newOrigin(const char* text) {
    P<vexa::IGUID> guid;
    vexa::get<vexa::IGUIDFactory>()->createGUIDFromString(guid, vexa::String(text));
    return guid;
}

TEST(Verifiers, PlaceholderVerifierReportsWhatTheTranslationLacks) {
    vexa::CPrivateObjFactoryScope scope;
    struct Case {
        const char* name;
        std::u16string defaultText;
        std::u16string translation;
        std::vector<std::string> expected;
    };
    // "%s of %s" against "%s" is reported, so counts matter and not just presence. Kind 1 tokens
    // give warnings and kind 0 tokens errors, and the notes follow the placeholder texts in code
    // order: "%FILE%" and "%NAME%" start with capitals and so come before "%s".
    const std::vector<Case> cases = {
        {"twice in the default text, once in the translation", u"%s of %s", u"%s", {"E:Missing placeholder: %s"}},
        {"named fields are warnings", u"%NAME% saved", u"gespeichert", {"W:Missing placeholder: %NAME%"}},
        {"order does not matter", u"%NAME% has %d", u"%d hat %NAME%", {}},
        {"extra placeholders of the translation are not reported", u"Saved", u"%s gespeichert", {}},
        {"notes in ascending order of the texts", u"%s %NAME% %FILE%", u"",
         {"W:Missing placeholder: %FILE%", "W:Missing placeholder: %NAME%", "E:Missing placeholder: %s"}},
        {"nothing to find", u"", u"", {}},
    };
    // The verifier gets its own collector and an origin GUID that the later test shows on its
    // notes.
    P<CVerifierPlaceholders> verifier =
        vexa::makeObject<CVerifierPlaceholders>(vexa::makeObject<CFakeCollector>(), newOrigin(
                                                    "0B7F3C6E-1F0A-4B8B-9C61-2A4C9E0D7F11"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<CEntry> e = entry(c.defaultText, c.translation);
        verifier->verify(e.get());
        EXPECT_EQ(notes(*e), c.expected);
    }
}

TEST(Verifiers, PlaceholderVerifierReplacesOnlyItsOwnNotes) {
    vexa::CPrivateObjFactoryScope scope;
    P<vexa::IGUID> mine = newOrigin("0B7F3C6E-1F0A-4B8B-9C61-2A4C9E0D7F11");
    P<vexa::IGUID> other = newOrigin("5D2E8A41-7C3B-4E9F-A0D6-3B1C2F4E5A69");
    P<CEntry> e = entry(u"%s", u"");
    e->addInfo(vexa::makeObject<CTranslationInfoWarning>(vexa::String("from elsewhere"), other));
    P<CVerifierPlaceholders> verifier = vexa::makeObject<CVerifierPlaceholders>(vexa::makeObject<CFakeCollector>(), mine);
    verifier->verify(e.get());
    // Two runs still leave one error, because each run first removes the notes of its own origin;
    // the warning from another origin keeps its first place.
    verifier->verify(e.get());
    EXPECT_EQ(notes(*e), (std::vector<std::string>{"W:from elsewhere", "E:Missing placeholder: %s"}));

    e->translation = u"%s";
    // With the placeholder now in the translation, the run removes the earlier error and adds
    // none.
    verifier->verify(e.get());
    EXPECT_EQ(notes(*e), std::vector<std::string>{"W:from elsewhere"});
    EXPECT_TRUE(verifier->isEnabled());
    verifier->setEnabled(false);
    EXPECT_FALSE(verifier->isEnabled());
}

class SpellingVerifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip comes before any setup, so without dictionaries neither registry nor folder is
        // touched.
        if (!test::haveSystemDictionaries()) GTEST_SKIP() << "hunspell-de-de and hunspell-en-us are not installed";
        registry.emplace();
        test::copyDictionary("de_DE", folder.path, "de_DE");
        test::copyDictionary("en_US", folder.path, "en_US");
        // The dictionaries are loaded only after both have been copied into the folder.
        vexa::get<core::CSpellCheckManager>()->loadDictionaries(
            wxFileName::DirName(wxString::FromUTF8(folder.path.native())));
    }
    void TearDown() override { registry.reset(); }

    struct Misspelt {
        std::u16string word;
        int32_t start;
        int32_t length;
        bool inTranslation;
        bool operator==(const Misspelt&) const = default;
    };
    // Cuts the misspelt word out of whichever text the note points into, treating start and length
    // as UTF-16 code-unit offsets.
    static std::vector<Misspelt> misspellings(CEntry& e) {
        std::vector<Misspelt> list;
        for (const P<core::ITranslationInfo>& info : e.infos) {
            auto* note = dynamic_cast<CTranslationInfoMisspelling*>(info.get());
            if (!note) continue;
            const std::u16string& text = note->isInTranslation() ? e.translation : e.defaultText;
            list.push_back({text.substr(size_t(note->getStart()), size_t(note->getLength())), note->getStart(),
                            note->getLength(), note->isInTranslation()});
        }
        return list;
    }

    // Members are built in declaration order, from locale to folder, and destroyed in reverse.
    test::ClassicLocale locale;
    vexa::CPrivateObjFactoryScope scope;
    std::optional<wxutil::test::RegistryTestFolder> registry;
    test::TempFolder folder{"verifier"};
};

TEST_F(SpellingVerifierTest, ReportsMisspeltWordsOfASmallProjectWithSuggestions) {
    std::vector<P<CEntry>> project = {
        entry(u"File %DATEI% was deleted", u"Datei %DATEI% wurde geloescht"),
        entry(u"The hous is nice", u"Das Haus ist schön"),
        entry(u"Open", u"Öffnen"),
        entry(u"Translaton", u"Übersetzng Übersetzng"),
    };
    P<CVerifierSpellcheck> verifier = vexa::makeObject<CVerifierSpellcheck>();
    for (const P<CEntry>& e : project) verifier->verify(e.get());

    // "Datei %DATEI% wurde " is 20 code units long, so "geloescht" starts at 20 with length 9; the
    // letters inside %DATEI% give no note.
    EXPECT_EQ(misspellings(*project[0]), (std::vector<Misspelt>{{u"geloescht", 20, 9, true}}))
        << "the placeholder's letters are not checked";
    EXPECT_TRUE(misspellings(*project[1]).empty()) << "the default text is not checked by default";
    EXPECT_TRUE(misspellings(*project[2]).empty());
    // A word that occurs twice gets two notes: 0 and 11, since "Übersetzng" plus a space takes 11
    // code units.
    EXPECT_EQ(misspellings(*project[3]),
              (std::vector<Misspelt>{{u"Übersetzng", 0, 10, true}, {u"Übersetzng", 11, 10, true}}));

    core::CSpellCheckManager& manager = *vexa::get<core::CSpellCheckManager>();
    // Collects the suggestions of every checker for the language into one list.
    auto suggestionsFor = [&](const char* tag, const std::u16string& word) {
        std::vector<std::u16string> all;
        for (const P<core::ISpellChecker>& checker : manager.getSpellCheckers(language(tag)))
            for (const std::u16string& suggestion : checker->getSuggestions(word)) all.push_back(suggestion);
        return all;
    };
    auto* note = dynamic_cast<CTranslationInfoMisspelling*>(project[0]->infos.at(0).get());
    ASSERT_NE(note, nullptr);
    // The note gets the default English message and points at the entry it was found in.
    EXPECT_EQ(note->getText().toUTF8(), "Misspelling in the translation: geloescht");
    EXPECT_EQ(note->getEntry(), project[0].get());
    const std::vector<std::u16string> suggestions = suggestionsFor("de-DE", u"geloescht");
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), u"gelöscht"), suggestions.end());

    // With the default text switched on, its words are checked in the
    // source language.
    vexa::get<core::CConfigManager>()->writeBool("/spellcheck/spell_check_default_text", true);
    verifier->verify(project[1].get());
    // The second run leaves a single note, so old misspelling notes are replaced and not added to;
    // "The " takes 4 code units, so "hous" starts at 4.
    verifier->verify(project[1].get());
    EXPECT_EQ(misspellings(*project[1]), (std::vector<Misspelt>{{u"hous", 4, 4, false}}));
    const std::vector<std::u16string> english = suggestionsFor("en-US", u"hous");
    EXPECT_NE(std::find(english.begin(), english.end(), u"house"), english.end());
}

TEST_F(SpellingVerifierTest, PersonalWordsAndMissingDictionaries) {
    P<CVerifierSpellcheck> verifier = vexa::makeObject<CVerifierSpellcheck>();
    P<CEntry> e = entry(u"Parlavo editor", u"Parlavo Editor");
    verifier->verify(e.get());
    // Only one word of the translation is rejected before the personal dictionary knows it.
    EXPECT_EQ(misspellings(*e).size(), 1u);

    ASSERT_TRUE(vexa::get<core::CSpellCheckManager>()->addWordToPersonalDictionary(language("de-DE"), u"Parlavo"));
    verifier->verify(e.get());
    EXPECT_TRUE(misspellings(*e).empty()) << "the personal dictionary accepts what hunspell rejects";

    // No dictionary for the language: nothing is reported, and the notes of
    // an earlier run are gone.
    e->translation = u"Parlavo Editeur Fautte";
    e->target = language("de-DE");
    verifier->verify(e.get());
    // In German, Parlavo is now accepted and Editeur and Fautte are rejected, giving two notes.
    EXPECT_EQ(misspellings(*e).size(), 2u);
    e->target = language("fr-FR");
    verifier->verify(e.get());
    // No fr-FR dictionary was copied, so the run reports nothing and every earlier note is
    // removed.
    EXPECT_TRUE(e->infos.empty());
}

}  // namespace
}  // namespace plv::verifier
