/*
 * Puts a title panel with the information icon above the base layout and a language/country box
 * into its content panel. OK closes with wxID_OK unless the item at index 0 is chosen, in which
 * case a message asks for a language and the dialog stays open. Skip closes with wxID_CANCEL.
 */
#include "ui/components/DialogLanguageSelect.h"

#include <wx/artprov.h>
#include <wx/msgdlg.h>

#include "ui/common/DialogHelpers.h"
#include "ui/components/TitlePanel.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

namespace {

// Passes the key together with the English text to the localizer.
wxString localized(const char* key, const char* english) {
    return vexa::localizeWx(vexa::String(key), vexa::String(english));
}

}  // namespace

CDialogLanguageSelect::CDialogLanguageSelect(wxWindow* parent)
    : CDialogLanguageSelectBase(parent, wxID_ANY, wxString()) {
    SetTitle(localized("plv.components.CDialogLanguageSelect.title", "Information"));
    const wxBitmap information = wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_OTHER);
    auto* title = new CTitlePanel(
        this, wxID_ANY, localized("plv.components.CDialogLanguageSelect.title.caption", "Source Language"),
        localized("plv.components.CDialogLanguageSelect.title.text",
                  "There are no files with the appropriate source language. Please select one of the other possible "
                  "source languages."),
        information);
    // Inserting at index 0 puts the title above the row the base class built.
    mainSizer->Insert(0, title, 0, wxEXPAND, 0);
    // The box's parent is contentPanel because contentSizer is that panel's sizer.
    languageBox = new CComboBoxLanguageCountry(contentPanel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                               wxArrayString(), 0, wxDefaultValidator, wxS("comboBox"));
    contentSizer->Add(languageBox, 0, wxEXPAND, 0);
    Layout();
    Fit();
}

// Each added language refills the whole box. The answer is the item count less one; for example,
// three items give 2.
int CDialogLanguageSelect::addLanguage(const orv_lang::CLanguageID& language) {
    languageBox->addLanguage(language);
    languageBox->fill();
    return int(languageBox->GetCount()) - 1;
}

int CDialogLanguageSelect::ShowModal() {
    // Languages are added after construction, so layout and size are worked out again just before
    // showing.
    Layout();
    Fit();
    return CDialogLanguageSelectBase::ShowModal();
}

void CDialogLanguageSelect::onOKClick(wxCommandEvent&) {
    // Index 0 is refused; any other selection index ends the dialog with wxID_OK.
    if (languageBox->GetSelection() != 0) {
        common::dialog::wx::endDialog(*this, wxID_OK);
        return;
    }
    wxMessageBox(localized("plv.components.CDialogLanguageSelect.message", "Please select a source language."),
                 localized("plv.components.CDialogLanguageSelect.title", "Information"), wxOK | wxICON_INFORMATION,
                 this);
}

void CDialogLanguageSelect::onSkipClick(wxCommandEvent&) {
    common::dialog::wx::endDialog(*this, wxID_CANCEL);
}

}  // namespace plv::components
