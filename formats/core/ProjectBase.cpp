/*
 * Tracks the project's changes as its own flag combined with those of its entries, and builds the
 * default filter tree. Entries are reached only through getTranslationCount and getTranslationAt,
 * and a null entry is skipped by every loop here. Clearing the modified state reaches down into
 * the entries, while setting it marks only the project. The filter folders and filters are created
 * anew on each call to getFilters.
 */
#include "formats/core/ProjectBase.h"

#include "core/SpellCheckManager.h"
#include "core/TranslationFilterFolder.h"
#include "core/TranslationFilters.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::core {

CProjectBase::CProjectBase() = default;

CProjectBase::~CProjectBase() = default;

// Setting true marks only the project; setting false also clears the flag of every non-null entry,
// so a following isModified returns false until something changes again.
void CProjectBase::setModified(bool value) {
    modified = value;
    if (value) return;
    const int32_t count = getTranslationCount();
    for (int32_t i = 0; i < count; ++i) {
        if (vexa::P<ITranslation> translation = getTranslationAt(i)) translation->setModified(false);
    }
}

// True as soon as the project's own flag or any non-null entry reports a change; a project without
// entries answers with its own flag alone.
bool CProjectBase::isModified() {
    if (modified) return true;
    const int32_t count = getTranslationCount();
    for (int32_t i = 0; i < count; ++i) {
        vexa::P<ITranslation> translation = getTranslationAt(i);
        if (translation && translation->isModified()) return true;
    }
    return false;
}

// Each call builds new folders and filters, so callers never share a tree; the misspelling filter
// appears only if spell checking is enabled at the moment of the call.
std::vector<vexa::P<ITranslationFilter>> CProjectBase::getFilters() {
    auto defaults = vexa::makeObject<filter::CTranslationFilterFolder>(
        vexa::localizeWx(vexa::String("plv.CFilterTreeCtrl.Item.Default"), vexa::String("Default")),
        defaultFolderGuid.get());
    defaults->addChild(vexa::makeObject<filter::CTranslationFilterAll>().get());
    defaults->addChild(vexa::makeObject<filter::CTranslationFilterTranslated>().get());
    defaults->addChild(vexa::makeObject<filter::CTranslationFilterUntranslated>().get());
    defaults->addChild(vexa::makeObject<filter::CTranslationFilterModified>().get());
    defaults->addChild(vexa::makeObject<filter::CTranslationFilterImported>().get());
    defaults->addChild(vexa::makeObject<filter::CTranslationFilterReplaced>().get());
    defaults->addChild(vexa::makeObject<filter::CTranslationFilterDuplicate>().get());

    auto issues = vexa::makeObject<filter::CTranslationFilterFolder>(
        vexa::localizeWx(vexa::String("plv.CFilterTreeCtrl.Item.Issues"), vexa::String("Issues")),
        issuesFolderGuid.get());
    issues->addChild(vexa::makeObject<filter::CTranslationFilterError>().get());
    issues->addChild(vexa::makeObject<filter::CTranslationFilterWarning>().get());
    issues->addChild(vexa::makeObject<filter::CTranslationFilterIncomplete>().get());
    // Checked per call: a tree built while spell checking was off keeps lacking this filter after
    // it is switched on.
    if (vexa::get<CSpellCheckManager>()->isEnabled())
        issues->addChild(vexa::makeObject<filter::CTranslationFilterMisspelling>().get());

    return {defaults, issues};
}

// A null other leaves every property unchanged.
void CProjectBase::assign(const vexa::P<IProject>& other) {
    if (!other) return;
    author = other->getAuthor();
    mail = other->getMail();
    name = other->getName();
    comment = other->getComment();
    version = other->getVersion();
    sourceLanguage = other->getSourceLanguage();
    targetLanguage = other->getTargetLanguage();
    languageName = other->getLanguageName();
    countryName = other->getCountryName();
    creationTool = other->getCreationTool();
    creationToolVersion = other->getCreationToolVersion();
}

void CProjectBase::resetTranslations() {
    const int32_t count = getTranslationCount();
    for (int32_t i = 0; i < count; ++i) {
        if (vexa::P<ITranslation> translation = getTranslationAt(i)) translation->resetTranslation();
    }
}

// Returns false on the first non-null entry that answers false; a project with no entries, or only
// null ones, counts as untranslated.
bool CProjectBase::isUntranslated() {
    const int32_t count = getTranslationCount();
    for (int32_t i = 0; i < count; ++i) {
        vexa::P<ITranslation> translation = getTranslationAt(i);
        if (translation && !translation->isUntranslated()) return false;
    }
    return true;
}

}  // namespace plv::core
