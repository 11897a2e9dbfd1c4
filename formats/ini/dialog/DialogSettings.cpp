/*
 * Builds the INI settings dialog on the generated layout and installs it as the format's settings
 * source. The constructor fills the three row holders with their lists and puts a title panel
 * above them. ShowModal hides the escaping row on each showing and forces the backslash codec.
 * CDialogSettingsPrompt turns a confirmed dialog into SIniSettings.
 */
#include "formats/ini/dialog/DialogSettings.h"

#include "formats/ini/IniFileFormat.h"

#include "formats/ini/IniFileProject.h"
#include "ui/components/TitlePanel.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::inifile {

namespace {

// The backslash codec.
const wxString cppCodecId = wxS("C301BEE0-0426-45f8-88A9-73468CAD9E5A");

}  // namespace

CDialogSettings::CDialogSettings(wxWindow* parent) : CDialogSettingsBase(parent) {
    // When the skin has no such bitmap, wxNullBitmap is used and the title panel is built without
    // an image.
    wxBitmap* picture = vexa::get<wxutil::CSkinManager>()->getBitmap(wxS("32x32_options.png"));
    auto* title = new components::CTitlePanel(
        this, wxID_ANY,
        vexa::localizeWx(vexa::String("plv.formats.inifile.CDialogSettings.title.caption"), vexa::String("Settings")),
        vexa::localizeWx(vexa::String("plv.formats.inifile.CDialogSettings.title.text"),
                         vexa::String("Please define a format for the Ini-File.")),
        picture ? *picture : wxNullBitmap);
    // Index 0 places the title above the grid of rows that the base constructor added.
    mainSizer->Insert(0, title, 0, wxEXPAND, 0);

    escapeBox = new components::CComboBoxEscape(this, wxID_ANY);
    escapingHolder->Add(escapeBox, 1, wxEXPAND | wxALL, 5);
    escapeBox->selectCodec(cppCodecId);

    formatBox = new components::CComboBoxFormat(this, formatId);
    formatHolder->Add(formatBox, 1, wxEXPAND | wxALL, 5);
    formatBox->addFormat(wxS("ID=TRANSLATION"), CIniFileProject::patternIdTranslation);
    formatBox->addFormat(wxS("SOURCE_TEXT=TRANSLATION"), CIniFileProject::patternSourceTranslation);
    formatBox->addFormat(wxS("ID=SOURCE_TEXT"), CIniFileProject::patternIdSource);
    // Each entry shows a short label and carries a pattern text as its value; selecting index 0
    // makes ID=TRANSLATION the default answer.
    formatBox->SetSelection(0);

    quotesBox = new components::CComboBoxQuotes(this, quotesId);
    quotesHolder->Add(quotesBox, 1, wxEXPAND | wxALL, 5);
    Layout();
}

int CDialogSettings::ShowModal() {
    // The escaping is not the user's choice in this program: every INI file
    // is read and written with backslash escapes.
    escapingLabel->Hide();
    escapeBox->Hide();
    // The codec is selected again on every showing, so the one handed back is the backslash codec
    // whatever the list held before.
    escapeBox->selectCodec(cppCodecId);
    mainSizer->SetMinSize(wxSize(450, -1));
    Fit();
    Layout();
    return CDialogSettingsBase::ShowModal();
}

// The dialog has no Cancel button; without this the toolkit would look for
// one, find none, and leave the close box without effect.
void CDialogSettings::onClose(wxCloseEvent& event) {
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        event.Skip();
}

void CDialogSettings::onOkClick(wxCommandEvent&) {
    EndModal(wxID_OK);
}

bool CDialogSettingsPrompt::askSettings(SIniSettings& settings) {
    CDialogSettings dialog(nullptr);
    // Any result other than wxID_OK, including a closed window, returns false and leaves settings
    // untouched.
    if (dialog.ShowModal() != wxID_OK) return false;
    settings.pattern = dialog.getFormat();
    settings.quote = dialog.getQuotes();
    settings.codec = dialog.getCodec();
    return true;
}

bool registerIniFileFormatWithDialog() {
    // The source is installed before the format is registered, so a project opened right after
    // registration already finds the dialog.
    vexa::get<IIniSettingsSource>() = vexa::makeObject<CDialogSettingsPrompt>();
    return registerIniFileFormat();
}

}  // namespace plv::formats::inifile
