// The generated layout of the UI language chooser.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace common::dialog::wx {

// Holds the layout only; button clicks reach the virtual handlers below.
class CLanguageDialogBase : public wxDialog {
public:
    CLanguageDialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                        const wxSize& size, long style);
    ~CLanguageDialogBase() override;

protected:
    // The defaults skip the event so that other handlers may still process it.
    virtual void onAdditionalLanguageButton(wxCommandEvent& event) { event.Skip(); }
    virtual void onOkButton(wxCommandEvent& event) { event.Skip(); }
    virtual void onCancelButton(wxCommandEvent& event) { event.Skip(); }

    // Child windows of the dialog or panel, created in the constructor and destroyed by wx along
    // with their parent.
    wxStaticBitmap* headerBitmap;
    wxStaticBitmap* promptFlag;
    wxStaticText* promptText;
    wxPanel* listPanel;
    wxListCtrl* languageList;
    wxButton* additionalLanguageButton;
    wxButton* okButton;
    wxButton* cancelButton;

private:
    // Bound in the constructor; they forward to the virtual handlers.
    void additionalClicked(wxCommandEvent& event) { onAdditionalLanguageButton(event); }
    void okClicked(wxCommandEvent& event) { onOkButton(event); }
    void cancelClicked(wxCommandEvent& event) { onCancelButton(event); }
};

}  // namespace common::dialog::wx
