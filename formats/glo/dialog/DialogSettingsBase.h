// The layout of the GLO settings dialog: the source language, the target
// language (a column of the file or a new language and country), the
// escaping, and the OK and Cancel buttons.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>

namespace plv::formats::glofile {

class CDialogSettingsBase : public wxDialog {
public:
    CDialogSettingsBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(698, 271),
                        long style = wxDEFAULT_DIALOG_STYLE);
    ~CDialogSettingsBase() override;

protected:
    virtual void onClose(wxCloseEvent& event) { event.Skip(); }
    virtual void onExistingSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void onCreateNewSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void onOkClick(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* mainSizer;
    wxStaticBoxSizer* sourceBox;
    wxStaticBoxSizer* targetBox;
    wxFlexGridSizer* targetGrid;
    wxRadioButton* existingButton;
    wxBoxSizer* existingHolder;
    wxRadioButton* createNewButton;
    wxBoxSizer* newHolder;
    wxStaticBoxSizer* escapingBox;
    wxStaticLine* line;
    wxButton* okButton;
    wxButton* cancelButton;

private:
    void closed(wxCloseEvent& event) { onClose(event); }
    void existingClicked(wxCommandEvent& event) { onExistingSelected(event); }
    void createNewClicked(wxCommandEvent& event) { onCreateNewSelected(event); }
    void okClicked(wxCommandEvent& event) { onOkClick(event); }
};

}  // namespace plv::formats::glofile
