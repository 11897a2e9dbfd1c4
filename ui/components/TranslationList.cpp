/*
 * Keeps every row it was given in allItems, but shows only those that pass every filter, as the
 * base layout list's items. applyFilters rebuilds the shown rows, so added rows and changed
 * filters appear only after it runs. Row activation and selection changes reach the owner as
 * translation events through the window's event handler. A right click selects the row under the
 * mouse and opens a copy menu. The event table routes that menu's commands to onCopy, which puts
 * the selected entry's id, default text or translation on the clipboard.
 */
#include "ui/components/TranslationList.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>

#include <memory>

#include "core/TranslationFilters.h"
#include "core/WxText.h"
#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

wxDEFINE_EVENT(EVT_TRANSLATIONLIST_ITEM_ACTIVATED, CTranslationListTranslationEvent);
wxDEFINE_EVENT(EVT_TRANSLATIONLIST_SELECTION_CHANGED, CTranslationListTranslationEvent);

// All three copy commands go to one handler, which tells them apart by their event id in
// copyToClipboard.
wxBEGIN_EVENT_TABLE(CTranslationList, CTranslationListBase)
    EVT_MENU(CTranslationList::idCopyId, CTranslationList::onCopy)
    EVT_MENU(CTranslationList::idCopyDefaultText, CTranslationList::onCopy)
    EVT_MENU(CTranslationList::idCopyTranslation, CTranslationList::onCopy)
wxEND_EVENT_TABLE()

CTranslationList::CTranslationList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style, const wxString& name)
    : CTranslationListBase(parent, id, pos, size, style | wxSUNKEN_BORDER, name) {}

void CTranslationList::addTranslation(const vexa::P<core::ITranslation>& entry) {
    // The row gets this list as its owner. When it lays itself out, it reads the fonts, flags and
    // colours from there.
    allItems.push_back(vexa::makeObject<CTranslationLayoutListItem>(this, entry));
}

void CTranslationList::addTranslations(core::IProject* project) {
    // A null project adds nothing.
    if (!project) return;
    const int32_t count = project->getTranslationCount();
    // Rows are appended after those already held. Adding the same project twice gives each entry
    // two rows, and findItem then returns the first of them.
    allItems.reserve(allItems.size() + size_t(count));
    for (int32_t i = 0; i < count; ++i) addTranslation(project->getTranslationAt(i));
}

void CTranslationList::addFilter(const vexa::P<core::ITranslationFilter>& filter) {
    filters.push_back(filter);
}

void CTranslationList::clearFilters() {
    filters.clear();
}

bool CTranslationList::passesFilters(const vexa::P<core::ITranslation>& entry) {
    // With no filters every entry passes. The first filter that rejects the entry ends the check.
    for (const auto& filter : filters)
        if (!filter->matches(entry)) return false;
    return true;
}

void CTranslationList::applyFilters() {
    // With no rows at all, nothing is rebuilt and the shown list is left as it is.
    if (allItems.empty()) return;
    beginUpdate();
    // The selection is dropped before the shown rows change, so no row index from the old list
    // survives the rebuild.
    setSelection(-1);
    // This calls the layout list's own clear, not this class's clear, because that one would also
    // empty allItems.
    CLayoutList::clear();
    items.reserve(allItems.size());
    for (const auto& row : allItems)
        if (passesFilters(row->getTranslation())) appendItem(row);
    endUpdate();
}

vexa::P<CTranslationLayoutListItem> CTranslationList::findItem(core::ITranslation* entry) {
    for (const auto& row : allItems)
        if (row->getTranslation().get() == entry) return row;
    return {};
}

vexa::P<core::ITranslation> CTranslationList::getTranslationAt(int row) {
    // The cast gives null for a row that is not a translation row, and then the result is an empty
    // pointer.
    auto* item = dynamic_cast<CTranslationLayoutListItem*>(getItem(row).get());
    return item ? item->getTranslation() : vexa::P<core::ITranslation>();
}

vexa::P<core::ITranslation> CTranslationList::getSelectedTranslation() {
    const int row = getSelection();
    // Both no selection (-1) and an index past the shown rows give an empty result.
    if (row < 0 || row >= getItemCount()) return {};
    return getTranslationAt(row);
}

int CTranslationList::countUntranslated() {
    // Only the shown rows are counted, so the count changes with the filters.
    auto untranslated = vexa::makeObject<filter::CTranslationFilterUntranslated>();
    int count = 0;
    for (const auto& item : items) {
        auto* row = dynamic_cast<CTranslationLayoutListItem*>(item.get());
        if (row && untranslated->matches(row->getTranslation())) ++count;
    }
    return count;
}

// Entries are found by identity, and those without a row are skipped. Rows are only marked for a
// new layout; nothing is redrawn here.
void CTranslationList::updateTranslations(std::vector<vexa::P<core::ITranslation>> entries) {
    for (const auto& entry : entries)
        if (vexa::P<CTranslationLayoutListItem> row = findItem(entry.get())) row->setNeedsLayout(true);
}

void CTranslationList::clear() {
    // The base clear empties the shown rows. Dropping allItems as well means a later applyFilters
    // cannot bring them back.
    CTranslationListBase::clear();
    allItems.clear();
}

void CTranslationList::sendEvent(wxEventType type, int row) {
    // The event carries the entry of the row, or an empty pointer for a row of another kind.
    // ProcessEvent runs the handlers before this call returns.
    CTranslationListTranslationEvent event(type, GetId(), getTranslationAt(row));
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

void CTranslationList::onItemActivated(int row) {
    // Rows outside the shown range send nothing.
    if (row >= 0 && row < getItemCount()) sendEvent(EVT_TRANSLATIONLIST_ITEM_ACTIVATED, row);
}

void CTranslationList::onSelectionChanged(int row) {
    if (row >= 0 && row < getItemCount()) sendEvent(EVT_TRANSLATIONLIST_SELECTION_CHANGED, row);
}

wxMenu* CTranslationList::createCopyMenu() {
    // Without a selected entry there is no menu, and callers must check for null.
    if (!getSelectedTranslation()) return nullptr;
    auto* copyMenu = new wxMenu;
    // Copying the translation is offered only while translations are shown.
    if (isShowTranslation())
        copyMenu->Append(idCopyTranslation, vexa::localizeWx(vexa::String("plv.components.CTranslationList.popup.copy.translation"),
                                                             vexa::String("Translation")));
    copyMenu->Append(idCopyDefaultText, vexa::localizeWx(vexa::String("plv.components.CTranslationList.popup.copy.default_text"),
                                                         vexa::String("Default text")));
    copyMenu->Append(idCopyId,
                     vexa::localizeWx(vexa::String("plv.components.CTranslationList.popup.copy.id"), vexa::String("ID")));

    // The outer menu holds one Copy item with the copy menu as its submenu. In wxWidgets a menu
    // item owns its submenu, so deleting the outer menu frees both.
    auto* menu = new wxMenu;
    auto* item = new wxMenuItem(menu, wxID_ANY,
                                vexa::localizeWx(vexa::String("plv.components.CTranslationList.popup.copy"),
                                                 vexa::String("Copy")),
                                wxString(), wxITEM_NORMAL, copyMenu);
    // Without the bitmap the item is shown without an icon.
    if (wxBitmap* bitmap = vexa::get<wxutil::CSkinManager>()->getBitmap(wxS("16x16_Copy.png"))) item->SetBitmap(*bitmap);
    menu->Append(item);
    return menu;
}

void CTranslationList::onContextMenu(wxMouseEvent& event) {
    if (getItemCount() == 0) return;
    // Mouse coordinates are relative to the window, and adding the view start turns them into
    // content coordinates. For example, a click at y 30 with the view scrolled down 120 pixels
    // tests content y 150.
    const wxSize start = getViewStartPixels();
    const int row = hitTest(event.GetX() + start.x, event.GetY() + start.y);
    if (row == -1) return;
    // The row is selected first because both the menu and the copy command read the selection.
    setSelection(row);
    // PopupMenu returns only after the menu is dismissed, and the chosen command is handled during
    // that call. The menu can therefore be deleted at the end of this scope.
    std::unique_ptr<wxMenu> menu(createCopyMenu());
    if (!menu) return;
    PopupMenu(menu.get(), event.GetPosition());
}

bool CTranslationList::copyToClipboard(int command) {
    vexa::P<core::ITranslation> entry = getSelectedTranslation();
    if (!entry) return false;
    std::u16string text;
    // An id that is not a copy command returns false and leaves the clipboard untouched.
    switch (command) {
        case idCopyId:
            text = entry->getId();
            break;
        case idCopyDefaultText:
            text = entry->getDefaultText();
            break;
        case idCopyTranslation:
            text = entry->getTranslation();
            break;
        default:
            return false;
    }
    wxClipboard* clipboard = wxClipboard::Get();
    // The clipboard must be open before data is set. SetData takes ownership of the data object.
    if (!clipboard->Open()) return false;
    clipboard->SetData(new wxTextDataObject(core::toWx(text)));
    clipboard->Close();
    return true;
}

void CTranslationList::onCopy(wxCommandEvent& event) {
    // The result is ignored; a failed copy is silent.
    copyToClipboard(event.GetId());
}

}  // namespace plv::components
