// Asks for the source language when the file opened has no counterpart in
// the default source language; offers the languages found beside it.
#pragma once

#include "ui/components/DialogLanguageSelectBase.h"
#include "ui/components/LanguageComboBoxes.h"

namespace plv::components {

class CDialogLanguageSelect : public CDialogLanguageSelectBase {
public:
    explicit CDialogLanguageSelect(wxWindow* parent);

    // The number of languages offered afterwards.
    int addLanguage(const orv_lang::CLanguageID& language);
    // The neutral ID while "<Please Select>" is chosen.
    orv_lang::CLanguageID getSelectedLanguage() const { return languageBox->getSelectedLanguage(); }
    // wxID_OK after OK with a language, wxID_CANCEL after Skip.
    int ShowModal() override;

    CComboBoxLanguageCountry* getLanguageBox() const { return languageBox; }
    wxButton* getOkButton() const { return okButton; }
    wxButton* getSkipButton() const { return skipButton; }

protected:
    void onOKClick(wxCommandEvent& event) override;
    void onSkipClick(wxCommandEvent& event) override;

private:
    CComboBoxLanguageCountry* languageBox;
};

}  // namespace plv::components
