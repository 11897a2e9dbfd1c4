// The translation filter: a predicate over the entries of a project, shown as
// a node of a filter tree.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "framework/core/GUID.h"
#include "framework/core/Object.h"

class wxBitmap;

namespace plv::core {

class ITranslation;

class ITranslationFilter : public virtual vexa::IBase {
public:
    // Bit of the flag word: hidden entries pass the visibility test too.
    // No other bit has a meaning; the word is kept as it is set.
    static constexpr uint32_t includeHidden = 1;

    virtual void setLabel(const wxString& label) = 0;
    virtual wxString getLabel() = 0;
    // Whether the entry (may be null) is shown under this node.
    virtual bool matches(const vexa::P<ITranslation>& translation) = 0;
    virtual void setFlags(uint32_t flags) = 0;
    virtual void addFlags(uint32_t bits) = 0;
    virtual void removeFlags(uint32_t bits) = 0;
    virtual uint32_t getFlags() = 0;
    // The kind of filter; never null.
    virtual vexa::P<vexa::IGUID> getGUID() = 0;
    virtual int32_t getChildCount() = 0;
    // `index` must lie in 0 .. getChildCount() - 1.
    virtual vexa::P<ITranslationFilter> getChild(int32_t index) = 0;
    // The bitmap of the filter tree, owned by the skin images; may be null.
    virtual wxBitmap* getIcon() = 0;
    // Appends `child` (not null), keeps a reference to it and makes this
    // filter its parent.
    virtual void addChild(const vexa::P<ITranslationFilter>& child) = 0;
    // Empties the whole subtree below this filter.
    virtual void removeAllChildren() = 0;
    // Orders every level of the subtree by label.
    virtual void sortChildren() = 0;
    // The parent is not counted: a tree lives as long as its root is held.
    virtual void setParent(ITranslationFilter* parent) = 0;
    virtual vexa::P<ITranslationFilter> getParent() = 0;
};

}  // namespace plv::core
