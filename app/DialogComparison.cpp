/*
 * Runs the project comparison dialog and its small configuration dialog. The configuration dialog
 * reads the "based on" choice from the configuration and writes both choices back when it is
 * destroyed. The comparison dialog reads those same keys when it is built. The comparison dialog
 * builds the list, a hidden search panel and a filter tree. Any change of tree selection, search
 * text or search checkbox calls applyFilters, which rebuilds the list from the selected tree
 * filter plus the search filter. Accept, Close and Cancel end the dialog with resultOk or
 * resultCancel, and only Accept applies the list's changes first.
 */
#include "app/DialogComparison.h"

#include "app/DialogTitle.h"
#include "app/LayoutText.h"
#include "core/ConfigManager.h"
#include "core/TranslationCompareFilters.h"
#include "core/TranslationFilterFolder.h"
#include "core/TranslationFilters.h"
#include "framework/core/Create.h"
#include "ui/common/DialogHelpers.h"
#include "wxutil/src/wxutil/SkinManager.h"

namespace plv {

namespace {

constinit core::CGuidConstant compareFolderGuid{"7782A780-6CC8-465f-8DFC-85AA61783660"};

// Both dialogs share these keys: the configuration dialog writes them in its destructor, and the
// comparison dialog reads them in its constructor.
const wxString basedOnKey = wxS("/comparison/basedon");
const wxString takeMethodKey = wxS("/comparison/takemethod");

wxBitmap* skinBitmap(const char* name) {
    return vexa::get<wxutil::CSkinManager>()->getBitmap(wxString::FromUTF8(name));
}

}  // namespace

CDialogComparisonConfiguration::CDialogComparisonConfiguration(wxWindow* parent)
    : CDialogComparisonConfigurationBase(parent, wxID_ANY, layoutText("Configuration")) {
    basedOnChoice->Append(localized("plv.CDialogComparisonConfiguration.basedon.id", "based on the ID"));
    basedOnChoice->Append(localized("plv.CDialogComparisonConfiguration.basedon.default", "based on the default text"));
    const int basedOn = vexa::get<core::CConfigManager>()->readInt(basedOnKey, 0);
    // A stored value outside the list falls back to 0. For example, 5 against two entries gives 0.
    basedOnChoice->SetSelection(basedOn >= 0 && basedOn < int(basedOnChoice->GetCount()) ? basedOn : 0);
    // There is only one entry, so getTakeMethod returns 0 once it is selected.
    takeChoice->Append(localized("plv.CDialogComparisonConfiguration.take.translation", "Translation"));
    takeChoice->SetSelection(0);
    Fit();
    Layout();
}

// This runs on any close, including Cancel, so the choices are stored even when the dialog is not
// confirmed.
CDialogComparisonConfiguration::~CDialogComparisonConfiguration() {
    vexa::get<core::CConfigManager>()->writeInt(basedOnKey, getBasedOn());
    vexa::get<core::CConfigManager>()->writeInt(takeMethodKey, getTakeMethod());
}

void CDialogComparisonConfiguration::onOkClick(wxCommandEvent&) {
    // The result is CDialogComparison::resultOk, the value onConfigurationClick compares ShowModal
    // against.
    common::dialog::wx::endDialog(*this, CDialogComparison::resultOk);
}

// The search panel's text and checkbox events both carry idSearchPanel, and both reapply the
// filters.
wxBEGIN_EVENT_TABLE(CDialogComparison, CDialogComparisonBase)
    EVT_MENU(CDialogComparison::idSearchShortcut, CDialogComparison::onSearchShortcut)
    EVT_TEXT(CDialogComparison::idSearchPanel, CDialogComparison::onFilterChanged)
    EVT_CHECKBOX(CDialogComparison::idSearchPanel, CDialogComparison::onFilterChanged)
wxEND_EVENT_TABLE()

CDialogComparison::CDialogComparison(wxWindow* parent, core::IProject* baseProject, core::IProject* comparedProject,
                                     bool mergeMode)
    : CDialogComparisonBase(parent, wxID_ANY, wxString()), mergeMode(mergeMode), baseProject(baseProject) {
    SetSize(800, 600);
    // Close is shown only in view mode, and Accept and Cancel only in merge mode.
    closeButton->Show(!mergeMode);
    acceptButton->Show(mergeMode);
    cancelButton->Show(mergeMode);

    list = new components::CTranslationComparisonList(rightPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                      wxVSCROLL | wxHSCROLL, wxS("CTranslationComparisonList"));
    list->setWordWrap(true);
    list->setMergeMode(mergeMode);
    list->setBasedOn(0);
    list->setTakeoverTheirsWithWarningsBitmap(skinBitmap("16x16_takeover_theirs_with_warnings.png"));
    list->setEntryAddedBitmap(skinBitmap("16x16_Entry_Added.png"));
    list->setEntryRemovedBitmap(skinBitmap("16x16_Entry_Removed.png"));
    list->setEntryChangedBitmap(skinBitmap("16x16_Entry_Changed.png"));
    // These bitmaps are needed only for choosing which side's text to take over.
    if (mergeMode) {
        list->setTakeoverMineBitmap(skinBitmap("16x16_takeover_mine.png"));
        list->setTakeoverTheirsBitmap(skinBitmap("16x16_takeover_theirs.png"));
        list->setWarningBitmap(skinBitmap("16x16_warning.png"));
    }

    searchPanel = new components::CPanelTextSearch(this, wxS("translation_comparison"), idSearchPanel);
    searchPanel->Hide();
    // Index 2 places the panel after the top row and the splitter, above the separator line. It
    // stays hidden until Ctrl+F activates it.
    mainSizer->Insert(2, searchPanel, 0, wxEXPAND, 0);
    rightSizer->Add(list, 1, wxEXPAND, 0);
    rightPanel->Layout();

    // The projects are set before the stored basedOn and take method are applied.
    list->setBaseProject(baseProject);
    list->setCompareProject(comparedProject);
    list->setBasedOn(vexa::get<core::CConfigManager>()->readInt(basedOnKey, 0));
    list->setTakeMethod(vexa::get<core::CConfigManager>()->readInt(takeMethodKey, 0));

    filterTree = new components::CCompareFilterTreeCtrl(leftPanel, idFilterTree, wxDefaultPosition, wxDefaultSize,
                                                        wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT, wxDefaultValidator,
                                                        wxS("CompareFilterTreeCtrl"));
    // The handler is bound to idFilterTree, so only this tree's selection changes reach it.
    Bind(components::EVT_COMPAREFILTERTREE_SELECTION_CHANGED, &CDialogComparison::onFilterTreeChanged, this,
         idFilterTree);
    leftSizer->Add(filterTree, 1, wxEXPAND, 0);
    leftPanel->Layout();

    fillFilterTree();
    // Without any item to select the rows are still shown.
    if (!filterTree->getActiveItem().IsOk()) applyFilters();
    // Merge mode refreshes every entry after the first filtering.
    if (mergeMode) list->updateAllEntries();

    Layout();
    // Ctrl+F sends idSearchShortcut, which the event table routes to onSearchShortcut.
    wxAcceleratorEntry shortcut(wxACCEL_CTRL, 'F', idSearchShortcut);
    SetAcceleratorTable(wxAcceleratorTable(1, &shortcut));
}

void CDialogComparison::fillFilterTree() {
    filterTree->Freeze();
    // The Compare group wraps a folder in an OR filter, with New, Changes and Missing beneath it.
    // Each filter of the base project is added at the root inside its own OR wrapper. A null base
    // project leaves only the Compare group.
    auto folder = vexa::makeObject<filter::CTranslationFilterFolder>(
        localized("plv.CCompareFilterTreeCtrl.Item.Compare", "Compare"), compareFolderGuid.get());
    const wxTreeItemId compareItem = filterTree->appendFilterItem(
        filterTree->getRootItem(), vexa::makeObject<filter::CTranslationCompareFilterOR>(folder));
    filterTree->appendFilterItem(compareItem, vexa::makeObject<filter::CTranslationCompareFilterNew>());
    filterTree->appendFilterItem(compareItem, vexa::makeObject<filter::CTranslationCompareFilterChanges>());
    filterTree->appendFilterItem(compareItem, vexa::makeObject<filter::CTranslationCompareFilterMissing>());
    if (baseProject)
        for (const vexa::P<core::ITranslationFilter>& projectFilter : baseProject->getFilters())
            filterTree->appendFilterItem(filterTree->getRootItem(),
                                         vexa::makeObject<filter::CTranslationCompareFilterOR>(projectFilter));
    filterTree->expandTopLevel();
    filterTree->Thaw();
    // If no filter of the "all" kind is found anywhere under the root, nothing is selected. The
    // constructor then calls applyFilters itself.
    const wxTreeItemId all =
        filterTree->findFilterItem(filterTree->getRootItem(), filter::CTranslationFilterAll::kind.get());
    if (all.IsOk()) filterTree->SelectItem(all);
}

void CDialogComparison::applyFilters() {
    // The filters are built again from scratch. The tree selection and the search filter are each
    // added only when present, and the search filter is wrapped in OR.
    list->clearFilters();
    if (const vexa::P<ITranslationCompareFilter> selected = filterTree->getSelectedFilter()) list->addFilter(selected);
    if (const vexa::P<core::ITranslationFilter> text = searchPanel->createFilter())
        list->addFilter(vexa::makeObject<filter::CTranslationCompareFilterOR>(text));
    list->rebuild();
}

void CDialogComparison::onConfigurationClick(wxCommandEvent&) {
    CDialogComparisonConfiguration configuration(this);
    configuration.CentreOnParent(wxBOTH);
    // The local dialog's destructor stores the choices on either path. Cancel leaves the list as
    // it was.
    if (configuration.ShowModal() != resultOk) return;
    list->setBasedOn(configuration.getBasedOn());
    list->setTakeMethod(configuration.getTakeMethod());
    list->rebuild();
    list->updateAllEntries();
}

void CDialogComparison::onAcceptClick(wxCommandEvent&) {
    // Changes are written into the base project before the dialog ends with resultOk.
    list->applyChanges();
    common::dialog::wx::endDialog(*this, resultOk);
}

void CDialogComparison::onAcceptUpdateUI(wxUpdateUIEvent& event) {
    // In view mode the event is left alone, and the button is hidden anyway.
    if (mergeMode) event.Enable(list->hasChangesToApply());
}

void CDialogComparison::onCloseClick(wxCommandEvent&) {
    // Close also returns resultOk, but without applying changes.
    common::dialog::wx::endDialog(*this, resultOk);
}

void CDialogComparison::onCancelClick(wxCommandEvent&) {
    common::dialog::wx::endDialog(*this, resultCancel);
}

void CDialogComparison::onSearchShortcut(wxCommandEvent&) {
    searchPanel->activate();
}

void CDialogComparison::onFilterChanged(wxCommandEvent&) {
    applyFilters();
}

void CDialogComparison::onFilterTreeChanged(components::CCompareFilterTreeCtrl::CCompareFilterTreeCtrlEvent&) {
    applyFilters();
}

}  // namespace plv
