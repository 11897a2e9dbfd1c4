// The layout of the search for a translation: a line and the buttons
// "Cancel" and "Apply"; the dialog inserts its list and search bar above.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

namespace plv {

class CDialogSearchTranslationBase : public wxDialog {
public:
    CDialogSearchTranslationBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(842, 416),
                                 long style = wxDEFAULT_DIALOG_STYLE | wxWANTS_CHARS);
    ~CDialogSearchTranslationBase() override;

protected:
    virtual void onCancelClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onApplyClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onApplyUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }

    wxBoxSizer* mainSizer;
    wxButton* cancelButton;
    wxButton* applyButton;

private:
    void cancelClicked(wxCommandEvent& event) { onCancelClick(event); }
    void applyClicked(wxCommandEvent& event) { onApplyClick(event); }
    void applyUpdate(wxUpdateUIEvent& event) { onApplyUpdateUI(event); }
};

}  // namespace plv
