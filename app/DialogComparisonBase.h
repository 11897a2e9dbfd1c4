// The layouts of the comparison: Configuration above, the filter tree and
// the list split side by side, Accept, Close and Cancel below; and the small
// configuration dialog with its two choices.
#pragma once

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

namespace plv {

// Provides layout only: the buttons act through the protected handlers that derived dialogs
// override. The child pointers belong to the dialog's window tree.
class CDialogComparisonBase : public wxDialog {
public:
    // The default size is 709 by 621. CDialogComparison resizes itself to 800 by 600 afterwards.
    CDialogComparisonBase(wxWindow* parent, wxWindowID id, const wxString& title,
                          const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(709, 621),
                          long style = wxDEFAULT_DIALOG_STYLE | wxMAXIMIZE_BOX | wxRESIZE_BORDER);
    ~CDialogComparisonBase() override;

protected:
    // Each default handler skips the event, so a button with no override falls through to normal
    // processing.
    virtual void onConfigurationClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onAcceptClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onAcceptUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void onCloseClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onCancelClick(wxCommandEvent& event) { event.Skip(); }

    // The sizers and panels stay reachable so that a derived dialog can insert its own controls,
    // as the comparison dialog does with the list, tree and search panel.
    wxBoxSizer* mainSizer;
    wxButton* configurationButton;
    wxSplitterWindow* splitter;
    wxPanel* leftPanel;
    wxBoxSizer* leftSizer;
    wxPanel* rightPanel;
    wxBoxSizer* rightSizer;
    wxButton* acceptButton;
    wxButton* closeButton;
    wxButton* cancelButton;

private:
    // Resets the sash to 200 once and then unbinds.
    void splitterOnIdle(wxIdleEvent& event);
};

// Holds the "based on" and "take" choices. Their entries are filled by the derived dialog.
class CDialogComparisonConfigurationBase : public wxDialog {
public:
    CDialogComparisonConfigurationBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                       const wxPoint& position = wxDefaultPosition,
                                       const wxSize& size = wxSize(330, 137), long style = wxDEFAULT_DIALOG_STYLE);
    ~CDialogComparisonConfigurationBase() override;

protected:
    // The base version only skips, so OK acts like a plain wxID_OK button unless it is overridden.
    virtual void onOkClick(wxCommandEvent& event) { event.Skip(); }

    // Both choices start empty, and the derived constructor appends their entries and sets the
    // selection.
    wxChoice* basedOnChoice;
    wxChoice* takeChoice;
    wxButton* okButton;
    wxButton* cancelButton;
};

}  // namespace plv
