// The structure of a project as a small tree: a bold root for the project
// and, for a project file, one item per component. Every item carries an
// editable snapshot of its project's properties.
#pragma once

#include <wx/treectrl.h>

#include "core/ProjectInformation.h"
#include "formats/core/IProject.h"

namespace plv::components {

class CProjectTreeCtrl : public wxTreeCtrl {
public:
    class CProjectTreeCtrlData : public wxTreeItemData {
    public:
        // The project is not counted: the tree's owner keeps it alive.
        explicit CProjectTreeCtrlData(core::IProject* project);
        core::IProject* getProject() const { return project; }
        vexa::P<core::CProjectInformation> getProjectInformation() const { return information; }

    private:
        core::IProject* project;
        vexa::P<core::CProjectInformation> information;
    };

    class CProjectTreeCtrlEvent : public wxTreeEvent {
    public:
        CProjectTreeCtrlEvent(wxEventType type, wxTreeCtrl* tree, const wxTreeItemId& item)
            : wxTreeEvent(type, tree, item) {}
        wxEvent* Clone() const override { return new CProjectTreeCtrlEvent(*this); }
        // Owned by the tree; null when nothing is selected.
        CProjectTreeCtrlData* getItemData() const { return data; }
        void setItemData(CProjectTreeCtrlData* value) { data = value; }

    private:
        CProjectTreeCtrlData* data = nullptr;
    };

    CProjectTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxTR_HAS_BUTTONS,
                     const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTreeCtrlNameStr);
    ~CProjectTreeCtrl() override;

    // Rebuilds the items with fresh snapshots; edits not written back are lost.
    void setProject(core::IProject* project);
    void selectRoot();
    // Writes every item's snapshot back to its project, root first, then the
    // components depth first.
    void applyProjectInformation();
    CProjectTreeCtrlData* getItemData(const wxTreeItemId& item) const;

private:
    void onSelectionChanged(wxTreeEvent& event);
    wxTreeItemId addComponentItem(const wxTreeItemId& parent, core::IProject* project, const wxString& text);
    void applyBelow(const wxTreeItemId& item);

    core::IProject* project = nullptr;
};

wxDECLARE_EVENT(EVT_PROJECTTREE_SELECTION_CHANGED, CProjectTreeCtrl::CProjectTreeCtrlEvent);

}  // namespace plv::components
