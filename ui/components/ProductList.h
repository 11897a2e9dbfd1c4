// The list of the product translations in work: each row shows a product's
// box shot, its name, the flags of its languages and its installation folder.
#pragma once

#include <wx/event.h>

#include "core/Product.h"
#include "ui/components/LayoutList.h"

namespace plv::components {

class CProductList;

class CProductListItem : public vexa::CObject, public virtual ILayoutListItem {
public:
    CProductListItem(CProductList* list, const vexa::P<CProduct>& product);

    wxSize measure(wxDC& dc) override;
    void paint(wxDC& dc, const wxRect& rect, int row) override;
    void paint(wxDC& dc, const wxRect& rect) override;
    bool isSelected() override { return selected; }
    void setSelected(bool value) override { selected = value; }
    wxSize getSize() override { return size; }
    void setSize(const wxSize& value) override { size = value; }
    bool needsLayout() override { return layoutNeeded; }
    void setNeedsLayout(bool needs) override { layoutNeeded = needs; }
    bool isVisible() override { return visible; }
    void setVisible(bool value) override { visible = value; }

    vexa::P<CProduct> getProduct() const { return product; }

    // Lays the row out in the rectangle and, unless only measuring, draws
    // it; the row's size.
    wxSize paintRow(wxDC& dc, const wxRect& rect, bool measureOnly);

private:
    bool selected = false;
    bool visible = true;
    bool layoutNeeded = true;
    vexa::P<CProduct> product;
    wxSize size{0, 0};
    CProductList* list;
};

class CProductList : public CLayoutList {
public:
    class CProductListEvent : public wxNotifyEvent {
    public:
        CProductListEvent(wxEventType type, int id, const vexa::P<CProduct>& product);
        vexa::P<CProduct> getProduct() const { return product; }
        wxEvent* Clone() const override { return new CProductListEvent(*this); }

    private:
        vexa::P<CProduct> product;
    };

    CProductList(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxPanelNameStr);

    void clear() override;
    // Appends a row without refreshing.
    void addProduct(const vexa::P<CProduct>& product);
    // One row per product translation of the product manager.
    void updateProducts();
    vexa::P<CProduct> getProductAt(int row);
    vexa::P<CProduct> getSelectedProduct();
    // The list has no lookup of rows by product: always -1.
    int findProduct(const vexa::P<CProduct>& product) { return -1; }
    // Tells the owner which product was activated; nothing without a row.
    void onItemActivated(int row) override;
};

wxDECLARE_EVENT(EVT_PRODUCTLIST_ITEM_ACTIVATED, CProductList::CProductListEvent);

}  // namespace plv::components
