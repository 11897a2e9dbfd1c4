#include "core/TranslationInfos.h"

#include "core/SkinIcon.h"
#include "framework/core/Create.h"
#include "framework/services/StringLocalizer.h"

namespace plv::translationinfo {

using vexa::P;

// Implements the four notes that commands and verifiers attach, which differ in kind GUID, icon
// and message. Information, warning and error notes take their text and origin from the caller and
// are drawn under the entry. The revisit note has a fixed localized text and no origin. Every
// clone except the revisit note's copies the text and origin into a new note of the same class.
CTranslationInfoInformation::CTranslationInfoInformation(const vexa::String& text, const P<vexa::IGUID>& origin)
    : CTranslationInfoBase(text, kind.get(), origin, true) {}

wxBitmap* CTranslationInfoInformation::getIcon() { return core::skinIcon("16x16_information.png"); }

// The copy keeps the origin, which is what the filters Replaced, Imported and Translated
// duplicates select entries by.
P<core::ITranslationInfo> CTranslationInfoInformation::clone() {
    return vexa::makeObject<CTranslationInfoInformation>(getText(), getOriginGUID());
}

CTranslationInfoRevisit::CTranslationInfoRevisit()
    : CTranslationInfoBase(vexa::localize("plv.translationinfo.CTranslationInfoRevisit.text",
                                          "Please revisit this translation."),
                           kind.get(), nullptr, true) {}

// Shares the warning icon with CTranslationInfoWarning; only the kind GUID tells the two apart.
wxBitmap* CTranslationInfoRevisit::getIcon() { return core::skinIcon("16x16_warning.png"); }

// Made anew, so the copy speaks the UI language of the moment.
P<core::ITranslationInfo> CTranslationInfoRevisit::clone() { return vexa::makeObject<CTranslationInfoRevisit>(); }

CTranslationInfoWarning::CTranslationInfoWarning(const vexa::String& text, const P<vexa::IGUID>& origin)
    : CTranslationInfoBase(text, kind.get(), origin, true) {}

wxBitmap* CTranslationInfoWarning::getIcon() { return core::skinIcon("16x16_warning.png"); }

P<core::ITranslationInfo> CTranslationInfoWarning::clone() {
    return vexa::makeObject<CTranslationInfoWarning>(getText(), getOriginGUID());
}

CTranslationInfoError::CTranslationInfoError(const vexa::String& text, const P<vexa::IGUID>& origin)
    : CTranslationInfoBase(text, kind.get(), origin, true) {}

wxBitmap* CTranslationInfoError::getIcon() { return core::skinIcon("16x16_error.png"); }

P<core::ITranslationInfo> CTranslationInfoError::clone() {
    return vexa::makeObject<CTranslationInfoError>(getText(), getOriginGUID());
}

}  // namespace plv::translationinfo
