// The layout of the statistics dialog: a content row that the dialog fills,
// the status caption and the OK button.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace plv {

class CDialogProjectStatisticBase : public wxDialog {
public:
    CDialogProjectStatisticBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                long style = wxDEFAULT_DIALOG_STYLE);
    ~CDialogProjectStatisticBase() override;

protected:
    virtual void onOK(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* contentRow;
    wxStaticText* statusCaption;
    wxButton* okButton;

private:
    void okClicked(wxCommandEvent& event) { onOK(event); }
};

}  // namespace plv
