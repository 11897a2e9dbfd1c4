/*
 * Paints a splitter's sash itself: a solid bar in the normal or hover colour, with an optional
 * grip picture centred along it. OnEnterSash and OnLeaveSash keep the hover flag that DrawSash and
 * gripBitmap read to choose the colour and the picture. Grip pictures are scaled to the sash size
 * and cached per state. The cache is dropped whenever a picture is replaced or the window is split
 * again, so the next paint builds it anew.
 */
#include "ui/common/SplitterWindow.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/settings.h>

namespace common::components::wx {

wxIMPLEMENT_DYNAMIC_CLASS(CSplitterWindow, wxSplitterWindow);

CSplitterWindow::CSplitterWindow()
    : sashColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)), hoverSashColour(wxNullColour) {
    // With the paint background style the toolkit does not erase the background before a paint
    // event.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

CSplitterWindow::~CSplitterWindow() = default;

void CSplitterWindow::setSashColour(bool hover, const wxColour& colour) {
    (hover ? hoverSashColour : sashColour) = colour;
}

void CSplitterWindow::setSashBitmap(bool hover, wxBitmap* bitmap, bool adopt) {
    std::unique_ptr<wxBitmap>& slot = hover ? hoverSashBitmap : sashBitmap;
    (hover ? scaledHoverSashBitmap : scaledSashBitmap).reset();
    if (!bitmap) {
        slot.reset();
    } else if (adopt) {
        slot.reset(bitmap);
    } else {
        slot = std::make_unique<wxBitmap>(*bitmap);
    }
    Refresh(true);
}

bool CSplitterWindow::SetBackgroundColour(const wxColour& colour) {
    // The normal sash colour follows the background colour, so a later setSashColour(false, ...)
    // is what overrides it.
    sashColour = colour;
    return wxSplitterWindow::SetBackgroundColour(colour);
}

void CSplitterWindow::dropScaledBitmaps() {
    scaledSashBitmap.reset();
    scaledHoverSashBitmap.reset();
}

bool CSplitterWindow::SplitVertically(wxWindow* window1, wxWindow* window2, int sashPosition) {
    dropScaledBitmaps();
    return wxSplitterWindow::SplitVertically(window1, window2, sashPosition);
}

bool CSplitterWindow::SplitHorizontally(wxWindow* window1, wxWindow* window2, int sashPosition) {
    dropScaledBitmaps();
    return wxSplitterWindow::SplitHorizontally(window1, window2, sashPosition);
}

const wxBitmap* CSplitterWindow::gripBitmap(int sashSize) {
    const bool vertical = GetSplitMode() == wxSPLIT_VERTICAL;
    std::unique_ptr<wxBitmap>& cache = hovered ? scaledHoverSashBitmap : scaledSashBitmap;
    // A cached grip is reused while it still fits the sash: its width for a vertical sash, its
    // height for a horizontal one. A sash narrower than the cached grip rebuilds it.
    if (cache && cache->IsOk() && sashSize >= (vertical ? cache->GetWidth() : cache->GetHeight())) return cache.get();

    // The hover picture is used only while hovered and only when it is set and loaded; otherwise
    // the normal picture stands in.
    const wxBitmap* source = hovered && hoverSashBitmap && hoverSashBitmap->IsOk() ? hoverSashBitmap.get()
                                                                                  : sashBitmap.get();
    if (!source || !source->IsOk() || source->GetWidth() <= 0 || source->GetHeight() <= 0) return nullptr;
    // On a vertical sash a picture no wider than the sash is drawn at its own size and is not
    // cached.
    if (vertical && source->GetWidth() <= sashSize) return source;

    // The height keeps the picture's aspect ratio at the sash's width: a 20x60 picture on an
    // 8-pixel sash gives 8 / (20 / 60) = 24.
    const int height = int(sashSize / (double(source->GetWidth()) / source->GetHeight()));
    if (sashSize <= 0 || height <= 0) return nullptr;
    wxImage image = source->ConvertToImage();
    image.Rescale(sashSize, height, wxIMAGE_QUALITY_HIGH);
    // On a horizontal sash the picture is turned a quarter-turn anticlockwise, so its sash-sized
    // side becomes its height, which the cache check above compares.
    if (!vertical) image = image.Rotate90(false);
    cache = std::make_unique<wxBitmap>(image);
    return cache.get();
}

void CSplitterWindow::DrawSash(wxDC& dc) {
    const int position = GetSashPosition();
    // No sash is drawn at position 0, without a second window (not split), or with wxSP_NOSASH.
    if (position == 0 || !GetWindow2() || HasFlag(wxSP_NOSASH)) return;
    const int sashSize = GetSashSize();
    const wxSize client = GetClientSize();
    const bool vertical = GetSplitMode() == wxSPLIT_VERTICAL;
    // The hover colour starts as wxNullColour, which is not Ok, so until it is set the hovered
    // sash keeps the normal colour.
    const wxColour colour = hovered && hoverSashColour.IsOk() ? hoverSashColour : sashColour;
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (vertical)
        dc.DrawRectangle(position, 0, sashSize, client.y);
    else
        dc.DrawRectangle(0, position, client.x, sashSize);
    // The grip starts at the sash position and is centred along the sash's length.
    if (const wxBitmap* grip = gripBitmap(sashSize)) {
        if (vertical)
            dc.DrawBitmap(*grip, position, (client.y - grip->GetHeight()) / 2, true);
        else
            dc.DrawBitmap(*grip, (client.x - grip->GetWidth()) / 2, position, true);
    }
}

void CSplitterWindow::refreshIfHoverDiffers() {
    // A repaint on entering or leaving is needed only when a hover colour or picture exists;
    // without either the sash looks the same in both states.
    if (hoverSashColour.IsOk() || (hoverSashBitmap && hoverSashBitmap->IsOk())) Refresh(true);
}

void CSplitterWindow::OnEnterSash() {
    SetCursor(wxCursor(GetSplitMode() == wxSPLIT_VERTICAL ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
    hovered = true;
    refreshIfHoverDiffers();
}

void CSplitterWindow::OnLeaveSash() {
    SetCursor(*wxSTANDARD_CURSOR);
    hovered = false;
    refreshIfHoverDiffers();
}

}  // namespace common::components::wx
