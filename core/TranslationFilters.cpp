/*
 * Defines the fixed filters of the filter tree. Each constructor gives its filter a localized
 * label, an icon and its own kind. Each matches first asks the base class, which checks the
 * ancestors, a null entry and visibility, and then adds one test of its own. That test reads the
 * entry's translated or modified state, checks for an empty identifier or default text, or,
 * through hasNote, looks for a note of a given origin or kind GUID.
 */
#include "core/TranslationFilters.h"

#include "core/TranslationInfo.h"
#include "core/TranslationInfoMisspelling.h"
#include "core/TranslationInfos.h"
#include "formats/core/ITranslation.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::filter {

using vexa::P;

namespace {

// Chooses which of a note's two GUIDs hasNote compares.
enum class NoteGUID { kind, origin };

// Whether some note of the entry carries that kind or origin. The entry's
// GUID is asked to compare itself with the constant, so a note without an
// origin (the empty GUID) matches none.
bool hasNote(core::ITranslation* translation, NoteGUID which, const core::CGuidConstant& wanted) {
    vexa::IGUID* target = wanted.get();
    // An entry with no notes yields false, so the note-based filters reject it.
    for (int32_t i = 0; i < translation->getInfoCount(); ++i) {
        P<core::ITranslationInfo> info = translation->getInfoAt(i);
        P<vexa::IGUID> guid = which == NoteGUID::kind ? info->getKindGUID() : info->getOriginGUID();
        if (guid->equals(target)) return true;
    }
    return false;
}

}  // namespace

CTranslationFilterAll::CTranslationFilterAll() : CTranslationFilterBase(kind.get()) {
    // The label is looked up under its own key, with "All" given as the default text.
    setLabel(vexa::localizeWx("plv.filter.CTranslationFilterAll.label", "All"));
    setIconFile("16x16_filter_all.png");
}

CTranslationFilterTranslated::CTranslationFilterTranslated() : CTranslationFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.filter.CTranslationFilterTranslated.label", "Translated"));
    setIconFile("16x16_translated.png");
}

CTranslationFilterUntranslated::CTranslationFilterUntranslated() : CTranslationFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.filter.CTranslationFilterUntranslated.label", "Untranslated"));
    setIconFile("16x16_filter_untranslated.png");
}

CTranslationFilterModified::CTranslationFilterModified() : CTranslationFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.filter.CTranslationFilterModified.label", "Modified"));
    setIconFile("16x16_filter_modified.png");
}

CTranslationFilterImported::CTranslationFilterImported() : CTranslationFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.filter.CTranslationFilterImported.label", "Imported"));
    setIconFile("16x16_filter_imported.png");
}

CTranslationFilterReplaced::CTranslationFilterReplaced() : CTranslationFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.filter.CTranslationFilterReplaced.label", "Replaced"));
    setIconFile("16x16_filter_replaced.png");
}

CTranslationFilterDuplicate::CTranslationFilterDuplicate() : CTranslationFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.filter.CTranslationFilterDuplicate.label", "Translated duplicates"));
    setIconFile("16x16_filter_duplicate.png");
}

CTranslationFilterError::CTranslationFilterError() : CTranslationFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.filter.CTranslationFilterError.label", "Error"));
    setIconFile("16x16_filter_error.png");
}

CTranslationFilterWarning::CTranslationFilterWarning() : CTranslationFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.filter.CTranslationFilterWarning.label", "Warning"));
    setIconFile("16x16_filter_warning.png");
}

CTranslationFilterIncomplete::CTranslationFilterIncomplete() : CTranslationFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.filter.CTranslationFilterIncomplete.label", "Incomplete"));
    // Shares the warning icon; only the label and the match test tell it apart.
    setIconFile("16x16_filter_warning.png");
}

CTranslationFilterMisspelling::CTranslationFilterMisspelling() : CTranslationFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.filter.CTranslationFilterMisspelling.label", "Misspelling"));
    setIconFile("spell_check_cancel_16.png");
}

bool CTranslationFilterAll::matches(const P<core::ITranslation>& translation) {
    // Adds nothing to the base test: the ancestors accept the entry and it is visible, or hidden
    // entries are included by this filter's flags.
    return CTranslationFilterBase::matches(translation);
}

bool CTranslationFilterTranslated::matches(const P<core::ITranslation>& translation) {
    // A hidden translated entry passes here when this filter's flags include hidden entries.
    return CTranslationFilterBase::matches(translation) && translation->isTranslated();
}

bool CTranslationFilterUntranslated::matches(const P<core::ITranslation>& translation) {
    // Visibility is required even when this filter's flags include hidden entries, so hidden
    // untranslated entries never pass this filter.
    return CTranslationFilterBase::matches(translation) && !translation->isTranslated() && translation->isVisible();
}

bool CTranslationFilterModified::matches(const P<core::ITranslation>& translation) {
    return CTranslationFilterBase::matches(translation) && translation->isModified();
}

bool CTranslationFilterImported::matches(const P<core::ITranslation>& translation) {
    // The && stops at a failed base test, which covers a null entry, so hasNote is handed a
    // non-null pointer.
    return CTranslationFilterBase::matches(translation) &&
           hasNote(translation.get(), NoteGUID::origin, translationinfo::originImported);
}

bool CTranslationFilterReplaced::matches(const P<core::ITranslation>& translation) {
    return CTranslationFilterBase::matches(translation) &&
           hasNote(translation.get(), NoteGUID::origin, translationinfo::originReplaced);
}

bool CTranslationFilterDuplicate::matches(const P<core::ITranslation>& translation) {
    return CTranslationFilterBase::matches(translation) &&
           hasNote(translation.get(), NoteGUID::origin, translationinfo::originDuplicate);
}

bool CTranslationFilterError::matches(const P<core::ITranslation>& translation) {
    // Errors, warnings and misspellings are found by the note's kind, whereas imported, replaced
    // and duplicate entries are found by its origin.
    return CTranslationFilterBase::matches(translation) &&
           hasNote(translation.get(), NoteGUID::kind, translationinfo::CTranslationInfoError::kind);
}

bool CTranslationFilterWarning::matches(const P<core::ITranslation>& translation) {
    return CTranslationFilterBase::matches(translation) &&
           hasNote(translation.get(), NoteGUID::kind, translationinfo::CTranslationInfoWarning::kind);
}

bool CTranslationFilterIncomplete::matches(const P<core::ITranslation>& translation) {
    // An entry with identifier "" or default text "" counts as incomplete, whatever its
    // translation.
    return CTranslationFilterBase::matches(translation) &&
           (translation->getId().empty() || translation->getDefaultText().empty());
}

bool CTranslationFilterMisspelling::matches(const P<core::ITranslation>& translation) {
    return CTranslationFilterBase::matches(translation) &&
           hasNote(translation.get(), NoteGUID::kind, verifier::CTranslationInfoMisspelling::kind);
}

}  // namespace plv::filter
