// The INI settings dialog: the key pattern, the escaping and the quotes. The
// escaping row is hidden and the backslash codec always chosen, as the
// program offers no other to the user. Closing the window cancels.
#pragma once

#include "formats/ini/dialog/DialogSettingsBase.h"
#include "formats/ini/IniSettings.h"
#include "ui/components/FormatComboBoxes.h"

namespace plv::formats::inifile {

class CDialogSettings : public CDialogSettingsBase {
public:
    // The window ids of the format and quotes lists.
    static constexpr wxWindowID formatId = 6000;
    static constexpr wxWindowID quotesId = 6001;

    explicit CDialogSettings(wxWindow* parent);

    // wxID_OK when confirmed, wxID_CANCEL when the window was closed.
    int ShowModal() override;
    wxString getFormat() const { return formatBox->getSelectedValue(); }
    wxString getQuotes() const { return quotesBox->getSelectedValue(); }
    vexa::P<core::IStringCodec> getCodec() const { return escapeBox->getSelectedCodec(); }

    components::CComboBoxFormat* getFormatBox() const { return formatBox; }
    components::CComboBoxQuotes* getQuotesBox() const { return quotesBox; }

protected:
    void onClose(wxCloseEvent& event) override;
    void onOkClick(wxCommandEvent& event) override;

private:
    components::CComboBoxEscape* escapeBox;
    components::CComboBoxFormat* formatBox;
    components::CComboBoxQuotes* quotesBox;
};

// The program's answer to the INI project's question: the dialog.
class CDialogSettingsPrompt : public vexa::CObject, public virtual IIniSettingsSource {
public:
    bool askSettings(SIniSettings& settings) override;
};

// Installs the dialog as the format's settings source and registers the
// format; called at start-up, in the order of the format table. Returns true.
bool registerIniFileFormatWithDialog();

}  // namespace plv::formats::inifile
