/*
 * Shows product categories as a tree, together with a plain picture window. fillFromCategory
 * rebuilds the tree recursively from a root category, hangs a CProductTreeCtrlData on every node
 * below the root, and records each product's node by product id; selectProduct looks nodes up by
 * that id. Each native selection change becomes an EVT_PRODUCTTREE_SELECTION_CHANGED event
 * carrying the node's data. CPicture holds its own bitmap object and paints it on white,
 * optionally scaled to fit and centred.
 */
#include "ui/components/ProductTreeCtrl.h"

#include <wx/dcclient.h>
#include <wx/imaglist.h>

#include "core/PictureBitmap.h"
#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/SkinManager.h"

namespace plv::components {

wxDEFINE_EVENT(EVT_PRODUCTTREE_SELECTION_CHANGED, CProductTreeCtrl::CProductTreeCtrlEvent);

namespace {

// A skin image that is missing keeps its place in the image list as a blank.
wxBitmap skinImage(const char* name) {
    wxBitmap* bitmap = vexa::get<wxutil::CSkinManager>()->getBitmap(name);
    // The image list takes images of its own 16 by 16 size, so an exact fit is used as it is.
    if (bitmap && bitmap->IsOk() && bitmap->GetWidth() == 16 && bitmap->GetHeight() == 16) return *bitmap;
    // Other sizes are scaled to fit and then padded to 16 by 16 from the top-left corner; for
    // example, a 32 by 16 image becomes 16 by 8, with 8 empty rows below.
    if (bitmap && bitmap->IsOk()) return core::scaleBitmapToFit(*bitmap, 16, 16).ConvertToImage().Size(
                                             wxSize(16, 16), wxPoint(0, 0));
    return wxBitmap(16, 16);
}

bool hasContent(CProductCategory* category) {
    // Only direct children count, so a category that holds only empty subcategories is still
    // shown.
    return category->getCategoryCount() > 0 || category->getProductCount() > 0;
}

}  // namespace

// ---- CProductTreeCtrl ----------------------------------------------------------------------------

CProductTreeCtrl::CProductTreeCtrlEvent::CProductTreeCtrlEvent(wxEventType type, wxTreeCtrl* tree,
                                                                const wxTreeItemId& item, CProductTreeCtrlData* data)
    : wxTreeEvent(type, tree, item), data(data) {}

CProductTreeCtrl::CProductTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                   const wxValidator& validator, const wxString& name)
    : wxTreeCtrl(parent, id, pos, size, style, validator, name) {
    auto* images = new wxImageList(16, 16, false, 1);
    folderImage = images->Add(skinImage("16x16_folder.png"));
    productImage = images->Add(skinImage("16x16_box_shot_empty.png"));
    AssignImageList(images);
    Bind(wxEVT_TREE_SEL_CHANGED, &CProductTreeCtrl::onSelectionChanged, this);
}

CProductTreeCtrl::~CProductTreeCtrl() {
    Unbind(wxEVT_TREE_SEL_CHANGED, &CProductTreeCtrl::onSelectionChanged, this);
}

void CProductTreeCtrl::fillFromCategory(CProductCategory* root) {
    // The id map is emptied together with the tree, so it holds no nodes of the old tree.
    productItems.clear();
    DeleteAllItems();
    const wxTreeItemId rootItem = AddRoot("ROOT");
    for (int i = 0; i < root->getCategoryCount(); ++i) {
        vexa::P<CProductCategory> category = root->getCategory(i);
        if (hasContent(category.get())) appendCategory(category.get(), rootItem);
    }
    wxTreeItemIdValue cookie;
    wxTreeItemId first = GetFirstChild(rootItem, cookie);
    // Only the root's direct children are walked, and each one is expanded with everything below
    // it.
    for (wxTreeItemId child = first; child.IsOk(); child = GetNextChild(rootItem, cookie)) ExpandAllChildren(child);
    if (first.IsOk()) EnsureVisible(first);
}

void CProductTreeCtrl::appendCategory(CProductCategory* category, const wxTreeItemId& parent) {
    auto* data = new CProductTreeCtrlData(nullptr, true);
    const wxTreeItemId item = AppendItem(parent, category->getName(), folderImage, folderImage, data);
    data->SetId(item);
    for (int i = 0; i < category->getCategoryCount(); ++i) {
        vexa::P<CProductCategory> child = category->getCategory(i);
        if (hasContent(child.get())) appendCategory(child.get(), item);
    }
    // Subcategories are appended before products, so folders come first under each node.
    for (int i = 0; i < category->getProductCount(); ++i) appendProduct(category->getProduct(i), item);
}

void CProductTreeCtrl::appendProduct(const vexa::P<CProduct>& product, const wxTreeItemId& parent) {
    auto* data = new CProductTreeCtrlData(product, false);
    const wxTreeItemId item = AppendItem(parent, product->getName(), productImage, productImage, data);
    data->SetId(item);
    // When a product id appears twice, only its last node is kept.
    productItems[product->getProductId()] = item;
}

bool CProductTreeCtrl::selectProduct(const CProduct& product) {
    auto found = productItems.find(product.getProductId());
    // An id that is not in the map selects nothing.
    if (found != productItems.end()) SelectItem(found->second);
    return false;
}

void CProductTreeCtrl::onSelectionChanged(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk()) return;
    auto* data = static_cast<CProductTreeCtrlData*>(GetItemData(item));
    // Nodes without data, such as the root, raise no event.
    if (!data) return;
    CProductTreeCtrlEvent productEvent(EVT_PRODUCTTREE_SELECTION_CHANGED, this, item, data);
    productEvent.SetEventObject(this);
    // Tree events are command events, so this one can rise from the tree's handler to its parents.
    GetEventHandler()->ProcessEvent(productEvent);
}

// ---- CPicture ------------------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(CPicture, wxWindow)
    EVT_PAINT(CPicture::onPaint)
wxEND_EVENT_TABLE()

CPicture::CPicture(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long, const wxString& name) {
    // Painted whole by onPaint; the toolkit erases nothing first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxBG_STYLE_PAINT has to be set before the window exists, hence the two-step construction;
    // wxFULL_REPAINT_ON_RESIZE makes every resize repaint the whole window, so the centred picture
    // moves with it.
    Create(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE, name);
}

void CPicture::setBitmap(const wxBitmap& value) {
    // The window keeps its own wxBitmap object, and Refresh schedules a full repaint to show it.
    bitmap = std::make_unique<wxBitmap>(value);
    Refresh(true, nullptr);
}

void CPicture::clearBitmap() {
    bitmap.reset();
    Refresh(true, nullptr);
}

void CPicture::draw(wxDC& dc, const wxSize& size) {
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    // The white fill comes first, so a window with no valid bitmap shows plain white.
    if (!bitmap || !bitmap->IsOk()) return;
    const wxBitmap shown = scaleToFit ? core::scaleBitmapToFit(*bitmap, size.GetWidth(), size.GetHeight()) : *bitmap;
    int x = 0, y = 0;
    if (centre) {
        x = (size.GetWidth() - shown.GetWidth()) / 2;
        // Centring splits the leftover space: a 64 by 48 bitmap in a 100 by 80 window lands at
        // (18, 16). A larger unscaled bitmap gets negative offsets and is cut off on every side.
        y = (size.GetHeight() - shown.GetHeight()) / 2;
    }
    dc.DrawBitmap(shown, x, y, false);
}

void CPicture::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    draw(dc, GetSize());
}

}  // namespace plv::components
