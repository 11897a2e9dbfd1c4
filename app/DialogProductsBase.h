// The layout of the products dialog: a panel for the product list with Send,
// Remove and Add below it, the recent files with "Show at startup" for the
// start-up overview, and Open and Cancel.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace plv {

class CDialogProductsBase : public wxDialog {
public:
    CDialogProductsBase(wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                        long style = wxDEFAULT_DIALOG_STYLE);
    ~CDialogProductsBase() override;

protected:
    virtual void onSendClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onSelectionUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void onRemoveProductClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onAddProductClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onOpenClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onCancelClick(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* mainSizer;
    wxPanel* productPanel;
    wxBoxSizer* productPanelSizer;
    wxButton* sendButton;
    wxButton* removeButton;
    wxButton* addButton;
    wxPanel* recentFilesPanel;
    wxStaticText* recentFilesLabel;
    wxListBox* recentFilesList;
    wxCheckBox* showAtStartup;
    wxButton* openButton;
    wxButton* cancelButton;

private:
    void sendClicked(wxCommandEvent& event) { onSendClick(event); }
    void selectionUpdateUI(wxUpdateUIEvent& event) { onSelectionUpdateUI(event); }
    void removeClicked(wxCommandEvent& event) { onRemoveProductClick(event); }
    void addClicked(wxCommandEvent& event) { onAddProductClick(event); }
    void openClicked(wxCommandEvent& event) { onOpenClick(event); }
    void cancelClicked(wxCommandEvent& event) { onCancelClick(event); }
};

}  // namespace plv
