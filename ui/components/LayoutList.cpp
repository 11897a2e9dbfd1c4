/*
 * A scrolled window that draws a vertical list of rows of varying height, each an ILayoutListItem
 * that measures and paints itself. OnDraw renders into an off-screen bitmap through
 * layoutAndPaint, which measures rows flagged for layout, paints only the rows in view and resets
 * the scrollbars when the content size changes. Row positions are not stored; getRowTop and
 * hitTest sum the heights of visible rows every time. beginUpdate and endUpdate nest a freeze
 * counter that suppresses drawing until the outermost endUpdate refreshes. Key and mouse handlers
 * move one selection index and call hooks for activation, delete and selection change, which are
 * empty here.
 */
#include "ui/components/LayoutList.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>

namespace plv::components {

// The pen gets the fill colour so the outline does not differ from the fill; the caller's brush
// and pen are restored afterwards.
void fillRectangle(wxDC& dc, const wxRect& rect, const wxColour& colour) {
    const wxBrush oldBrush = dc.GetBrush();
    const wxPen oldPen = dc.GetPen();
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(wxPen(colour));
    dc.DrawRectangle(rect);
    dc.SetBrush(oldBrush);
    dc.SetPen(oldPen);
}

wxBEGIN_EVENT_TABLE(CLayoutList, wxScrolledWindow)
    EVT_SIZE(CLayoutList::onSize)
    EVT_KEY_DOWN(CLayoutList::onKeyDown)
    EVT_LEFT_DOWN(CLayoutList::onLeftDown)
    EVT_LEFT_DCLICK(CLayoutList::onLeftDoubleClick)
    EVT_MOUSEWHEEL(CLayoutList::onMouseWheel)
    EVT_RIGHT_DOWN(CLayoutList::onRightDown)
wxEND_EVENT_TABLE()

CLayoutList::CLayoutList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style | wxWANTS_CHARS, name),
      selectionColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)) {
    // Every pixel is painted from the off-screen bitmap.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // scrollUnit pixels per scroll step in both directions; every conversion between pixels and
    // scroll units in this class divides or multiplies by it.
    SetScrollRate(scrollUnit, scrollUnit);
    SetFocus();
}

CLayoutList::~CLayoutList() = default;

int CLayoutList::getItemCount() {
    return int(items.size());
}

// Inside an update, so clearing and scrolling cause a single refresh.
void CLayoutList::clear() {
    beginUpdate();
    items.clear();
    selection = -1;
    Scroll(0, 0);
    endUpdate();
}

void CLayoutList::relayout(wxSizeEvent&) {
    if (items.empty()) return;
    // While frozen no refresh is needed, because endUpdate refreshes anyway.
    if (updateFreeze <= 0) Refresh();
}

void CLayoutList::onContextMenu(wxMouseEvent& event) {
    // Skipped so default handling of the right click continues.
    event.Skip();
}

void CLayoutList::onItemActivated(int) {}

void CLayoutList::onItemDeleteKey(int) {}

void CLayoutList::onSelectionChanged(int) {}

void CLayoutList::paintItemBackground(wxDC& dc, const wxRect& rect, ILayoutListItem* item, bool alternate) {
    if (selectionDisplay && item->isSelected()) {
        // Selected rows get a gradient from the selection colour down to a 1.3 times lighter one,
        // but only while selection display is on.
        dc.GradientFillLinear(rect, selectionColour, lightenColour(selectionColour, 1.3), wxDOWN);
        return;
    }
    // Rows flagged alternate get alternateColour, the others the system window colour.
    fillRectangle(dc, rect, alternate ? alternateColour : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}

void CLayoutList::appendItem(const vexa::P<ILayoutListItem>& item) {
    items.push_back(item);
}

vexa::P<ILayoutListItem> CLayoutList::getItem(int row) {
    // at() throws std::out_of_range for a row outside the list.
    return items.at(size_t(row));
}

int CLayoutList::getSelection() {
    // An emptied list always reports no selection, whatever index was stored.
    if (items.empty()) selection = -1;
    return selection;
}

bool CLayoutList::hasSelection() {
    return getSelection() != -1;
}

void CLayoutList::select(int row) {
    beginUpdate();
    // The old row is unflagged only if its index is still in range.
    if (selection >= 0 && selection < int(items.size())) items[size_t(selection)]->setSelected(false);
    // With selection display off the index is stored but no item is flagged. A negative row only
    // clears the selection.
    if (!items.empty() && row >= 0 && selectionDisplay) items.at(size_t(row))->setSelected(true);
    selection = row;
    // The hook is not called when the selection is cleared.
    if (row >= 0) onSelectionChanged(row);
    endUpdate();
}

void CLayoutList::setSelection(int row) {
    // Selecting the current row again does nothing, so onSelectionChanged does not fire twice.
    if (row != selection) select(row);
}

int CLayoutList::nextVisible(int from) const {
    // From -1, meaning no selection, the search starts at row 0 and finds the first visible row.
    for (int i = std::max(from + 1, 0); i < int(items.size()); ++i)
        if (items[size_t(i)]->isVisible()) return i;
    return -1;
}

int CLayoutList::previousVisible(int from) const {
    // A start beyond the end is clipped to the count; from 0 there is nothing above and -1
    // results.
    for (int i = std::min(from, int(items.size())) - 1; i >= 0; --i)
        if (items[size_t(i)]->isVisible()) return i;
    return -1;
}

bool CLayoutList::hasNextVisibleItem() {
    return nextVisible(getSelection()) != -1;
}

bool CLayoutList::hasPreviousVisibleItem() {
    const int sel = getSelection();
    // Without a selection there is no previous row.
    return sel >= 0 && previousVisible(sel) != -1;
}

int CLayoutList::selectNextVisibleItem() {
    const int next = nextVisible(getSelection());
    if (next != -1) setSelection(next);
    return next;
}

int CLayoutList::selectPreviousVisibleItem() {
    const int sel = getSelection();
    const int previous = sel >= 0 ? previousVisible(sel) : -1;
    if (previous != -1) setSelection(previous);
    return previous;
}

void CLayoutList::scrollToItem(int row, bool alignTop) {
    if (row < 0 || row >= int(items.size())) return;
    const int top = getRowTop(row);
    ILayoutListItem* item = items[size_t(row)].get();
    // A row already fully in view causes no scroll.
    if (isRowInView(top, item, true)) return;
    int viewX = 0, viewY = 0;
    GetViewStart(&viewX, &viewY);
    if (alignTop) {
        // alignTop puts the row's top at the top of the view, rounded down to a scroll unit.
        Scroll(viewX, top / scrollUnit);
    } else {
        const int clientHeight = GetClientSize().y;
        // Scrolls so the row's bottom plus bottomScrollMargin meets the client bottom, clamped at
        // 0 for rows near the top.
        Scroll(viewX, std::max(0, (top + item->getSize().y + bottomScrollMargin - clientHeight) / scrollUnit));
    }
}

void CLayoutList::beginUpdate() {
    ++updateFreeze;
}

void CLayoutList::endUpdate() {
    if (--updateFreeze <= 0) {
        // An unmatched endUpdate cannot leave the counter negative, which would stop the next
        // beginUpdate from freezing.
        updateFreeze = 0;
        Refresh();
    }
}

void CLayoutList::setItemNeedsLayout(int row, bool needs) {
    items.at(size_t(row))->setNeedsLayout(needs);
}

void CLayoutList::setAllItemsNeedLayout(bool needs) {
    for (const auto& item : items) item->setNeedsLayout(needs);
}

void CLayoutList::setSelectable(bool selectable) {
    selectionDisplay = selectable;
}

wxSize CLayoutList::getViewStartPixels() const {
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    return wxSize(x * scrollUnit, y * scrollUnit);
}

int CLayoutList::getRowTop(int row) {
    int top = 0;
    // Hidden rows add nothing; a row past the end yields the total height of all visible rows.
    for (int i = 0; i < row && i < int(items.size()); ++i)
        if (items[size_t(i)]->isVisible()) top += items[size_t(i)]->getSize().y;
    return top;
}

// x and y are virtual coordinates; onLeftDown adds the view start. The loop stops once the summed
// height passes y.
int CLayoutList::hitTest(int x, int y) {
    int top = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        ILayoutListItem* item = items[i].get();
        if (!item->isVisible()) continue;
        const int height = item->getSize().y;
        // Only rows overlapping the view can be hit, and the row spans the virtual width cached by
        // layoutAndPaint.
        if (isRowInView(top, item, false) && wxRect(0, top, virtualWidth, height).Contains(x, y)) return int(i);
        top += height;
        if (top > y) break;
    }
    return -1;
}

bool CLayoutList::isRowInView(int rowTop, ILayoutListItem* item, bool fully) {
    const wxSize client = GetClientSize();
    // A negative client size counts as nothing in view.
    if (client.x < 0 || client.y < 0) return false;
    const wxSize start = getViewStartPixels();
    const wxRect view(start.x, start.y, client.x, client.y);
    // The row is as wide as the visible right edge, so it always overlaps horizontally and only
    // the vertical test decides.
    const wxRect row(0, rowTop, start.x + client.x, item->getSize().y);
    if (!fully) return view.Intersects(row);
    // Fully means the row's top and bottom both lie inside the view; a row taller than the view
    // never passes.
    return row.GetTop() >= view.GetTop() && row.GetBottom() <= view.GetBottom();
}

wxColour CLayoutList::lightenColour(const wxColour& colour, double factor) {
    auto channel = [factor](unsigned char value) {
        // A channel of 200 times 1.3 gives 260, clamped to 255; alpha is always opaque.
        return static_cast<unsigned char>(std::clamp(static_cast<int>(value * factor), 0, 255));
    };
    return wxColour(channel(colour.Red()), channel(colour.Green()), channel(colour.Blue()), 255);
}

void CLayoutList::layoutAndPaint(wxDC& dc) {
    const wxSize client = GetClientSize();
    const wxSize start = getViewStartPixels();
    int y = 0, widest = 0;
    // Flipped before the first visible row, so that row is plain and alternateColour applies to
    // every second visible row; hidden rows do not count.
    bool alternate = true;
    for (size_t i = 0; i < items.size(); ++i) {
        ILayoutListItem* item = items[i].get();
        if (!item->isVisible()) continue;
        alternate = !alternate;
        if (item->needsLayout()) {
            // Only rows flagged for layout are measured; the others keep their stored size.
            item->setSize(item->measure(dc));
            item->setNeedsLayout(false);
        }
        wxSize size = item->getSize();
        if (isRowInView(y, item, false)) {
            const wxRect rect(0, y, start.x + client.x, size.y);
            paintItemBackground(dc, rect, item, alternate);
            item->paint(dc, rect, int(i));
            // A row measured from an estimate gives its exact size when it
            // is painted; the rows below follow it in the same pass.
            size = item->getSize();
        }
        y += size.y;
        if (size.x >= widest) widest = size.x;
    }
    // The buffer starts white, so the space below the last row is filled with the window colour.
    if (!items.empty() && y < client.y)
        fillRectangle(dc, wxRect(start.x, y, client.x, client.y - y), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));

    // Without horizontal scrolling the content width stays 0 and no horizontal scrollbar appears.
    const int contentWidth = horizontalScrolling ? widest : 0;
    // Scrollbars are reset only when the content size changes, keeping the current view start;
    // virtualWidth is refreshed here for hitTest.
    if (contentWidth != lastContentWidth || y != lastContentHeight) {
        int viewX = 0, viewY = 0;
        GetViewStart(&viewX, &viewY);
        // Sizes are converted to units by integer division: 1234 pixels at a unit of 10 give 123
        // units.
        SetScrollbars(scrollUnit, scrollUnit, contentWidth / scrollUnit, y / scrollUnit, viewX, viewY, true);
        GetVirtualSize(&virtualWidth, &virtualHeight);
        lastContentWidth = contentWidth;
        lastContentHeight = y;
    }
}

void CLayoutList::OnDraw(wxDC& dc) {
    // Nothing is drawn while frozen; the outermost endUpdate refreshes.
    if (updateFreeze > 0) return;
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0) return;
    // The buffer covers only the client area. Copying the scrolled DC's origin lets layoutAndPaint
    // draw in virtual coordinates, and resetting dc's origin later blits the buffer at the
    // window's top-left.
    wxBitmap buffer(client.x, client.y, 32);
    {
        wxMemoryDC memory(buffer);
        memory.SetBackground(wxBrush(*wxStockGDI::GetColour(wxStockGDI::COLOUR_WHITE)));
        memory.Clear();
        memory.SetDeviceOrigin(dc.GetDeviceOrigin().x, dc.GetDeviceOrigin().y);
        layoutAndPaint(memory);
        // The bitmap is released from the memory DC before it is drawn.
        memory.SelectObject(wxNullBitmap);
    }
    dc.SetDeviceOrigin(0, 0);
    dc.DrawBitmap(buffer, 0, 0);
}

void CLayoutList::onSize(wxSizeEvent& event) {
    relayout(event);
    // Skipped so the scrolled window's own size handling still runs.
    event.Skip();
}

void CLayoutList::scrollByPixels(int dx, int dy) {
    int viewX = 0, viewY = 0;
    GetViewStart(&viewX, &viewY);
    // Pixel steps are truncated to whole units toward zero, and the view start is clamped at 0.
    Scroll(std::max(0, viewX + dx / scrollUnit), std::max(0, viewY + dy / scrollUnit));
}

void CLayoutList::onKeyDown(wxKeyEvent& event) {
    handleKey(event);
}

// The arrow keys step over rows that are not shown: a hidden row selected
// by a key would make the next command act on an entry the user cannot see.
void CLayoutList::handleKey(wxKeyEvent& event) {
    const int count = int(items.size());
    const int sel = getSelection();
    switch (event.GetKeyCode()) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            // With no selection the hook receives -1, as does onItemDeleteKey below.
            onItemActivated(sel);
            break;
        case WXK_DELETE:
            onItemDeleteKey(sel);
            break;
        case WXK_HOME:
            if (count > 0) {
                // Home and End go to the first and last row by index, whether shown or hidden.
                if (sel != 0) select(0);
                scrollToItem(0, true);
            }
            break;
        case WXK_END:
            if (count > 0) {
                if (sel != count - 1) select(count - 1);
                scrollToItem(count - 1, false);
            }
            break;
        case WXK_UP:
            // With one row or none, the up and down keys scroll by pixels instead of selecting.
            if (count > 1) {
                // With no selection or the first row selected, Up does nothing.
                const int previous = sel > 0 ? previousVisible(sel) : -1;
                if (previous != -1) {
                    select(previous);
                    scrollToItem(previous, true);
                }
            } else {
                scrollByPixels(0, -scrollStep);
            }
            break;
        case WXK_DOWN:
            if (count > 1) {
                // With no selection (-1), Down selects the first visible row.
                const int next = nextVisible(sel);
                if (next != -1) {
                    select(next);
                    scrollToItem(next, false);
                }
            } else {
                scrollByPixels(0, scrollStep);
            }
            break;
        case WXK_LEFT:
            scrollByPixels(-scrollStep, 0);
            break;
        case WXK_RIGHT:
            scrollByPixels(scrollStep, 0);
            break;
        case WXK_PAGEUP:
            // Page Up needs a row above the selection.
            if (count > 0 && sel > 0) pageUp(sel);
            break;
        case WXK_PAGEDOWN:
            // Without a selection there is no row to page from.
            if (count > 0 && sel >= 0) pageDown(sel);
            break;
        default:
            break;
    }
}

// Scrolls the selected row to the top, then walks down the visible rows that fit fully and selects
// the last of them. With a 100-pixel view and 30-pixel rows, rows sel to sel+2 fit (pixels 0 to
// 89), sel+3 ends at 119 and stops the walk, so sel+2 is selected.
void CLayoutList::pageDown(int sel) {
    int top = getRowTop(sel);
    int viewX = 0, viewY = 0;
    GetViewStart(&viewX, &viewY);
    Scroll(viewX, top / scrollUnit);
    int target = sel;
    for (int row = sel; row < int(items.size()); ++row) {
        ILayoutListItem* item = items[size_t(row)].get();
        if (!item->isVisible()) continue;
        if (!isRowInView(top, item, true)) break;
        target = row;
        top += item->getSize().y;
    }
    // When no row after the selection fits, it falls back to stepping one visible row down.
    if (target == sel) {
        const int next = selectNextVisibleItem();
        if (next != -1) scrollToItem(next, false);
    } else {
        setSelection(target);
    }
    Refresh();
}

// Scrolls so the selected row's bottom meets the client bottom, then walks up the visible rows
// that still fit fully and selects the topmost of them.
void CLayoutList::pageUp(int sel) {
    ILayoutListItem* selected = items[size_t(sel)].get();
    int top = getRowTop(sel);
    int viewX = 0, viewY = 0;
    GetViewStart(&viewX, &viewY);
    Scroll(viewX, std::max(0, (top + selected->getSize().y - GetClientSize().y) / scrollUnit));
    int target = sel;
    // A selected row taller than the view is not fully in view, so the walk is skipped and one row
    // up is selected.
    if (isRowInView(top, selected, true)) {
        for (int row = previousVisible(sel); row >= 0; row = previousVisible(row)) {
            ILayoutListItem* item = items[size_t(row)].get();
            const int rowTop = top - item->getSize().y;
            if (!isRowInView(rowTop, item, true)) break;
            target = row;
            top = rowTop;
        }
    }
    if (target == sel) {
        const int previous = selectPreviousVisibleItem();
        if (previous != -1) scrollToItem(previous, true);
    } else {
        setSelection(target);
    }
    Refresh();
}

void CLayoutList::onLeftDown(wxMouseEvent& event) {
    const wxSize start = getViewStartPixels();
    // Window coordinates become virtual ones by adding the view start in pixels; a click below the
    // rows leaves the selection alone.
    const int row = hitTest(event.GetX() + start.x, event.GetY() + start.y);
    if (row != -1) select(row);
    event.Skip();
}

void CLayoutList::onLeftDoubleClick(wxMouseEvent&) {
    // Acts on the current selection, not on the row under the pointer.
    onItemActivated(getSelection());
}

void CLayoutList::onMouseWheel(wxMouseEvent& event) {
    // A negative rotation, a wheel turned toward the user, scrolls down by scrollStep.
    scrollByPixels(0, event.GetWheelRotation() < 0 ? scrollStep : -scrollStep);
    event.Skip();
}

void CLayoutList::onRightDown(wxMouseEvent& event) {
    // The right click goes to onContextMenu, which by default only skips the event.
    onContextMenu(event);
}

}  // namespace plv::components
