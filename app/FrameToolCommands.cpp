// The frame's commands that open the tool dialogs: statistics, the
// language-id converter and the options.
#include <wx/msgdlg.h>

#include "app/AppInfo.h"
#include "app/DialogLanguageIds.h"
#include "app/DialogOptions.h"
#include "app/DialogProjectStatistic.h"
#include "app/ParlavoFrame.h"
#include "core/ConfigManager.h"
#include "framework/core/GlobalObjFactory.h"

namespace plv {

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
    if (dialog.ShowModal() != CDialogOptions::accepted) return;
    if (translationList) translationList->setShowDiff(vexa::get<core::CConfigManager>()->readBool("show_diff", true));
    rebuildFilterTree();
}

}  // namespace plv
