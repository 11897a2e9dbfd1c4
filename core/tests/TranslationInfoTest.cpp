/*
 * Checks the note types attached to translation entries: their texts, kind and origin GUIDs,
 * whether they are shown, and that clone yields a separate object of the same dynamic type with
 * the same values. Further tests show that a missing origin becomes the empty GUID, which equals
 * nothing, not even itself; that a misspelling note keeps its position while its clone drops the
 * entry pointer; and that revisit and misspelling texts come from the string localizer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/EmptyGuid.h"
#include "core/TranslationInfoMisspelling.h"
#include "core/TranslationInfos.h"
#include "core/tests/FakeTranslation.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/StringLocalizer.h"

using namespace plv;
using namespace plv::translationinfo;
using verifier::CTranslationInfoMisspelling;
using vexa::P;

namespace {

// Start 3 and length 9 are only stored and read back. The word itself contains %WORD%, so the
// localizer test shows that each %WORD% of a message is replaced and that the inserted word is not
// expanded again.
P<core::ITranslationInfo> misspelling(bool inTranslation, core::ITranslation* entry = nullptr) {
    return vexa::makeObject<CTranslationInfoMisspelling>(orv_lang::CLanguageID(), u"Wrd%WORD%", 3, 9, entry,
                                                         inTranslation);
}

}  // namespace

TEST(TranslationInfo, KindsTextsAndVisibility) {
    vexa::CPrivateObjFactoryScope scope;
    // Every row that takes an origin shares this one GUID, so hasOrigin can be checked by equality
    // with it.
    P<vexa::IGUID> origin = originReplaced.get();
    struct Row {
        const char* name;
        std::function<P<core::ITranslationInfo>()> make;
        const core::CGuidConstant& kind;
        const char* text;
        bool shown;
        bool hasOrigin;
    };
    // Revisit and misspelling notes take no origin, and misspelling notes are the only rows that
    // are not shown.
    const Row rows[] = {
        {"Information",
         [&] {
             return P<core::ITranslationInfo>(
                 vexa::makeObject<CTranslationInfoInformation>(vexa::String("Replaced"), origin));
         },
         CTranslationInfoInformation::kind, "Replaced", true, true},
        {"Warning",
         [&] {
             return P<core::ITranslationInfo>(vexa::makeObject<CTranslationInfoWarning>(vexa::String("w"), origin));
         },
         CTranslationInfoWarning::kind, "w", true, true},
        {"Error",
         [&] { return P<core::ITranslationInfo>(vexa::makeObject<CTranslationInfoError>(vexa::String("e"), origin)); },
         CTranslationInfoError::kind, "e", true, true},
        {"Revisit", [] { return P<core::ITranslationInfo>(vexa::makeObject<CTranslationInfoRevisit>()); },
         CTranslationInfoRevisit::kind, "Please revisit this translation.", true, false},
        {"Misspelling in translation", [] { return misspelling(true); }, CTranslationInfoMisspelling::kind,
         "Misspelling in the translation: Wrd%WORD%", false, false},
        {"Misspelling in default text", [] { return misspelling(false); }, CTranslationInfoMisspelling::kind,
         "Misspelling in the default text: Wrd%WORD%", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        P<core::ITranslationInfo> info = row.make();
        EXPECT_EQ(info->getText().toUTF8(), row.text);
        EXPECT_TRUE(info->getKindGUID()->equals(row.kind.get()));
        EXPECT_EQ(info->isShown(), row.shown);
        EXPECT_EQ(info->getOriginGUID()->equals(origin.get()), row.hasOrigin);
        // A note without origin must report the empty GUID's text rather than a null GUID.
        if (!row.hasOrigin) EXPECT_EQ(info->getOriginGUID()->toString().toUTF8(), core::CEmptyGuid::text);
        EXPECT_EQ(info->getIcon(), nullptr);  // no skin images in this test

        // The clone must be a distinct object of the same dynamic type that carries over text,
        // shown state, kind and origin.
        P<core::ITranslationInfo> copy = info->clone();
        EXPECT_NE(copy.get(), info.get());
        EXPECT_EQ(typeid(*copy), typeid(*info));
        EXPECT_EQ(copy->getText().toUTF8(), row.text);
        EXPECT_EQ(copy->isShown(), row.shown);
        EXPECT_TRUE(copy->getKindGUID()->equals(row.kind.get()));
        EXPECT_EQ(copy->getOriginGUID()->equals(origin.get()), row.hasOrigin);
    }
}

TEST(TranslationInfo, NullOriginIsTheEmptyGuidThatEqualsNothing) {
    vexa::CPrivateObjFactoryScope scope;
    P<core::ITranslationInfo> warning = vexa::makeObject<CTranslationInfoWarning>(vexa::String("w"), nullptr);
    P<vexa::IGUID> origin = warning->getOriginGUID();
    ASSERT_FALSE(origin.isNull());
    for (const core::CGuidConstant* constant : {&originReplaced, &originImported, &originDuplicate})
        EXPECT_FALSE(origin->equals(constant->get()));
    EXPECT_FALSE(origin->equals(vexa::makeObject<core::CEmptyGuid>().get()));
    // Even a comparison with itself is false, so no origin, not even another empty GUID, counts as
    // equal to it.
    EXPECT_FALSE(origin->equals(origin.get()));
}

TEST(TranslationInfo, MisspellingKeepsItsPlaceAndEntry) {
    vexa::CPrivateObjFactoryScope scope;
    P<test::CFakeTranslation> entry = test::makeEntry();
    // Unlike the notes in the other tests, this one is tied to an entry.
    P<core::ITranslationInfo> note = misspelling(false, entry.get());
    P<core::ITranslationInfo> copy = note->clone();
    for (core::ITranslationInfo* info : {note.get(), copy.get()}) {
        auto* typed = dynamic_cast<CTranslationInfoMisspelling*>(info);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->getStart(), 3);
        EXPECT_EQ(typed->getLength(), 9);
        EXPECT_FALSE(typed->isInTranslation());
    }
    // The copy goes to another entry and must not point at this one, which
    // may be gone before it.
    EXPECT_EQ(dynamic_cast<CTranslationInfoMisspelling*>(note.get())->getEntry(), entry.get());
    EXPECT_EQ(dynamic_cast<CTranslationInfoMisspelling*>(copy.get())->getEntry(), nullptr);
}

TEST(TranslationInfo, TextsFollowTheUILanguage) {
    vexa::CPrivateObjFactoryScope scope;
    P<vexa::IStringLocalizer>& localizer = vexa::get<vexa::IStringLocalizer>();
    // The translated texts are set before the notes are made; getText then returns them instead of
    // the English default.
    localizer->set("plv.translationinfo.CTranslationInfoRevisit.text", "Bitte erneut pruefen.");
    localizer->set("plv.verifier.CVerifierSpellcheck.CTranslationInfoMisspelling.translationinfo.translation.text",
                   vexa::String::fromUTF8("%WORD%: Tippfehler (%WORD%)"));
    EXPECT_EQ(vexa::makeObject<CTranslationInfoRevisit>()->getText(), vexa::String("Bitte erneut pruefen."));
    // Both %WORD% markers of the localized message become the word, while the word's own %WORD%
    // stays as written.
    EXPECT_EQ(misspelling(true)->getText().toUTF8(), "Wrd%WORD%: Tippfehler (Wrd%WORD%)");
}
