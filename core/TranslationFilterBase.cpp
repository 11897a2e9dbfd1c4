#include "core/TranslationFilterBase.h"

#include <algorithm>
#include <utility>

#include "core/EmptyGuid.h"
#include "core/SkinIcon.h"
#include "core/TranslationFilterFolder.h"
#include "core/WxText.h"
#include "formats/core/ITranslation.h"
#include "framework/core/Create.h"

namespace plv::filter {

using vexa::P;

CTranslationFilterBase::CTranslationFilterBase(const P<vexa::IGUID>& guid) : guid(guid) {
    if (!this->guid) vexa::createObjectAs<core::CEmptyGuid>(this->guid);
}

// Children that outlive this filter (held by a tree control, say) must not
// walk up into freed memory when they are asked to match: they become roots.
CTranslationFilterBase::~CTranslationFilterBase() {
    detachChildren();
}

void CTranslationFilterBase::detachChildren() {
    core::ITranslationFilter* self = this;
    for (const auto& child : children) {
        if (child->getParent().get() == self) child->setParent(nullptr);
    }
}

void CTranslationFilterBase::setLabel(const wxString& newLabel) {
    label = newLabel;
}

wxString CTranslationFilterBase::getLabel() {
    return label;
}

bool CTranslationFilterBase::matches(const P<core::ITranslation>& translation) {
    vexa::IGUID* folderKind = CTranslationFilterFolder::kind.get();
    P<core::ITranslationFilter> ancestor = getParent();
    while (ancestor) {
        P<vexa::IGUID> ancestorKind = ancestor->getGUID();
        if (ancestorKind->equals(folderKind)) {
            ancestor = ancestor->getParent();
            continue;
        }
        // The nearest non-folder ancestor has already asked the ones above it.
        if (!ancestor->matches(translation)) return false;
        break;
    }
    if (!translation) return false;
    return (getFlags() & includeHidden) != 0 || translation->isVisible();
}

void CTranslationFilterBase::setFlags(uint32_t newFlags) {
    flags = newFlags;
}

void CTranslationFilterBase::addFlags(uint32_t bits) {
    setFlags(getFlags() | bits);
}

void CTranslationFilterBase::removeFlags(uint32_t bits) {
    setFlags(getFlags() & ~bits);
}

uint32_t CTranslationFilterBase::getFlags() {
    return flags;
}

P<vexa::IGUID> CTranslationFilterBase::getGUID() {
    return guid;
}

int32_t CTranslationFilterBase::getChildCount() {
    return int32_t(children.size());
}

P<core::ITranslationFilter> CTranslationFilterBase::getChild(int32_t index) {
    return children[size_t(index)];
}

wxBitmap* CTranslationFilterBase::getIcon() {
    return icon;
}

void CTranslationFilterBase::addChild(const P<core::ITranslationFilter>& child) {
    children.push_back(child);
    ++childrenVersion;
    child->setParent(this);
}

void CTranslationFilterBase::removeAllChildren() {
    size_t count = children.size();
    for (size_t i = 0; i < count; ++i) children[i]->removeAllChildren();
    detachChildren();
    children.clear();
    ++childrenVersion;
}

void CTranslationFilterBase::sortChildren() {
    // Each label is read once: a comparison that asked the children would
    // copy two labels per step of the sort.
    struct Keyed {
        wxString label;
        int rank;
        P<core::ITranslationFilter> child;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(children.size());
    for (auto& child : children) {
        auto* base = dynamic_cast<CTranslationFilterBase*>(child.get());
        keyed.push_back({child->getLabel(), base ? base->getSortRank() : 0, std::move(child)});
    }
    // Stable, so that the order of equal children does not change from one
    // sort to the next.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        int order = core::compareUTF16Order(a.label, b.label);
        return order != 0 ? order < 0 : a.rank < b.rank;
    });
    for (size_t i = 0; i < keyed.size(); ++i) children[i] = std::move(keyed[i].child);
    ++childrenVersion;
    for (size_t i = 0; i < children.size(); ++i) children[i]->sortChildren();
}

void CTranslationFilterBase::setParent(core::ITranslationFilter* newParent) {
    parent = newParent;
}

P<core::ITranslationFilter> CTranslationFilterBase::getParent() {
    return parent;
}

void CTranslationFilterBase::setEnabled(bool on) {
    enabled = on;
}

bool CTranslationFilterBase::isEnabled() {
    return enabled;
}

void CTranslationFilterBase::setIconFile(const wxString& fileName) {
    icon = core::skinIcon(fileName);
}

}  // namespace plv::filter
