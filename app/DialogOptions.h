// The settings dialog: start-up, verification and difference switches,
// spelling with the installed dictionaries, the default source language and
// the translator's personal details. Values are read from the configuration
// when it opens and written back, and saved, on OK; dictionaries are
// installed and removed at once.
#pragma once

#include "app/DialogOptionsBase.h"

namespace plv {

namespace components {
class CComboBoxCountry;
class CComboBoxLanguage;
class CSpellCheckListCtrl;
}  // namespace components

class CDialogOptions : public CDialogOptionsBase {
public:
    enum EPage { pageGeneral = 0, pageSpelling = 1, pageSourceLanguage = 2, pagePersonal = 3 };
    // OK ends the dialog with this code, Cancel and the close box with wxID_CANCEL.
    static constexpr int accepted = 4;
    enum EId { idDictionaryList = 6000, idLanguageBox = 6001 };

    CDialogOptions(wxWindow* parent, int firstPage);

    components::CSpellCheckListCtrl* getDictionaryList() const { return dictionaryList; }
    components::CComboBoxLanguage* getLanguageBox() const { return languageBox; }
    components::CComboBoxCountry* getCountryBox() const { return countryBox; }

    // Install road without the file dialog: installs the file and refills the
    // list; a refused file is shown in an error box.
    void installDictionaryFile(const wxString& path);

protected:
    void onUpdateSpellingControls(wxUpdateUIEvent& event) override;
    void onInstallDictionary(wxCommandEvent& event) override;
    void onUninstallDictionary(wxCommandEvent& event) override;
    void onUpdateUninstall(wxUpdateUIEvent& event) override;
    void onOK(wxCommandEvent& event) override;
    virtual void onUpdateSourceLanguage(wxUpdateUIEvent& event);

private:
    void loadValues();
    void storeValues();

    components::CSpellCheckListCtrl* dictionaryList = nullptr;
    components::CComboBoxLanguage* languageBox = nullptr;
    components::CComboBoxCountry* countryBox = nullptr;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace plv
