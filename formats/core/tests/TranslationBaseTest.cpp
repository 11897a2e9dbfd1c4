/*
 * Tests the shared behaviour of CTranslationBase through the minimal CTestTranslation. It covers
 * the revisit flag and the notes kept on an entry, the translated, untranslated and empty states,
 * and clear versus resetTranslation. It also covers language fallback to the project, assign,
 * clone and isEqual, the difference display of the default text, and verify. Table-driven cases
 * reset or recreate the entry each round, so earlier rounds leave nothing behind. A subclass
 * keeping its texts in its own array shows that the base operations reach the texts through the
 * overridable accessors.
 */
#include "formats/core/TranslationBase.h"

#include <gtest/gtest.h>

#include <array>

#include "core/TranslationInfoMisspelling.h"
#include "core/TranslationInfos.h"
#include "formats/core/tests/TestProject.h"
#include "framework/core/Errors.h"
#include "wxutil/src/wxutil/tests/RegistryTestFolder.h"

namespace plv::core {
namespace {

using test::CTestProject;
using test::CTestTranslation;
using test::u16;
using translationinfo::CTranslationInfoError;
using translationinfo::CTranslationInfoRevisit;
using translationinfo::CTranslationInfoWarning;

const orv_lang::CLanguageID deDE(vexa::String("de-DE"), orv_lang::ByLanguageTag);
const orv_lang::CLanguageID frFR(vexa::String("fr-FR"), orv_lang::ByLanguageTag);

// Two distinct note origins, so tests can tell notes apart by where they came from as well as by
// kind.
inline constinit CGuidConstant originA{"0F5B1C60-0000-4000-8000-00000000000A"};
inline constinit CGuidConstant originB{"0F5B1C60-0000-4000-8000-00000000000B"};

class TranslationBase : public ::testing::Test {
protected:
    vexa::P<CTestProject> project = vexa::makeObject<CTestProject>();
    vexa::P<CTestTranslation> entry = project->add("id");

    // error and warning build notes of those kinds with the given origin; the message text plays
    // no part in the tests.
    vexa::P<ITranslationInfo> error(const CGuidConstant& origin) {
        return vexa::makeObject<CTranslationInfoError>(vexa::String("e"), origin.get());
    }
    vexa::P<ITranslationInfo> warning(const CGuidConstant& origin) {
        return vexa::makeObject<CTranslationInfoWarning>(vexa::String("w"), origin.get());
    }
    // The kind GUIDs of the entry's notes, in order. They are compared as pointers, so the
    // expected lists are built from the same kind.get() objects.
    std::vector<vexa::IGUID*> kinds() {
        std::vector<vexa::IGUID*> result;
        for (int32_t i = 0; i < entry->getInfoCount(); ++i) result.push_back(entry->getInfoAt(i)->getKindGUID().get());
        return result;
    }
};

// Each setRevisit(true) adds another revisit note, giving 2 plus the error = 3. setRevisit(false)
// removes every revisit note and leaves the error alone.
TEST_F(TranslationBase, RevisitAddsANoteEachTimeAndClearingRemovesThemAll) {
    entry->setRevisit(true);
    entry->setRevisit(true);
    entry->addInfo(error(originA));
    EXPECT_EQ(entry->getInfoCount(), 3);
    EXPECT_TRUE(entry->hasInfo(CTranslationInfoRevisit::kind.get(), nullptr));

    entry->setRevisit(false);
    EXPECT_FALSE(entry->isRevisit());
    ASSERT_EQ(entry->getInfoCount(), 1);
    EXPECT_TRUE(CTranslationInfoError::kind.isGUIDOf(entry->getInfoAt(0)->getKindGUID().get()));
}

// Traced on error A, warning B, error A. By error kind both errors go, leaving 1, and by origin A
// the same. Error kind with origin B matches nothing, leaving 3. Warning kind with origin B takes
// the warning, leaving 2. With both null nothing matches and nothing is removed.
TEST_F(TranslationBase, NotesMatchByKindOriginOrBothAndNeverByNeither) {
    struct Case {
        const char* what;
        vexa::IGUID* kind;
        vexa::IGUID* origin;
        bool has;
        int32_t left;
    } cases[] = {
        {"kind", CTranslationInfoError::kind.get(), nullptr, true, 1},
        {"origin", nullptr, originA.get(), true, 1},
        {"kind and origin", CTranslationInfoError::kind.get(), originB.get(), false, 3},
        {"kind and origin", CTranslationInfoWarning::kind.get(), originB.get(), true, 2},
        {"neither", nullptr, nullptr, false, 3},
    };
    for (const auto& c : cases) {
        // Rebuilds the same three notes for every case.
        entry->clearInfos();
        entry->addInfo(error(originA));
        entry->addInfo(warning(originB));
        entry->addInfo(error(originA));
        EXPECT_EQ(entry->hasInfo(c.kind, c.origin), c.has) << c.what;
        entry->removeInfos(c.kind, c.origin);
        EXPECT_EQ(entry->getInfoCount(), c.left) << c.what;
    }
}

TEST_F(TranslationBase, RemovingANoteByIndexKeepsTheOrderOfTheOthers) {
    entry->addInfo(error(originA));
    entry->addInfo(warning(originA));
    entry->setRevisit(true);
    // The notes are error, warning, revisit; dropping index 1 shifts the revisit down to index 1.
    entry->removeInfoAt(1);
    EXPECT_EQ(kinds(),
              (std::vector<vexa::IGUID*>{CTranslationInfoError::kind.get(), CTranslationInfoRevisit::kind.get()}));
    // Only two notes remain, so index 2 is past the end; bad indexes on either side throw
    // CInvalidArgError.
    EXPECT_THROW(entry->removeInfoAt(2), vexa::CInvalidArgError);
    EXPECT_THROW(entry->getInfoAt(-1), vexa::CInvalidArgError);
}

// An all-empty visible entry is empty, but hidden it is not. An id without a translation is
// untranslated. Any translation makes the entry translated, with or without an id. A default text
// alone keeps the entry from being empty without making it untranslated.
TEST_F(TranslationBase, TranslatedUntranslatedAndEmptyFollowTheTexts) {
    struct Case {
        const char* id;
        const char* translation;
        const char* defaultText;
        bool visible;
        bool translated;
        bool untranslated;
        bool empty;
    } cases[] = {
        {"", "", "", true, false, false, true},         {"", "", "", false, false, false, false},
        {"k", "", "", true, false, true, false},        {"k", "t", "", true, true, false, false},
        {"", "", "default", true, false, false, false}, {"", "t", "", true, true, false, false},
    };
    for (const auto& c : cases) {
        auto e = vexa::makeObject<CTestTranslation>(project.get());
        e->setId(u16(c.id));
        e->setTranslation(u16(c.translation));
        e->setDefaultText(u16(c.defaultText));
        e->setVisible(c.visible);
        EXPECT_EQ(e->isTranslated(), c.translated) << c.id << "/" << c.translation << "/" << c.defaultText;
        EXPECT_EQ(e->isUntranslated(), c.untranslated) << c.id << "/" << c.translation << "/" << c.defaultText;
        EXPECT_EQ(e->isEmpty(), c.empty) << c.id << "/" << c.translation << "/" << c.defaultText;
    }
}

// Both rounds start from the same setup. Both operations drop the translation, the modified and
// revisit flags, the revisit notes and the own target language, and keep other notes. Only clear
// also empties the comment and shows the entry again.
TEST_F(TranslationBase, ClearShowsAHiddenEntryAgainWhileResetKeepsItHidden) {
    for (bool clear : {true, false}) {
        entry->setTranslation(u"text");
        entry->setComment(u"comment");
        entry->setVisible(false);
        entry->setModified(true);
        entry->setRevisit(true);
        entry->setTargetLanguage(frFR);
        entry->addInfo(error(originA));
        if (clear)
            entry->clear();
        else
            entry->resetTranslation();

        EXPECT_EQ(entry->getTranslation(), u"");
        EXPECT_FALSE(entry->isModified());
        EXPECT_FALSE(entry->isRevisit());
        EXPECT_FALSE(entry->hasInfo(CTranslationInfoRevisit::kind.get(), nullptr));
        EXPECT_TRUE(entry->hasInfo(CTranslationInfoError::kind.get(), nullptr)) << "other notes stay";
        EXPECT_TRUE(entry->getTargetLanguage().isEmpty());
        EXPECT_EQ(entry->isVisible(), clear);
        EXPECT_EQ(entry->getComment(), clear ? u"" : u"comment");
        // Leaves no notes for the second round, which adds its own error again.
        entry->clearInfos();
    }
}

// An entry without a language of its own answers with its project's; an own language overrides it
// for that direction only.
TEST_F(TranslationBase, LanguagesFallBackToTheProjectWhileTheEntryHasNone) {
    project->setSourceLanguage(deDE);
    project->setTargetLanguage(deDE);
    EXPECT_TRUE(entry->getSourceLanguage().equals(deDE));
    entry->setSourceLanguage(frFR);
    EXPECT_TRUE(entry->getSourceLanguage().equals(frFR));
    EXPECT_TRUE(entry->getTargetLanguage().equals(deDE));

    // Without a project there is nothing to fall back on, so the target language is empty.
    auto orphan = vexa::makeObject<CTestTranslation>(nullptr);
    EXPECT_TRUE(orphan->getTargetLanguage().isEmpty());
}

// The source gets a revisit note, then an error note. assign replaces the entry's own warning with
// clones of those, in the same order.
TEST_F(TranslationBase, AssignCopiesTextsFlagsAndClonedNotes) {
    project->setTargetLanguage(deDE);
    auto source = project->add("other", "translated", "default");
    source->setComment(u"comment");
    source->setModified(true);
    source->setRevisit(true);
    source->addInfo(error(originA));
    entry->addInfo(warning(originB));

    entry->assign(source);
    EXPECT_EQ(entry->getId(), u"other");
    EXPECT_EQ(entry->getTranslation(), u"translated");
    EXPECT_EQ(entry->getDefaultText(), u"default");
    EXPECT_EQ(entry->getComment(), u"comment");
    EXPECT_TRUE(entry->isModified());
    EXPECT_TRUE(entry->isRevisit());
    EXPECT_EQ(kinds(),
              (std::vector<vexa::IGUID*>{CTranslationInfoRevisit::kind.get(), CTranslationInfoError::kind.get()}));
    EXPECT_NE(entry->getInfoAt(1).get(), source->getInfoAt(1).get()) << "notes are cloned, not shared";

    // Self-assignment leaves both notes in place.
    entry->assign(entry.get());
    EXPECT_EQ(entry->getInfoCount(), 2) << "assigning an entry to itself keeps its notes";
}

// An entry without own languages equals its copy, whose own languages are
// now its project's: both are compared as they answer for their languages.
TEST_F(TranslationBase, AnEntryEqualsItsCopyEvenWithTheProjectsLanguages) {
    project->setSourceLanguage(deDE);
    project->setTargetLanguage(frFR);
    entry->setTranslation(u"t");
    vexa::P<ITranslation> copy = entry->clone();
    EXPECT_TRUE(entry->isEqual(copy));
    EXPECT_TRUE(entry->isEqual(entry.get()));

    copy->setComment(u"changed");
    EXPECT_FALSE(entry->isEqual(copy));
    copy->setComment(u"");
    // Visibility counts in the comparison, as the comment does.
    copy->setVisible(false);
    EXPECT_FALSE(entry->isEqual(copy));
}

// Tracing "a b" to "a c": the removed b stays at 2 with kind 2, and the new c follows it at 3 with
// kind 3, giving "a bc". With no earlier text the whole new text is one part of kind 1: "new
// words", start 0, length 9.
TEST_F(TranslationBase, DifferenceDisplaySeparatesPartsByBlanksAndHighlightsTheChangedOnes) {
    struct Case {
        const char* before;
        const char* now;
        const char* display;
        std::vector<std::array<int32_t, 3>> highlightings;
    } cases[] = {
        // A changed part follows the removed words it replaces without a blank.
        {"a b", "a c", "a bc", {{2, 1, 2}, {3, 1, 3}}},
        {"the quick fox", "the slow fox", "the quickslow fox", {{4, 5, 2}, {9, 4, 3}}},
        {"same", "same", "same", {}},
        {"", "new words", "new words", {{0, 9, 1}}},
        // Positions count UTF-16 units: each clef is two of them.
        {"\xF0\x9D\x84\x9E x", "\xF0\x9D\x84\x9E \xF0\x9D\x84\x9E y", "\xF0\x9D\x84\x9E x\xF0\x9D\x84\x9E y",
         {{3, 1, 2}, {4, 4, 3}}},
    };
    // A new entry per case keeps highlightings from piling up. In the clef row, x starts at 3,
    // after the clef's two units and a blank. The inserted clef, blank and y span 4 units.
    for (const auto& c : cases) {
        auto e = vexa::makeObject<CTestTranslation>(project.get());
        e->setDefaultTextBefore(u16(c.before));
        e->setDefaultText(u16(c.now));
        // The display and highlightings are read only after updateDiff has compared the two texts
        // set above.
        e->updateDiff();
        EXPECT_EQ(e->getDefaultTextDisplay(), u16(c.display)) << c.before << " -> " << c.now;
        std::vector<std::array<int32_t, 3>> highlightings;
        for (const auto& h : e->getHighlightings())
            highlightings.push_back({h->getStart(), h->getLength(), h->getKind()});
        EXPECT_EQ(highlightings, c.highlightings) << c.before << " -> " << c.now;
    }
}

// verify() runs the spelling verifier: without a dictionary for the target
// language it finds nothing, and the misspellings of an earlier run go.
TEST_F(TranslationBase, VerifyReplacesTheMisspellingNotes) {
    wxutil::test::RegistryTestFolder registry;
    vexa::CPrivateObjFactoryScope scope;
    project->setTargetLanguage(orv_lang::CLanguageID(vexa::String("qu-PE"), orv_lang::ByLanguageTag));
    entry->setTranslation(u"Wrold");
    entry->addInfo(vexa::makeObject<verifier::CTranslationInfoMisspelling>(entry->getTargetLanguage(), u"Wrold", 0, 5,
                                                                           entry.get(), true));
    entry->addInfo(error(originA));
    entry->verify();
    // Only the error note, from another origin, remains.
    EXPECT_EQ(kinds(), std::vector<vexa::IGUID*>{CTranslationInfoError::kind.get()});
}

// An entry whose texts live in a store of its format (as a document-backed
// format keeps them), not in the base's members.
class CStoredTranslation : public CTestTranslation {
public:
    using CTestTranslation::CTestTranslation;

    // Each accessor reads and writes its own slot in store, not the base's members.
    void setId(const std::u16string& text) override { store[0] = text; }
    std::u16string getId() override { return store[0]; }
    void setTranslation(const std::u16string& text) override { store[1] = text; }
    std::u16string getTranslation() override { return store[1]; }
    void setComment(const std::u16string& text) override { store[2] = text; }
    std::u16string getComment() override { return store[2]; }
    void setDefaultText(const std::u16string& text) override { store[3] = text; }
    std::u16string getDefaultText() override { return store[3]; }

    // Slots are 0 id, 1 translation, 2 comment and 3 default text; tests set them directly.
    std::array<std::u16string, 4> store;
};

// Each check reads or writes store directly, so the base operations are seen to go through the
// overridden accessors.
TEST_F(TranslationBase, BaseOperationsWorkOnTheTextsTheFormatKeeps) {
    auto stored = vexa::makeObject<CStoredTranslation>(project.get());
    EXPECT_TRUE(stored->isEmpty());
    stored->store = {u"key", u"", u"", u"Default"};
    EXPECT_FALSE(stored->isEmpty());
    EXPECT_TRUE(stored->isUntranslated());

    stored->store[1] = u"Vorgabe";
    EXPECT_FALSE(stored->isUntranslated());
    EXPECT_TRUE(stored->isTranslated());

    auto plain = vexa::makeObject<CTestTranslation>(project.get());
    plain->assign(stored.get());
    EXPECT_TRUE(stored->isEqual(plain.get()));
    EXPECT_TRUE(plain->isEqual(stored.get()));
    stored->store[1] = u"Anders";
    EXPECT_FALSE(stored->isEqual(plain.get()));

    stored->resetTranslation();
    // resetTranslation emptied only slot 1, which held "Anders"; the id and default text stay.
    EXPECT_EQ(stored->store, (std::array<std::u16string, 4>{u"key", u"", u"", u"Default"}));
    stored->store[2] = u"comment";
    stored->clear();
    // clear empties every slot, the comment included.
    EXPECT_EQ(stored->store, (std::array<std::u16string, 4>{}));
    EXPECT_TRUE(stored->isEmpty());
}

}  // namespace
}  // namespace plv::core
