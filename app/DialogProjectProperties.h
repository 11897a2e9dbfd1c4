// Views and edits the properties of the open project and of its components;
// OK writes the edits back, Cancel drops them.
#pragma once

#include "app/DialogProjectPropertiesBase.h"
#include "app/PanelProjectProperties.h"

namespace plv {

class CDialogProjectProperties : public CDialogProjectPropertiesBase {
public:
    enum { resultOk = 4, resultCancel = 16 };

    // The project is not owned: the opener keeps it alive.
    CDialogProjectProperties(wxWindow* parent, core::IProject* project, bool applyAlways);

    CPanelProjectProperties* getPanel() const { return panel; }
    wxButton* getOkButton() const { return okButton; }
    wxButton* getCancelButton() const { return cancelButton; }

protected:
    void onOK(wxCommandEvent& event) override;
    void onCancel(wxCommandEvent& event) override;

private:
    void onComponentSelected(components::CProjectTreeCtrl::CProjectTreeCtrlEvent& event);

    core::IProject* project;
    bool applyAlways;
    CPanelProjectProperties* panel;
};

}  // namespace plv
