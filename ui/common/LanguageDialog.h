// The chooser of the user interface's language among the files of one UI
// language pack. It switches nothing itself: it hands the chosen language
// back, and tells the user the change comes with the next start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <wx/imaglist.h>

#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"
#include "ui/common/LanguageDialogBase.h"

namespace common::skin {
class ISkin;
class CBaseSkinTraverser;
}  // namespace common::skin

namespace common::dialog::wx {

// What the chooser asks of the services-library wrapper.
class ILanguageSupport : public virtual vexa::IBase {
public:
    virtual bool isLanguageSupportEnabled() = 0;
    // Opens the library's link of that number.
    virtual void openLink(int32_t index) = 0;
};

class CLanguageDialog : public CLanguageDialogBase {
public:
    // Shows a message with a caption.
    using MessageFunction = std::function<void(const wxString& message, const wxString& caption)>;

    // The header may be null or not valid: it is then hidden. With
    // rescaleHeader a screen of other than 96 DPI gets the header scaled.
    // With a skin the dialog and all its controls are drawn from it.
    CLanguageDialog(wxWindow* parent, const wxBitmap* header, bool rescaleHeader,
                    common::skin::ISkin* skin = nullptr);
    ~CLanguageDialog() override;

    // Fills the list from the pack, shows the dialog modally and reports the
    // choice in `language`: the chosen language when it differs from the
    // current one, the current one when OK was pressed on it, the neutral
    // language when the dialog was cancelled with a row selected. True
    // exactly when the dialog ended with OK.
    bool selectLanguage(ILanguageSupport* services, const vexa::String& packName, orv_lang::CLanguageID& language);
    void fillLanguageList(const vexa::String& packName);

    void setMessageFunction(MessageFunction function) { showMessage = std::move(function); }

protected:
    void onAdditionalLanguageButton(wxCommandEvent& event) override;
    void onOkButton(wxCommandEvent& event) override;
    void onCancelButton(wxCommandEvent& event) override;

private:
    wxBitmap flagImage(const wxBitmap& flag) const;

    std::unique_ptr<wxImageList> flagImages;
    vexa::P<ILanguageSupport> services;
    MessageFunction showMessage;
    std::shared_ptr<common::skin::CBaseSkinTraverser> skinTraverser;
};

}  // namespace common::dialog::wx
