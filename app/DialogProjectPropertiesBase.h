// The layout of the project properties dialog: a line and OK and Cancel;
// the dialog inserts the title band and the properties panel above.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

namespace plv {

class CDialogProjectPropertiesBase : public wxDialog {
public:
    CDialogProjectPropertiesBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(697, 422),
                                 long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    ~CDialogProjectPropertiesBase() override;

protected:
    virtual void onOK(wxCommandEvent& event) { event.Skip(); }
    virtual void onCancel(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* mainSizer;
    wxButton* okButton;
    wxButton* cancelButton;
};

}  // namespace plv
