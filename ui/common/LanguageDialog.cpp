/*
 * Runs the UI language chooser on top of its generated layout. The constructor localizes every
 * label and sizes the window and header for the monitor's DPI. It also attaches an owned flag
 * image list to the list control and, given a skin, restyles the dialog. selectLanguage is the
 * entry point. It stores the services wrapper for the modal run, fills the list from the language
 * manager, and after ShowModal writes the selected row's language to the caller. The button
 * handlers end the modal run, OK only when a row is selected.
 */
#include "ui/common/LanguageDialog.h"

#include <wx/image.h>
#include <wx/msgdlg.h>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/SystemInformation.h"
#include "orv_lang/src/orv_lang_manager/LanguageManager.h"
#include "ui/common/DialogHelpers.h"
#include "ui/common/SkinManager.h"
#include "ui/common/SkinTraverser.h"
#include "wxutil/src/wxutil/ScaleToDPI.h"
#include "wxutil/src/wxutil/WxString.h"

namespace common::dialog::wx {

namespace {

using vexa::gui::scaleToDPI;

// Localized text for the key, with the English text passed along to the lookup.
wxString text(const char* key, const char* english) {
    return vexa::localizeWx(vexa::String(key), vexa::String(english));
}

// Joins two names as "first - second", e.g. a language and its country.
wxString pair(const vexa::String& first, const vexa::String& second) {
    return wxString::Format(wxS("%s - %s"), vexa::toWxString(first), vexa::toWxString(second));
}

// The link number that the additional-language button passes to openLink.
constexpr int32_t additionalLanguageLink = 13;

}  // namespace

CLanguageDialog::CLanguageDialog(wxWindow* parent, const wxBitmap* header, bool rescaleHeader,
                                 common::skin::ISkin* skin)
    : CLanguageDialogBase(parent, wxID_ANY, layoutText("Select Language"), wxDefaultPosition, wxSize(572, 456),
                          wxDEFAULT_DIALOG_STYLE) {
    const bool hasHeader = header && header->IsOk();
    if (hasHeader) {
        const int dpi = vexa::get<vexa::ISystemInformation>()->getPrimaryMonitorDpi();
        const int width = scaleToDPI(header->GetWidth()), height = scaleToDPI(header->GetHeight());
        // Rescales only when asked, off 96 DPI and with positive scaled sizes; otherwise the
        // bitmap is used as given.
        if (dpi != 96 && rescaleHeader && width > 0 && height > 0) {
            wxImage image = header->ConvertToImage();
            image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
            headerBitmap->SetBitmap(wxBitmap(image));
        } else {
            headerBitmap->SetBitmap(*header);
        }
    } else {
        headerBitmap->Hide();
    }

    int width = hasHeader ? scaleToDPI(header->GetWidth()) : 0;
    // Without a header, or with one that scales to width 0, the window falls back to a scaled
    // width of 400.
    if (width == 0) width = scaleToDPI(400);
    SetSize(width, scaleToDPI(500));

    languageList->InsertColumn(0, text("common.dialog.wx.CLanguageDialog.Language", "Language"), wxLIST_FORMAT_LEFT,
                               scaleToDPI(250));
    languageList->InsertColumn(1, text("common.dialog.wx.CLanguageDialog.NativeName", "Native Name"),
                               wxLIST_FORMAT_LEFT, scaleToDPI(150));
    languageList->InsertColumn(2, text("common.dialog.wx.CLanguageDialog.Comment", "Comment"), wxLIST_FORMAT_LEFT,
                               scaleToDPI(150));

    promptText->SetLabel(text("common.dialog.wx.CLanguageDialog.Select_Language",
                              "Please select the language you would like to use."));
    additionalLanguageButton->SetLabel(
        text("common.dialog.wx.CLanguageDialog.AdditionalLanguage", "Is your language not available? Click here!"));
    okButton->SetLabel(text("common.dialog.wx.OK", "OK"));
    cancelButton->SetLabel(text("common.dialog.wx.Cancel", "Cancel"));
    SetTitle(text("common.dialog.wx.CLanguageDialog.Title", "Select Language"));

    const int flagSize = scaleToDPI(16);
    // Flags are square at the scaled 16 pixels and use a mask. The dialog, not the list control,
    // owns this list.
    flagImages = std::make_unique<wxImageList>(flagSize, flagSize, true, 1);
    languageList->SetImageList(flagImages.get(), wxIMAGE_LIST_SMALL);

    services = nullptr;
    // The default shows a message box centred on the dialog; setMessageFunction can replace it.
    showMessage = [this](const wxString& message, const wxString& caption) {
        wxMessageBox(message, caption, wxOK | wxCENTRE, this);
    };

    if (skin) {
        // Kept as a member so the traverser lives as long as the dialog.
        skinTraverser = std::make_shared<common::skin::CBaseSkinTraverser>(
            std::make_shared<common::skin::CBaseSkinMessageOverride>(), skin);
        skinTraverser->traverse(this);
    }
}

CLanguageDialog::~CLanguageDialog() {
    // Detaches the image list before flagImages frees it, because the list control, a child
    // window, is destroyed later along with the dialog.
    languageList->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

wxBitmap CLanguageDialog::flagImage(const wxBitmap& flag) const {
    const int size = scaleToDPI(16);
    // When the scale keeps 16 pixels, or gives a size of 0 or less, the flag is returned unscaled.
    if (size == 16 || size <= 0) return flag;
    wxImage image = flag.ConvertToImage();
    image.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

void CLanguageDialog::fillLanguageList(const vexa::String& packName) {
    vexa::P<orv_lang::CLanguageManager> languages = vexa::get<orv_lang::CLanguageManager>();
    languageList->DeleteAllItems();
    const orv_lang::CLanguageID current = languages->getCurrentLanguage();
    const int32_t count = languages->getLanguageFileCount(packName);
    int imageCounter = 0;
    bool flagPlaced = false;
    for (int32_t i = 0; i < count; ++i) {
        vexa::P<orv_lang::CLanguageFile> file = languages->getLanguageFile(packName, i);
        // Missing files are skipped, so row numbers can fall behind file indices; the item data
        // stores the file index.
        if (!file) continue;
        const long row = languageList->InsertItem(languageList->GetItemCount(),
                                                  pair(file->getLanguageName(), file->getCountryName()));
        languageList->SetItemData(row, i);
        languageList->SetItem(row, 1, pair(file->getPackLanguageName(), file->getPackCountryName()));
        languageList->SetItem(row, 2, vexa::toWxString(file->getComment()));

        const bool isCurrent = file->getLanguage().equals(current);
        wxBitmap* flag = vexa::get<CSkinManager>()->getFlagBitmap(file->getLanguage());
        if (flag && flag->IsOk()) {
            const wxBitmap prepared = flagImage(*flag);
            flagImages->Add(prepared);
            // imageCounter counts only the flags added, so it is the index of the image just
            // added. Rows without a flag get -1, meaning no image.
            languageList->SetItemColumnImage(row, 0, imageCounter++);
            if (isCurrent) {
                flagPlaced = true;
                // The prompt shows the flag of the language in use.
                promptFlag->SetBitmap(prepared);
            }
        } else {
            languageList->SetItemColumnImage(row, 0, -1);
        }

        if (isCurrent) {
            languageList->SetItemState(row, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED,
                                       wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
            languageList->EnsureVisible(row);
        } else {
            // Other rows are cleared explicitly so that only the current language is selected and
            // focused.
            languageList->SetItemState(row, 0, wxLIST_STATE_SELECTED);
            languageList->SetItemState(row, 0, wxLIST_STATE_FOCUSED);
        }
    }
    // The prompt flag is hidden when the current language has no usable flag.
    promptFlag->Show(flagPlaced);
    Layout();
}

bool CLanguageDialog::selectLanguage(ILanguageSupport* wrapper, const vexa::String& packName,
                                     orv_lang::CLanguageID& language) {
    services = wrapper;
    // The help button appears only with a services wrapper whose language support is off.
    additionalLanguageButton->Show(services && !services->isLanguageSupportEnabled());
    fillLanguageList(packName);
    CentreOnParent(wxBOTH);
    languageList->SetFocus();

    vexa::P<orv_lang::CLanguageManager> languages = vexa::get<orv_lang::CLanguageManager>();
    // Read before the modal run, so the choice is compared with the language in use when the
    // dialog opened.
    const orv_lang::CLanguageID current = languages->getCurrentLanguage();
    const int result = ShowModal();
    const bool ok = result == wxID_OK;

    // The list allows a single selection, so the first selected row is the choice. With no row
    // selected, language is left unchanged.
    const long row = languageList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row >= 0) {
        vexa::P<orv_lang::CLanguageFile> file = languages->getLanguageFile(packName, int32_t(row));
        if (ok && file && file->getLanguage().compare(current) != 0) {
            language = file->getLanguage();
            showMessage(text("CSelectLanguageDialog.NewLanguageAfterRestart",
                             "The new language will become active the next time the program is started."),
                        text("common.dialog.wx.CLanguageDialog.Information", "Information"));
        } else if (ok) {
            // OK on the language in use keeps it: the caller stores what it
            // gets, and an empty language would wipe the stored one.
            language = current;
        } else {
            // Cancel with a row selected gives the default-constructed language.
            language = orv_lang::CLanguageID();
        }
    }
    // The wrapper is held only for the modal run.
    services = nullptr;
    return ok;
}

void CLanguageDialog::onAdditionalLanguageButton(wxCommandEvent&) {
    // Does nothing outside selectLanguage, where services is null.
    if (services) services->openLink(additionalLanguageLink);
}

void CLanguageDialog::onOkButton(wxCommandEvent&) {
    if (languageList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) >= 0) {
        // wxID_OK is the result that selectLanguage tests for.
        endDialog(*this, wxID_OK);
        return;
    }
    // Without a selection, the dialog stays open and the user is asked to pick a language.
    showMessage(text("common.dialog.wx.CLanguageDialog.PleaseChooseALanguage",
                     "Please choose one language from the list"),
                text("common.dialog.wx.CLanguageDialog.Information", "Information"));
    languageList->SetFocus();
}

void CLanguageDialog::onCancelButton(wxCommandEvent&) {
    // wxID_CANCEL makes selectLanguage return false.
    endDialog(*this, wxID_CANCEL);
}

}  // namespace common::dialog::wx
