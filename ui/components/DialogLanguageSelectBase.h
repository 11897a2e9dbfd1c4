// The layout of the source-language question: a label with a panel for the
// language box, a line, and the buttons "OK" and "Skip".
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace plv::components {

class CDialogLanguageSelectBase : public wxDialog {
public:
    CDialogLanguageSelectBase(wxWindow* parent, wxWindowID id, const wxString& title,
                              const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 216),
                              long style = wxDEFAULT_DIALOG_STYLE);
    ~CDialogLanguageSelectBase() override;

protected:
    virtual void onOKClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onSkipClick(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* mainSizer;
    wxStaticText* label;
    wxPanel* contentPanel;
    wxBoxSizer* contentSizer;
    wxButton* okButton;
    wxButton* skipButton;
};

}  // namespace plv::components
