/*
 * Builds the search dialog from a title band, a list of the project's translations filtered to
 * translated entries, and a text search bar, all inserted above the base layout's buttons. Every
 * text or checkbox change from the search bar rebuilds the filter set, and Ctrl+F activates the
 * bar again. An entry is chosen either by Apply on the selected row or by activating a row. choose
 * then stores the entry's translation text for getSelectedTranslationText and ends the dialog with
 * resultApply.
 */
#include "app/DialogSearchTranslation.h"

#include "app/DialogTitle.h"
#include "app/LayoutText.h"
#include "core/TranslationFilters.h"
#include "framework/core/Create.h"
#include "ui/common/DialogHelpers.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

// Text and checkbox events are both matched by the search panel's id, so either kind of change in
// the bar reruns the filters.
wxBEGIN_EVENT_TABLE(CDialogSearchTranslation, CDialogSearchTranslationBase)
    EVT_MENU(CDialogSearchTranslation::idSearchShortcut, CDialogSearchTranslation::onSearchShortcut)
    EVT_TEXT(CDialogSearchTranslation::idSearchPanel, CDialogSearchTranslation::onFilterChanged)
    EVT_CHECKBOX(CDialogSearchTranslation::idSearchPanel, CDialogSearchTranslation::onFilterChanged)
wxEND_EVENT_TABLE()

CDialogSearchTranslation::CDialogSearchTranslation(wxWindow* parent, core::IProject* project)
    : CDialogSearchTranslationBase(parent, wxID_ANY, layoutText("Search for Translation")), project(project) {
    insertTitlePanel(this, mainSizer,
                     localized("plv.CDialogSearchTranslation.title.caption", "Search for a translation"),
                     localized("plv.CDialogSearchTranslation.title.text",
                               "You can search for a already translated translation and use it for your current "
                               "translation."),
                     wxS("32x32_search.png"));

    list = new components::CTranslationList(this, idTranslationList, wxDefaultPosition, wxDefaultSize, 0,
                                            wxS("TranslationList"));
    list->setWordWrap(true);
    mainSizer->Insert(1, list, 1, wxEXPAND | wxALL, 5);
    list->addFilter(vexa::makeObject<filter::CTranslationFilterTranslated>());
    list->clear();
    if (project) list->addTranslations(project);
    list->applyFilters();
    Bind(components::EVT_TRANSLATIONLIST_ITEM_ACTIVATED, &CDialogSearchTranslation::onTranslationActivated, this,
         idTranslationList);

    searchPanel = new components::CPanelTextSearch(this, wxS("translation_search"), idSearchPanel);
    searchPanel->showCloseButton(false);
    searchPanel->activate();
    mainSizer->Insert(2, searchPanel, 0, wxEXPAND, 0);

    Layout();
    wxAcceleratorEntry shortcut(wxACCEL_CTRL, 'F', idSearchShortcut);
    // Ctrl+F raises idSearchShortcut, which the event table routes to onSearchShortcut.
    SetAcceleratorTable(wxAcceleratorTable(1, &shortcut));
}

void CDialogSearchTranslation::setZoom(double zoom) {
    list->setZoom(zoom);
    list->applyFilters();
}

void CDialogSearchTranslation::choose(const vexa::P<core::ITranslation>& entry) {
    // The UTF-16 translation is converted through the library string type into a wxString.
    selectedText = vexa::toWxString(vexa::String::fromU16(entry->getTranslation()));
    common::dialog::wx::endDialog(*this, resultApply);
}

void CDialogSearchTranslation::onApplyClick(wxCommandEvent&) {
    // Nothing happens without a selection, or when the selection yields no translation.
    if (!list->hasSelection()) return;
    if (const vexa::P<core::ITranslation> entry = list->getSelectedTranslation()) choose(entry);
}

void CDialogSearchTranslation::onApplyUpdateUI(wxUpdateUIEvent& event) {
    // Apply stays disabled until a row is selected.
    event.Enable(list->hasSelection());
}

void CDialogSearchTranslation::onCancelClick(wxCommandEvent&) {
    common::dialog::wx::endDialog(*this, resultCancel);
}

void CDialogSearchTranslation::onTranslationActivated(components::CTranslationListTranslationEvent& event) {
    if (const vexa::P<core::ITranslation> entry = event.getTranslation()) choose(entry);
}

void CDialogSearchTranslation::onFilterChanged(wxCommandEvent&) {
    // The filter set is rebuilt from scratch each time. The search filter goes first if the bar
    // gives one, then the translated-only filter is added again, because clearFilters removed it
    // too.
    list->clearFilters();
    if (const vexa::P<core::ITranslationFilter> text = searchPanel->createFilter()) list->addFilter(text);
    list->addFilter(vexa::makeObject<filter::CTranslationFilterTranslated>());
    list->applyFilters();
}

void CDialogSearchTranslation::onSearchShortcut(wxCommandEvent&) {
    searchPanel->activate();
}

}  // namespace plv
