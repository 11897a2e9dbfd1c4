/*
 * Builds the project properties dialog by inserting a title band and a CPanelProjectProperties
 * into the sizer of the base layout. It keeps the panel in step with the project tree, so each
 * selection change shows that item's properties. OK validates the panel and the dialog first, then
 * writes the edits back only when applyAlways is set or the panel reports changes; Cancel ends the
 * dialog without applying.
 */
#include "app/DialogProjectProperties.h"

#include "app/DialogTitle.h"
#include "app/LayoutText.h"
#include "ui/common/DialogHelpers.h"

namespace plv {

CDialogProjectProperties::CDialogProjectProperties(wxWindow* parent, core::IProject* project, bool applyAlways)
    : CDialogProjectPropertiesBase(parent, wxID_ANY, layoutText("Properties")),
      project(project),
      applyAlways(applyAlways) {
    insertTitlePanel(this, mainSizer, localized("plv.CDialogProjectProperties.title.caption", "Project properties"),
                     localized("plv.CDialogProjectProperties.title.text",
                               "In this dialog you can view and edit the properties of the project."),
                     wxS("32x32_project_properties.png"));
    panel = new CPanelProjectProperties(this, wxID_ANY, project, applyAlways, wxDefaultPosition, wxSize(633, 357),
                                        wxTAB_TRAVERSAL);
    // Index 1 puts the panel under the title band inserted at 0, and above the line and buttons of
    // the base layout.
    mainSizer->Insert(1, panel, 0, wxEXPAND, 0);
    // Only tree events carrying the panel's tree id reach the handler.
    Bind(components::EVT_PROJECTTREE_SELECTION_CHANGED, &CDialogProjectProperties::onComponentSelected, this,
         CPanelProjectProperties::idProjectTree);
    components::CProjectTreeCtrl* tree = panel->getProjectTree();
    tree->selectRoot();
    // A root the tree had selected already reports no change of selection.
    if (tree->GetRootItem().IsOk()) panel->showProperties(tree->getItemData(tree->GetRootItem()));
    Layout();
    Fit();
}

void CDialogProjectProperties::onOK(wxCommandEvent&) {
    if (!panel->Validate() || !Validate()) {
        Layout();
        return;
    }
    // With applyAlways, OK writes the panel's values even when isModified reports no change.
    if (applyAlways || panel->isModified()) panel->applyToProjects();
    common::dialog::wx::endDialog(*this, resultOk);
}

void CDialogProjectProperties::onCancel(wxCommandEvent&) {
    common::dialog::wx::endDialog(*this, resultCancel);
}

void CDialogProjectProperties::onComponentSelected(components::CProjectTreeCtrl::CProjectTreeCtrlEvent& event) {
    panel->showProperties(event.getItemData());
}

}  // namespace plv
