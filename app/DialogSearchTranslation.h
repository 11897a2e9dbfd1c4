// Finds an entry of the project that is already translated, so that its
// translation can be reused for the entry being edited.
#pragma once

#include "app/DialogSearchTranslationBase.h"
#include "formats/core/IProject.h"
#include "ui/components/PanelTextSearch.h"
#include "ui/components/TranslationList.h"

namespace plv {

class CDialogSearchTranslation : public CDialogSearchTranslationBase {
public:
    enum { resultApply = 4, resultCancel = 16 };
    enum { idSearchPanel = 6000, idSearchShortcut = 6001, idTranslationList = 6002 };

    // The project is not owned: the opener keeps it alive.
    CDialogSearchTranslation(wxWindow* parent, core::IProject* project);

    void setZoom(double zoom);
    wxString getSelectedTranslationText() const { return selectedText; }

    components::CTranslationList* getTranslationList() const { return list; }
    components::CPanelTextSearch* getSearchPanel() const { return searchPanel; }
    wxButton* getApplyButton() const { return applyButton; }
    wxButton* getCancelButton() const { return cancelButton; }

protected:
    void onCancelClick(wxCommandEvent& event) override;
    void onApplyClick(wxCommandEvent& event) override;
    void onApplyUpdateUI(wxUpdateUIEvent& event) override;

private:
    void onFilterChanged(wxCommandEvent& event);
    void onSearchShortcut(wxCommandEvent& event);
    void onTranslationActivated(components::CTranslationListTranslationEvent& event);
    void choose(const vexa::P<core::ITranslation>& entry);

    wxString selectedText;
    core::IProject* project;
    components::CTranslationList* list;
    components::CPanelTextSearch* searchPanel;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace plv
