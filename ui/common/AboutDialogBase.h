// The generated layout of the about dialog: header picture, product name and
// copyright, a scrollable list of links, a close button.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace common::dialog::wx {

class CAboutDialogBase : public wxDialog {
public:
    CAboutDialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                     const wxSize& size, long style);
    ~CAboutDialogBase() override;

protected:
    // Lets the click travel on by default.
    virtual void onCloseButtonClick(wxCommandEvent& event) { event.Skip(); }

    wxStaticBitmap* headerBitmap;
    wxPanel* headerPanel;
    wxStaticBitmap* logoBitmap;
    wxStaticText* titleText;
    wxStaticText* copyrightText;
    wxStaticLine* upperLine;
    wxScrolledWindow* linkArea;
    wxStaticLine* lowerLine;
    wxPanel* buttonPanel;
    wxButton* closeButton;

private:
    void closeClicked(wxCommandEvent& event) { onCloseButtonClick(event); }
};

}  // namespace common::dialog::wx
