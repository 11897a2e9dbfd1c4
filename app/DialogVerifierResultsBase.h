// The layout of the verifier results: a white panel, the "Show this dialog
// again" box and the buttons "Continue anyway" and "Cancel".
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace plv {

class CDialogVerifierResultsBase : public wxDialog {
public:
    CDialogVerifierResultsBase(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(342, 273),
                               long style = wxDEFAULT_DIALOG_STYLE);
    ~CDialogVerifierResultsBase() override;

protected:
    virtual void onContinueClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onCancelClick(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* mainSizer;
    wxPanel* whitePanel;
    wxCheckBox* showAgainBox;
    wxButton* continueButton;
    wxButton* cancelButton;

private:
    void continueClicked(wxCommandEvent& event) { onContinueClick(event); }
    void cancelClicked(wxCommandEvent& event) { onCancelClick(event); }
};

}  // namespace plv
