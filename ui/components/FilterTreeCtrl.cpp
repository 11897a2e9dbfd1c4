/*
 * The filter-tree base template is explicitly instantiated here for the two filter interfaces.
 * Each item carries its filter in item data, and icons go into an owned 16x16 image list. A
 * selection change passes through takeSelection, which makes the item bold and active. Each
 * subclass then sends its own event carrying the item data.
 */
#include "ui/components/FilterTreeCtrl.h"

#include <wx/bitmap.h>

namespace plv::components {

wxDEFINE_EVENT(EVT_FILTERTREE_SELECTION_CHANGED, CFilterTreeCtrl::CFilterTreeCtrlEvent);
wxDEFINE_EVENT(EVT_COMPAREFILTERTREE_SELECTION_CHANGED, CCompareFilterTreeCtrl::CCompareFilterTreeCtrlEvent);

template <class T>
CFilterTreeCtrlBase<T>::CFilterTreeCtrlBase(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                            const wxSize& size, long style, const wxValidator& validator,
                                            const wxString& name)
    : wxTreeCtrl(parent, id, pos, size, style, validator, name),
      imageList(std::make_unique<wxImageList>(16, 16, false)) {
    SetImageList(imageList.get());
    addRoot();
    Bind(wxEVT_TREE_SEL_CHANGED, &CFilterTreeCtrlBase::onSelectionChanged, this);
}

template <class T>
CFilterTreeCtrlBase<T>::~CFilterTreeCtrlBase() {
    Unbind(wxEVT_TREE_SEL_CHANGED, &CFilterTreeCtrlBase::onSelectionChanged, this);
    // The control lets go of the list before the list goes.
    SetImageList(nullptr);
}

template <class T>
void CFilterTreeCtrlBase<T>::addRoot() {
    rootItem = AddRoot(wxS("ROOT"));
}

template <class T>
void CFilterTreeCtrlBase<T>::clear() {
    // The items go now; an active item kept across would be a dangling id.
    activeItem = wxTreeItemId();
    // With the root id invalid, takeSelection ignores the selection events raised while the items
    // are deleted.
    rootItem = wxTreeItemId();
    DeleteAllItems();
    activeItem = wxTreeItemId();
    // Removing the icons makes their indices start again at 0 for the next fill.
    imageList->RemoveAll();
    addRoot();
}

template <class T>
void CFilterTreeCtrlBase<T>::onSelectionChanged(wxTreeEvent&) {}

template <class T>
wxTreeItemId CFilterTreeCtrlBase<T>::appendFilterItem(const wxTreeItemId& parent, const vexa::P<T>& filter) {
    int image = -1;
    // An image of -1 means the item has no icon; Add returns the icon's index in the list.
    if (wxBitmap* icon = filter->getIcon(); icon && icon->IsOk()) image = imageList->Add(*icon);
    // The tree owns the item data, which keeps a reference to the filter for the item's lifetime.
    const wxTreeItemId item = AppendItem(parent, filter->getLabel(), image, image, new ItemData(filter));
    const int32_t count = filter->getChildCount();
    // Children are appended recursively in their own order, so the tree mirrors the filter
    // hierarchy.
    for (int32_t i = 0; i < count; ++i) appendFilterItem(item, filter->getChild(i));
    return item;
}

template <class T>
typename CFilterTreeCtrlBase<T>::ItemData* CFilterTreeCtrlBase<T>::dataOf(const wxTreeItemId& item) const {
    // Invalid ids give null without asking the control, and the root carries no data, so the cast
    // gives null for it as well.
    if (!item.IsOk()) return nullptr;
    return dynamic_cast<ItemData*>(GetItemData(item));
}

template <class T>
wxTreeItemId CFilterTreeCtrlBase<T>::findFilterItem(const wxTreeItemId& parent, vexa::IGUID* guid) {
    if (!parent.IsOk() || !guid) return {};
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk(); child = GetNextChild(parent, cookie)) {
        if (ItemData* data = dataOf(child)) {
            vexa::P<T> filter = data->getFilter();
            // Items whose filter is null or has no GUID never match.
            vexa::P<vexa::IGUID> own = filter ? filter->getGUID() : vexa::P<vexa::IGUID>();
            if (own && own->equals(guid)) return child;
        }
        // A child's subtree is searched before its next sibling, so the first match in preorder
        // wins.
        const wxTreeItemId found = findFilterItem(child, guid);
        if (found.IsOk()) return found;
    }
    return {};
}

template <class T>
wxTreeItemId CFilterTreeCtrlBase<T>::selectFilter(vexa::IGUID* guid) {
    if (!rootItem.IsOk()) return {};
    const wxTreeItemId item = findFilterItem(rootItem, guid);
    if (item.IsOk()) SelectItem(item);
    return item;
}

template <class T>
vexa::P<T> CFilterTreeCtrlBase<T>::getSelectedFilter() {
    ItemData* data = dataOf(GetSelection());
    return data ? data->getFilter() : vexa::P<T>();
}

template <class T>
void CFilterTreeCtrlBase<T>::expandTopLevel() {
    if (!rootItem.IsOk()) return;
    wxTreeItemIdValue cookie;
    wxTreeItemId first;
    // Only the direct children of the root that have children are expanded; deeper levels keep
    // their state.
    for (wxTreeItemId child = GetFirstChild(rootItem, cookie); child.IsOk();
         child = GetNextChild(rootItem, cookie)) {
        if (!first.IsOk()) first = child;
        if (ItemHasChildren(child)) Expand(child);
    }
    // Scrolls the first top-level item into view.
    if (first.IsOk()) EnsureVisible(first);
}

// The generic control reports selection changes while it deletes its items,
// with items that are no longer valid: only a live item with data counts.
template <class T>
typename CFilterTreeCtrlBase<T>::ItemData* CFilterTreeCtrlBase<T>::takeSelection(wxTreeEvent& event) {
    if (!rootItem.IsOk() || !event.GetItem().IsOk()) return nullptr;
    const wxTreeItemId selected = GetSelection();
    ItemData* data = dataOf(selected);
    if (!data) return nullptr;
    // The previous active item loses its bold style before the new one gets it.
    if (activeItem.IsOk()) SetItemBold(activeItem, false);
    activeItem = event.GetItem();
    SetItemBold(activeItem, true);
    return data;
}

// These explicit instantiations match the extern declarations in the header, so the template
// bodies are compiled only here.
template class CFilterTreeCtrlBase<core::ITranslationFilter>;
template class CFilterTreeCtrlBase<ITranslationCompareFilter>;

void CFilterTreeCtrl::onSelectionChanged(wxTreeEvent& event) {
    ItemData* data = takeSelection(event);
    if (!data) return;
    // The event carries a pointer to the tree's item data, which stays valid only as long as the
    // item does.
    CFilterTreeCtrlEvent notice(EVT_FILTERTREE_SELECTION_CHANGED, this, event.GetItem());
    notice.setItemData(data);
    notice.SetEventObject(this);
    // ProcessEvent delivers the event at once, through the handlers bound to this control.
    GetEventHandler()->ProcessEvent(notice);
}

void CCompareFilterTreeCtrl::onSelectionChanged(wxTreeEvent& event) {
    ItemData* data = takeSelection(event);
    if (!data) return;
    CCompareFilterTreeCtrlEvent notice(EVT_COMPAREFILTERTREE_SELECTION_CHANGED, this, event.GetItem());
    notice.setItemData(data);
    notice.SetEventObject(this);
    GetEventHandler()->ProcessEvent(notice);
}

}  // namespace plv::components
