// The layout of the INI settings dialog: the rows "Format:", "Escaping:" and
// "Quotes:", each with a place for its list, and the OK button.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace plv::formats::inifile {

class CDialogSettingsBase : public wxDialog {
public:
    CDialogSettingsBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(475, 332),
                        long style = wxDEFAULT_DIALOG_STYLE);
    ~CDialogSettingsBase() override;

protected:
    virtual void onClose(wxCloseEvent& event) { event.Skip(); }
    virtual void onOkClick(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* mainSizer;
    wxStaticText* formatLabel;
    wxBoxSizer* formatHolder;
    wxStaticText* escapingLabel;
    wxBoxSizer* escapingHolder;
    wxStaticText* quotesLabel;
    wxBoxSizer* quotesHolder;
    wxStaticLine* line;
    wxButton* okButton;

private:
    void closed(wxCloseEvent& event) { onClose(event); }
    void okClicked(wxCommandEvent& event) { onOkClick(event); }
};

}  // namespace plv::formats::inifile
