/*
 * Draws a title band from up to three pictures: the left one at the left edge, the right one at
 * the right edge, and the middle one tiled between them. The setters store either the caller's
 * picture or a copy or DPI-scaled version kept in ownedBitmaps. Once a size event has arrived,
 * every paint composes the pictures into one bitmap of the client width and copies it to the
 * window. Without a composed bitmap, a rectangle in the DC's current brush fills the window.
 */
#include "ui/common/TitleWindow.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <algorithm>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/SystemInformation.h"
#include "wxutil/src/wxutil/ScaleToDPI.h"

namespace common::components::wx {

namespace {

// A picture that failed to load is no picture.
bool usable(const wxBitmap* bitmap) {
    // A null, invalid or zero-sized picture counts as missing everywhere below.
    return bitmap && bitmap->IsOk() && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0;
}

}  // namespace

CTitleWindow::CTitleWindow(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                           const wxString& name)
    : parent(parent) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, style, name);
    sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(sizer);
    sizer->AddStretchSpacer(1);
    Bind(wxEVT_PAINT, &CTitleWindow::onPaint, this);
    Bind(wxEVT_SIZE, &CTitleWindow::onSize, this);
}

CTitleWindow::~CTitleWindow() = default;

const wxBitmap* CTitleWindow::scaleBitmap(const wxBitmap* bitmap) {
    if (!bitmap) return nullptr;
    if (!usable(bitmap)) return bitmap;
    // If scaleToDPI leaves the width unchanged, no scaling is needed and the caller's picture is
    // returned as it is.
    const int width = bitmap->GetWidth(), scaledWidth = vexa::gui::scaleToDPI(width);
    if (scaledWidth == width) return bitmap;
    const int64_t dpi = vexa::get<vexa::ISystemInformation>()->getPrimaryMonitorDpi();
    // The height is scaled by the primary monitor's DPI over 96: a 40-pixel-high picture at 144
    // DPI becomes 60. The 64-bit product guards against overflow.
    const int scaledHeight = int(int64_t(bitmap->GetHeight()) * dpi / 96);
    if (scaledWidth <= 0 || scaledHeight <= 0) return bitmap;
    wxImage image = bitmap->ConvertToImage();
    image.Rescale(scaledWidth, scaledHeight, wxIMAGE_QUALITY_HIGH);
    // The scaled copy is kept in ownedBitmaps for the window's lifetime, so the pointer returned
    // stays valid.
    ownedBitmaps.push_back(std::make_unique<wxBitmap>(image));
    return ownedBitmaps.back().get();
}

const wxBitmap* CTitleWindow::adopt(const wxBitmap* bitmap, bool keepSize) {
    // Without keepSize the picture goes through DPI scaling; with it, an unscaled copy is kept.
    if (!keepSize) return scaleBitmap(bitmap);
    if (!bitmap) return nullptr;
    ownedBitmaps.push_back(std::make_unique<wxBitmap>(*bitmap));
    return ownedBitmaps.back().get();
}

void CTitleWindow::setLeftBitmap(const wxBitmap* bitmap, bool keepSize) {
    leftBitmap = adopt(bitmap, keepSize);
    if (!usable(leftBitmap)) return;
    // The left picture sets the window's height. The minimum height only grows to it and never
    // shrinks, and the -1 width leaves the minimum width free.
    SetSize(wxSize(vexa::gui::scaleToDPI(50), leftBitmap->GetHeight()));
    SetMinSize(wxSize(-1, std::max(GetMinSize().y, leftBitmap->GetHeight())));
}

void CTitleWindow::setRightBitmap(const wxBitmap* bitmap, bool keepSize) {
    rightBitmap = adopt(bitmap, keepSize);
}

void CTitleWindow::setMiddleBitmap(const wxBitmap* bitmap, bool keepSize) {
    middleBitmap = adopt(bitmap, keepSize);
}

void CTitleWindow::compose() {
    const bool hasLeft = usable(leftBitmap), hasRight = usable(rightBitmap), hasMiddle = usable(middleBitmap);
    composedImage.reset();
    // With no usable picture composedImage stays empty, so render falls back to the rectangle.
    if (!hasLeft && !hasRight && !hasMiddle) return;
    const int width = GetClientSize().x;
    // The band is as tall as the taller of the left and right pictures; the middle picture's
    // height is not counted, so a taller tile is cut off.
    const int height = std::max(hasLeft ? leftBitmap->GetHeight() : 0, hasRight ? rightBitmap->GetHeight() : 0);
    if (width <= 0 || height <= 0) return;
    composedImage = std::make_unique<wxBitmap>(width, height, wxBITMAP_SCREEN_DEPTH);
    wxMemoryDC dc(*composedImage);
    // The middle tiles are drawn only when there is a right picture.
    if (hasRight) {
        const int l = hasLeft ? leftBitmap->GetWidth() : 0, r = rightBitmap->GetWidth();
        // The middle picture's width divides: one that failed to load is left
        // out rather than divided by.
        if (hasMiddle) {
            const int t = middleBitmap->GetWidth();
            // Worked: width 500, left 100, right 80, tile 30 gives (500 - 80 - 100) / 30 + 1 = 11
            // tiles at x = 100..400. The last tile ends at 430, under the right picture drawn at
            // 420.
            const int count = std::max(0, (width - r - l) / t + 1);
            for (int i = 0, x = l; i < count; ++i, x += t) dc.DrawBitmap(*middleBitmap, x, 0, true);
        }
        // The right picture is drawn after the tiles, so it covers any tile that runs into it.
        dc.DrawBitmap(*rightBitmap, width - r, 0, true);
    }
    // The left picture is drawn last and lies on top of everything beneath it.
    if (hasLeft) dc.DrawBitmap(*leftBitmap, 0, 0, true);
}

void CTitleWindow::render(wxDC& dc) {
    // Before the first size event nothing is composed, so the window shows the filled rectangle.
    if (sized && (leftBitmap || rightBitmap || middleBitmap)) compose();
    if (composedImage) {
        dc.DrawBitmap(*composedImage, 0, 0, false);
    } else {
        const wxSize size = GetSize();
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
}

void CTitleWindow::onPaint(wxPaintEvent&) {
    // wxAutoBufferedPaintDC adds its own buffer only where the platform does not already
    // double-buffer.
    wxAutoBufferedPaintDC dc(this);
    render(dc);
}

void CTitleWindow::onSize(wxSizeEvent& event) {
    Layout();
    // Every paint after this one composes from the current client width.
    sized = true;
    Refresh(true);
    event.Skip();
}

}  // namespace common::components::wx
