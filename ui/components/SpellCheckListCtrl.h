// The list of installed spell-check dictionaries, one row per dictionary
// with the flag and name of its language and the dictionary's file name.
#pragma once

#include <wx/listctrl.h>

#include <memory>

#include "ui/components/LanguageComboBoxes.h"

namespace plv::components {

class CSpellCheckListCtrl : public wxListView {
public:
    // Always a report list, whatever the style says.
    CSpellCheckListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxLC_REPORT,
                        const wxValidator& validator = wxDefaultValidator,
                        const wxString& name = wxASCII_STR(wxListCtrlNameStr));
    ~CSpellCheckListCtrl() override;

    // Rebuilds the rows from the spell-check manager's dictionaries, in its order.
    void fill();

private:
    std::unique_ptr<CwxImageFlagList> flags;
};

}  // namespace plv::components
