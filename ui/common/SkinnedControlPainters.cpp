/*
 * Paints skinned progress bars, notebooks, status bars, static lines, track bars, up-down buttons,
 * edit borders, menu items, choices, panels and group boxes. Most painters draw into the DC they
 * are given, some first composing a transparent bitmap that is drawn faded when the window is
 * disabled. Several answer messages themselves: the static line and group box paint during the
 * paint message through paintDirectly, the edit and static line draw their non-client area, and
 * the menu painter draws and measures owner-drawn items. The group box keeps one label per window,
 * cleared in forgetWindow, while the up-down painter's hover and press state is held in the
 * painter itself and reset when any window is forgotten.
 */
#include "ui/common/SkinnedControlPainters.h"

#include <wx/bmpcbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/statusbr.h>
#include <wx/window.h>

#include <algorithm>
#include <cstring>

#include "framework/core/GlobalObjFactory.h"
#include "ui/common/SkinMessageOverride.h"
#include "wxutil/src/wxutil/DCHelper.h"
#include "wxutil/src/wxutil/ScaleToDPI.h"
#include "wxutil/src/wxutil/WxString.h"

namespace common::skin {

namespace {

// Pen and brush share the colour so the outline matches the fill.
void fill(wxDC& dc, const wxColour& colour, int x, int y, int width, int height) {
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(x, y, width, height);
}

void line(wxDC& dc, const wxColour& colour, int x1, int y1, int x2, int y2) {
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(x1, y1, x2, y2);
}

// Skips a missing or invalid bitmap and an empty rectangle; quality is passed through to the image
// painter.
void drawNinePart(wxDC& dc, const CSkinImage& image, const wxRect& rect, int quality = 0) {
    if (!image.bitmap || !image.bitmap->IsOk() || rect.width <= 0 || rect.height <= 0) return;
    graphics::CImagePainterDC painter(dc, quality);
    painter.drawImage(graphics::CDoubleRect(rect.x, rect.y, rect.width, rect.height), *image.bitmap, image.margins,
                      0);
}

// Draws into a transparent bitmap: the toolkit's memory DC keeps the alpha
// of what is drawn onto a bitmap with an alpha channel.
void drawOntoTransparent(wxBitmap& bitmap, const std::function<void(wxDC&)>& draw) {
    // The memory DC is destroyed when this returns, so the bitmap can be drawn or converted
    // afterwards.
    wxMemoryDC memory(bitmap);
    draw(memory);
}

// A disabled window gets a copy faded by 0.5; when createFadedBitmap returns nothing, nothing is
// drawn.
void drawEnabledOrFaded(wxDC& dc, wxWindow* window, const wxBitmap& bitmap) {
    if (isWindowEnabled(window)) {
        dc.DrawBitmap(bitmap, 0, 0, true);
    } else if (auto faded = createFadedBitmap(&bitmap, 0.5)) {
        dc.DrawBitmap(*faded, 0, 0, true);
    }
}

// Paints straight into the paint message's DC, without the scratch bitmap.
void paintDirectly(CSkinnedPainterBase& painter, wxWindow* window) {
    // Uses the DC of the paint in progress when there is one (as with paintWindowTo), else opens a
    // paint DC that lives until the function returns; the skin font is set before the painter
    // draws.
    wxDC* target = paintTarget();
    std::unique_ptr<wxPaintDC> own;
    if (!target) target = (own = std::make_unique<wxPaintDC>(window)).get();
    target->SetFont(painter.getSkinFont());
    painter.paintToDc(window, window->GetSize(), *target);
}

wxutil::CDCHelper& dcHelper() { return *vexa::get<wxutil::CDCHelper>(); }

}  // namespace

// Turns are masked to 0..3, so 5 gives one clockwise turn and -1 gives three.
void drawTurnedBitmap(wxDC& dc, const wxBitmap& bitmap, int quarterTurns, int x, int y) {
    if (!bitmap.IsOk()) return;
    wxImage image = bitmap.ConvertToImage();
    for (int i = 0; i < (quarterTurns & 3); ++i) image = image.Rotate90(true);
    dc.DrawBitmap(wxBitmap(image), x, y, true);
}

// ---- Progress bar ------------------------------------------------------------------------

CSkinnedProgressBarPainter::CSkinnedProgressBarPainter(ISkin* skin)
    : CSkinnedPainterBase(skin),
      track(loadSkinImage(skin, 35)),
      bar(loadSkinImage(skin, 36)),
      overlay(loadSkinImage(skin, 37)) {}

// Caches the composed bitmap and rebuilds it only when the size or the gauge's range or value
// changes; low stays 0.
void CSkinnedProgressBarPainter::paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) {
    const int w = std::max(size.x, 1), h = std::max(size.y, 1);
    bool recompose = false;
    // A new size forces a rebuild even if range and value are unchanged.
    if (!composed || composed->GetWidth() != w || composed->GetHeight() != h) {
        composed = createTransparentBitmap(w, h);
        recompose = true;
    }
    int nowLow = 0, nowHigh = 0, nowPosition = 0;
    // A window that is not a gauge reads range 0 and value 0, which gives an empty bar.
    if (auto* gauge = dynamic_cast<wxGauge*>(window)) {
        nowHigh = gauge->GetRange();
        nowPosition = gauge->GetValue();
    }
    if (recompose || nowLow != low || nowHigh != high || nowPosition != position) {
        low = nowLow;
        high = nowHigh;
        position = nowPosition;
        composed = createTransparentBitmap(w, h);
        // With range 200 and value 50 the fraction is 0.25, so at width 120 the bar is 30 pixels;
        // a zero range gives 0 rather than a division by zero.
        const double fraction = high - low > 0 ? double(position - low) / double(high - low) : 0.0;
        drawOntoTransparent(*composed, [&](wxDC& target) { drawNinePart(target, track, wxRect(0, 0, w, h)); });
        // The overlay is stretched to the bar height once and reused until the height changes.
        if (overlay.bitmap && overlay.bitmap->IsOk() && (!scaledOverlay || scaledOverlay->GetHeight() != h)) {
            wxImage scaled = overlay.bitmap->ConvertToImage();
            scaled.Rescale(scaled.GetWidth(), h, wxIMAGE_QUALITY_NORMAL);
            scaledOverlay = std::make_unique<wxBitmap>(scaled);
        }
        const int barWidth = int(w * fraction);
        if (barWidth > 0) {
            // The bar is drawn at least as wide as its left and right margins, then cropped: with
            // margins of 6 and 6 and a bar width of 5, it is drawn 12 wide and cut to 5.
            const int minimum = int(bar.margins.left + bar.margins.right);
            const int drawnWidth = std::max(barWidth, minimum);
            auto part = createTransparentBitmap(drawnWidth, h);
            drawOntoTransparent(*part, [&](wxDC& target) { drawNinePart(target, bar, wxRect(0, 0, drawnWidth, h)); });
            wxImage barImage = part->ConvertToImage();
            // The bar's alpha is saved before the overlay is tiled over it and copied back
            // afterwards, so the overlay changes only colour within the bar's shape.
            std::vector<unsigned char> savedAlpha;
            if (barImage.HasAlpha())
                savedAlpha.assign(barImage.GetAlpha(), barImage.GetAlpha() + size_t(drawnWidth) * size_t(h));
            wxBitmap withOverlay(barImage);
            if (scaledOverlay) {
                wxMemoryDC memory(withOverlay);
                graphics::CImagePainterDC painter(memory, 0);
                painter.fillTiled(wxRect(0, 0, drawnWidth, h), *scaledOverlay);
            }
            wxImage result = withOverlay.ConvertToImage();
            if (!savedAlpha.empty()) {
                if (!result.HasAlpha()) result.InitAlpha();
                std::memcpy(result.GetAlpha(), savedAlpha.data(), savedAlpha.size());
            }
            if (drawnWidth > barWidth) result = result.GetSubImage(wxRect(0, 0, barWidth, h));
            drawOntoTransparent(*composed, [&](wxDC& target) { target.DrawBitmap(wxBitmap(result), 0, 0, true); });
        }
    }
    // The background covers the unclamped size; the composed bitmap is then drawn over it, faded
    // when disabled.
    fill(dc, getSkinColour(window, 2), 0, 0, size.x, size.y);
    drawEnabledOrFaded(dc, window, *composed);
}

// ---- Notebook ----------------------------------------------------------------------------

CSkinnedNotebookPainter::CSkinnedNotebookPainter(ISkin* skin)
    : CSkinnedPainterBase(skin), registry(std::make_shared<CBaseSkinMessageOverride>()) {}

CSkinnedNotebookPainter::~CSkinnedNotebookPainter() = default;

// Lays tabs from x = 2, each text width + 2 x padding wide and text height + padding high, at the
// top or the bottom edge. With padding 8, text height 14 and widths 30 and 50, the tabs are (2, 2,
// 46, 22) and (48, 2, 66, 22). A window that is not a notebook gets none.
std::vector<wxRect> CSkinnedNotebookPainter::tabRectangles(wxWindow* window, wxDC& dc) {
    std::vector<wxRect> tabs;
    auto* notebook = dynamic_cast<wxNotebook*>(window);
    if (!notebook) return tabs;
    const bool bottom = (notebook->GetWindowStyleFlag() & wxNB_BOTTOM) != 0;
    const int padding = vexa::gui::scaleToDPI(8);
    int x = 2;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(notebook->GetPageText(i), &tw, &th);
        const int height = th + padding;
        const int y = bottom ? window->GetSize().y - height - 2 : 2;
        tabs.emplace_back(x, y, tw + 2 * padding, height);
        x += tw + 2 * padding;
    }
    return tabs;
}

void CSkinnedNotebookPainter::paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) {
    auto* notebook = dynamic_cast<wxNotebook*>(window);
    const bool bottom = notebook && (notebook->GetWindowStyleFlag() & wxNB_BOTTOM) != 0;
    dc.SetFont(getSkinFont());
    const std::vector<wxRect> tabs = tabRectangles(window, dc);
    // With no tabs, only a framed rectangle is drawn.
    if (tabs.empty()) {
        dc.SetPen(wxPen(getSkinColour(12), 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(getSkinColour(6), wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(0, 0, size.x, size.y);
        return;
    }
    const wxRect& last = tabs.back();
    fill(dc, getSkinColour(7), 0, 0, size.x, size.y);
    // The page lies beside the tabs, inset by the frame.
    wxRect page = bottom ? wxRect(2, 2, size.x - 4, last.y - 2 - 2) : wxRect(2, last.GetBottom() + 1, size.x - 4,
                                                                             size.y - last.GetBottom() - 3);
    int c;
    if (!bottom) {
        // d is the gap between the tab row and the page; the page fill and side lines start at the
        // tab row's bottom, and c is the row where the frame continues from the last tab's right
        // edge to the page's right edge.
        const int d = page.y - last.GetBottom();
        fill(dc, getSkinColour(6), page.x - 2, page.y - d, page.width + 4, page.height + d);
        line(dc, getSkinColour(12), page.x - 2, page.y - d, page.x - 2, page.GetBottom());
        line(dc, getSkinColour(12), page.GetRight() + 2, page.y - d, page.GetRight() + 2, page.GetBottom());
        line(dc, getSkinColour(12), page.x - 2, page.GetBottom(), page.GetRight() + 2, page.GetBottom());
        c = page.y - d;
    } else {
        // At the bottom, page.GetBottom() is last.y - 3, so d is 3 and the page fill stops short
        // of the tabs by that much.
        const int d = last.y - page.GetBottom();
        fill(dc, getSkinColour(6), page.x - 2, page.y, page.width + 4, page.height - d);
        line(dc, getSkinColour(12), page.x - 2, page.y - 1, page.GetRight() + 2, page.y - 1);
        line(dc, getSkinColour(12), page.x - 2, page.y - 1, page.x - 2, page.GetBottom() - d + 1);
        line(dc, getSkinColour(12), page.GetRight() + 2, page.y - 1, page.GetRight() + 2, page.GetBottom() - d + 1);
        c = page.GetBottom() - d + 2;
    }
    line(dc, getSkinColour(12), last.GetRight() - 2, c, page.GetRight() + 2, c);

    const int selected = notebook ? notebook->GetSelection() : -1;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const wxRect& r = tabs[i];
        // The selected tab gets its own fill and three outline sides, leaving the side toward the
        // page open so it joins the page; other tabs get only the line on the page side.
        if (int(i) == selected) {
            dc.SetTextForeground(getSkinColour(11));
            if (!bottom) {
                fill(dc, getSkinColour(8), r.x, r.y, r.width, r.height);
                line(dc, getSkinColour(12), r.x, r.y, r.GetRight(), r.y);
                line(dc, getSkinColour(12), r.x, r.y, r.x, r.GetBottom());
                line(dc, getSkinColour(12), r.GetRight() - 1, r.y, r.GetRight() - 1, r.GetBottom());
            } else {
                fill(dc, getSkinColour(8), r.x, r.y - 2, r.width, r.height + 4);
                line(dc, getSkinColour(12), r.x, r.GetBottom() + 1, r.GetRight(), r.GetBottom() + 1);
                line(dc, getSkinColour(12), r.x, r.y - 2, r.x, r.GetBottom() + 1);
                line(dc, getSkinColour(12), r.GetRight() - 1, r.y - 2, r.GetRight() - 1, r.GetBottom() + 1);
            }
        } else {
            dc.SetTextForeground(getSkinColour(10));
            fill(dc, getSkinColour(7), r.x, r.y, r.width, r.height);
            const int y = bottom ? r.y - 2 : r.GetBottom();
            line(dc, getSkinColour(12), r.x, y, r.GetRight(), y);
        }
        const wxString text = notebook ? notebook->GetPageText(i) : wxString();
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(text, &tw, &th);
        // The tab text is centred in its rectangle.
        dc.DrawText(text, r.x + (r.width - tw) / 2, r.y + (r.height - th) / 2);
    }
}

// ---- Status bar --------------------------------------------------------------------------

void CSkinnedStatusBarPainter::paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) {
    // The pen colour also draws the outline of the full-size rectangle; fields are capped at 255.
    dc.SetBrush(wxBrush(getSkinColour(25), wxBRUSHSTYLE_SOLID));
    dc.SetTextBackground(getSkinColour(25));
    dc.SetPen(wxPen(getSkinColour(26), 1, wxPENSTYLE_SOLID));
    dc.SetTextForeground(getSkinColour(26));
    dc.SetFont(getSkinFont());
    dc.DrawRectangle(0, 0, size.x, size.y);
    auto* bar = dynamic_cast<wxStatusBar*>(window);
    if (!bar) return;
    const int parts = std::min(bar->GetFieldsCount(), 255);
    int left = 0;
    for (int i = 0; i < parts; ++i) {
        wxRect field;
        // A field whose rectangle cannot be read is skipped and does not move the next text's left
        // edge.
        if (!bar->GetFieldRect(i, field)) continue;
        const wxString text = bar->GetStatusText(i);
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(text, &tw, &th);
        // Each text starts 4 pixels after the previous field's right edge and is centred
        // vertically.
        dc.DrawText(text, left + 4, (size.y - th) / 2);
        left = field.GetRight() + 1;
    }
}

// ---- Static line -------------------------------------------------------------------------

void CSkinnedStaticLinePainter::paintToDc(wxWindow*, const wxSize& size, wxDC& dc) {
    // Higher than 5 pixels counts as vertical. The thickness is split into two colours: at 2 x 40
    // each column is one pixel, and at 100 x 3 row 0 takes the first colour and rows 1 and 2 the
    // second.
    const int w = size.x, h = size.y;
    const bool vertical = h > 5;
    const int half = (vertical ? w : h) / 2;
    if (vertical) {
        fill(dc, getSkinColour(27), 0, 0, half, h);
        fill(dc, getSkinColour(28), half, 0, w - half, h);
    } else {
        fill(dc, getSkinColour(27), 0, 0, w, half);
        fill(dc, getSkinColour(28), 0, half, w, h - half);
    }
}

LRESULT CSkinnedStaticLinePainter::onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                                bool& handled) {
    // Paints during the paint message itself, and fills the non-client area with one colour,
    // marking both handled.
    if (message == msg::Paint && window) {
        paintDirectly(*this, window);
        handled = true;
        return 0;
    }
    if (message == msg::NcPaint && window) {
        wxDC* target = paintTarget();
        std::unique_ptr<wxClientDC> own;
        if (!target) target = (own = std::make_unique<wxClientDC>(window)).get();
        fill(*target, getSkinColour(27), 0, 0, window->GetSize().x, window->GetSize().y);
        handled = true;
        return 0;
    }
    return CSkinnedPainterBase::onPreMessage(window, message, wParam, lParam, handled);
}

// ---- Track bar ---------------------------------------------------------------------------

CSkinnedTrackBarPainter::CSkinnedTrackBarPainter(ISkin* skin)
    : CSkinnedPainterBase(skin), track(loadSkinImage(skin, 39)), filled(loadSkinImage(skin, 38)),
      thumb(loadSkinImage(skin, 40)) {}

// The track is the lesser of a scaled 24 and the height, centred vertically, and the thumb side s
// is the lesser of width and track height.
void CSkinnedTrackBarPainter::paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) {
    const int w = size.x, h = size.y;
    fill(dc, getSkinColour(window, 2), 0, 0, w, h);
    const int t = std::min(int(vexa::gui::scaleToDPI(24)), h);
    const wxRect trackRect(0, (h - t) / 2, w, t);
    const int s = std::min(trackRect.width, trackRect.height);
    // The thumb's centre where the toolkit slider's value puts it.
    int e = s / 2;
    // At width 200, s = 20, range 0 to 100 and value 25, the thumb centre e is 10 + 0.25 x 180 =
    // 55; an empty range leaves it at s / 2.
    if (auto* slider = dynamic_cast<wxSlider*>(window); slider && slider->GetMax() > slider->GetMin())
        e = s / 2 + int(double(slider->GetValue() - slider->GetMin()) / (slider->GetMax() - slider->GetMin()) *
                         (w - s));
    auto bitmap = createTransparentBitmap(w, h);
    drawOntoTransparent(*bitmap, [&](wxDC& target) {
        // The track runs from s / 2 and is s narrower than the window, so the thumb centre spans
        // the track; the filled part is drawn only when e lies past s / 2.
        drawNinePart(target, track, wxRect(s / 2, trackRect.y, trackRect.width - s, trackRect.height));
        if (s / 2 < e) drawNinePart(target, filled, wxRect(s / 2, trackRect.y, e, trackRect.height));
        drawNinePart(target, thumb, wxRect(e - s / 2, trackRect.y, s, s));
    });
    drawEnabledOrFaded(dc, window, *bitmap);
}

LRESULT CSkinnedTrackBarPainter::onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                              bool& handled) {
    if (message == msg::Enable) return 0;
    // Scroll, wheel and set-position messages queue a repaint before they are passed on.
    if ((message == WM_HSCROLL || message == WM_VSCROLL || message == WM_MOUSEWHEEL || message == TBM_SETPOS) &&
        window)
        window->Refresh(false);
    return CSkinnedPainterBase::onPreMessage(window, message, wParam, lParam, handled);
}

void CSkinnedTrackBarPainter::onPostMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam) {
    CSkinnedPainterBase::onPostMessage(window, message, wParam, lParam);
    // Mouse moves and presses repaint at once when wParam's lowest bit is set, so the thumb
    // follows a drag.
    if ((message == msg::MouseMove || message == msg::LeftButtonDown) && (wParam & 1)) repaintWindow(window);
}

// ---- Up-down control ---------------------------------------------------------------------

CSkinnedUpDownControlPainter::CSkinnedUpDownControlPainter(ISkin* skin)
    : CSkinnedPainterBase(skin), normal(loadSkinImage(skin, 27)), hover(loadSkinImage(skin, 28)),
      pressed(loadSkinImage(skin, 29)), disabled(loadSkinImage(skin, 30)) {}

// lParam's low and high 16 bits are signed x and y; the result is 1 for the top or left half and 2
// for the other, e.g. y = 5 in a window 20 high gives 1.
int CSkinnedUpDownControlPainter::halfAt(wxWindow* window, LPARAM position) const {
    const bool horizontal = window && (window->GetWindowStyleFlag() & wxSP_HORIZONTAL);
    const wxSize size = window ? window->GetSize() : wxSize();
    const int x = int(int16_t(position & 0xFFFF)), y = int(int16_t((position >> 16) & 0xFFFF));
    if (horizontal) return x < size.x / 2 ? 1 : 2;
    return y < size.y / 2 ? 1 : 2;
}

LRESULT CSkinnedUpDownControlPainter::onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                                   bool& handled) {
    // Repaints only when the half actually changes.
    auto changeTo = [&](int& half, int value) {
        if (half != value && window) window->Refresh(false);
        half = value;
    };
    switch (message) {
        case msg::MouseMove:
            // The first move after a leave only starts tracking; later moves update the hovered
            // half.
            if (!tracking)
                tracking = true;
            else
                changeTo(hoveredHalf, halfAt(window, lParam));
            break;
        case WM_MOUSEHOVER:
            changeTo(hoveredHalf, halfAt(window, lParam));
            break;
        case msg::LeftButtonDown:
            changeTo(pressedHalf, halfAt(window, lParam));
            break;
        case msg::LeftButtonUp:
            pressedHalf = 0;
            if (window) window->Refresh(false);
            break;
        case msg::MouseLeave:
            hoveredHalf = 0;
            tracking = false;
            if (window) window->Refresh(false);
            break;
        default:
            break;
    }
    return CSkinnedPainterBase::onPreMessage(window, message, wParam, lParam, handled);
}

void CSkinnedUpDownControlPainter::paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) {
    const int w = std::max(size.x, 1), h = std::max(size.y, 1);
    const bool horizontal = window && (window->GetWindowStyleFlag() & wxSP_HORIZONTAL);
    if (!composed || composed->GetWidth() != w || composed->GetHeight() != h) composed = createTransparentBitmap(w, h);
    const wxRect halves[2] = {horizontal ? wxRect(0, 0, w / 2, h) : wxRect(0, 0, w, h / 2),
                              horizontal ? wxRect(w / 2, 0, w / 2, h) : wxRect(0, h / 2, w, h / 2)};
    const bool enabled = isWindowEnabled(window);
    // Disabled wins over pressed, pressed over hovered; the index picks both the button image and
    // the arrow bitmap.
    auto stateOf = [&](int half) { return !enabled ? 3 : pressedHalf == half ? 2 : hoveredHalf == half ? 1 : 0; };
    const CSkinImage* buttons[4] = {&normal, &hover, &pressed, &disabled};
    for (int half = 1; half <= 2; ++half) drawNinePart(dc, *buttons[stateOf(half)], halves[half - 1], 1);

    // Sizes are taken as for the vertical layout: at 16 x 30 with an inset of 2, the arrows are 12
    // x 11.
    const int bw = horizontal ? h : w, bh = horizontal ? w : h;
    const int inset = vexa::gui::scaleToDPI(skin->getMetric(2));
    const int aw = std::max(1, bw - 2 * inset), ah = std::max(1, bh / 2 - 2 * inset);
    // Arrow bitmaps are cached per arrow size and loaded once for each size.
    auto& set = arrows[{aw, ah}];
    if (!set[0])
        for (int i = 0; i < 4; ++i) set[i] = loadSkinBitmap(skin->getImage(31 + i).uri.get(), aw, ah);
    composed = createTransparentBitmap(w, h);
    {
        wxMemoryDC memory(*composed);
        // Vertically, the top arrow is not turned and the bottom one is turned twice;
        // horizontally, the left arrow turns three times and the right one once.
        drawTurnedBitmap(memory, *set[stateOf(1)], horizontal ? 3 : 0, halves[0].x + inset, halves[0].y + inset);
        drawTurnedBitmap(memory, *set[stateOf(2)], horizontal ? 1 : 2, halves[1].x + inset, halves[1].y + inset);
    }
    dc.DrawBitmap(*composed, 0, 0, true);
}

// Resets the shared hover and press state, whatever window is forgotten.
void CSkinnedUpDownControlPainter::forgetWindow(wxWindow* window) {
    CSkinnedPainterBase::forgetWindow(window);
    pressedHalf = hoveredHalf = 0;
    tracking = false;
}

// ---- Edit field --------------------------------------------------------------------------

void CSkinnedEditPainter::drawBorder(wxDC& dc, const wxSize& size) {
    // Draws a 2-pixel border along each edge in one colour.
    const wxColour colour = getSkinColour(37);
    fill(dc, colour, 0, 0, size.x, 2);
    fill(dc, colour, 0, size.y - 2, size.x, 2);
    fill(dc, colour, 0, 0, 2, size.y);
    fill(dc, colour, size.x - 2, 0, 2, size.y);
}

LRESULT CSkinnedEditPainter::onPreMessage(wxWindow* window, UINT message, WPARAM, LPARAM lParam, bool& handled) {
    // Shrinks the client rectangle by 2 on each side to match the border; other messages return 0
    // without being marked handled.
    if (message == WM_NCCALCSIZE && lParam) {
        auto* client = reinterpret_cast<wxRect*>(lParam);
        client->Deflate(2);
        handled = true;
        return 0;
    }
    if (message == msg::NcPaint && window) {
        wxDC* target = paintTarget();
        std::unique_ptr<wxClientDC> own;
        if (!target) target = (own = std::make_unique<wxClientDC>(window)).get();
        drawBorder(*target, window->GetSize());
        handled = true;
        return 0;
    }
    return 0;
}

// ---- Menu --------------------------------------------------------------------------------

wxFont CSkinnedMenuPainter::getSkinFont() { return createSkinFont(skin.get(), 3); }

namespace {

struct MenuLabel {
    wxString label;
    wxString accelerator;
};

// Removes every '&', then splits at the first tab: "&Open\tCtrl+O" gives label "Open" and
// accelerator "Ctrl+O".
MenuLabel menuLabelOf(wxMenuItem* item) {
    MenuLabel result;
    if (!item) return result;
    wxString text = item->GetItemLabel();
    text.Replace("&", "");
    const int tab = text.Find('\t');
    if (tab == wxNOT_FOUND) {
        result.label = text;
    } else {
        result.label = text.Left(tab);
        result.accelerator = text.Mid(tab + 1);
    }
    return result;
}

}  // namespace

LRESULT CSkinnedMenuPainter::onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                          bool& handled) {
    // Handles only wParam 0 with control type 1 and a DC; an empty label or a separator is drawn
    // as a fill with a line through the middle.
    if (message == WM_DRAWITEM && wParam == 0 && lParam) {
        auto* info = reinterpret_cast<CDrawItemInfo*>(lParam);
        if (info->controlType != 1 || !info->dc) return 0;
        wxDC& dc = *info->dc;
        const wxFont font = getSkinFont();
        dc.SetFont(font);
        const wxRect& r = info->rect;
        const MenuLabel text = menuLabelOf(info->item);
        if (text.label.empty() || (info->item && info->item->IsSeparator())) {
            fill(dc, getSkinColour(29), r.x, r.y, r.width, r.height);
            line(dc, getSkinColour(34), r.x, r.y + r.height / 2, r.GetRight(), r.y + r.height / 2);
        } else {
            int textColour = 30, fillColour = 29;
            // The 0x04 or 0x80 state bits pick one text colour and take precedence; otherwise the
            // 0x01 or 0x40 bits pick another text colour and a different fill.
            if (info->state & (0x04 | 0x80)) {
                textColour = 32;
            } else if (info->state & (0x01 | 0x40)) {
                textColour = 31;
                fillColour = 33;
            }
            fill(dc, getSkinColour(fillColour), r.x, r.y, r.width, r.height);
            dc.SetTextForeground(getSkinColour(textColour));
            wxCoord tw = 0, th = 0;
            dc.GetTextExtent(text.label, &tw, &th);
            const wxBitmap bitmap = info->item ? info->item->GetBitmap() : wxNullBitmap;
            int x;
            // A bitmap wider than 1 pixel is drawn 4 pixels in and the text follows it 8 pixels
            // after; without one the text is centred. The accelerator is right-aligned 4 pixels
            // from the right edge.
            if (bitmap.IsOk() && bitmap.GetWidth() > 1) {
                dc.DrawBitmap(bitmap, r.x + 4, r.y + (r.height - bitmap.GetHeight()) / 2, true);
                x = r.x + bitmap.GetWidth() + 8;
            } else {
                x = r.x + (r.width - tw) / 2;
            }
            dc.DrawText(text.label, x, r.y + (r.height - th) / 2);
            if (!text.accelerator.empty()) {
                wxCoord aw = 0, ah = 0;
                dc.GetTextExtent(text.accelerator, &aw, &ah);
                dc.DrawText(text.accelerator, r.GetRight() + 1 - 4 - aw, r.y + (r.height - ah) / 2);
            }
        }
        handled = true;
        return 1;
    }
    // Width is text + extras + 8: text 60 wide with a 16 x 16 bitmap and a tab gives extras of 20
    // + 8 and a width of 96, and the height is at least 24. The measured label still contains the
    // tab and the accelerator.
    if (message == WM_MEASUREITEM && wParam == 0 && lParam) {
        auto* info = reinterpret_cast<CMeasureItemInfo*>(lParam);
        if (info->controlType != 1) return 0;
        wxString label = info->item ? info->item->GetItemLabel() : wxString();
        label.Replace("&", "");
        int extra = 0, minimumHeight = 0;
        const wxBitmap bitmap = info->item ? info->item->GetBitmap() : wxNullBitmap;
        if (bitmap.IsOk() && bitmap.GetWidth() > 1) {
            extra += bitmap.GetWidth() + 4;
            minimumHeight = bitmap.GetHeight() + 8;
        }
        if (label.Find('\t') != wxNOT_FOUND) extra += 8;
        // A 1 x 1 memory DC serves only to measure text; the skin font set after the window font
        // is the one used.
        wxBitmap scratch(1, 1);
        wxMemoryDC dc(scratch);
        if (window) dc.SetFont(window->GetFont());
        dc.SetFont(getSkinFont());
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(label, &tw, &th);
        info->width = tw + extra + 8;
        info->height = std::max(th + 8, minimumHeight);
        handled = true;
        return 1;
    }
    // The menu-char message with 0x10 in the high word of wParam is answered with 1.
    if (message == WM_MENUCHAR && ((wParam >> 16) & 0xFFFF) == 0x10) {
        handled = true;
        return 1;
    }
    return 0;
}

// ---- Choice ------------------------------------------------------------------------------

CSkinnedChoicePainter::CSkinnedChoicePainter(ISkin* skin)
    : CSkinnedButtonPainter(skin, false, 13, 14, 13, 4, 5, 6, 7), arrow(loadSkinImage(skin, 8)) {
    // Text is shortened to fit, leaving room for the arrow.
    ellipsize = true;
}

// Uses the selected string of a choice or combo box; with no selection the text is empty, and an
// empty selection or any other window falls back to the window's own text.
wxString CSkinnedChoicePainter::getWindowText(wxWindow* window) {
    wxString text;
    if (auto* choice = dynamic_cast<wxChoice*>(window)) {
        if (choice->GetSelection() == wxNOT_FOUND) return wxString();
        text = choice->GetStringSelection();
    } else if (auto* combo = dynamic_cast<wxComboBox*>(window)) {
        if (combo->GetSelection() == wxNOT_FOUND) return wxString();
        text = combo->GetStringSelection();
    } else if (auto* bitmapCombo = dynamic_cast<wxBitmapComboBox*>(window)) {
        if (bitmapCombo->GetSelection() == wxNOT_FOUND) return wxString();
        text = bitmapCombo->GetStringSelection();
    }
    if (text.empty()) return CSkinnedButtonPainter::getWindowText(window);
    return text;
}

void CSkinnedChoicePainter::paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) {
    // The arrow is a square a third of the height: at height 24 it is 8 pixels, the right inset
    // becomes 12 at a scale of one, and the arrow sits at x = width - 12, y = 8.
    const int h = size.y, side = std::max(h / 3, 1);
    wxBitmap scaled;
    if (arrow.bitmap && arrow.bitmap->IsOk()) {
        wxImage image = arrow.bitmap->ConvertToImage();
        image.Rescale(side, side, wxIMAGE_QUALITY_NORMAL);
        scaled = wxBitmap(image);
    }
    // The inset is reset on every paint, before the button painter aligns and shortens the text
    // against it.
    textInsets.right = side + vexa::gui::scaleToDPI(4);
    CSkinnedButtonPainter::paintToDc(window, size, dc);
    if (scaled.IsOk()) dc.DrawBitmap(scaled, int(size.x - textInsets.right), (h - side) / 2, true);
}

LRESULT CSkinnedChoicePainter::onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                            bool& handled) {
    // Setting the selection queues a repaint before the message is passed on.
    if (message == CB_SETCURSEL && window) window->Refresh(false);
    return CSkinnedMouseHoverPainter::onPreMessage(window, message, wParam, lParam, handled);
}

void CSkinnedChoicePainter::onPostMessage(wxWindow* window, UINT message, WPARAM, LPARAM) {
    if (message == msg::SetText) repaintWindow(window);
}

// ---- Panels and other containers ---------------------------------------------------------

LRESULT CSkinnedPanelPainter::onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                           bool& handled) {
    // filterMessage is asked first and ends handling when it marks the message handled.
    const LRESULT result = filterMessage(window, message, wParam, lParam, handled);
    if (handled) return result;
    // Erasing fills the skin background into the paint target or a client DC and reports the erase
    // as done.
    if (message == msg::EraseBackground && window) {
        wxDC* target = paintTarget();
        std::unique_ptr<wxClientDC> own;
        if (!target) target = (own = std::make_unique<wxClientDC>(window)).get();
        fillBackground(window, *target);
        handled = true;
        return 1;
    }
    // The control-colour queries carry the child window in wParam.
    if (message == msg::CtlColorEdit || message == msg::CtlColorStatic)
        return onCtlColor(message, reinterpret_cast<wxWindow*>(wParam), handled);
    return 0;
}

LRESULT CSkinnedDummyPainter::onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                           bool& handled) {
    // Like the panel, but it does not take over background erasing.
    const LRESULT result = filterMessage(window, message, wParam, lParam, handled);
    if (handled) return result;
    if (message == msg::CtlColorEdit || message == msg::CtlColorStatic)
        return onCtlColor(message, reinterpret_cast<wxWindow*>(wParam), handled);
    return 0;
}

// ---- Group box ---------------------------------------------------------------------------

const wxString& CSkinnedGroupBoxPainter::rememberLabel(wxWindow* window) {
    // Caches the label. readingLabel is set around the read so that, if it comes back through this
    // painter, the GetText and GetTextLength branches return 0 unhandled instead of reading the
    // cache being filled.
    auto found = labels.find(window);
    if (found != labels.end()) return found->second;
    readingLabel = true;
    wxString label = getWindowText(window);
    readingLabel = false;
    return labels[window] = label;
}

LRESULT CSkinnedGroupBoxPainter::onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                              bool& handled) {
    switch (message) {
        // Stores the new label without passing the message on; a null lParam stores an empty
        // label. It repaints only when a non-empty stored label changes.
        case msg::SetText: {
            const wxString next = lParam ? vexa::toWxString(vexa::String::fromWCharText(
                                                reinterpret_cast<const char16_t*>(lParam)))
                                         : wxString();
            wxString& stored = labels[window];
            if (!stored.empty() && stored != next && window) window->Refresh(false);
            stored = next;
            handled = true;
            return 1;
        }
        // Copies at most wParam - 1 characters and ends with NUL: "Options" with wParam 4 gives
        // "Opt" and returns 3. A zero size or null buffer returns 0, still handled.
        case msg::GetText: {
            if (readingLabel) return 0;
            const std::u16string label = vexa::fromWxString(rememberLabel(window)).toU16();
            handled = true;
            auto* buffer = reinterpret_cast<char16_t*>(lParam);
            if (wParam == 0 || !buffer) return 0;
            const size_t n = std::min<size_t>(label.size(), wParam - 1);
            std::copy_n(label.data(), n, buffer);
            buffer[n] = 0;
            return LRESULT(n);
        }
        case msg::GetTextLength:
            if (readingLabel) return 0;
            handled = true;
            return LRESULT(vexa::fromWxString(rememberLabel(window)).toU16().size());
        case msg::Paint:
            if (!window) return 0;
            paintDirectly(*this, window);
            handled = true;
            return 0;
        // Erasing is reported as done with nothing drawn; paintToDc fills the parts it needs.
        case msg::EraseBackground:
            handled = true;
            return 1;
        default:
            return CSkinnedPainterBase::onPreMessage(window, message, wParam, lParam, handled);
    }
}

// The height of "X" sets the header band even when there is no label, and the width goes back to 0
// so an empty label leaves no gap.
void CSkinnedGroupBoxPainter::paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) {
    const int w = size.x, h = size.y;
    dc.SetFont(getSkinFont());
    wxString label = rememberLabel(window);
    const int a = vexa::gui::scaleToDPI(2), g = vexa::gui::scaleToDPI(4);
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent("X", &tw, &th);
    tw = 0;
    if (!label.empty()) {
        label = dcHelper().ellipsizeText(label, w - 2 * g - 2 * a, dc.GetFont());
        dc.GetTextExtent(label, &tw, &th);
    }
    const wxColour background = getSkinColour(window, 2);
    // Only the header band and a border a pixels wide are filled; the interior is left as it is.
    fill(dc, background, 0, 0, w, th);
    fill(dc, background, 0, 0, a, h);
    fill(dc, background, w - a, 0, a, h);
    fill(dc, background, 0, h - a, w, a);
    dc.SetPen(wxPen(getSkinColour(45), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The frame runs from x0 around the box back to a + g, leaving a gap for the label drawn at a
    // + 2g; with a = 2, g = 4 and a 40-pixel label, x0 is 54 and the text spans 10 to 50.
    const int x0 = label.empty() ? a : tw + 3 * g + a;
    const wxPoint points[6] = {{x0, th / 2},        {w - a - 1, th / 2}, {w - a - 1, h - a - 1},
                               {a, h - a - 1},      {a, th / 2},         {a + g, th / 2}};
    dc.DrawLines(6, points);
    if (!label.empty()) {
        dc.SetTextForeground(getSkinColour(44));
        dc.SetTextBackground(background);
        dc.DrawText(label, a + 2 * g, 0);
    }
}

// Drops the cached label so a new window at the same address reads its own.
void CSkinnedGroupBoxPainter::forgetWindow(wxWindow* window) {
    CSkinnedPainterBase::forgetWindow(window);
    labels.erase(window);
}

}  // namespace common::skin
