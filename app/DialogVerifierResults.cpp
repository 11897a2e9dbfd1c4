/*
 * Provides a one-column report list of verification notes and the dialog that shows it. The list
 * keeps the notes it accepts in shown, and each accepted note gets a row and a 16 x 16 image at
 * the same index. The dialog inserts a title band and the list above the base layout's check box
 * and buttons. Continue stores the check box state in the configuration before closing; Cancel
 * only closes.
 */
#include "app/DialogVerifierResults.h"

#include "app/DialogTitle.h"
#include "app/LayoutText.h"
#include "core/ConfigManager.h"
#include "core/TranslationInfoMisspelling.h"
#include "core/TranslationInfos.h"
#include "framework/core/Create.h"
#include "ui/common/DialogHelpers.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

wxBEGIN_EVENT_TABLE(CListCtrlVerifierResults, wxListView)
wxEND_EVENT_TABLE()

CListCtrlVerifierResults::CListCtrlVerifierResults(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                                   const wxSize& size, long, const wxValidator& validator,
                                                   const wxString& name)
    : wxListView(parent, id, position, size, wxLC_REPORT, validator, name),
      images(new wxImageList(16, 16, true, 1)) {
    SetImageList(images, wxIMAGE_LIST_SMALL);
    InsertColumn(0, localized("plv.CListCtrlVerifierResults.Column.Text", "Text"), wxLIST_FORMAT_LEFT, 350);
}

CListCtrlVerifierResults::~CListCtrlVerifierResults() {
    // Detaching first keeps the control from holding a deleted image list.
    SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    delete images;
}

void CListCtrlVerifierResults::addTranslationInfo(const vexa::P<core::ITranslationInfo>& info) {
    if (!info) return;
    vexa::IGUID* kind = info->getKindGUID().get();
    // Notes of any other kind are dropped before anything is recorded, so shown holds exactly the
    // listed rows.
    if (!translationinfo::CTranslationInfoError::kind.isGUIDOf(kind) &&
        !verifier::CTranslationInfoMisspelling::kind.isGUIDOf(kind) &&
        !translationinfo::CTranslationInfoWarning::kind.isGUIDOf(kind))
        return;
    shown.push_back(info);
    const long row = InsertItem(GetItemCount(), vexa::toWxString(info->getText()));
    const wxBitmap* icon = info->getIcon();
    // A missing skin picture still takes a place, so rows and pictures stay
    // paired by index.
    images->Add(icon && icon->IsOk() ? *icon : wxBitmap(16, 16));
    // The image just added is the last one, so its index is the count minus one; for example, the
    // third row gets image 2.
    SetItemImage(row, images->GetImageCount() - 1);
}

CDialogVerifierResults::CDialogVerifierResults(wxWindow* parent, wxWindow* translationList)
    : CDialogVerifierResultsBase(parent, wxID_ANY, layoutText("Warnings and Errors")),
      translationList(translationList) {
    insertTitlePanel(this, mainSizer, localized("plv.CDialogVerifierResults.title.caption", "Warnings and Errors"),
                     localized("plv.CDialogVerifierResults.title.text",
                               "The following errors were found. Please check the translation again or continue."),
                     wxS("32x32_emergency.png"));
    results = new CListCtrlVerifierResults(this, 6000);
    mainSizer->Insert(1, results, 1, wxEXPAND | wxALL, 5);
    Layout();
    // The minimum is set before Fit, so Fit sizes the dialog to at least 400 x 250 even around a
    // short list.
    mainSizer->SetMinSize(wxSize(400, 250));
    Fit();
}

void CDialogVerifierResults::onContinueClick(wxCommandEvent&) {
    vexa::get<core::CConfigManager>()->writeBool(wxS("/windows/showwarningsanderrors"), showAgainBox->GetValue());
    common::dialog::wx::endDialog(*this, resultContinue);
}

void CDialogVerifierResults::onCancelClick(wxCommandEvent&) {
    common::dialog::wx::endDialog(*this, resultCancel);
}

}  // namespace plv
