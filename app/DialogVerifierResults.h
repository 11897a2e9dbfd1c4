// Lists the warnings, errors and misspellings that verification attached to
// a translation; the translator goes back to correct it or continues anyway.
#pragma once

#include <vector>

#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include "app/DialogVerifierResultsBase.h"
#include "core/TranslationInfo.h"

namespace plv {

class CListCtrlVerifierResults : public wxListView {
public:
    // Always a report list, whatever the style says.
    CListCtrlVerifierResults(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = wxLC_REPORT,
                             const wxValidator& validator = wxDefaultValidator,
                             const wxString& name = wxListCtrlNameStr);
    ~CListCtrlVerifierResults() override;

    // Shows errors, warnings and misspellings; other notes are left out.
    void addTranslationInfo(const vexa::P<core::ITranslationInfo>& info);
    const std::vector<vexa::P<core::ITranslationInfo>>& getShownItems() const { return shown; }

private:
    wxImageList* images;
    std::vector<vexa::P<core::ITranslationInfo>> shown;

    wxDECLARE_EVENT_TABLE();
};

class CDialogVerifierResults : public CDialogVerifierResultsBase {
public:
    enum { resultContinue = 4, resultCancel = 16 };

    CDialogVerifierResults(wxWindow* parent, wxWindow* translationList);

    void addTranslationInfo(const vexa::P<core::ITranslationInfo>& info) { results->addTranslationInfo(info); }
    CListCtrlVerifierResults* getResultsList() const { return results; }
    wxCheckBox* getShowAgainBox() const { return showAgainBox; }
    wxButton* getContinueButton() const { return continueButton; }
    wxButton* getCancelButton() const { return cancelButton; }

protected:
    void onContinueClick(wxCommandEvent& event) override;
    void onCancelClick(wxCommandEvent& event) override;

private:
    CListCtrlVerifierResults* results;
    wxWindow* translationList;
};

}  // namespace plv
