/*
 * Builds the spell checker's note. The constructor picks a localized message by whether the word
 * lies in the translation or in the default text, and puts the word into it. It also keeps the
 * word's language, position and entry for later use. The note's kind is the class's own GUID, its
 * origin is null (so it becomes empty), and it is not drawn as a line under the entry.
 */
#include "core/TranslationInfoMisspelling.h"

#include "core/SkinIcon.h"
#include "framework/core/Create.h"
#include "framework/services/StringLocalizer.h"

namespace plv::verifier {

using vexa::P;

namespace {

// Chooses the translation or default-text message and replaces %WORD% with the word; for the word
// "teh" in the translation, the fallback text gives "Misspelling in the translation: teh".
vexa::String misspellingText(const std::u16string& word, bool inTranslation) {
    vexa::String text =
        inTranslation
            ? vexa::localize("plv.verifier.CVerifierSpellcheck.CTranslationInfoMisspelling.translationinfo."
                             "translation.text",
                             "Misspelling in the translation: %WORD%")
            : vexa::localize("plv.verifier.CVerifierSpellcheck.CTranslationInfoMisspelling.translationinfo."
                             "default_text.text",
                             "Misspelling in the default text: %WORD%");
    return text.replace(vexa::String("%WORD%"), vexa::String::fromU16(word));
}

}  // namespace

CTranslationInfoMisspelling::CTranslationInfoMisspelling(const orv_lang::CLanguageID& language,
                                                         const std::u16string& word, int32_t start, int32_t length,
                                                         core::ITranslation* entry, bool inTranslation)
    : CTranslationInfoBase(misspellingText(word, inTranslation), kind.get(), nullptr, false),
      word(word),
      language(language),
      start(start),
      length(length),
      inTranslation(inTranslation),
      entry(entry) {}

wxBitmap* CTranslationInfoMisspelling::getIcon() { return core::skinIcon("spell_check_cancel_16.png"); }

// A clone goes to another entry (copying an entry copies its notes), so it
// must not point at the entry it was copied from, which may be gone by then.
P<core::ITranslationInfo> CTranslationInfoMisspelling::clone() {
    return vexa::makeObject<CTranslationInfoMisspelling>(language, word, start, length, nullptr, inTranslation);
}

}  // namespace plv::verifier
