// The layout of the language-id converter: a language grid (combo box and
// the two ISO 639 codes), a country grid (combo box and the ISO 3166 code),
// the Windows locale id and an OK button.
#pragma once

#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace plv {

namespace components {
class CComboBoxLanguage;
class CComboBoxCountry;
}  // namespace components

class CDialogLanguageIdBase : public wxDialog {
public:
    CDialogLanguageIdBase(wxWindow* parent, wxWindowID id, const wxString& title,
                          const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                          long style = wxDEFAULT_DIALOG_STYLE);
    ~CDialogLanguageIdBase() override;

protected:
    virtual void onLanguageCode2Changed(wxCommandEvent& event) { event.Skip(); }
    virtual void onLanguageCode3Changed(wxCommandEvent& event) { event.Skip(); }
    virtual void onCountryCodeChanged(wxCommandEvent& event) { event.Skip(); }
    virtual void onLcidChanged(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* mainSizer;
    wxStaticText* languageLabel;
    components::CComboBoxLanguage* languageBox;
    wxStaticText* languageCode2Label;
    wxTextCtrl* languageCode2Field;
    wxStaticText* languageCode3Label;
    wxTextCtrl* languageCode3Field;
    wxStaticText* countryLabel;
    components::CComboBoxCountry* countryBox;
    wxStaticText* countryCodeLabel;
    wxTextCtrl* countryCodeField;
    wxStaticText* lcidLabel;
    wxTextCtrl* lcidField;

private:
    void code2Changed(wxCommandEvent& event) { onLanguageCode2Changed(event); }
    void code3Changed(wxCommandEvent& event) { onLanguageCode3Changed(event); }
    void countryChanged(wxCommandEvent& event) { onCountryCodeChanged(event); }
    void lcidChanged(wxCommandEvent& event) { onLcidChanged(event); }
};

}  // namespace plv
