// The main frame's searching: the rows from the tree's filter and the search
// bar, and the find-and-replace dialog over the translations.
#include <wx/msgdlg.h>

#include "app/AppInfo.h"
#include "app/FindPattern.h"
#include "app/ParlavoFrame.h"
#include "app/ParlavoFrameSupport.h"
#include "core/TranslationFilters.h"
#include "core/TranslationInfos.h"
#include "core/WxText.h"
#include "ui/components/PanelTextSearch.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

using frame::text;

void CParlavoFrame::applyFilters() {
    if (!vexa::get<CAppInfo>()->getCurrentProject()) return;
    translationList->clearFilters();
    if (vexa::P<core::ITranslationFilter> chosen = filterTree->getSelectedFilter()) translationList->addFilter(chosen);
    if (vexa::P<core::ITranslationFilter> search = searchPanel->createFilter()) translationList->addFilter(search);
    // The list drops its selection and scrolls to the top as it rebuilds.
    translationList->applyFilters();
    updateStatusBar();
}

void CParlavoFrame::onSearchChanged(wxCommandEvent&) {
    applyFilters();
}

void CParlavoFrame::onFilterTreeChanged(components::CFilterTreeCtrl::CFilterTreeCtrlEvent&) {
    if (!vexa::get<CAppInfo>()->getCurrentProject()) return;
    searchPanel->close();
    applyFilters();
}

void CParlavoFrame::onMenuEditSearchClick(wxCommandEvent& event) {
    if (!findDialog && event.GetId() == idEditReplace) {
        findData = std::make_unique<wxFindReplaceData>(wxFR_DOWN);
        findDialog = new wxFindReplaceDialog(
            this, findData.get(), text("plv.CParlavoFrame.dialog.search_replace.title", "Search & Replace in translations"),
            wxFR_REPLACEDIALOG);
    }
    if (!findDialog && event.GetId() == idEditSearch) {
        searchPanel->activate();
        Layout();
    }
    if (findDialog) findDialog->Show();
}

void CParlavoFrame::destroyFindDialog() {
    // The dialog goes at idle time; its data stays until the next Replace
    // makes new data, so the dialog never points at freed data.
    if (findDialog) findDialog->Destroy();
    findDialog = nullptr;
}

void CParlavoFrame::onFindDialogClose(wxFindDialogEvent&) {
    destroyFindDialog();
}

CFindPattern* CParlavoFrame::findPattern(wxFindDialogEvent& event) {
    const std::u16string findText = core::toU16(event.GetFindString());
    if (findText.empty()) return nullptr;
    const int flags = event.GetFlags() & (wxFR_WHOLEWORD | wxFR_MATCHCASE);
    if (!pattern || !pattern->isFor(findText, flags)) pattern = std::make_unique<CFindPattern>(findText, flags);
    if (pattern->isValid()) return pattern.get();
    // Told once per command: the handlers stop at the first refusal.
    wxString message = text("plv.CParlavoFrame.message.error.invalid_pattern.text",
                            "\"%PATTERN%\" is not a valid search pattern.");
    message.Replace("%PATTERN%", event.GetFindString());
    wxMessageBox(message, text("plv.CParlavoFrame.message.error.invalid_pattern.title", "Search & Replace"),
                 wxOK | wxICON_ERROR, findDialog ? static_cast<wxWindow*>(findDialog) : this);
    return nullptr;
}

bool CParlavoFrame::matchesFindData(wxFindDialogEvent& event, const vexa::P<core::ITranslation>& entry) {
    CFindPattern* compiled = findPattern(event);
    return compiled && entry && compiled->matches(entry->getTranslation());
}

int CParlavoFrame::findNextTranslation(wxFindDialogEvent& event) {
    if (!findPattern(event)) return -1;
    const int start = translationList->getSelection();
    if (event.GetFlags() & wxFR_DOWN) {
        for (int row = start + 1; row < translationList->getItemCount(); ++row)
            if (matchesFindData(event, translationList->getTranslationAt(row))) return row;
        return -1;
    }
    for (int row = start - 1; row >= 0; --row)
        if (matchesFindData(event, translationList->getTranslationAt(row))) return row;
    return -1;
}

void CParlavoFrame::selectFoundRow(wxFindDialogEvent& event, int row) {
    if (row < 0) return;
    translationList->setSelection(row);
    translationList->scrollToItem(row, (event.GetFlags() & wxFR_DOWN) != 0);
}

void CParlavoFrame::onFindDialogFind(wxFindDialogEvent& event) {
    selectFoundRow(event, findNextTranslation(event));
}

int CParlavoFrame::replaceInTranslation(wxFindDialogEvent& event, const vexa::P<core::ITranslation>& entry) {
    CFindPattern* compiled = findPattern(event);
    if (!compiled || !entry) return 0;
    const std::u16string before = entry->getTranslation();
    std::u16string after = compiled->replace(before, core::toU16(event.GetReplaceString()));
    // An entry whose text stays the same is neither changed nor marked.
    if (after == before) return 0;
    entry->setTranslation(after);
    entry->setModified(true);
    return 1;
}

namespace {

// One "Replaced" note per entry, however often it is replaced in.
void markReplaced(const vexa::P<core::ITranslation>& entry) {
    vexa::P<vexa::IGUID> kind(translationinfo::CTranslationInfoInformation::kind.get());
    vexa::P<vexa::IGUID> origin(translationinfo::originReplaced.get());
    if (entry->hasInfo(kind, origin)) return;
    entry->addInfo(vexa::makeObject<translationinfo::CTranslationInfoInformation>(
        vexa::fromWxString(text("plv.CParlavoFrame.translationinfo.replaced", "Replaced")), origin));
}

}  // namespace

void CParlavoFrame::onFindDialogReplace(wxFindDialogEvent& event) {
    if (!findPattern(event)) return;
    const int row = translationList->getSelection();
    if (vexa::P<core::ITranslation> entry = translationList->getSelectedTranslation();
        entry && matchesFindData(event, entry) && replaceInTranslation(event, entry)) {
        markReplaced(entry);
        translationList->setItemNeedsLayout(row, true);
        translationList->Refresh();
        updateTitle();
    }
    selectFoundRow(event, findNextTranslation(event));
}

void CParlavoFrame::onFindDialogReplaceAll(wxFindDialogEvent& event) {
    if (!findPattern(event)) return;
    int counter = 0;
    // Only the rows shown: entries that the filters hide stay as they are.
    for (int row = 0; row < translationList->getItemCount(); ++row) {
        vexa::P<core::ITranslation> entry = translationList->getTranslationAt(row);
        if (!matchesFindData(event, entry)) continue;
        if (replaceInTranslation(event, entry) == 0) continue;
        ++counter;
        markReplaced(entry);
        translationList->setItemNeedsLayout(row, true);
    }
    if (counter > 0) {
        renewReplacedFilter();
        translationList->Refresh();
        updateTitle();
    }
    wxString message = text("plv.CParlavoFrame.message.information.search_and_replace.replaced_entries",
                            "%COUNT% entries have been replaced.");
    message.Replace("%COUNT%", wxString::Format("%d", counter));
    wxMessageBox(message, text("plv.CParlavoFrame.message.information.search_and_replace.title", "Information"),
                 wxOK | wxICON_INFORMATION, this);
}

void CParlavoFrame::renewReplacedFilter() {
    const wxTreeItemId root = filterTree->getRootItem();
    const wxTreeItemId old = filterTree->findFilterItem(root, filter::CTranslationFilterReplaced::kind.get());
    // Folders carry their name apart from their kind, which the tree cannot
    // see: "Default" is the folder that holds "Replaced", or else "All".
    wxTreeItemId folder;
    if (old.IsOk())
        folder = filterTree->GetItemParent(old);
    else if (const wxTreeItemId all = filterTree->findFilterItem(root, filter::CTranslationFilterAll::kind.get());
             all.IsOk())
        folder = filterTree->GetItemParent(all);
    if (folder == root) folder = wxTreeItemId();
    if (old.IsOk()) {
        // The tree keeps its chosen item to unmark it later; it must not be
        // the one that goes.
        if (old == filterTree->getActiveItem() && folder.IsOk()) filterTree->SelectItem(folder);
        filterTree->Delete(old);
    }
    if (!folder.IsOk()) return;
    filterTree->appendFilterItem(folder, vexa::makeObject<filter::CTranslationFilterReplaced>());
    filterTree->selectFilter(filter::CTranslationFilterReplaced::kind.get());
}

}  // namespace plv
