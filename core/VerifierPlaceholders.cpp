/*
 * Checks one entry's translation against the placeholders of its default text. verify drops the
 * warnings and errors of its own origin and counts each placeholder text in the default text. It
 * then subtracts one for each occurrence found in the translation and attaches one note for every
 * occurrence still lacking.
 */
#include "core/VerifierPlaceholders.h"

#include <map>

#include "core/TranslationInfos.h"
#include "formats/core/ITranslation.h"
#include "framework/core/Create.h"
#include "framework/services/StringLocalizer.h"

namespace plv::verifier {

CVerifierPlaceholders::CVerifierPlaceholders(const vexa::P<core::IPlaceholderCollector>& collector,
                                             const vexa::P<vexa::IGUID>& origin)
    : origin(origin), collector(collector) {}

void CVerifierPlaceholders::verify(core::ITranslation* translation) {
    using translationinfo::CTranslationInfoError;
    using translationinfo::CTranslationInfoWarning;
    if (!translation || !collector) return;
    // Removing first makes a repeated verify replace its notes instead of piling them up, even
    // when the default text no longer has any placeholders.
    translation->removeInfos(CTranslationInfoWarning::kind.get(), origin);
    translation->removeInfos(CTranslationInfoError::kind.get(), origin);

    struct Needed {
        int32_t count = 0;
        int32_t kind = 0;
    };
    // Keyed by the placeholder's UTF-16 text, so the notes come in the
    // ordinal order of the texts.
    std::map<std::u16string, Needed> needed;
    for (const vexa::P<core::IPlaceholder>& placeholder :
         collector->collect(vexa::String::fromU16(translation->getDefaultText()))) {
        Needed& entry = needed[placeholder->getText().toU16()];
        ++entry.count;
        entry.kind = placeholder->getKind();
    }
    if (needed.empty()) return;
    for (const vexa::P<core::IPlaceholder>& placeholder :
         collector->collect(vexa::String::fromU16(translation->getTranslation()))) {
        // Placeholders found only in the translation are ignored, and surplus copies push a count
        // to zero or below. For example, %1 twice in the default text and once in the translation
        // leaves a count of 1, so one note is added.
        if (auto found = needed.find(placeholder->getText().toU16()); found != needed.end()) --found->second.count;
    }

    for (const auto& [text, entry] : needed) {
        if (entry.count <= 0) continue;
        const vexa::String message =
            vexa::localize("plv.CVerifierPlaceholder.translationinfo.missing_placeholder",
                           "Missing placeholder: %PLACEHOLDER%")
                .replace(vexa::String("%PLACEHOLDER%"), vexa::String::fromU16(text));
        // One note per missing copy: kind 0 gives an error, and any other kind gives a warning.
        for (int32_t i = 0; i < entry.count; ++i) {
            if (entry.kind != 0)
                translation->addInfo(vexa::makeObject<CTranslationInfoWarning>(message, origin));
            else
                translation->addInfo(vexa::makeObject<CTranslationInfoError>(message, origin));
        }
    }
}

}  // namespace plv::verifier
