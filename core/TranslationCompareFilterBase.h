// The common implementation of comparison filters.
#pragma once

#include <vector>

#include "core/TranslationCompareFilter.h"
#include "core/TranslationFilter.h"

namespace plv::filter {

class CTranslationCompareFilterBase : public vexa::CObject, public virtual ITranslationCompareFilter {
public:
    // The GUID may be null; it stays null then.
    explicit CTranslationCompareFilterBase(const vexa::P<vexa::IGUID>& guid = nullptr);
    ~CTranslationCompareFilterBase() override;

    void setLabel(const wxString& label) override;
    wxString getLabel() override;
    // True when either entry is present and passes the visibility test.
    bool matches(const vexa::P<core::ITranslation>& first, const vexa::P<core::ITranslation>& second) override;
    void setFlags(uint32_t flags) override;
    void addFlags(uint32_t bits) override;
    void removeFlags(uint32_t bits) override;
    uint32_t getFlags() override;
    vexa::P<vexa::IGUID> getGUID() override;
    int32_t getChildCount() override;
    vexa::P<ITranslationCompareFilter> getChild(int32_t index) override;
    wxBitmap* getIcon() override;

    // Kept for the filter tree; nothing in the matching consults it.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled();

protected:
    void setGUID(const vexa::P<vexa::IGUID>& newGuid) { guid = newGuid; }
    void setIcon(wxBitmap* newIcon) { icon = newIcon; }
    void setIconFile(const wxString& fileName);
    void appendChild(const vexa::P<ITranslationCompareFilter>& child) { children.push_back(child); }

private:
    uint32_t flags = 0;
    wxString label;
    vexa::P<vexa::IGUID> guid;
    bool enabled = true;
    wxBitmap* icon = nullptr;
    // Carries the flag word for the visibility test.
    vexa::P<core::ITranslationFilter> inner;
    std::vector<vexa::P<ITranslationCompareFilter>> children;
};

}  // namespace plv::filter
