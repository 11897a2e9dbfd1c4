// The common implementation of translation filters: label, flags, kind,
// icon and the tree, with the default matching that every filter builds on.
#pragma once

#include <cstdint>
#include <vector>

#include "core/TranslationFilter.h"

namespace plv::filter {

class CTranslationFilterBase : public vexa::CObject, public virtual core::ITranslationFilter {
public:
    // A null kind becomes a new empty GUID, which counts as a non-folder.
    explicit CTranslationFilterBase(const vexa::P<vexa::IGUID>& guid = nullptr);
    ~CTranslationFilterBase() override;

    void setLabel(const wxString& label) override;
    wxString getLabel() override;
    // Accepts the entry when the nearest ancestor that is not a folder
    // accepts it and it is visible (or hidden entries are included by this
    // filter's own flag word).
    bool matches(const vexa::P<core::ITranslation>& translation) override;
    void setFlags(uint32_t flags) override;
    void addFlags(uint32_t bits) override;
    void removeFlags(uint32_t bits) override;
    uint32_t getFlags() override;
    vexa::P<vexa::IGUID> getGUID() override;
    int32_t getChildCount() override;
    vexa::P<core::ITranslationFilter> getChild(int32_t index) override;
    wxBitmap* getIcon() override;
    void addChild(const vexa::P<core::ITranslationFilter>& child) override;
    void removeAllChildren() override;
    void sortChildren() override;
    void setParent(core::ITranslationFilter* parent) override;
    vexa::P<core::ITranslationFilter> getParent() override;

    // Kept for the filter tree; nothing in the matching consults it.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled();

protected:
    // The skin image of that file name; a missing image leaves no icon.
    void setIconFile(const wxString& fileName);
    const std::vector<vexa::P<core::ITranslationFilter>>& childList() const { return children; }
    // The label without a copy.
    const wxString& labelRef() const { return label; }
    // Orders children of equal labels when they are sorted (lower first).
    virtual int getSortRank() { return 0; }
    // Changes whenever a child is added, the children are removed or they
    // are reordered, so derived classes can tell when an index of their
    // children went stale.
    uint64_t getChildrenVersion() const { return childrenVersion; }

private:
    void detachChildren();

    uint32_t flags = 0;
    vexa::P<vexa::IGUID> guid;
    wxString label;
    bool enabled = true;
    wxBitmap* icon = nullptr;
    core::ITranslationFilter* parent = nullptr;
    std::vector<vexa::P<core::ITranslationFilter>> children;
    uint64_t childrenVersion = 0;
};

}  // namespace plv::filter
