// The search bar below a list of entries: builds the text filter from its
// field and options, which it keeps in the settings per search type.
#pragma once

#include "core/TranslationFilter.h"
#include "ui/components/PanelTextSearchBase.h"

namespace plv::components {

class CPanelTextSearch : public CPanelTextSearchBase {
public:
    // The search type word ("main", "translation_comparison",
    // "translation_search") keeps the options of each owner apart.
    CPanelTextSearch(wxWindow* parent, const wxString& searchType, wxWindowID id = wxID_ANY,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = wxTAB_TRAVERSAL);

    // Null while the search field is empty.
    vexa::P<core::ITranslationFilter> createFilter();
    void activate();
    void close();
    void showCloseButton(bool show);

    wxTextCtrl* getSearchField() const { return searchField; }
    wxString getSearchType() const { return searchType; }

protected:
    void onCloseClick(wxCommandEvent& event) override;
    void onOptionClick(wxCommandEvent& event) override;

private:
    struct Option {
        const char* key;
        bool defaultValue;
        wxCheckBox* CPanelTextSearchBase::*box;
    };
    static const Option optionTable[6];

    wxString keyOf(const Option& option) const;
    void emptyAndHide();

    wxString searchType;
};

}  // namespace plv::components
