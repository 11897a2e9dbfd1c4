// The generated layout of the status window: a picture, a status text, a
// progress bar and an "Abort" button on white.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace common::dialog::wx {

class CStatusDialogBase : public wxDialog {
public:
    CStatusDialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                      const wxSize& size, long style);
    ~CStatusDialogBase() override;

protected:
    virtual void onAbortButtonClick(wxCommandEvent& event) { event.Skip(); }

    wxStaticBitmap* bitmap;
    wxStaticText* statusText;
    wxGauge* progressBar;
    wxButton* abortButton;

private:
    void abortClicked(wxCommandEvent& event) { onAbortButtonClick(event); }
};

}  // namespace common::dialog::wx
