// The layout of the options dialog: a notebook with the pages "General",
// "Spelling", "Default Source Language" and "Personal Settings", and OK and
// Cancel below.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/hyperlink.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace plv {

// A dialog whose controls a derived class reaches through the protected pointers; its reactions
// come from overriding the protected virtual hooks.
class CDialogOptionsBase : public wxDialog {
public:
    CDialogOptionsBase(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxDEFAULT_DIALOG_STYLE);
    ~CDialogOptionsBase() override;

    // The addresses behind the two dictionary links.
    static const char* officeDictionariesAddress;
    // Static members, so every instance of the dialog uses the same pair of values.
    static const char* mailClientDictionariesAddress;

protected:
    // Each default hook only calls Skip, which lets wxWidgets keep looking for another handler; an
    // override decides for itself whether to skip.
    virtual void onUpdateSpellingControls(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void onInstallDictionary(wxCommandEvent& event) { event.Skip(); }
    virtual void onUninstallDictionary(wxCommandEvent& event) { event.Skip(); }
    virtual void onUpdateUninstall(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void onOK(wxCommandEvent& event) { event.Skip(); }

    // Raw pointers to the dialog's sizers and controls, protected so a derived class reads and
    // sets the controls directly.
    wxBoxSizer* mainSizer;
    wxNotebook* notebook;
    wxPanel* generalPage;
    wxCheckBox* splashCheck;
    wxCheckBox* productsAtStartCheck;
    wxCheckBox* warningsCheck;
    wxCheckBox* verifyCheck;
    wxCheckBox* diffCheck;
    wxPanel* spellingPage;
    // Of the page sizers, only the spelling page's sizer is kept as a member, so a derived class
    // can change that page's layout.
    wxBoxSizer* spellingSizer;
    wxCheckBox* spellingCheck;
    wxCheckBox* sourceSpellingCheck;
    wxButton* installButton;
    wxButton* uninstallButton;
    wxStaticText* linkCaption;
    wxHyperlinkCtrl* officeLink;
    wxHyperlinkCtrl* mailClientLink;
    wxPanel* sourceLanguagePage;
    wxCheckBox* findCheck;
    wxStaticText* languageLabel;
    wxPanel* languageHolder;
    wxStaticText* countryLabel;
    wxPanel* countryHolder;
    wxPanel* personalPage;
    wxStaticText* translatorLabel;
    wxTextCtrl* translatorField;
    wxStaticText* mailLabel;
    wxTextCtrl* mailField;
    wxStaticText* commentLabel;
    wxTextCtrl* commentField;
    wxButton* okButton;
    wxButton* cancelButton;

private:
    // Each private forwarder passes its event unchanged to the matching virtual hook, so a handler
    // bound to it reaches a derived override through virtual dispatch.
    void spellingControlsUpdateUI(wxUpdateUIEvent& event) { onUpdateSpellingControls(event); }
    void installClicked(wxCommandEvent& event) { onInstallDictionary(event); }
    void uninstallClicked(wxCommandEvent& event) { onUninstallDictionary(event); }
    void uninstallUpdateUI(wxUpdateUIEvent& event) { onUpdateUninstall(event); }
    void okClicked(wxCommandEvent& event) { onOK(event); }
};

}  // namespace plv
