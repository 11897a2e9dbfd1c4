// The layout of the TMX settings dialog: the source language, the target
// language and country, and the OK and Cancel buttons.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace plv::formats::tmx {

class CDialogSettingsBase : public wxDialog {
public:
    CDialogSettingsBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(507, 146),
                        long style = wxDEFAULT_DIALOG_STYLE);
    ~CDialogSettingsBase() override;

protected:
    virtual void onClose(wxCloseEvent& event) { event.Skip(); }
    virtual void onOkClick(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* mainSizer;
    wxStaticText* sourceLabel;
    wxBoxSizer* sourceHolder;
    wxStaticText* targetLabel;
    wxBoxSizer* targetHolder;
    wxStaticLine* line;
    wxButton* okButton;
    wxButton* cancelButton;

private:
    void closed(wxCloseEvent& event) { onClose(event); }
    void okClicked(wxCommandEvent& event) { onOkClick(event); }
};

}  // namespace plv::formats::tmx
