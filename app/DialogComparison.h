// Shows the open project beside a second language file. In view mode it
// only shows them; in merge mode the translator picks the rows whose texts
// are taken over, and Accept writes them into the open project.
#pragma once

#include <vector>

#include "app/DialogComparisonBase.h"
#include "formats/core/IProject.h"
#include "ui/components/FilterTreeCtrl.h"
#include "ui/components/PanelTextSearch.h"
#include "ui/components/TranslationComparisonList.h"

namespace plv {

class CDialogComparisonConfiguration : public CDialogComparisonConfigurationBase {
public:
    explicit CDialogComparisonConfiguration(wxWindow* parent);
    // Keeps both choices for the next comparison, whether confirmed or not.
    ~CDialogComparisonConfiguration() override;

    int getBasedOn() const { return basedOnChoice->GetSelection(); }
    int getTakeMethod() const { return takeChoice->GetSelection(); }
    wxChoice* getBasedOnChoice() const { return basedOnChoice; }
    wxButton* getOkButton() const { return okButton; }

protected:
    void onOkClick(wxCommandEvent& event) override;
};

class CDialogComparison : public CDialogComparisonBase {
public:
    enum { resultOk = 4, resultCancel = 16 };
    enum { idSearchPanel = 6000, idSearchShortcut = 6001, idFilterTree = 6002 };

    // Neither project is owned: the opener keeps both alive.
    CDialogComparison(wxWindow* parent, core::IProject* baseProject, core::IProject* comparedProject, bool mergeMode);

    void setZoom(double zoom) { list->setZoom(zoom); }
    std::vector<vexa::P<core::ITranslation>> getModifiedTranslations() const { return list->getModifiedTranslations(); }
    void fillFilterTree();
    void applyFilters();

    components::CTranslationComparisonList* getList() const { return list; }
    components::CCompareFilterTreeCtrl* getFilterTree() const { return filterTree; }
    components::CPanelTextSearch* getSearchPanel() const { return searchPanel; }
    wxButton* getAcceptButton() const { return acceptButton; }
    wxButton* getCloseButton() const { return closeButton; }
    wxButton* getCancelButton() const { return cancelButton; }
    wxButton* getConfigurationButton() const { return configurationButton; }

protected:
    void onConfigurationClick(wxCommandEvent& event) override;
    void onAcceptClick(wxCommandEvent& event) override;
    void onAcceptUpdateUI(wxUpdateUIEvent& event) override;
    void onCloseClick(wxCommandEvent& event) override;
    void onCancelClick(wxCommandEvent& event) override;
    virtual void onSearchShortcut(wxCommandEvent& event);

private:
    void onFilterChanged(wxCommandEvent& event);
    void onFilterTreeChanged(components::CCompareFilterTreeCtrl::CCompareFilterTreeCtrlEvent& event);

    bool mergeMode;
    core::IProject* baseProject;
    components::CTranslationComparisonList* list;
    components::CPanelTextSearch* searchPanel;
    components::CCompareFilterTreeCtrl* filterTree;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace plv
