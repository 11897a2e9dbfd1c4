// The GLO settings dialog: the source column, the target (an existing column
// or a new language and country) and the escaping. In codec-only mode it asks
// for the escaping alone. OK takes only complete choices; Cancel and the
// close box end the dialog without one.
#pragma once

#include "formats/glo/dialog/DialogSettingsBase.h"
#include "formats/glo/GloSettings.h"
#include "ui/components/FormatComboBoxes.h"
#include "ui/components/LanguageComboBoxes.h"

namespace plv::formats::glofile {

class CDialogSettings : public CDialogSettingsBase {
public:
    CDialogSettings(wxWindow* parent, bool codecOnly);

    void addSourceLanguage(const orv_lang::CLanguageID& language);
    void addTargetLanguage(const orv_lang::CLanguageID& language);
    // wxID_OK or wxID_CANCEL.
    int ShowModal() override;
    orv_lang::CLanguageID getSourceLanguage() const { return sourceList->getSelectedLanguage(); }
    // The existing column chosen, or the new language with the new country.
    orv_lang::CLanguageID getTargetLanguage() const;
    vexa::P<core::IStringCodec> getCodec() const { return escapeList->getSelectedCodec(); }
    // False, with a message and the focus on what is missing, unless the
    // choices are complete.
    bool check();

    components::CComboBoxLanguageCountry* getSourceList() const { return sourceList; }
    components::CComboBoxLanguageCountry* getExistingList() const { return existingList; }
    components::CComboBoxLanguage* getNewLanguageList() const { return newLanguageList; }
    components::CComboBoxCountry* getNewCountryList() const { return newCountryList; }
    components::CComboBoxEscape* getEscapeList() const { return escapeList; }
    wxRadioButton* getExistingButton() const { return existingButton; }
    wxRadioButton* getCreateNewButton() const { return createNewButton; }
    // Selects "existing:" or "create new:" as a click does.
    void chooseExisting(bool existing);

protected:
    void onClose(wxCloseEvent& event) override;
    void onExistingSelected(wxCommandEvent& event) override;
    void onCreateNewSelected(wxCommandEvent& event) override;
    void onOkClick(wxCommandEvent& event) override;

private:
    bool codecOnly;
    components::CComboBoxLanguageCountry* sourceList = nullptr;
    components::CComboBoxLanguageCountry* existingList = nullptr;
    components::CComboBoxLanguage* newLanguageList = nullptr;
    components::CComboBoxCountry* newCountryList = nullptr;
    components::CComboBoxEscape* escapeList = nullptr;
};

// The program's answer to the GLO project's questions: the dialog.
class CDialogSettingsPrompt : public vexa::CObject, public virtual IGloSettingsSource {
public:
    bool askSettings(const std::vector<orv_lang::CLanguageID>& languages, SGloSettings& settings) override;
    bool askCodec(vexa::P<core::IStringCodec>& codec) override;
};

// Installs the dialog as the format's settings source and registers the
// format; called at start-up, in the order of the format table. Returns true.
bool registerGloFileFormatWithDialog();

}  // namespace plv::formats::glofile
