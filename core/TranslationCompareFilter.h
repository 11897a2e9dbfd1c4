// The comparison filter: decides whether a row of the comparison list (an
// entry of the open project and one of the compared file, either missing)
// is shown.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "framework/core/GUID.h"
#include "framework/core/Object.h"

class wxBitmap;

namespace plv {

namespace core {
class ITranslation;
}

class ITranslationCompareFilter : public virtual vexa::IBase {
public:
    virtual void setLabel(const wxString& label) = 0;
    virtual wxString getLabel() = 0;
    // `first` is the open project's entry, `second` the compared file's;
    // either may be null.
    virtual bool matches(const vexa::P<core::ITranslation>& first, const vexa::P<core::ITranslation>& second) = 0;
    // The flag word means what it means for translation filters
    // (ITranslationFilter::includeHidden); setting it sets the subtree.
    virtual void setFlags(uint32_t flags) = 0;
    virtual void addFlags(uint32_t bits) = 0;
    virtual void removeFlags(uint32_t bits) = 0;
    virtual uint32_t getFlags() = 0;
    // May be null.
    virtual vexa::P<vexa::IGUID> getGUID() = 0;
    virtual int32_t getChildCount() = 0;
    // `index` must lie in 0 .. getChildCount() - 1.
    virtual vexa::P<ITranslationCompareFilter> getChild(int32_t index) = 0;
    // Owned by the skin images; may be null.
    virtual wxBitmap* getIcon() = 0;
};

}  // namespace plv
