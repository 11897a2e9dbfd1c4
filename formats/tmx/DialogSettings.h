// The TMX settings dialog: which of the file's languages is the source, and
// which language and country the target. OK takes only complete choices;
// Cancel and the close box end the dialog without one.
#pragma once

#include "formats/tmx/DialogSettingsBase.h"
#include "formats/tmx/TmxSettings.h"
#include "ui/components/LanguageComboBoxes.h"

namespace plv::formats::tmx {

class CDialogSettings : public CDialogSettingsBase {
public:
    explicit CDialogSettings(wxWindow* parent);

    void addSourceLanguage(const orv_lang::CLanguageID& language);
    void selectSourceLanguage(const orv_lang::CLanguageID& language);
    orv_lang::CLanguageID getSourceLanguage() const;
    // The chosen language with the chosen country.
    orv_lang::CLanguageID getTargetLanguage() const;
    // wxID_OK or wxID_CANCEL.
    int ShowModal() override;
    // False, with a message and the focus on what is missing, unless a source
    // and a target language and country are chosen.
    bool validate();

    components::CComboBoxLanguageCountry* getSourceBox() const { return sourceBox; }
    components::CComboBoxLanguage* getTargetLanguageBox() const { return targetLanguageBox; }
    components::CComboBoxCountry* getTargetCountryBox() const { return targetCountryBox; }

protected:
    void onClose(wxCloseEvent& event) override;
    void onOkClick(wxCommandEvent& event) override;

private:
    components::CComboBoxLanguage* targetLanguageBox;
    components::CComboBoxCountry* targetCountryBox;
    components::CComboBoxLanguageCountry* sourceBox;
};

// The application's answer to the TMX project's question: the dialog.
class CDialogSettingsPrompt : public vexa::CObject, public virtual ITmxSettings {
public:
    bool askLanguages(const std::vector<orv_lang::CLanguageID>& languages, const orv_lang::CLanguageID& preselected,
                      orv_lang::CLanguageID& source, orv_lang::CLanguageID& target) override;
};

}  // namespace plv::formats::tmx
