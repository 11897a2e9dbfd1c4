// The layout of the project properties: name and version; translator, mail
// and comment; language, country and their native names; the creation tool.
#pragma once

#include <array>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace plv {

namespace components {
class CComboBoxLanguage;
class CComboBoxCountry;
}  // namespace components

// Keeps pointers to every control it builds so derived classes can fill and read them; the
// controls themselves are children of this panel.
class CPanelProjectPropertiesBase : public wxPanel {
public:
    CPanelProjectPropertiesBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~CPanelProjectPropertiesBase() override;

protected:
    // The default only calls Skip so the event keeps propagating; an override reacts to edits in
    // any of the seven editable text fields.
    virtual void onPropertyChanged(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* panelSizer;
    wxBoxSizer* column;
    wxStaticText* nameLabel;
    wxTextCtrl* nameField;
    wxStaticText* versionLabel;
    wxTextCtrl* versionField;
    wxStaticText* translatorLabel;
    wxTextCtrl* translatorField;
    wxStaticText* mailLabel;
    wxTextCtrl* mailField;
    wxStaticText* commentLabel;
    wxTextCtrl* commentField;
    wxStaticText* languageLabel;
    components::CComboBoxLanguage* languageBox;
    wxStaticText* languageNativeLabel;
    wxTextCtrl* languageNativeField;
    wxStaticText* countryLabel;
    components::CComboBoxCountry* countryBox;
    wxStaticText* countryNativeLabel;
    wxTextCtrl* countryNativeField;
    wxStaticText* creationToolLabel;
    wxTextCtrl* creationToolField;

private:
    // The free-text fields routed to onPropertyChanged. The two combo boxes and the disabled
    // creation-tool field are excluded. The pointers are valid only once the constructor has
    // assigned them.
    std::array<wxTextCtrl*, 7> editableFields() const {
        return {nameField, versionField, translatorField, mailField, commentField, languageNativeField,
                countryNativeField};
    }
};

}  // namespace plv
