/*
 * Implements the product rows and the list that holds them. A single routine, paintRow, both
 * measures and draws a row, so sizes and drawing follow the same layout: measure calls it with the
 * list's client width and drawing turned off, and both paint overloads call it with drawing on.
 * The list fills itself from the product manager inside an update bracket. When a row is
 * activated, it sends an EVT_PRODUCTLIST_ITEM_ACTIVATED event carrying the row's product.
 */
#include "ui/components/ProductList.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include "core/PictureBitmap.h"
#include "core/ProductManager.h"
#include "framework/core/GlobalObjFactory.h"
#include "ui/common/SkinManager.h"
#include "wxutil/src/wxutil/DCHelper.h"
#include "wxutil/src/wxutil/SkinManager.h"

namespace plv::components {

wxDEFINE_EVENT(EVT_PRODUCTLIST_ITEM_ACTIVATED, CProductList::CProductListEvent);

namespace {

constexpr int gap = 5;
constexpr int pictureSide = 64;

wxBitmap flagOf(const orv_lang::CLanguageID& language) {
    wxBitmap* flag = vexa::get<common::dialog::wx::CSkinManager>()->getFlagBitmap(language);
    // A language with no flag gives an invalid bitmap, which the callers skip and count as zero
    // width or height.
    return flag ? *flag : wxBitmap();
}

}  // namespace

// ---- CProductListItem ----------------------------------------------------------------------------

CProductListItem::CProductListItem(CProductList* list, const vexa::P<CProduct>& product)
    : product(product), list(list) {}

wxSize CProductListItem::measure(wxDC& dc) {
    // The rectangle sits at the origin with a height of 0; with measureOnly set, nothing is drawn
    // and only the size comes back.
    return paintRow(dc, wxRect(0, 0, list->GetClientSize().GetWidth(), 0), true);
}

void CProductListItem::paint(wxDC& dc, const wxRect& rect, int) {
    paintRow(dc, rect, false);
}

void CProductListItem::paint(wxDC& dc, const wxRect& rect) {
    paintRow(dc, rect, false);
}

wxSize CProductListItem::paintRow(wxDC& dc, const wxRect& rect, bool measureOnly) {
    const int x0 = rect.x + gap;
    const int y0 = rect.y + gap;
    // Clipping keeps the drawing inside the row's rectangle; it is removed again at the end.
    if (!measureOnly) dc.SetClippingRegion(rect);
    dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));

    // A picture still to be fetched shows the empty box meanwhile.
    wxBitmap picture;
    // With a box shot file, or with no support for loading one, the product's own bitmap is used;
    // it may be absent, which leaves the row without a picture.
    if (product->hasBoxShotFile() || !product->supportsBoxShotLoad()) {
        if (wxBitmap* boxShot = product->getBoxShotBitmap()) picture = *boxShot;
    } else if (wxBitmap* empty = vexa::get<wxutil::CSkinManager>()->getBitmap("box_shot_empty.png")) {
        picture = *empty;
    }
    // Scaled to fit a 64 by 64 box; an invalid bitmap gives a width and height of 0 below.
    picture = core::scaleBitmapToFit(picture, pictureSide, pictureSide);
    const int pw = picture.IsOk() ? picture.GetWidth() : 0;
    const int ph = picture.IsOk() ? picture.GetHeight() : 0;
    if (!measureOnly && picture.IsOk()) dc.DrawBitmap(picture, x0, y0, false);
    // The picture counts as at least gap pixels high, so a row without a picture still has some
    // height.
    const int hp = ph > gap ? ph : gap;

    const int xt = x0 + pw + gap;
    wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    wxFont bold = normal.Bold();
    auto& helper = vexa::get<wxutil::CDCHelper>();
    const wxSize nameSize = helper->drawMultiLineText(dc, product->getName(), xt, rect.y + gap, bold, measureOnly);

    // The flag line starts one gap below the name, using the height the multi-line text call
    // reported for the name.
    const int yf = rect.y + gap + nameSize.y + gap;
    const wxBitmap source = flagOf(product->getSourceLanguage());
    const int sw = source.IsOk() ? source.GetWidth() : 0;
    if (source.IsOk() && !measureOnly) dc.DrawBitmap(source, xt, yf, false);
    const wxSize arrow = helper->drawMultiLineText(dc, "->", xt + sw + gap, yf, normal, measureOnly);
    const wxBitmap target = flagOf(product->getTargetLanguage());
    const int th = target.IsOk() ? target.GetHeight() : 0;
    if (target.IsOk() && !measureOnly) dc.DrawBitmap(target, xt + sw + gap + arrow.x + gap, yf, false);

    // The folder line sits below the target flag; its x equals xt, because pw + 10 is gap + pw +
    // gap.
    const wxSize folder =
        helper->drawMultiLineText(dc, product->getInstallDir(), rect.x + pw + 10, yf + th + gap, normal, measureOnly);
    if (!measureOnly) dc.DestroyClippingRegion();
    // The height is the picture height (at least gap), plus the folder text height, plus gap: a
    // 64-pixel picture with a 15-pixel folder line gives 64 + 15 + 5 = 84.
    return wxSize(std::max(nameSize.x + gap, gap), hp + folder.y + gap);
}

// ---- CProductList --------------------------------------------------------------------------------

CProductList::CProductListEvent::CProductListEvent(wxEventType type, int id, const vexa::P<CProduct>& product)
    : wxNotifyEvent(type, id), product(product) {}

CProductList::CProductList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : CLayoutList(parent, id, pos, size, style, name) {}

void CProductList::clear() {
    CLayoutList::clear();
}

void CProductList::addProduct(const vexa::P<CProduct>& product) {
    appendItem(vexa::makeObject<CProductListItem>(this, product));
}

void CProductList::updateProducts() {
    beginUpdate();
    // Inside the update bracket, clearing and refilling end in the single repaint from endUpdate.
    clear();
    auto& manager = vexa::get<core::CProductManager>();
    for (int i = 0; i < manager->getProductTranslationCount(); ++i) addProduct(manager->getProductTranslation(i));
    endUpdate();
}

vexa::P<CProduct> CProductList::getProductAt(int row) {
    vexa::P<ILayoutListItem> item = getItem(row);
    // A row whose item is not a CProductListItem gives null instead of a wrong cast.
    auto* productItem = item ? vexa::interfaceCast<CProductListItem>(item.get()) : nullptr;
    return productItem ? productItem->getProduct() : nullptr;
}

vexa::P<CProduct> CProductList::getSelectedProduct() {
    return hasSelection() ? getProductAt(getSelection()) : nullptr;
}

void CProductList::onItemActivated(int row) {
    // Return or a double click with no row selected has no product to open.
    vexa::P<CProduct> product = row >= 0 && row < getItemCount() ? getProductAt(row) : nullptr;
    if (!product) return;
    // As a command event it starts at the list's own handler and can rise to the parent windows,
    // where the owner catches it.
    CProductListEvent event(EVT_PRODUCTLIST_ITEM_ACTIVATED, GetId(), product);
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

}  // namespace plv::components
