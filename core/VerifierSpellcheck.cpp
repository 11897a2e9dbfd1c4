/*
 * Runs the spell check for one entry. verify removes the misspelling notes and hands the entry to
 * the word extractor so that its placeholders are masked. It then checks the translation's words
 * in the target language. Only when the configuration enables it does it also check the default
 * text's words in the source language. Each unknown word becomes a misspelling note that holds its
 * UTF-16 position in the checked text.
 */
#include "core/VerifierSpellcheck.h"

#include <algorithm>

#include "core/ConfigManager.h"
#include "core/SpellCheckManager.h"
#include "core/TranslationInfoMisspelling.h"
#include "formats/core/ITranslation.h"
#include "framework/core/Create.h"

namespace plv::verifier {

namespace {

// Notes the words of the extractor's text that no checker of the language
// accepts; placeholders that are words of their own are not words to check.
void checkWords(components::CWordExtractor& extractor, core::CSpellCheckManager& manager,
                const orv_lang::CLanguageID& language, core::ITranslation* translation, bool inTranslation) {
    // Without a checker for the language, the text is skipped entirely and gets no notes.
    if (!manager.hasSpellCheckers(language)) return;
    const std::vector<std::u16string>& placeholders = extractor.getPlaceholderTexts();
    while (extractor.nextWord()) {
        const std::u16string& word = extractor.getWord();
        if (std::find(placeholders.begin(), placeholders.end(), word) != placeholders.end()) continue;
        if (manager.isWordCorrect(language, word)) continue;
        translation->addInfo(vexa::makeObject<CTranslationInfoMisspelling>(
            language, word, extractor.getWordStart(), extractor.getWordLength(), translation, inTranslation));
    }
}

}  // namespace

CVerifierSpellcheck::CVerifierSpellcheck() : wordExtractor(vexa::makeObject<components::CWordExtractor>(false)) {}

void CVerifierSpellcheck::verify(core::ITranslation* translation) {
    if (!translation) return;
    translation->removeInfos(CTranslationInfoMisspelling::kind.get(), nullptr);
    // Must come before setText, because the placeholders kept here are the ones setText masks in
    // both texts.
    wordExtractor->setTranslation(translation);
    core::CSpellCheckManager& manager = *vexa::get<core::CSpellCheckManager>();

    wordExtractor->setText(translation->getTranslation());
    checkWords(*wordExtractor, manager, translation->getTargetLanguage(), translation, true);

    static const wxString defaultTextKey = wxT("/spellcheck/spell_check_default_text");
    // The setting is read on every verify, so a change takes effect on the next check; when the
    // setting is absent, the default text is not checked.
    if (!vexa::get<core::CConfigManager>()->readBool(defaultTextKey, false)) return;
    wordExtractor->setText(translation->getDefaultText());
    checkWords(*wordExtractor, manager, translation->getSourceLanguage(), translation, false);
}

}  // namespace plv::verifier
