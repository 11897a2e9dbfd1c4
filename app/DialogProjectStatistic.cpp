/*
 * Builds the statistics dialog from a title band, the project tree and the statistics list side by
 * side in the base's content row, and a translation status gauge below the caption. Selecting a
 * tree item goes through showProject, which points the list and the gauge at that item's project,
 * refreshes both and writes the gauge's percentage into the caption. The tree stays visible only
 * when the project's format GUID contains the project file format.
 */
#include "app/DialogProjectStatistic.h"

#include "app/DialogTitle.h"
#include "app/LayoutText.h"
#include "app/ListCtrlStatistic.h"
#include "app/TranslationStatus.h"
#include "formats/core/IProject.h"
#include "framework/core/GUID.h"
#include "ui/common/DialogHelpers.h"

namespace plv {

namespace {

const char* projectFileFormat = "DDEFCE2A-C9E8-4C6E-B604-9B6468BDCFC4";

// The GUID text is upper-cased before the search, so the match ignores case. A project without a
// format GUID does not count as a project file.
bool isProjectFile(core::IProject* project) {
    vexa::P<vexa::IGUID> format = project->getFormatGuid();
    return format && wxString::FromUTF8(format->toString().toUTF8()).Upper().Contains(projectFileFormat);
}

}  // namespace

CDialogProjectStatistic::CDialogProjectStatistic(wxWindow* parent, core::IProject* project)
    : CDialogProjectStatisticBase(parent, wxID_ANY, layoutText("Statistic"), wxDefaultPosition, wxSize(642, 367),
                                  wxDEFAULT_DIALOG_STYLE),
      project(project) {
    insertTitlePanel(this, GetSizer(),
                     localized("plv.CDialogProjectStatistic.title.caption", "Statistic about the project"),
                     localized("plv.CDialogProjectStatistic.title.text",
                               "The statistic shows the current status of the project."),
                     "32x32_statistic.png");
    statusGauge = new CTranslationStatus(this, wxColour(200, 0, 0), wxColour(25, 168, 0));
    statisticList = new CListCtrlStatistic(this, idStatisticList, wxDefaultPosition, wxSize(400, 200), 4);
    projectTree = new components::CProjectTreeCtrl(this, idProjectTree, wxDefaultPosition, wxSize(210, -1),
                                                   wxTR_HAS_BUTTONS, wxDefaultValidator, "ProjectTreeCtrl");
    projectTree->Bind(components::EVT_PROJECTTREE_SELECTION_CHANGED, &CDialogProjectStatistic::onComponentSelected, this);
    if (project) projectTree->setProject(project);
    if (!project || !isProjectFile(project)) projectTree->Hide();
    contentRow->Insert(0, projectTree, 0, wxEXPAND | wxALL, 5);
    contentRow->Insert(1, statisticList, 1, wxEXPAND | wxALL, 5);
    // Index 3 counts the title band inserted at 0, so the order is band, content row, caption,
    // gauge, then the button row.
    GetSizer()->Insert(3, statusGauge, 0, wxEXPAND | wxALL, 5);

    statisticList->updateStatistic();
    statusGauge->update();
    projectTree->selectRoot();
    // A root that the toolkit selected on its own while filling raises no
    // selection event; the whole project is shown all the same.
    if (statusCaption->GetLabel().empty()) showProject(project);
    Fit();
    Layout();
}

void CDialogProjectStatistic::showProject(core::IProject* shown) {
    statisticList->setProject(shown);
    statusGauge->setProject(shown);
    statisticList->updateStatistic();
    statusGauge->update();
    wxString caption = localized("plv.CDialogProjectStatistic.TranslationStatus", "Translation Status (%TRANSLATIONSTATUS%%):");
    // For example, a gauge value of 75 turns the default caption into "Translation Status (75%):",
    // because the extra percent sign after the placeholder stays as a literal sign.
    caption.Replace("%TRANSLATIONSTATUS%", wxString::Format("%d", statusGauge->getValue()));
    statusCaption->SetLabel(caption);
}

void CDialogProjectStatistic::onComponentSelected(components::CProjectTreeCtrl::CProjectTreeCtrlEvent& event) {
    // An event without item data passes a null project to the list and the gauge.
    showProject(event.getItemData() ? event.getItemData()->getProject() : nullptr);
}

void CDialogProjectStatistic::onOK(wxCommandEvent&) {
    common::dialog::wx::endDialog(*this, closed);
}

}  // namespace plv
