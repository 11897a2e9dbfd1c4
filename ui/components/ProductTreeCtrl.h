// The products of the product manager's categories as a tree, and the window
// that shows the selected product's box shot.
#pragma once

#include <wx/bitmap.h>
#include <wx/treectrl.h>
#include <wx/window.h>

#include <map>
#include <memory>

#include "core/Product.h"

class wxImageList;

namespace plv::components {

class CProductTreeCtrl : public wxTreeCtrl {
public:
    class CProductTreeCtrlData : public wxTreeItemData {
    public:
        CProductTreeCtrlData(const vexa::P<CProduct>& product, bool folder) : product(product), folder(folder) {}
        vexa::P<CProduct> getProduct() const { return product; }
        bool isFolder() const { return folder; }

    private:
        vexa::P<CProduct> product;
        bool folder;
    };

    class CProductTreeCtrlEvent : public wxTreeEvent {
    public:
        CProductTreeCtrlEvent(wxEventType type, wxTreeCtrl* tree, const wxTreeItemId& item,
                              CProductTreeCtrlData* data);
        // Owned by the tree.
        CProductTreeCtrlData* getData() const { return data; }
        wxEvent* Clone() const override { return new CProductTreeCtrlEvent(*this); }

    private:
        CProductTreeCtrlData* data;
    };

    CProductTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE,
                     const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTreeCtrlNameStr);
    ~CProductTreeCtrl() override;

    // Rebuilds the tree from the root category's sub-categories; categories
    // without products at any level get no item.
    void fillFromCategory(CProductCategory* root);
    // Selects the last leaf of the product's id; always false.
    bool selectProduct(const CProduct& product);
    bool isEmpty() const { return productItems.empty(); }

private:
    void appendCategory(CProductCategory* category, const wxTreeItemId& parent);
    void appendProduct(const vexa::P<CProduct>& product, const wxTreeItemId& parent);
    void onSelectionChanged(wxTreeEvent& event);

    int folderImage = 0;
    int productImage = 1;
    std::map<wxString, wxTreeItemId> productItems;
};

// A plain window showing one bitmap, scaled down to fit and centred on white.
class CPicture : public wxWindow {
public:
    CPicture(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxPanelNameStr);

    void setBitmap(const wxBitmap& bitmap);
    void clearBitmap();
    bool hasBitmap() const { return bitmap != nullptr; }

    // The picture as the window paints it, onto any DC of the given size.
    void draw(wxDC& dc, const wxSize& size);

private:
    void onPaint(wxPaintEvent& event);

    std::unique_ptr<wxBitmap> bitmap;
    bool scaleToFit = true;
    bool centre = true;

    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_EVENT(EVT_PRODUCTTREE_SELECTION_CHANGED, CProductTreeCtrl::CProductTreeCtrlEvent);

}  // namespace plv::components
