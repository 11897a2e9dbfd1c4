/*
 * Adds a title panel and three language boxes to the base dialog's layout, then uses the dialog to
 * ask for a source and a target language. Callers add source languages, may preselect one, show
 * the dialog modally and read both languages back. OK ends the dialog only after validate passes.
 * The prompt class runs this whole sequence for the settings interface.
 */
#include "formats/tmx/DialogSettings.h"

#include <wx/log.h>

#include "ui/components/TitlePanel.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::tmx {

CDialogSettings::CDialogSettings(wxWindow* parent) : CDialogSettingsBase(parent) {
    wxBitmap* picture = vexa::get<wxutil::CSkinManager>()->getBitmap(wxS("32x32_options.png"));
    auto* title = new components::CTitlePanel(
        this, wxID_ANY,
        vexa::localizeWx(vexa::String("plv.formats.tmx.CDialogSettings.title.caption"),
                         vexa::String("Languages of the translation memory")),
        wxEmptyString, picture ? *picture : wxNullBitmap);
    // Inserted at index 0 so that the title sits above the grid the base constructor already
    // added.
    mainSizer->Insert(0, title, 0, wxEXPAND, 0);

    const wxString name = wxS("comboBox");
    sourceBox = new components::CComboBoxLanguageCountry(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                                         wxDefaultSize, wxArrayString(), 0, wxDefaultValidator, name);
    // The boxes go into the holders the base leaves empty. The source box fills its cell, while
    // the target language and country boxes share one horizontal row.
    sourceHolder->Add(sourceBox, 1, wxEXPAND | wxALL, 5);
    targetLanguageBox = new components::CComboBoxLanguage(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                                          wxDefaultSize, wxArrayString(), 0, wxDefaultValidator, name);
    targetHolder->Add(targetLanguageBox, 1, wxEXPAND | wxALL, 5);
    targetCountryBox = new components::CComboBoxCountry(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                                        wxDefaultSize, wxArrayString(), 0, wxDefaultValidator, name);
    targetHolder->Add(targetCountryBox, 1, wxEXPAND | wxALL, 5);
    targetCountryBox->fillCountries();
    Layout();
}

void CDialogSettings::addSourceLanguage(const orv_lang::CLanguageID& language) {
    sourceBox->addLanguage(language);
    // The box is refilled after each added language, so it always lists every language added so
    // far.
    sourceBox->fill();
}

void CDialogSettings::selectSourceLanguage(const orv_lang::CLanguageID& language) {
    sourceBox->selectLanguage(language);
}

orv_lang::CLanguageID CDialogSettings::getSourceLanguage() const { return sourceBox->getSelectedLanguage(); }

orv_lang::CLanguageID CDialogSettings::getTargetLanguage() const {
    return orv_lang::CLanguageID(targetLanguageBox->getSelectedLanguage(), targetCountryBox->getSelectedCountry(),
                                 orv_lang::ByLanguageTag);
}

int CDialogSettings::ShowModal() {
    // Fit runs first because the title and the boxes were added after the base layout sized the
    // dialog.
    Fit();
    Layout();
    return CDialogSettingsBase::ShowModal();
}

bool CDialogSettings::validate() {
    // A selection of 0 or below counts as no choice, so wxNOT_FOUND and the box's first entry both
    // fail here.
    if (sourceBox->GetSelection() <= 0) {
        wxLogMessage(wxS("%s"), vexa::localizeWx(vexa::String("plv.formats.tmx.CDialogSettings.select_source_language"),
                                                 vexa::String("Please select a source language.")));
        sourceBox->SetFocus();
        return false;
    }
    bool languageChosen = targetLanguageBox->GetSelection() > 0;
    bool countryChosen = targetCountryBox->GetSelection() > 0;
    if (languageChosen && countryChosen) return true;
    wxLogMessage(wxS("%s"), vexa::localizeWx(vexa::String("plv.formats.tmx.CDialogSettings.select_target_language"),
                                             vexa::String("Please select a target language.")));
    // When both target parts are missing, the country box ends up with the focus because it is set
    // last.
    if (!languageChosen) targetLanguageBox->SetFocus();
    if (!countryChosen) targetCountryBox->SetFocus();
    return false;
}

// With Cancel at hand the close box means the same: the dialog can always be
// left, and the load then ends as cancelled.
void CDialogSettings::onClose(wxCloseEvent& event) {
    if (IsModal()) EndModal(wxID_CANCEL);
    else event.Skip();
}

void CDialogSettings::onOkClick(wxCommandEvent&) {
    // The OK button has wxID_ANY and so no built-in dialog action; the dialog ends here, and only
    // with a valid choice.
    if (validate()) EndModal(wxID_OK);
}

bool CDialogSettingsPrompt::askLanguages(const std::vector<orv_lang::CLanguageID>& languages,
                                         const orv_lang::CLanguageID& preselected, orv_lang::CLanguageID& source,
                                         orv_lang::CLanguageID& target) {
    CDialogSettings dialog(nullptr);
    for (const auto& language : languages) dialog.addSourceLanguage(language);
    if (!preselected.isEmpty()) dialog.selectSourceLanguage(preselected);
    // On any result but wxID_OK, false is returned and source and target are left untouched.
    if (dialog.ShowModal() != wxID_OK) return false;
    source = dialog.getSourceLanguage();
    target = dialog.getTargetLanguage();
    return true;
}

}  // namespace plv::formats::tmx

// Makes the dialog prompt the object created whenever an ITmxSettings is requested.
vexa::P<plv::formats::tmx::ITmxSettings>& vexa::Creator<plv::formats::tmx::ITmxSettings>::create(P<Type>& out) {
    return createObjectAs<plv::formats::tmx::CDialogSettingsPrompt>(out);
}
