#include "core/TranslationCompareFilters.h"

#include "formats/core/ITranslation.h"
#include "framework/core/Create.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::filter {

using vexa::P;

CTranslationCompareFilterNew::CTranslationCompareFilterNew() : CTranslationCompareFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.comparefilter.CTranslationCompareFilterNew.label", "New"));
    setIconFile("16x16_filter_new.png");
}

bool CTranslationCompareFilterNew::matches(const P<core::ITranslation>& first, const P<core::ITranslation>& second) {
    // An entry that only the compared file has is new whatever its state.
    if (!first && second) return true;
    if (!CTranslationCompareFilterBase::matches(first, second) || !first || !second) return false;
    return first->getTranslation().empty() && !second->getTranslation().empty();
}

CTranslationCompareFilterChanges::CTranslationCompareFilterChanges() : CTranslationCompareFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.comparefilter.CTranslationCompareFilterChanges.label", "Changes"));
    setIconFile("16x16_filter_changes.png");
}

bool CTranslationCompareFilterChanges::matches(const P<core::ITranslation>& first,
                                               const P<core::ITranslation>& second) {
    if (!CTranslationCompareFilterBase::matches(first, second) || !first || !second) return false;
    return first->getTranslation() != second->getTranslation() ||
           first->getDefaultText() != second->getDefaultText() || first->getComment() != second->getComment() ||
           first->isRevisit() != second->isRevisit() || first->getId() != second->getId();
}

CTranslationCompareFilterMissing::CTranslationCompareFilterMissing() : CTranslationCompareFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.comparefilter.CTranslationCompareFilterMissing.label", "Missing"));
    setIconFile("16x16_filter_missing.png");
}

bool CTranslationCompareFilterMissing::matches(const P<core::ITranslation>& first,
                                               const P<core::ITranslation>& second) {
    if (!CTranslationCompareFilterBase::matches(first, second)) return false;
    return !first || !second;
}

CTranslationCompareFilterOR::CTranslationCompareFilterOR(const P<core::ITranslationFilter>& wrapped)
    : wrapped(wrapped) {
    setGUID(wrapped->getGUID());
    setLabel(wrapped->getLabel());
    setIcon(wrapped->getIcon());
    for (int32_t i = 0; i < wrapped->getChildCount(); ++i)
        appendChild(vexa::makeObject<CTranslationCompareFilterOR>(wrapped->getChild(i)));
}

CTranslationCompareFilterOR::~CTranslationCompareFilterOR() = default;

bool CTranslationCompareFilterOR::matches(const P<core::ITranslation>& first, const P<core::ITranslation>& second) {
    if (!CTranslationCompareFilterBase::matches(first, second)) return false;
    return wrapped->matches(first) || wrapped->matches(second);
}

void CTranslationCompareFilterOR::setFlags(uint32_t flags) {
    CTranslationCompareFilterBase::setFlags(flags);
    wrapped->setFlags(flags);
}

void CTranslationCompareFilterOR::addFlags(uint32_t bits) {
    CTranslationCompareFilterBase::addFlags(bits);
    wrapped->addFlags(bits);
}

void CTranslationCompareFilterOR::removeFlags(uint32_t bits) {
    CTranslationCompareFilterBase::removeFlags(bits);
    wrapped->removeFlags(bits);
}

}  // namespace plv::filter
