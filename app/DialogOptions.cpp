/*
 * Runs the options dialog that CDialogOptionsBase lays out. The constructor adds the dictionary
 * list and the language and country boxes in the places the base leaves for them, opens the
 * requested page and fills every control from the configuration through loadValues. OK validates
 * the mail field and every page; only then does storeValues write the controls back and save, and
 * the dialog ends with accepted. Update-UI handlers enable the dictionary list while spelling is
 * on, and the two language boxes while source-file search is on. Install and uninstall act on the
 * spell-check manager at once and refill the list.
 */
#include "app/DialogOptions.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "app/DialogTitle.h"
#include "app/LayoutText.h"
#include "core/ConfigManager.h"
#include "core/SpellCheckManager.h"
#include "core/WxText.h"
#include "formats/core/LanguageFileHelpers.h"
#include "framework/core/Create.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/StringLocalizer.h"
#include "ui/common/DialogHelpers.h"
#include "ui/components/FileDialogFilter.h"
#include "ui/components/LanguageComboBoxes.h"
#include "ui/components/MailValidator.h"
#include "ui/components/SpellCheckListCtrl.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

// The keys of the "General" check boxes, in the order of the page; every one
// defaults to set.
constexpr const char* generalKeys[] = {"windows/showsplash", "/windows/showproductsatstartup",
                                       "/windows/showwarningsanderrors", "verifier/verify_after_opening_file",
                                       "show_diff"};

// This key holds a language-country tag, en-us by default when read in loadValues.
const wxString sourceLanguageKey = "default_source_langid";

// Shorthand that converts the core's UTF-16 text to wxString.
wxString wx(std::u16string_view text) {
    return core::toWx(text);
}

}  // namespace

// Both combo boxes are created with idLanguageBox, so this one entry enables or disables the
// language box and the country box together.
wxBEGIN_EVENT_TABLE(CDialogOptions, CDialogOptionsBase)
    EVT_UPDATE_UI(CDialogOptions::idDictionaryList, CDialogOptions::onUpdateSpellingControls)
    EVT_UPDATE_UI(CDialogOptions::idLanguageBox, CDialogOptions::onUpdateSourceLanguage)
wxEND_EVENT_TABLE()

CDialogOptions::CDialogOptions(wxWindow* parent, int firstPage)
    : CDialogOptionsBase(parent, wxID_ANY, layoutText("Options"), wxDefaultPosition, wxDefaultSize,
                         wxDEFAULT_DIALOG_STYLE) {
    insertTitlePanel(this, mainSizer, localized("plv.CDialogOptions.title.caption", "Options"),
                     localized("plv.CDialogOptions.title.text", "Options to change the behavior of Parlavo."),
                     "32x32_options.png");

    // The list gets idDictionaryList so the event table's update entry reaches it. Inserting it at
    // index 1 puts it right below spellingCheck and above the row with the install buttons.
    dictionaryList = new components::CSpellCheckListCtrl(spellingPage, idDictionaryList);
    dictionaryList->fill();
    spellingSizer->Insert(1, dictionaryList, 1, wxEXPAND | wxALL, 5);
    spellingSizer->Layout();
    // The source-spelling check is hidden, but loadValues and storeValues still read and write it,
    // so its setting is kept.
    sourceSpellingCheck->Show(false);

    // The two boxes go into the empty holder panels of the base, each taking the holder's full
    // width.
    languageBox = new components::CComboBoxLanguage(languageHolder, idLanguageBox, wxEmptyString, wxDefaultPosition,
                                                    wxDefaultSize, wxArrayString(), 0, wxDefaultValidator,
                                                    "comboBox");
    languageHolder->GetSizer()->Add(languageBox, 1, wxEXPAND, 0);
    countryBox = new components::CComboBoxCountry(countryHolder, idLanguageBox, wxEmptyString, wxDefaultPosition,
                                                  wxDefaultSize, wxArrayString(), 0, wxDefaultValidator, "comboBox");
    countryHolder->GetSizer()->Add(countryBox, 1, wxEXPAND, 0);
    // Only the country box is filled here.
    countryBox->fillCountries();

    // A page out of range, such as -1, leaves the General page that the base selected.
    if (firstPage >= 0 && firstPage < int(notebook->GetPageCount())) notebook->SetSelection(firstPage);
    mailField->SetValidator(components::CwxMailValidator(true));
    // Values are loaded before Layout and Fit, so the dialog is sized for the filled controls.
    loadValues();
    Layout();
    Fit();
}

void CDialogOptions::loadValues() {
    vexa::P<core::CConfigManager> config = vexa::get<core::CConfigManager>();
    // The checks and generalKeys are paired by index and must keep the same order and length. A
    // missing key leaves its check set.
    wxCheckBox* checks[] = {splashCheck, productsAtStartCheck, warningsCheck, verifyCheck, diffCheck};
    for (size_t i = 0; i < std::size(checks); ++i) checks[i]->SetValue(config->readBool(generalKeys[i], true));
    // The spelling switch comes from the spell-check manager, not from the configuration, and
    // storeValues writes it back there.
    spellingCheck->SetValue(vexa::get<core::CSpellCheckManager>()->isEnabled());
    sourceSpellingCheck->SetValue(config->readBool("/spellcheck/spell_check_default_text", false));
    findCheck->SetValue(config->readBool("default_source_langid_enabled", true));
    // The stored tag, or en-us when it is absent, is parsed as a language tag, and both boxes are
    // set from that one id.
    const orv_lang::CLanguageID source(vexa::fromWxString(config->readString(sourceLanguageKey, "en-us")),
                                       orv_lang::ByLanguageTag);
    languageBox->selectLanguage(source);
    countryBox->selectCountry(source);
    translatorField->SetValue(config->readString("/translator/name", wxString()));
    mailField->SetValue(config->readString("/translator/mail", wxString()));
    commentField->SetValue(config->readString("/translator/comment", wxString()));
}

void CDialogOptions::storeValues() {
    vexa::P<core::CConfigManager> config = vexa::get<core::CConfigManager>();
    wxCheckBox* checks[] = {splashCheck, productsAtStartCheck, warningsCheck, verifyCheck, diffCheck};
    // Writes through the same index pairing that loadValues reads with.
    for (size_t i = 0; i < std::size(checks); ++i) config->writeBool(generalKeys[i], checks[i]->GetValue());
    config->writeBool("/spellcheck/spell_check_default_text", sourceSpellingCheck->GetValue());
    // This takes effect in the manager at once, separately from the configuration save below.
    vexa::get<core::CSpellCheckManager>()->setEnabled(spellingCheck->GetValue());
    config->writeBool("default_source_langid_enabled", findCheck->GetValue());
    // Only a whole language with its country is stored: a half id such as
    // "-us" or "en-" would later name no sibling file at all, so the earlier
    // choice stays instead.
    const orv_lang::CLanguageID language = languageBox->getSelectedLanguage();
    const orv_lang::CLanguageID country = countryBox->getSelectedCountry();
    // If the language prints as en and the country as us, the key gets en-us, which loadValues
    // parses back the same way.
    if (!language.isEmpty() && !country.isEmpty())
        config->writeString(sourceLanguageKey, wx(core::languageIDToString(language)) + "-" +
                                                   wx(core::languageIDToString(country)));
    config->writeString("/translator/name", translatorField->GetValue());
    config->writeString("/translator/mail", mailField->GetValue());
    config->writeString("/translator/comment", commentField->GetValue());
    // Settings confirmed with OK last even when the program does not end normally.
    if (!config->save())
        wxMessageDialog(this, localized("plv.CDialogOptions.message.error.save_settings",
                                        "The settings could not be saved."),
                        wxString(), wxOK | wxICON_ERROR)
            .ShowModal();
}

// Returning without ending the dialog leaves it open on the refused value.
void CDialogOptions::onOK(wxCommandEvent&) {
    // The mail field comes first: the toolkit may reach it from the dialog as
    // well, and its page must come to the front when it is refused.
    if (wxValidator* mailCheck = mailField->GetValidator(); mailCheck && !mailCheck->Validate(personalPage)) {
        notebook->SetSelection(pagePersonal);
        return;
    }
    // The dialog and then each page are validated in turn; the first refusal returns before
    // anything is stored.
    for (wxWindow* window : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(generalPage),
                             static_cast<wxWindow*>(spellingPage), static_cast<wxWindow*>(sourceLanguagePage),
                             static_cast<wxWindow*>(personalPage)})
        if (!window->Validate()) return;
    // Settings are written only after every check has passed, so a refused OK changes nothing.
    storeValues();
    common::dialog::wx::endDialog(*this, accepted);
}

// The event table routes the dictionary list here, so it is enabled only while spelling is
// switched on.
void CDialogOptions::onUpdateSpellingControls(wxUpdateUIEvent& event) {
    event.Enable(spellingCheck->GetValue());
}

// Uninstall needs spelling switched on and at least one selected row.
void CDialogOptions::onUpdateUninstall(wxUpdateUIEvent& event) {
    event.Enable(spellingCheck->GetValue() && dictionaryList->GetSelectedItemCount() > 0);
}

// Reached for both language boxes through their shared id; they are enabled only while the search
// for matching source files is on.
void CDialogOptions::onUpdateSourceLanguage(wxUpdateUIEvent& event) {
    event.Enable(findCheck->GetValue());
}

// Only the manager's own exception is caught and shown; after a success the list is refilled so
// the new dictionary appears.
void CDialogOptions::installDictionaryFile(const wxString& path) {
    try {
        vexa::get<core::CSpellCheckManager>()->installDictionary(core::toU16(path));
        dictionaryList->fill();
    } catch (const core::CSpellCheckManager::CSpellCheckManagerException& error) {
        wxMessageDialog(this, vexa::toWxString(error.getMessage()), vexa::localizeWx(vexa::String(""), vexa::String("")),
                        wxOK | wxICON_ERROR)
            .ShowModal();
    }
}

void CDialogOptions::onInstallDictionary(wxCommandEvent&) {
    // Each filter pairs a localization key and its English default with the patterns it accepts;
    // the first one joins all three patterns.
    struct Filter {
        const char* key;
        const char* english;
        std::vector<const char*> patterns;
    };
    const Filter filters[] = {
        {"plv.CDialogOptions.dialog.install_dictionary.filter.all_supported_files", "All supported files",
         {"*.dic", "*.oxt", "*.xpi"}},
        {"plv.CDialogOptions.dialog.install_dictionary.filter.dic", "Dictionary (*.dic)", {"*.dic"}},
        {"plv.CDialogOptions.dialog.install_dictionary.filter.oxt", "OpenOffice Extension (*.oxt)", {"*.oxt"}},
        {"plv.CDialogOptions.dialog.install_dictionary.filter.xpi", "Thunderbird Add-on (*.xpi)", {"*.xpi"}},
    };
    // The filter manager turns these filters into the wildcard string that the file dialog takes.
    auto manager = vexa::makeObject<components::CFileDialogFilterManager>();
    for (const Filter& f : filters) {
        auto filter = vexa::makeObject<components::CFileDialogFilter>(vexa::localize(vexa::String(f.key), vexa::String(f.english)));
        for (const char* pattern : f.patterns) filter->addExtension(vexa::String(pattern));
        manager->addFilter(filter);
    }
    wxFileDialog dialog(this, localized("plv.CDialogOptions.dialog.open.title", "Open file"), wxString(), wxString(),
                        vexa::toWxString(manager->getWildcard()), wxFD_OPEN);
    dialog.CentreOnParent(wxBOTH);
    // Cancelling the file dialog installs nothing.
    if (dialog.ShowModal() == wxID_OK) installDictionaryFile(dialog.GetPath());
}

void CDialogOptions::onUninstallDictionary(wxCommandEvent&) {
    wxMessageDialog question(this,
                             localized("plv.CDialogOptions.message.question.uninstall_dictionary.text",
                                       "Are you sure to uninstall the selected dictionary?"),
                             localized("plv.CDialogOptions.message.question.uninstall_dictionary.title",
                                       "Uninstall Dictionary"),
                             wxYES_NO | wxICON_QUESTION);
    // Nothing is removed unless the user answers yes.
    if (question.ShowModal() != wxID_YES) return;
    // Takes the first selected row; -1 means none, and the method then returns without touching
    // the manager.
    const long row = dictionaryList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0) return;
    // The row number is used as the manager's dictionary index, so the list rows must follow the
    // manager's order; fill rebuilds the list afterwards.
    vexa::get<core::CSpellCheckManager>()->uninstallDictionary(int32_t(row));
    dictionaryList->fill();
}

}  // namespace plv
