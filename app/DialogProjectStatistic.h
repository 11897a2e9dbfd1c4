// How far the translation of the open project has come: for the project or a
// chosen component, the figures of the statistics list and the translated
// share in a gauge with its caption.
#pragma once

#include "app/DialogProjectStatisticBase.h"
#include "ui/components/ProjectTreeCtrl.h"

namespace plv {

namespace core {
class IProject;
}

class CListCtrlStatistic;
class CTranslationStatus;

class CDialogProjectStatistic : public CDialogProjectStatisticBase {
public:
    static constexpr int closed = 4;
    enum EId { idStatisticList = 6000, idProjectTree = 6001 };

    // The project is only read; the caller keeps it while the dialog lives.
    CDialogProjectStatistic(wxWindow* parent, core::IProject* project);

    CListCtrlStatistic* getStatisticList() const { return statisticList; }
    CTranslationStatus* getStatusGauge() const { return statusGauge; }
    components::CProjectTreeCtrl* getProjectTree() const { return projectTree; }
    wxString getStatusCaption() const { return statusCaption->GetLabel(); }

protected:
    void onOK(wxCommandEvent& event) override;
    void onComponentSelected(components::CProjectTreeCtrl::CProjectTreeCtrlEvent& event);

private:
    void showProject(core::IProject* shown);

    core::IProject* project;
    CTranslationStatus* statusGauge = nullptr;
    CListCtrlStatistic* statisticList = nullptr;
    components::CProjectTreeCtrl* projectTree = nullptr;
};

}  // namespace plv
