/*
 * Skinned painting for list views, trees and list boxes, and for the header above a report-view
 * list. The list painter reacts to messages sent before the control handles them. It turns scroll
 * requests into new bar positions through scrolledPosition and lineSize. It batches refreshes
 * after item changes into one deferred WM_REFRESH_LIST. It tracks which item is being label-edited
 * per window. It answers custom-draw notifications by drawing items, tree items and scroll-bar
 * parts. Most drawing goes through a scratch bitmap from the global bitmap cache and is then
 * blitted to the target, and skin bitmaps are cached per painter and reloaded only when the size
 * they were scaled to changes.
 */
#include "ui/common/SkinnedListPainters.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/window.h>

#include <algorithm>

#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"
#include "ui/common/GlobalBitmapCache.h"
#include "ui/common/SkinnedControlPainters.h"
#include "wxutil/src/wxutil/DCHelper.h"
#include "wxutil/src/wxutil/ScaleToDPI.h"

namespace common::skin {

namespace {

// Outlines rect in the pen colour and fills it with the brush colour; callers pass the same colour
// twice for a plain fill.
void fill(wxDC& dc, const wxColour& pen, const wxColour& brush, const wxRect& rect) {
    dc.SetPen(wxPen(pen, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(brush, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(rect);
}

wxutil::CDCHelper& dcHelper() { return *vexa::get<wxutil::CDCHelper>(); }

// Runs the drawing into the scratch bitmap at its origin and copies the
// result to the rectangle of the target.
void drawOffScreen(wxDC& target, const wxRect& rect, const std::function<void(wxDC&)>& draw) {
    if (rect.width <= 0 || rect.height <= 0) return;
    wxBitmap* scratch = vexa::get<CGlobalBitmapCache>()->getBitmap(rect.GetSize());
    wxMemoryDC memory(*scratch);
    draw(memory);
    target.Blit(rect.x, rect.y, rect.width, rect.height, &memory, 0, 0, wxCOPY, false);
}

}  // namespace

// The low word of request is the scroll code, and for SB_THUMBTRACK the high word is the new
// position. For example, with minimum 0, maximum 99, page 10 and position 95, SB_PAGEDOWN gives
// 105. The lower clamp keeps 105, and the upper clamp lowers it to 99 - 10 + 1 = 90, the last
// position where a full page still fits.
int scrolledPosition(const CScrollInfo& info, WPARAM request) {
    int position = info.position;
    switch (int(request & 0xFFFF)) {
        case SB_LINEUP: position -= 1; break;
        case SB_LINEDOWN: position += 1; break;
        case SB_PAGEUP: position -= info.page; break;
        case SB_PAGEDOWN: position += info.page; break;
        case SB_THUMBTRACK: position = int((request >> 16) & 0xFFFF); break;
        case SB_TOP: position = info.minimum; break;
        case SB_BOTTOM: position = info.maximum; break;
        default: break;
    }
    // SB_TOP skips the lower clamp because it already set the position to the minimum; every code
    // still goes through the upper clamp.
    if (int(request & 0xFFFF) != SB_TOP) position = std::max(position, info.minimum);
    return std::min(position, info.maximum - info.page + 1);
}

CSkinnedListViewPainter::CSkinnedListViewPainter(ISkin* skin, int32_t type)
    : CSkinnedPainterBase(skin),
      type(type),
      thumbNormal(loadSkinImage(skin, 24)),
      thumbHover(loadSkinImage(skin, 25)),
      thumbPressed(loadSkinImage(skin, 26)) {}

void CSkinnedListViewPainter::forgetWindow(wxWindow* window) {
    CSkinnedPainterBase::forgetWindow(window);
    editing.erase(window);
}

// refreshPosted is a single flag for the painter, not one per window. Once set, further requests
// are dropped until WM_REFRESH_LIST clears it, so a burst of inserts, keys or wheel steps costs
// one deferred refresh. wParam travels with the message: 0 also scrolls both bars to the top, 1
// does not.
void CSkinnedListViewPainter::postRefresh(wxWindow* window, WPARAM wParam) {
    if (!refreshPosted && window)
        window->CallAfter([window, wParam] { sendMessage(window, WM_REFRESH_LIST, wParam, 0); });
    refreshPosted = true;
}

// Gives the pixels one scroll unit moves, used only to turn list-view unit deltas into ScrollList
// pixels. Horizontal bars and every fallback use 1. Report-view lists use the first item's height,
// trees the first visible item's height, and list boxes the character height. Any other type
// throws.
int CSkinnedListViewPainter::lineSize(wxWindow* window, int bar) {
    if (bar != wxVERTICAL) return 1;
    switch (type) {
        case 0: {
            auto* list = dynamic_cast<wxListCtrl*>(window);
            if (!list || !list->InReportView()) return 1;
            wxRect rect;
            return list->GetItemCount() > 0 && list->GetItemRect(0, rect) ? rect.height : 1;
        }
        case 1: {
            auto* tree = dynamic_cast<wxTreeCtrl*>(window);
            wxRect rect;
            if (tree && tree->GetFirstVisibleItem().IsOk() && tree->GetBoundingRect(tree->GetFirstVisibleItem(), rect))
                return rect.height;
            return 1;
        }
        case 2: {
            auto* box = dynamic_cast<wxListBox*>(window);
            return box ? std::max(box->GetCharHeight(), 1) : 1;
        }
        default:
            throw vexa::CError(vexa::String("unknown type in CSkinnedListViewPainter"), vexa::String());
    }
}

// Reads the bar's range, thumb size and position, with minimum left at 0 and maximum as range - 1,
// so a bar without range (range 0, maximum -1) is left alone. A list view moves by ScrollList in
// pixels. For example, going from position 10 to 12 with 18-pixel rows scrolls 36 pixels on the
// chosen axis only. The other types just set the bar position and redraw it.
void CSkinnedListViewPainter::scroll(wxWindow* window, int bar, WPARAM request) {
    if (!window) return;
    const int line = lineSize(window, bar);
    CScrollInfo info;
    info.maximum = window->GetScrollRange(bar) - 1;
    info.page = window->GetScrollThumb(bar);
    info.position = window->GetScrollPos(bar);
    if (info.maximum < 0) return;
    const int next = scrolledPosition(info, request);
    if (type == 0) {
        if (auto* list = dynamic_cast<wxListCtrl*>(window)) {
            const int delta = (next - info.position) * line;
            list->ScrollList(bar == wxHORIZONTAL ? delta : 0, bar == wxVERTICAL ? delta : 0);
        }
    } else {
        window->SetScrollPos(bar, next, true);
    }
}

void CSkinnedListViewPainter::syncScrollBars(wxWindow*) {
    // The toolkit draws its own scroll bars on this platform: there is no kit
    // to hand the state to.
}

// Returning without setting handled lets the control's own processing run afterwards. Cases that
// set handled (Enable, WM_REFRESH_LIST, scrolls of list views, custom-draw answers) take over the
// message.
LRESULT CSkinnedListViewPainter::onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                              bool& handled) {
    switch (message) {
        case WM_MOVE:
        case WM_SIZE:
        case msg::LeftButtonUp:
        case WM_LBUTTONDBLCLK:
            syncScrollBars(window);
            if (window) window->Refresh(true);
            return 0;
        case msg::Enable:
            syncScrollBars(window);
            if (window) window->Refresh(true);
            handled = true;
            return 0;
        case WM_KEYDOWN:
            if (type == 0 || type == 2) {
                // Page Up, Page Down, End, Home.
                static const std::map<WPARAM, int> keys = {
                    {0x21, SB_PAGEUP}, {0x22, SB_PAGEDOWN}, {0x23, SB_BOTTOM}, {0x24, SB_TOP}};
                // Keys not in the table still post a refresh, so every key press in a list view or
                // list box leads to one deferred repaint.
                if (auto found = keys.find(wParam); found != keys.end()) scroll(window, wxVERTICAL, found->second);
                postRefresh(window, 1);
            }
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
            // Only list views mark the scroll as handled: the control would otherwise scroll a
            // second time, while the other types rely on their own handling after the bar position
            // is set.
            scroll(window, message == WM_HSCROLL ? wxHORIZONTAL : wxVERTICAL, wParam);
            if (window) window->Refresh(false);
            if (type == 0) handled = true;
            return 0;
        case msg::LeftButtonDown:
            syncScrollBars(window);
            if (window) window->Refresh(true);
            return 0;
        case WM_MOUSEWHEEL:
            // The signed high word of wParam is the wheel delta; a positive delta scrolls one line
            // up, anything else one line down.
            scroll(window, wxVERTICAL, int16_t((wParam >> 16) & 0xFFFF) > 0 ? SB_LINEUP : SB_LINEDOWN);
            postRefresh(window, 1);
            return 0;
        case LVM_DELETEITEM:
        case LVM_DELETEALLITEMS:
        case LVM_SETITEMCOUNT:
        case LVM_INSERTITEMW:
        case TVM_DELETEITEM:
        case TVM_INSERTITEMW:
            postRefresh(window, 0);
            return 0;
        case LVM_EDITLABELW:
            // List views pass the edited item's index in wParam, trees pass the item in lParam;
            // paintListItem compares the stored value with the item index to blank its text while
            // the edit box is shown.
            editing[window] = wParam;
            if (window) window->Refresh(false);
            return 0;
        case TVM_EDITLABELW:
            editing[window] = UINT_PTR(lParam);
            if (window) window->Refresh(false);
            return 0;
        case WM_REFRESH_LIST:
            // wParam 0 comes from item insertions and deletions, which reset both bars to the top;
            // wParam 1 only repaints.
            if (wParam == 0 && window) {
                scroll(window, wxVERTICAL, SB_TOP);
                scroll(window, wxHORIZONTAL, SB_TOP);
            }
            syncScrollBars(window);
            refreshPosted = false;
            if (window) window->Refresh(true);
            handled = true;
            return 0;
        case msg::Notify:
            break;
        default:
            return 0;
    }

    // From here on the message is msg::Notify, and lParam points at a header whose code selects
    // the handling; a null lParam is passed through.
    const auto* header = reinterpret_cast<const CNotifyHeader*>(lParam);
    if (!header) return 0;
    const int code = header->code;
    if (code == LVN_ENDLABELEDITW || code == TVN_ENDLABELEDITW) {
        editing.erase(window);
        if (window) window->Refresh(false);
        return 0;
    }
    // These two codes only repaint and then fall through to the final syncScrollBars, since
    // neither matches the custom-draw or scroll-kit branches below.
    if (code == HDN_ITEMCHANGINGW || code == HDN_TRACKW) {
        if (window) window->Refresh(false);
    }
    if (code == HDN_ENDTRACKW) {
        if (window) window->Refresh(false);
        syncScrollBars(window);
        return 0;
    }
    // The header is the first member of CCustomDraw, so the same lParam is read as the full
    // record; it is dereferenced only for the two drawing codes below.
    const auto* draw = reinterpret_cast<const CCustomDraw*>(lParam);
    // List views and trees answer custom draw; list boxes fall through to the final
    // syncScrollBars. Stage 1 returns 0x20, and item-stage drawing returns 4 once painted.
    if (code == NM_CUSTOMDRAW && (type == 0 || type == 1)) {
        switch (draw->stage) {
            case 1:
                handled = true;
                return 0x20;
            case 0x10001:
                if (type == 0)
                    paintListItem(window, *draw);
                else if (draw->dc)
                    drawTreeItem(*draw->dc, CTreeItem{draw->rect, draw->rect, wxRect(), false,
                                                      (draw->state & 2) != 0, false, wxString()});
                handled = true;
                return 4;
            case 0x30001:
                if (type == 0) {
                    handled = true;
                    return 4;
                }
                break;
            default:
                break;
        }
        syncScrollBars(window);
        return 0;
    }
    // The scroll-bar kit's drawing is always claimed as handled; stages other than 1 and 0x10001
    // return 0.
    if (code == SCROLLKIT_DRAW) {
        handled = true;
        if (draw->stage == 1) return 4;
        if (draw->stage == 0x10001) {
            if (!draw->rect.IsEmpty() && draw->dc) {
                // The mouse position is in screen coordinates and is converted to the window's
                // client coordinates before testing it against the part's rectangle, which picks
                // the hover thumb image.
                const bool over = window && draw->rect.Contains(window->ScreenToClient(mousePosition()));
                drawScrollPart(*draw->dc, draw->rect, draw->part, draw->state, draw->bar, over);
            }
            return 4;
        }
        return 0;
    }
    syncScrollBars(window);
    return 0;
}

// Draws the border only for windows whose extended style has WS_EX_CLIENTEDGE. It runs after the
// control handled the message, so the border is drawn over whatever the control painted.
void CSkinnedListViewPainter::onPostMessage(wxWindow* window, UINT message, WPARAM, LPARAM) {
    if (!window || !(getWindowLong(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) return;
    if (message == msg::Enable || message == msg::EraseBackground || message == msg::NcPaint ||
        message == msg::MouseLeave) {
        wxDC* target = paintTarget();
        std::unique_ptr<wxClientDC> own;
        // When no paint target is set, a client DC is created for this call and freed when own
        // goes out of scope.
        if (!target) target = (own = std::make_unique<wxClientDC>(window)).get();
        drawBorder(*target, window->GetSize());
    }
}

// Collects the list item's state, column boxes, texts and alignments for drawListItem; checkBoxes
// and icon stay at their defaults on this path.
void CSkinnedListViewPainter::paintListItem(wxWindow* window, const CCustomDraw& draw) {
    auto* list = dynamic_cast<wxListCtrl*>(window);
    if (!list || !draw.dc) return;
    const long index = long(draw.item);
    CListItem item;
    item.rect = draw.rect;
    item.selected = list->GetItemState(index, wxLIST_STATE_SELECTED) != 0;
    item.focused = list->GetItemState(index, wxLIST_STATE_FOCUSED) != 0;
    auto found = editing.find(window);
    item.editing = found != editing.end() && found->second == UINT_PTR(index);
    // Outside report view there is exactly one column spanning the item rectangle; in report view
    // at least one column is built even if the control reports none.
    const int columns = list->InReportView() ? std::max(list->GetColumnCount(), 1) : 1;
    int x = draw.rect.x;
    for (int column = 0; column < columns; ++column) {
        const int width = list->InReportView() ? list->GetColumnWidth(column) : draw.rect.width;
        item.columns.emplace_back(x, draw.rect.y, width, draw.rect.height);
        x += width;
        // Texts are cut to 255 characters before measuring and ellipsizing.
        item.texts.push_back(list->GetItemText(index, column).Left(255));
        wxListItem info;
        info.SetMask(wxLIST_MASK_FORMAT);
        int format = 0;
        if (list->InReportView() && list->GetColumn(column, info))
            format = info.GetAlign() == wxLIST_FORMAT_RIGHT ? 1 : info.GetAlign() == wxLIST_FORMAT_CENTRE ? 2 : 0;
        item.formats.push_back(format);
    }
    drawListItem(*draw.dc, item);
}

// Selected items use colour 20 for fill and frame. Focused but unselected items keep the normal
// fill with a frame in 21. Text is 21 for either state and 0 otherwise.
void CSkinnedListViewPainter::drawListItem(wxDC& target, const CListItem& item) {
    const int fillColour = item.selected ? 20 : 15;
    const int frameColour = item.selected ? 20 : item.focused ? 21 : 15;
    const int textColour = item.selected || item.focused ? 21 : 0;
    drawOffScreen(target, item.rect, [&](wxDC& dc) {
        const wxRect local(0, 0, item.rect.width, item.rect.height);
        fill(dc, getSkinColour(frameColour), getSkinColour(fillColour), local);
        const wxFont font = getSkinFont();
        dc.SetFont(font);
        dc.SetTextForeground(getSkinColour(textColour));
        dc.SetTextBackground(getSkinColour(fillColour));
        int x = 2;
        if (item.checkBoxes) {
            // The check box side is the DPI-scaled 16 pixels, capped by the row height and at
            // least 1; both bitmaps are reloaded only when that side differs from the cached one.
            const int size = std::max(1, std::min(local.height, int(vexa::gui::scaleToDPI(16))));
            if (checkSize != size) {
                checkBitmaps[0] = loadSkinBitmap(skin->getImage(9).uri.get(), size, size);
                checkBitmaps[1] = loadSkinBitmap(skin->getImage(12).uri.get(), size, size);
                checkSize = size;
            }
            dc.DrawBitmap(*checkBitmaps[item.checked ? 1 : 0], x, (local.height - size) / 2, true);
            x += size + 4;
        }
        if (item.icon && item.icon->IsOk()) {
            // An icon is drawn only if it is narrower than the first column, but x advances past
            // it either way so the text layout does not shift.
            const int firstWidth = item.columns.empty() ? local.width : item.columns[0].width;
            if (item.icon->GetWidth() < firstWidth)
                dc.DrawBitmap(*item.icon, x, (local.height - item.icon->GetHeight()) / 2, true);
            x += 4 + item.icon->GetWidth();
        }
        for (size_t column = 0; column < item.columns.size(); ++column) {
            // While editing, every column shows an empty text so the edit control is not drawn
            // over old text.
            const wxString text = item.editing || column >= item.texts.size() ? wxString() : item.texts[column];
            // Column boxes are in window coordinates; subtracting item.rect.x moves them into the
            // scratch bitmap.
            const wxRect box(item.columns[column].x - item.rect.x, 0, item.columns[column].width, local.height);
            // Only the first column shares its box with the check box and icon, so only its width
            // is reduced by x.
            const int available = column == 0 ? box.width - x : box.width;
            const wxString shown = dcHelper().ellipsizeText(text, std::max(available, 0), font);
            wxCoord tw = 0, th = 0;
            dc.GetTextExtent(shown, &tw, &th);
            const int format = column < item.formats.size() ? item.formats[column] : 0;
            int left = column == 0 ? box.x + x : box.x;
            // Right alignment puts the text's right edge on the box's right edge. For example, a
            // box at x 100 with width 80 and a 30-pixel text gives left 150, and centring gives
            // 100 + 25 = 125.
            if (format == 1)
                left = box.GetRight() + 1 - tw;
            else if (format == 2)
                left = box.x + (box.width - tw) / 2;
            dc.DrawText(shown, left, (local.height - th) / 2);
        }
    });
}

// Uses a scratch bitmap large enough to hold the item at its window coordinates, so the button and
// text rectangles can be used unchanged. Only item.rect is then blitted from the same position.
void CSkinnedListViewPainter::drawTreeItem(wxDC& target, const CTreeItem& item) {
    const wxSize needed(item.rect.GetRight() + 1, item.rect.GetBottom() + 1);
    wxBitmap* scratch = vexa::get<CGlobalBitmapCache>()->getBitmap(needed);
    wxMemoryDC dc(*scratch);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(getSkinColour(15), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(item.rect);
    if (!item.button.IsEmpty()) {
        // The expander side is the smaller side of the button rectangle. Both bitmaps are rescaled
        // from skin images 45 and 46, or from a blank image of that side when an image is missing,
        // and only when the side changes.
        const int side = std::max(1, std::min(item.button.width, item.button.height));
        if (expanderSize != side) {
            for (int i = 0; i < 2; ++i) {
                CSkinImage image = loadSkinImage(skin.get(), 45 + i);
                wxImage scaled = image.bitmap && image.bitmap->IsOk() ? image.bitmap->ConvertToImage()
                                                                       : wxImage(side, side);
                scaled.Rescale(side, side, wxIMAGE_QUALITY_HIGH);
                expanders[i] = std::make_unique<wxBitmap>(scaled);
            }
            expanderSize = side;
        }
        dc.DrawBitmap(*expanders[item.expanded ? 1 : 0], item.button.x + (item.button.width - side) / 2,
                      item.button.y + (item.button.height - side) / 2, true);
    }
    // An item being edited is drawn unselected and without text, so only the edit control shows
    // over its text rectangle.
    const bool selected = item.selected && !item.editing;
    const wxColour colour = getSkinColour(selected ? 20 : 15);
    fill(dc, colour, colour, item.textRect);
    if (!item.editing) {
        dc.SetFont(getSkinFont());
        dc.SetTextForeground(getSkinColour(selected ? 21 : 0));
        dc.SetTextBackground(colour);
        dc.DrawText(item.text.Left(255), item.textRect.x + 2, item.textRect.y);
    }
    target.Blit(item.rect.x, item.rect.y, item.rect.width, item.rect.height, &dc, item.rect.x, item.rect.y, wxCOPY,
                false);
}

// Always fills the background. Bit 0x4 of state or no items leaves it blank, and bit 0x10 switches
// text and lines to colour 21.
void CSkinnedListViewPainter::drawGroupHeader(wxDC& target, const wxRect& rect, const wxString& text, UINT state,
                                              int itemCount) {
    drawOffScreen(target, rect, [&](wxDC& dc) {
        const bool focused = (state & 0x10) != 0;
        fill(dc, getSkinColour(15), getSkinColour(15), wxRect(0, 0, rect.width, rect.height));
        dc.SetFont(getSkinFont());
        dc.SetTextForeground(getSkinColour(focused ? 21 : 0));
        if (itemCount <= 0 || (state & 0x4)) return;
        const int middle = rect.height / 2;
        dc.SetPen(wxPen(getSkinColour(focused ? 21 : 22), 1, wxPENSTYLE_SOLID));
        const int s10 = vexa::gui::scaleToDPI(10);
        // Without text a single line runs between the 10-pixel insets. With text a short lead line
        // ends at 15, the text starts at 20, and the second line starts 5 pixels after the text's
        // end at 25 + text width.
        if (text.empty()) {
            dc.DrawLine(s10, middle, rect.width - s10, middle);
            return;
        }
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(text, &tw, &th);
        dc.DrawLine(s10, middle, vexa::gui::scaleToDPI(15), middle);
        dc.DrawText(text, vexa::gui::scaleToDPI(20), (rect.height - th) / 2);
        dc.DrawLine(vexa::gui::scaleToDPI(25) + tw, middle, rect.width - s10, middle);
    });
}

// Parts 0 and 1 are arrows on colour 24. Every other part fills with colour 23, and part 5 then
// draws the thumb image stretched over the rectangle with the image's margins.
void CSkinnedListViewPainter::drawScrollPart(wxDC& target, const wxRect& rect, int part, UINT state, int bar,
                                             bool mouseOver) {
    drawOffScreen(target, rect, [&](wxDC& dc) {
        const wxRect local(0, 0, rect.width, rect.height);
        if (part == 0 || part == 1) {
            fill(dc, getSkinColour(24), getSkinColour(24), local);
            // The arrow bitmaps are scaled to the part minus the skin's DPI-scaled inset on each
            // side (at least 1 pixel) and reloaded only when that size changes.
            const int inset = vexa::gui::scaleToDPI(skin->getMetric(1));
            const wxSize size(std::max(1, rect.width - 2 * inset), std::max(1, rect.height - 2 * inset));
            if (size != arrowSize) {
                const int ids[3] = {20, 22, 23};
                for (int i = 0; i < 3; ++i)
                    arrowBitmaps[i] = loadSkinBitmap(skin->getImage(ids[i]).uri.get(), size.x, size.y);
                arrowSize = size;
            }
            // State bit 1 selects the second arrow image before bit 4 selects the third.
            const wxBitmap& arrow = *arrowBitmaps[(state & 1) ? 1 : (state & 4) ? 2 : 0];
            // The vertical bar (bar 1) turns its first arrow 0 times and its second 2; the
            // horizontal bar turns them 3 and 1. An odd number of turns swaps width and height
            // before centring.
            const int turns = bar == 1 ? (part == 0 ? 0 : 2) : (part == 0 ? 3 : 1);
            const wxSize turned = turns % 2 ? wxSize(arrow.GetHeight(), arrow.GetWidth()) : arrow.GetSize();
            drawTurnedBitmap(dc, arrow, turns, (rect.width - turned.x) / 2, (rect.height - turned.y) / 2);
            return;
        }
        fill(dc, getSkinColour(23), getSkinColour(23), local);
        if (part == 5) {
            // Hover takes priority over pressed, so a pressed thumb under the mouse shows the
            // hover image.
            const CSkinImage& image = mouseOver ? thumbHover : (state & 4) ? thumbPressed : thumbNormal;
            if (image.bitmap && image.bitmap->IsOk()) {
                graphics::CImagePainterDC painter(dc, 0);
                painter.drawImage(graphics::CDoubleRect(0, 0, rect.width, rect.height), *image.bitmap, image.margins,
                                  0);
            }
        }
    });
}

// Four one-pixel rectangles along the edges of size, each drawn with pen and brush in the same
// colour.
void CSkinnedListViewPainter::drawBorder(wxDC& dc, const wxSize& size) {
    const wxColour colour = getSkinColour(22);
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, size.x, 1);
    dc.DrawRectangle(0, size.y - 1, size.x, 1);
    dc.DrawRectangle(0, 0, 1, size.y);
    dc.DrawRectangle(size.x - 1, 0, 1, size.y);
}

// Fills the whole header, then draws the columns only when a report-view list is found, trying the
// window's parent first and then the window itself.
void CSkinnedListViewHeaderPainter::paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) {
    const wxColour background = getSkinColour(16);
    dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, size.x, size.y);
    auto* list = window ? dynamic_cast<wxListCtrl*>(window->GetParent()) : nullptr;
    if (!list) list = dynamic_cast<wxListCtrl*>(window);
    if (!list || !list->InReportView()) return;
    const wxFont font = getSkinFont();
    dc.SetFont(font);
    dc.SetTextForeground(getSkinColour(0));
    int left = 0;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        const int width = list->GetColumnWidth(column);
        wxListItem info;
        info.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, info);
        // Titles are cut to 260 characters and ellipsized to the column width minus the 4-pixel
        // left padding.
        const wxString text = dcHelper().ellipsizeText(info.GetText().Left(260), std::max(width - 4, 0), font);
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(text, &tw, &th);
        dc.DrawText(text, left + 4, (size.y - th) / 2);
        // Each column gets a divider on its last pixel column and a bottom line across its width;
        // left accumulates the widths so columns follow each other without gaps.
        dc.SetPen(wxPen(getSkinColour(19), 1, wxPENSTYLE_SOLID));
        dc.DrawLine(left + width - 1, 0, left + width - 1, size.y);
        dc.SetPen(wxPen(getSkinColour(22), 1, wxPENSTYLE_SOLID));
        dc.DrawLine(left, size.y - 1, left + width, size.y - 1);
        left += width;
    }
}

}  // namespace common::skin
