// The frame's commands that open the tool dialogs (statistics, the
// language-id converter, the options, the user-interface language, About) and
// the entries of the vendor's services library.
#include <wx/app.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <iterator>

#include "app/AppInfo.h"
#include "app/DialogLanguageIds.h"
#include "app/DialogOptions.h"
#include "app/DialogProjectStatistic.h"
#include "app/ParlavoFrame.h"
#include "app/ParlavoFrameSupport.h"
#include "core/ConfigManager.h"
#include "core/MenuItems.h"
#include "formats/core/LanguageFileHelpers.h"
#include "framework/core/GlobalObjFactory.h"
#include "ui/common/AboutDialog.h"
#include "ui/common/LanguageDialog.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

// The services entry whose job is the problem report.
constexpr int idServicesProblemReport = idServicesFirst + 17;
// The entries of the library's own menu that the program offers.
constexpr int32_t portalEntries[] = {4, 7, 9, 10, 11};

// The find dialog stays disabled while a modal tool of the frame runs.
class CModalScope {
public:
    // Raises the shared counter and disables the find dialog when the scope starts. The destructor
    // re-enables it only when the counter returns to 0, so nested tools and editTranslation all
    // keep it disabled until the outermost one ends.
    CModalScope(int& depth, wxWindow* findDialog) : depth(depth), findDialog(findDialog) {
        if (++depth >= 0 && findDialog) findDialog->Enable(false);
    }
    ~CModalScope() {
        if (--depth == 0 && findDialog) findDialog->Enable(true);
    }
    // A copy would lower the shared counter a second time when it is destroyed.
    CModalScope(const CModalScope&) = delete;
    CModalScope& operator=(const CModalScope&) = delete;

private:
    int& depth;
    wxWindow* findDialog;
};

// An entry becomes the command id idServicesFirst + entry, so it must lie from 1 up to the width
// of the services id range to stay inside that range.
bool isServicesEntry(int32_t entry) {
    // An entry beyond the range would take the command id of a recent file.
    return entry > 0 && entry <= idServicesLast - idServicesFirst;
}

}  // namespace

// `group` chooses which of the manager's lists is read; any other group value appends nothing.
void CParlavoFrame::appendServicesMenuItems(wxMenu* menu, int group) {
    vexa::P<orv_manager2::COrvInetManager> services = vexa::get<CAppInfo>()->getServicesManager();
    if (!services) return;
    using Manager = orv_manager2::COrvInetManager;
    switch (group) {
        case Manager::settingsGroup: {
            const int32_t count = services->getSettingsMenuItemCount();
            // The leading separator is added only when the settings list has items.
            if (count > 0) menu->AppendSeparator();
            for (int32_t i = 0; i < count; ++i) {
                const int32_t entry = services->getSettingsMenuItemID(i);
                // An entry of 0 marks a separator in the library's list.
                if (entry == 0)
                    menu->AppendSeparator();
                else if (isServicesEntry(entry))
                    core::appendMenuItemWithImage(menu, idServicesFirst + entry,
                                                  vexa::toWxString(services->getSettingsMenuItemText(i)),
                                                  services->getSettingsMenuItemImage(i).get());
            }
            break;
        }
        case Manager::portalGroup:
            for (int32_t i = 0, count = services->getPortalMenuItemCount(); i < count; ++i) {
                const int32_t entry = services->getPortalMenuItemID(i);
                // Portal entries are checked against the fixed portalEntries list instead of the
                // range check; any entry not listed is skipped without notice.
                if (std::find(std::begin(portalEntries), std::end(portalEntries), entry) == std::end(portalEntries))
                    continue;
                core::appendMenuItemWithImage(menu, idServicesFirst + entry,
                                              vexa::toWxString(services->getPortalMenuItemText(i)),
                                              services->getPortalMenuItemImage(i).get());
            }
            break;
        case Manager::helpGroup:
            for (int32_t i = 0, count = services->getHelpMenuItemCount(); i < count; ++i) {
                const int32_t entry = services->getHelpMenuItemID(i);
                if (entry == 0)
                    menu->AppendSeparator();
                else if (isServicesEntry(entry))
                    core::appendMenuItem(menu, idServicesFirst + entry,
                                         vexa::toWxString(services->getHelpMenuItemText(i)), wxEmptyString, nullptr);
            }
            break;
    }
}

wxMenu* CParlavoFrame::createServicesMenu() {
    vexa::P<orv_manager2::COrvInetManager> services = vexa::get<CAppInfo>()->getServicesManager();
    // With no services manager or an empty portal list, the caller gets null and no menu is
    // created.
    if (!services || services->getPortalMenuItemCount() < 1) return nullptr;
    // The new menu goes to the caller, which takes it over.
    auto* menu = new wxMenu;
    appendServicesMenuItems(menu, orv_manager2::COrvInetManager::portalGroup);
    return menu;
}

void CParlavoFrame::onMenuFileStatisticClick(wxCommandEvent&) {
    vexa::P<core::IProject> project = vexa::get<CAppInfo>()->getCurrentProject();
    if (!project) return;
    CDialogProjectStatistic dialog(this, project.get());
    dialog.CentreOnParent(wxBOTH);
    dialog.ShowModal();
}

void CParlavoFrame::onMenuToolsLanguageIdsClick(wxCommandEvent&) {
    CDialogLanguageIds dialog(this);
    dialog.CentreOnParent(wxBOTH);
    dialog.ShowModal();
}

void CParlavoFrame::onMenuToolsOptionsClick(wxCommandEvent&) {
    CDialogOptions dialog(this, CDialogOptions::pageGeneral);
    dialog.CentreOnParent(wxBOTH);
    // The diff setting and the filter tree are refreshed only when the options were accepted.
    if (dialog.ShowModal() != CDialogOptions::accepted) return;
    if (translationList) translationList->setShowDiff(vexa::get<core::CConfigManager>()->readBool("show_diff", true));
    rebuildFilterTree();
}

void CParlavoFrame::onMenuSettingsLanguageClick(wxCommandEvent&) {
    // The scope covers the whole handler, including the settings write after the dialog.
    CModalScope modal(modalDepth, findDialog);
    orv_lang::CLanguageID language;
    bool chosen = false;
    {
        common::dialog::wx::CLanguageDialog dialog(this, frame::skinBitmap("title_language.png"), true, nullptr);
        chosen = dialog.selectLanguage(nullptr, vexa::String("parlavo"), language);
    }
    // The texts on screen stay as they are: the language is taken up at the
    // next start. A choice without a language would wipe the stored one.
    if (chosen && !language.isEmpty())
        vexa::get<core::CConfigManager>()->writeString(
            "langid", vexa::toWxString(vexa::String::fromU16(core::languageIDToString(language))));
}

void CParlavoFrame::onMenuHelpAboutClick(wxCommandEvent&) {
    common::dialog::wx::CAboutDialog dialog(this, frame::skinBitmap("title_about.png"),
                                            wxString::FromUTF8("Copyright \u00a9 Orvantis. All rights reserved."),
                                            CAppInfo::applicationName, CAppInfo::displayVersion);
    dialog.SetBackgroundColour(*wxWHITE);
    // Keeps the dialog's current width and sets its height to 350.
    dialog.SetSize(dialog.GetSize().x, 350);
    dialog.run();
}

void CParlavoFrame::onServicesMenuItem(wxCommandEvent& event) {
    auto& appInfo = vexa::get<CAppInfo>();
    vexa::P<orv_manager2::COrvInetManager> services = appInfo->getServicesManager();
    if (!services) return;
    // Before the problem report, the list of attached files is emptied and filled again with just
    // the current log file.
    if (event.GetId() == idServicesProblemReport) {
        services->clearProblemReportFiles();
        services->addProblemReportFile(appInfo->getLogFileURI().get());
    }
    // The entry number is the command id minus idServicesFirst, the reverse of how the items were
    // added. A true result ends the handling here.
    if (services->processMenuItem(event.GetId() - idServicesFirst)) return;
    // The library asks the program to end; the close road asks about unsaved work.
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    (top ? top : this)->Close(false);
}

}  // namespace plv
