// Trees of filters: one item per filter with its label and icon; the chosen
// item is shown bold and reported to the owner with the tree's own event.
#pragma once

#include <memory>

#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include "core/TranslationCompareFilter.h"
#include "core/TranslationFilter.h"

namespace plv::components {

template <class T>
class CFilterTreeCtrlData : public wxTreeItemData {
public:
    explicit CFilterTreeCtrlData(const vexa::P<T>& filter) : filter(filter) {}
    vexa::P<T> getFilter() const { return filter; }

private:
    vexa::P<T> filter;
};

template <class T>
class CFilterTreeCtrlBase : public wxTreeCtrl {
public:
    using ItemData = CFilterTreeCtrlData<T>;

    CFilterTreeCtrlBase(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE,
                        const wxValidator& validator = wxDefaultValidator,
                        const wxString& name = wxTreeCtrlNameStr);
    ~CFilterTreeCtrlBase() override;

    // Removes every item and icon and starts again with an empty root; the
    // active item is forgotten with the items.
    virtual void clear();
    virtual void onSelectionChanged(wxTreeEvent& event);

    // Appends the filter and, below it, its children.
    wxTreeItemId appendFilterItem(const wxTreeItemId& parent, const vexa::P<T>& filter);
    // Depth first below `parent`: the first item whose filter has the GUID.
    wxTreeItemId findFilterItem(const wxTreeItemId& parent, vexa::IGUID* guid);
    // Selects the item found from the root; an invalid id when there is none.
    wxTreeItemId selectFilter(vexa::IGUID* guid);
    vexa::P<T> getSelectedFilter();
    void expandTopLevel();
    wxTreeItemId getRootItem() const { return rootItem; }
    wxTreeItemId getActiveItem() const { return activeItem; }

protected:
    // The data of an item, null for the root and for invalid items.
    ItemData* dataOf(const wxTreeItemId& item) const;
    // Marks the event's item active and bold; the data of the selected item,
    // or null when there is nothing to report.
    ItemData* takeSelection(wxTreeEvent& event);

    wxTreeItemId activeItem;
    wxTreeItemId rootItem;
    std::unique_ptr<wxImageList> imageList;

private:
    void addRoot();
};

class CFilterTreeCtrl : public CFilterTreeCtrlBase<core::ITranslationFilter> {
public:
    class CFilterTreeCtrlEvent : public wxTreeEvent {
    public:
        CFilterTreeCtrlEvent(wxEventType type, wxTreeCtrl* tree, const wxTreeItemId& item)
            : wxTreeEvent(type, tree, item) {}
        wxEvent* Clone() const override { return new CFilterTreeCtrlEvent(*this); }
        ItemData* getItemData() const { return data; }
        void setItemData(ItemData* value) { data = value; }

    private:
        ItemData* data = nullptr;
    };

    using CFilterTreeCtrlBase::CFilterTreeCtrlBase;
    void onSelectionChanged(wxTreeEvent& event) override;
};

class CCompareFilterTreeCtrl : public CFilterTreeCtrlBase<ITranslationCompareFilter> {
public:
    class CCompareFilterTreeCtrlEvent : public wxTreeEvent {
    public:
        CCompareFilterTreeCtrlEvent(wxEventType type, wxTreeCtrl* tree, const wxTreeItemId& item)
            : wxTreeEvent(type, tree, item) {}
        wxEvent* Clone() const override { return new CCompareFilterTreeCtrlEvent(*this); }
        ItemData* getItemData() const { return data; }
        void setItemData(ItemData* value) { data = value; }

    private:
        ItemData* data = nullptr;
    };

    using CFilterTreeCtrlBase::CFilterTreeCtrlBase;
    void onSelectionChanged(wxTreeEvent& event) override;
};

wxDECLARE_EVENT(EVT_FILTERTREE_SELECTION_CHANGED, CFilterTreeCtrl::CFilterTreeCtrlEvent);
wxDECLARE_EVENT(EVT_COMPAREFILTERTREE_SELECTION_CHANGED, CCompareFilterTreeCtrl::CCompareFilterTreeCtrlEvent);

extern template class CFilterTreeCtrlBase<core::ITranslationFilter>;
extern template class CFilterTreeCtrlBase<ITranslationCompareFilter>;

}  // namespace plv::components
