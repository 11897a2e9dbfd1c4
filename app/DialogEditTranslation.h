// Edits the translation of one entry at a time and steps through the entries
// the main list shows; an entry is written back only when the translator goes
// on (Previous, Next or OK) and its text was changed.
#pragma once

#include <vector>

#include "app/DialogEditTranslationBase.h"
#include "app/ToolTranslateDuplicates.h"
#include "formats/core/IProject.h"
#include "ui/components/TextCtrl.h"
#include "ui/components/TranslationList.h"

namespace plv {

class CDialogEditTranslation : public CDialogEditTranslationBase {
public:
    enum { resultOk = 4, resultCancel = 16 };
    enum { idDefaultTextList = 6000, idEditor = 6001 };

    // Neither the project nor the list is owned; both outlive the dialog.
    CDialogEditTranslation(wxWindow* parent, core::IProject* project, components::CTranslationList* frameList);

    void setZoom(double zoom);
    void setTranslation(core::ITranslation* entry);
    // The entries that the duplicate tool filled while the dialog was open.
    std::vector<vexa::P<core::ITranslation>> getModifiedTranslations() const { return changedDuplicates; }

    // Writes the editor's text to the entry when it was changed; false when
    // the translator chose to correct it after verification.
    bool commitTranslation();
    // The verification gate of a commit.
    bool confirmVerification(core::ITranslation* copy);

    components::CTextCtrl* getEditor() const { return editor; }
    components::CTranslationList* getDefaultTextList() const { return defaultTextList; }
    core::ITranslation* getCurrentTranslation() const { return current; }
    wxButton* getNextButton() const { return nextButton; }
    wxButton* getPreviousButton() const { return previousButton; }
    wxButton* getOkButton() const { return okButton; }
    wxButton* getCancelButton() const { return cancelButton; }
    wxButton* getCopyTextButton() const { return copyTextButton; }
    wxButton* getCopyPlaceholdersButton() const { return copyPlaceholdersButton; }
    wxButton* getSearchButton() const { return searchButton; }

protected:
    void onCopyTextClick(wxCommandEvent& event) override;
    void onCopyPlaceholdersClick(wxCommandEvent& event) override;
    void onSearchClick(wxCommandEvent& event) override;
    void onPreviousClick(wxCommandEvent& event) override;
    void onPreviousUpdateUI(wxUpdateUIEvent& event) override;
    void onNextClick(wxCommandEvent& event) override;
    void onNextUpdateUI(wxUpdateUIEvent& event) override;
    void onOkClick(wxCommandEvent& event) override;
    void onCancelClick(wxCommandEvent& event) override;

private:
    void onCloseWindow(wxCloseEvent& event);
    void closeAccepted();
    void closeCancelled();
    void loadSelected(bool alignTop);

    core::ITranslation* current = nullptr;
    vexa::P<core::ITranslation> workingCopy;
    core::IProject* project;
    components::CTranslationList* frameList;
    components::CTranslationList* defaultTextList;
    components::CTextCtrl* editor;
    double zoom = 1.0;
    vexa::P<CToolTranslateDuplicates> duplicateTool;
    std::vector<vexa::P<core::ITranslation>> changedDuplicates;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace plv
