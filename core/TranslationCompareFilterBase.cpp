/*
 * Keeps the label, GUID, icon, enabled switch and children itself, and hands the visibility test
 * and flag word to an inner translation filter made with the same GUID. Each flag change goes to
 * the inner filter, then to every child, and then to the node's own word, so a whole subtree moves
 * together.
 */
#include "core/TranslationCompareFilterBase.h"

#include <wx/bitmap.h>

#include "core/SkinIcon.h"
#include "core/TranslationFilterBase.h"
#include "framework/core/Create.h"

namespace plv::filter {

using vexa::P;

// Until an icon is set, getIcon returns the address of wxNullBitmap rather than null.
CTranslationCompareFilterBase::CTranslationCompareFilterBase(const P<vexa::IGUID>& guid)
    : guid(guid), icon(&wxNullBitmap), inner(vexa::makeObject<CTranslationFilterBase>(guid)) {}

CTranslationCompareFilterBase::~CTranslationCompareFilterBase() = default;

void CTranslationCompareFilterBase::setLabel(const wxString& newLabel) { label = newLabel; }

wxString CTranslationCompareFilterBase::getLabel() { return label; }

// The inner filter is asked with the first side, and with the second only when the first fails, so
// either side alone lets the row pass.
bool CTranslationCompareFilterBase::matches(const P<core::ITranslation>& first, const P<core::ITranslation>& second) {
    return inner->matches(first) || inner->matches(second);
}

// Overwrites each child's whole word, including bits that were set on that child alone.
void CTranslationCompareFilterBase::setFlags(uint32_t newFlags) {
    inner->setFlags(newFlags);
    for (const auto& child : children) child->setFlags(newFlags);
    flags = newFlags;
}

// The own word is stored directly: going through setFlags again would give
// every child this node's whole word and wipe bits set on a child alone.
void CTranslationCompareFilterBase::addFlags(uint32_t bits) {
    inner->addFlags(bits);
    for (const auto& child : children) child->addFlags(bits);
    flags |= bits;
}

void CTranslationCompareFilterBase::removeFlags(uint32_t bits) {
    inner->removeFlags(bits);
    for (const auto& child : children) child->removeFlags(bits);
    flags &= ~bits;
}

uint32_t CTranslationCompareFilterBase::getFlags() { return flags; }

P<vexa::IGUID> CTranslationCompareFilterBase::getGUID() { return guid; }

int32_t CTranslationCompareFilterBase::getChildCount() { return int32_t(children.size()); }

// No range check is made here; the caller must keep to the range.
P<ITranslationCompareFilter> CTranslationCompareFilterBase::getChild(int32_t index) {
    return children[size_t(index)];
}

wxBitmap* CTranslationCompareFilterBase::getIcon() { return icon; }

void CTranslationCompareFilterBase::setEnabled(bool on) { enabled = on; }

bool CTranslationCompareFilterBase::isEnabled() { return enabled; }

void CTranslationCompareFilterBase::setIconFile(const wxString& fileName) { icon = core::skinIcon(fileName); }

}  // namespace plv::filter
