// The layout of the edit dialog: the default text above, the translation
// below, split; buttons that copy the default text or its placeholders and
// open the search; Previous, Next, OK and Cancel.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace plv {

class CDialogEditTranslationBase : public wxDialog {
public:
    // By default the dialog is 714 by 480, resizable, and asks for all key events (wxWANTS_CHARS).
    CDialogEditTranslationBase(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(714, 480),
                               long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxWANTS_CHARS);
    ~CDialogEditTranslationBase() override;

protected:
    // Each default skips the event so that it keeps propagating when a derived class does not
    // override the handler.
    virtual void onCopyTextClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onCopyPlaceholdersClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onSearchClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onPreviousClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onPreviousUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void onNextClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onNextUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void onOkClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onCancelClick(wxCommandEvent& event) { event.Skip(); }

    // These pointers refer to children created in the constructor; wxWidgets destroys the child
    // windows with the dialog.
    wxPanel* topPanel;
    wxSplitterWindow* splitter;
    wxPanel* upperPane;
    // upperSizer and editorSizer are exposed so that a derived class can add its own controls to
    // the two panes.
    wxBoxSizer* upperSizer;
    wxStaticBitmap* sourceFlag;
    wxStaticText* defaultTextLabel;
    wxPanel* lowerPane;
    wxStaticBitmap* targetFlag;
    wxStaticText* translationLabel;
    wxPanel* editorPanel;
    wxBoxSizer* editorSizer;
    wxButton* copyTextButton;
    wxButton* copyPlaceholdersButton;
    wxButton* searchButton;
    wxButton* previousButton;
    wxButton* nextButton;
    wxButton* okButton;
    wxButton* cancelButton;

private:
    // Bound to the splitter's idle event in the constructor and unbound the first time it runs.
    void splitterOnIdle(wxIdleEvent& event);
};

}  // namespace plv
