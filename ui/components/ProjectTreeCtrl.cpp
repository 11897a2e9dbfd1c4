/*
 * Builds a tree that mirrors one project and writes edits back to it. setProject clears the tree
 * and adds a bold root for the project; when the project is a pvproj project file, it also adds
 * one child per component that has a project of its own. Each item's data holds a
 * CProjectInformation snapshot taken when the item was made. applyProjectInformation walks the
 * root and then every descendant, writing each snapshot back. Selection changes of the base
 * control are re-sent as EVT_PROJECTTREE_SELECTION_CHANGED, carrying the selected item's data.
 */
#include "ui/components/ProjectTreeCtrl.h"

#include "formats/pvproj/PVProject.h"
#include "framework/core/Create.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

// Listeners bind to this type instead of wxEVT_TREE_SEL_CHANGED to get the selected item's data
// already typed.
wxDEFINE_EVENT(EVT_PROJECTTREE_SELECTION_CHANGED, CProjectTreeCtrl::CProjectTreeCtrlEvent);

// The snapshot is taken here, so later changes made to the project directly are not seen until the
// items are rebuilt.
CProjectTreeCtrl::CProjectTreeCtrlData::CProjectTreeCtrlData(core::IProject* project)
    : project(project), information(vexa::makeObject<core::CProjectInformation>(project)) {}

CProjectTreeCtrl::CProjectTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style, const wxValidator& validator, const wxString& name)
    : wxTreeCtrl(parent, id, pos, size, style, validator, name) {
    Bind(wxEVT_TREE_SEL_CHANGED, &CProjectTreeCtrl::onSelectionChanged, this);
}

CProjectTreeCtrl::~CProjectTreeCtrl() {
    // Unbind matches only the same event type, method and object used in the constructor's Bind.
    Unbind(wxEVT_TREE_SEL_CHANGED, &CProjectTreeCtrl::onSelectionChanged, this);
}

// An invalid id, as GetSelection gives with nothing selected, yields null. The cast holds because
// every item of this tree is created with a CProjectTreeCtrlData.
CProjectTreeCtrl::CProjectTreeCtrlData* CProjectTreeCtrl::getItemData(const wxTreeItemId& item) const {
    return item.IsOk() ? static_cast<CProjectTreeCtrlData*>(GetItemData(item)) : nullptr;
}

void CProjectTreeCtrl::setProject(core::IProject* value) {
    project = value;
    // This deletes the item data too, so data pointers handed out by earlier events are no longer
    // valid. A null project leaves the tree empty.
    DeleteAllItems();
    if (!project) return;
    const wxTreeItemId root =
        AddRoot(vexa::toWxString(project->getName()), -1, -1, new CProjectTreeCtrlData(project));
    SetItemBold(root);
    // Projects that are not project files get only the root.
    auto* file = vexa::interfaceCast<formats::pvproj::CPVProject>(project);
    if (!file) return;
    for (int32_t i = 0; i < file->getComponentCount(); ++i) {
        const vexa::P<formats::pvproj::IPVComponent> component = file->getComponentAt(i);
        const vexa::P<core::IProject> componentProject = component->getProject();
        // Components without a loaded project get no item, so child order and component index can
        // differ.
        if (!componentProject) continue;
        addComponentItem(root, componentProject.get(), vexa::toWxString(component->getName()));
    }
    ExpandAll();
}

wxTreeItemId CProjectTreeCtrl::addComponentItem(const wxTreeItemId& parent, core::IProject* componentProject,
                                                const wxString& text) {
    wxString label = text;
    // The label falls back from the component name to its project's name, then to the localized
    // "<empty>".
    if (label.IsEmpty()) label = vexa::toWxString(componentProject->getName());
    if (label.IsEmpty()) label = vexa::localizeWx(vexa::String("plv.CProjectTreeCtrl.empty"), vexa::String("<empty>"));
    return AppendItem(parent, label, -1, -1, new CProjectTreeCtrlData(componentProject));
}

void CProjectTreeCtrl::selectRoot() {
    const wxTreeItemId root = GetRootItem();
    if (root.IsOk()) SelectItem(root);
}

void CProjectTreeCtrl::applyProjectInformation() {
    const wxTreeItemId root = GetRootItem();
    if (!root.IsOk()) return;
    if (CProjectTreeCtrlData* data = getItemData(root)) data->getProjectInformation()->applyToProject();
    // Nesting goes only one level deep as built by setProject, but the walk recurses to any depth.
    applyBelow(root);
}

void CProjectTreeCtrl::applyBelow(const wxTreeItemId& item) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
        if (CProjectTreeCtrlData* data = getItemData(child)) data->getProjectInformation()->applyToProject();
        applyBelow(child);
    }
}

void CProjectTreeCtrl::onSelectionChanged(wxTreeEvent& event) {
    const wxTreeItemId selected = GetSelection();
    CProjectTreeCtrlEvent notice(EVT_PROJECTTREE_SELECTION_CHANGED, this, event.GetItem());
    // The data comes from the current selection, so it is null when nothing is selected.
    notice.setItemData(getItemData(selected));
    notice.SetEventObject(this);
    // ProcessEvent runs the handlers at once, while the data pointer is still valid.
    GetEventHandler()->ProcessEvent(notice);
}

}  // namespace plv::components
