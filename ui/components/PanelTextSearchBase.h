// The layout of the search bar: a close button, the search field and the
// option check boxes, with their events turned into virtual handlers.
#pragma once

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace plv::components {

class CPanelTextSearchBase : public wxPanel {
public:
    CPanelTextSearchBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~CPanelTextSearchBase() override;

protected:
    virtual void onCloseClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onOptionClick(wxCommandEvent& event) { event.Skip(); }

    wxBitmapButton* closeButton;
    wxStaticText* findLabel;
    wxTextCtrl* searchField;
    wxCheckBox* translationOption;
    wxCheckBox* defaultTextOption;
    wxCheckBox* idOption;
    wxCheckBox* commentOption;
    wxStaticLine* separator;
    wxCheckBox* matchCaseOption;
    wxCheckBox* wholeWordOption;

private:
    void closeClicked(wxCommandEvent& event) { onCloseClick(event); }
    void optionClicked(wxCommandEvent& event) { onOptionClick(event); }
};

}  // namespace plv::components
