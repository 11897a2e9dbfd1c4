/*
 * Builds the GLO settings dialog on its generated layout, checks its choices and wraps it as the
 * format's settings source. The constructor adds a title panel and, unless in codec-only mode, the
 * source, existing-target and new language and country combo boxes into the holders the base class
 * laid out. The escape list is added in both modes. The prompt fills both language lists from the
 * file's columns, shows the dialog modally and copies the choices out only on wxID_OK. OK goes
 * through check(), while Cancel and the close box end the dialog with wxID_CANCEL.
 */
#include "formats/glo/dialog/DialogSettings.h"

#include "formats/glo/GloFileFormat.h"

#include <wx/log.h>

#include "ui/components/TitlePanel.h"
#include "wxutil/src/wxutil/LanguageManager.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::glofile {

CDialogSettings::CDialogSettings(wxWindow* parent, bool codecOnly)
    : CDialogSettingsBase(parent, wxID_ANY, vexa::toWxString(vexa::String(wxutil::translate("Settings...")))),
      codecOnly(codecOnly) {
    // The skin may have no such bitmap; the title panel then gets wxNullBitmap rather than a
    // dereferenced null pointer.
    wxBitmap* picture = vexa::get<wxutil::CSkinManager>()->getBitmap(wxS("32x32_options.png"));
    auto* title = new components::CTitlePanel(
        this, wxID_ANY,
        vexa::localizeWx(vexa::String("plv.plugins.glofile.CDialogSettings.title.caption"),
                         vexa::String("Settings for the GLO-Format")),
        wxEmptyString, picture ? *picture : wxNullBitmap);
    // Index 0 puts the title above the boxes that the base constructor has already added to the
    // sizer.
    mainSizer->Insert(0, title, 0, wxEXPAND, 0);

    // In codec-only mode the language combo boxes are never created and stay null. That is why
    // check() returns before touching them and why getSourceList() gives nullptr.
    if (codecOnly) {
        mainSizer->Hide(sourceBox);
        mainSizer->Hide(targetBox);
    } else {
        sourceList = new components::CComboBoxLanguageCountry(sourceBox->GetStaticBox(), wxID_ANY);
        sourceBox->Add(sourceList, 0, wxEXPAND | wxALL, 5);
        existingList = new components::CComboBoxLanguageCountry(targetBox->GetStaticBox(), wxID_ANY);
        existingHolder->Add(existingList, 1, wxEXPAND | wxALL, 5);
        newLanguageList = new components::CComboBoxLanguage(targetBox->GetStaticBox(), wxID_ANY);
        newHolder->Add(newLanguageList, 1, wxEXPAND | wxALL, 5);
        newCountryList = new components::CComboBoxCountry(targetBox->GetStaticBox(), wxID_ANY);
        newCountryList->fillCountries();
        newHolder->Add(newCountryList, 1, wxEXPAND | wxALL, 5);
        // The toolkit always shows one button of a group selected, so the
        // dialog starts on "existing:" and the lists agree with it.
        chooseExisting(true);
    }
    escapeList = new components::CComboBoxEscape(escapingBox->GetStaticBox(), wxID_ANY);
    escapingBox->Add(escapeList, 0, wxEXPAND | wxALL, 5);
    Layout();
}

void CDialogSettings::addSourceLanguage(const orv_lang::CLanguageID& language) {
    sourceList->addLanguage(language);
    sourceList->fill();
}

void CDialogSettings::addTargetLanguage(const orv_lang::CLanguageID& language) {
    existingList->addLanguage(language);
    existingList->fill();
}

orv_lang::CLanguageID CDialogSettings::getTargetLanguage() const {
    // The radio button decides which target is read, not which list happens to have a selection.
    if (existingButton->GetValue()) return existingList->getSelectedLanguage();
    // A new target joins the two lists into one ID; French with France gives fr-FR in the tests.
    return orv_lang::CLanguageID(newLanguageList->getSelectedLanguage(), newCountryList->getSelectedCountry(),
                                 orv_lang::ByLanguageTag);
}

int CDialogSettings::ShowModal() {
    // Fit sizes the dialog to the controls added after the base layout was built, such as the
    // title and the combo boxes, which the base's fixed default size does not account for.
    Fit();
    Layout();
    return CDialogSettingsBase::ShowModal();
}

void CDialogSettings::chooseExisting(bool existing) {
    existingButton->SetValue(existing);
    createNewButton->SetValue(!existing);
    // Only the side that is chosen stays editable, so getTargetLanguage never reads a list the
    // user could not use.
    existingList->Enable(existing);
    newLanguageList->Enable(!existing);
    newCountryList->Enable(!existing);
}

bool CDialogSettings::check() {
    if (codecOnly) return true;
    // Item 0 is the "<Please Select>" entry, so both a selection of 0 and wxNOT_FOUND (-1) count
    // as nothing chosen.
    if (sourceList->GetSelection() <= 0) {
        wxLogMessage(wxS("%s"), vexa::localizeWx(vexa::String("plv.plugins.GLOFile.CDialogSettings.select_source_language"),
                                                 vexa::String("Please select a source language.")));
        sourceList->SetFocus();
        return false;
    }
    const bool existing = existingButton->GetValue();
    // A target counts only together with its mode: an existing column needs "existing:" on, and a
    // new target needs both a language and a country past their first entries.
    if (existing && existingList->GetSelection() > 0) return true;
    const bool languageChosen = newLanguageList->GetSelection() > 0;
    const bool countryChosen = newCountryList->GetSelection() > 0;
    if (!existing && languageChosen && countryChosen) return true;
    wxLogMessage(wxS("%s"), vexa::localizeWx(vexa::String("plv.plugins.GLOFile.CDialogSettings.select_target_language"),
                                             vexa::String("Please select a target language.")));
    // The focus goes to the first missing piece: the existing list, else the language list, else
    // the country list.
    if (existing) {
        existingList->SetFocus();
    } else if (!languageChosen) {
        newLanguageList->SetFocus();
    } else {
        newCountryList->SetFocus();
    }
    return false;
}

// With Cancel at hand the close box means the same: the dialog can always be
// left, even for a file whose languages offer nothing to choose.
void CDialogSettings::onClose(wxCloseEvent& event) {
    // Outside a modal loop, Skip lets the default close handling run.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        event.Skip();
}

void CDialogSettings::onExistingSelected(wxCommandEvent&) {
    chooseExisting(true);
}

void CDialogSettings::onCreateNewSelected(wxCommandEvent&) {
    chooseExisting(false);
}

void CDialogSettings::onOkClick(wxCommandEvent&) {
    // On failure the dialog stays open; check() has already logged its message and moved the
    // focus.
    if (check()) EndModal(wxID_OK);
}

bool CDialogSettingsPrompt::askSettings(const std::vector<orv_lang::CLanguageID>& languages, SGloSettings& settings) {
    // The dialog lives on the stack with no parent and is destroyed when the method returns, after
    // its choices have been copied out.
    CDialogSettings dialog(nullptr, false);
    for (const auto& language : languages) {
        // Each language goes into both lists in the given order, and each add refills the list.
        dialog.addSourceLanguage(language);
        dialog.addTargetLanguage(language);
    }
    // Any result other than wxID_OK leaves settings untouched.
    if (dialog.ShowModal() != wxID_OK) return false;
    settings.source = dialog.getSourceLanguage();
    settings.target = dialog.getTargetLanguage();
    settings.codec = dialog.getCodec();
    return true;
}

bool CDialogSettingsPrompt::askCodec(vexa::P<core::IStringCodec>& codec) {
    CDialogSettings dialog(nullptr, true);
    if (dialog.ShowModal() != wxID_OK) return false;
    codec = dialog.getCodec();
    return true;
}

bool registerGloFileFormatWithDialog() {
    // This replaces whatever settings source is installed (by default none) before the format is
    // registered, then returns registerGloFileFormat's result.
    vexa::get<IGloSettingsSource>() = vexa::makeObject<CDialogSettingsPrompt>();
    return registerGloFileFormat();
}

}  // namespace plv::formats::glofile
