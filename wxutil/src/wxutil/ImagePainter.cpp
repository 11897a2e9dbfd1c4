/*
 * Draws bitmaps into rectangles on a DC. drawImage scales a bitmap with fixed margins: the corners
 * are drawn at their own size, while the sides and centre are stretched to fill the destination,
 * and the whole bitmap is first scaled down when the destination is smaller. fillTiled and
 * drawPartTiled repeat a bitmap and clip the last tiles. CImagePainter lays out the pieces, and
 * CImagePainterDC draws them on its dc, cutting source rectangles to the bitmap and rescaling with
 * the quality chosen by rescaleQuality. The double-rectangle overloads truncate their values to
 * int.
 */
#include "wxutil/src/wxutil/ImagePainter.h"

#include <wx/dc.h>
#include <wx/image.h>

#include <algorithm>

namespace graphics {

namespace {

// 1 selects high quality; any other value gives normal.
wxImageResizeQuality qualityOf(int32_t quality) {
    return quality == 1 ? wxIMAGE_QUALITY_HIGH : wxIMAGE_QUALITY_NORMAL;
}

// The part of the bitmap inside the source rectangle; the rectangle is cut
// to the bitmap, since the toolkit refuses a part that reaches outside.
wxBitmap partOf(const wxBitmap& bitmap, const wxRect* source) {
    if (!source) return bitmap;
    // A null source means the whole bitmap. A source with no overlap gives an invalid bitmap,
    // which the callers skip.
    wxRect inside = source->Intersect(wxRect(bitmap.GetSize()));
    if (inside.width <= 0 || inside.height <= 0) return wxBitmap();
    // A source that covers the whole bitmap returns the bitmap itself, without making a
    // sub-bitmap.
    if (inside == wxRect(bitmap.GetSize())) return bitmap;
    return bitmap.GetSubBitmap(inside);
}

}  // namespace

void CImagePainter::drawImage(const CDoubleRect& destination, const wxBitmap& bitmap, const CDoubleMargins& margins,
                              double unused) {
    // int() truncates toward zero, so 10.7 becomes 10 and -0.5 becomes 0.
    drawImage(wxRect(int(destination.x), int(destination.y), int(destination.width), int(destination.height)), bitmap,
              int(margins.left), int(margins.top), int(margins.right), int(margins.bottom), unused);
}

void CImagePainter::fillTiled(const CDoubleRect& destination, const wxBitmap& bitmap) {
    fillTiled(wxRect(int(destination.x), int(destination.y), int(destination.width), int(destination.height)), bitmap);
}

void CImagePainter::drawImage(const wxRect& destination, const wxBitmap& original, int left, int top, int right,
                              int bottom, double unused) {
    if (!original.IsOk() || original.GetWidth() <= 0 || original.GetHeight() <= 0) return;
    const int x = destination.x, y = destination.y, dw = destination.width, dh = destination.height;
    // With no margins the bitmap is drawn once: as it is when the sizes match, otherwise
    // stretched.
    if (left == 0 && top == 0 && right == 0 && bottom == 0) {
        if (original.GetSize() == destination.GetSize())
            drawPart(destination, original, nullptr, false);
        else
            drawPartStretched(destination, original, nullptr, false);
        return;
    }

    wxBitmap bitmap = original;
    // Example: a 200x100 bitmap into 150x40. The aspect is 2 > 1, so newHeight = min(100, 40) = 40
    // and newWidth = 80, and a left margin of 20 becomes int(20 * 80 / 200) = 8.
    if (dw < original.GetWidth() || dh < original.GetHeight()) {
        const int oldWidth = original.GetWidth(), oldHeight = original.GetHeight();
        const double aspect = double(oldWidth) / oldHeight;
        int newWidth, newHeight;
        if (aspect > 1) {
            newHeight = std::min(oldHeight, dh);
            newWidth = int(aspect * newHeight);
        } else {
            newWidth = std::min(oldWidth, dw);
            newHeight = int(newWidth / aspect);
        }
        // A very thin bitmap can round a side down to 0, and a zero-sized rescale is not
        // attempted.
        if (newWidth <= 0 || newHeight <= 0) return;
        wxImage image = original.ConvertToImage();
        image.Rescale(newWidth, newHeight, qualityOf(rescaleQuality));
        bitmap = wxBitmap(image);
        left = int(left * double(newWidth) / oldWidth);
        right = int(right * double(newWidth) / oldWidth);
        top = int(top * double(newHeight) / oldHeight);
        bottom = int(bottom * double(newHeight) / oldHeight);
    }

    const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
    // cw and ch are the source's centre size left between the margins, which may be zero or
    // negative.
    const int cw = w - left - right, ch = h - top - bottom;
    auto positive = [](const wxRect& r) { return r.width > 0 && r.height > 0; };
    enum Kind { part, stretched, edge };
    struct Piece {
        wxRect source;
        wxRect target;
        Kind kind;
    };
    // In order: four corners copied unscaled, the left and right sides stretched, the top and
    // bottom edges through drawEdge, then the centre stretched. Target middles span dw - left -
    // right and dh - top - bottom.
    const Piece pieces[] = {
        {{0, 0, left, top}, {x, y, left, top}, part},
        {{left + cw, 0, right, top}, {x + dw - right, y, right, top}, part},
        {{left + cw, top + ch, right, bottom}, {x + dw - right, y + dh - bottom, right, bottom}, part},
        {{0, top + ch, left, bottom}, {x, y + dh - bottom, left, bottom}, part},
        {{0, top, left, ch}, {x, y + top, left, dh - top - bottom}, stretched},
        {{left + cw, top, right, ch}, {x + dw - right, y + top, right, dh - top - bottom}, stretched},
        {{left, 0, cw, top}, {x + left, y, dw - left - right, top}, edge},
        {{left, top + ch, cw, bottom}, {x + left, y + dh - bottom, dw - left - right, bottom}, edge},
        {{left, top, cw, ch}, {x + left, y + top, dw - left - right, dh - top - bottom}, stretched},
    };
    for (const Piece& piece : pieces) {
        // Zero margins or a centre that is not positive leave pieces empty; for example, left = 0
        // drops the whole left column.
        if (!positive(piece.source) || !positive(piece.target)) continue;
        switch (piece.kind) {
            case part:
                drawPart(piece.target, bitmap, &piece.source, false);
                break;
            case stretched:
                drawPartStretched(piece.target, bitmap, &piece.source, false);
                break;
            case edge:
                drawEdge(piece.target, bitmap, piece.source, false);
                break;
        }
    }
}

void CImagePainter::fillTiled(const wxRect& destination, const wxBitmap& bitmap) {
    if (destination.width <= 0 || !bitmap.IsOk() || bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0) return;
    const int right = destination.x + destination.width, bottom = destination.y + destination.height;
    // Example: width 100 with a 30-wide bitmap gives tiles at offsets 0, 30, 60 and 90, the last
    // cut to 10 by its source rectangle. The same applies row by row.
    for (int y = destination.y; y < bottom; y += bitmap.GetHeight()) {
        for (int x = destination.x; x < right; x += bitmap.GetWidth()) {
            wxRect source(0, 0, std::min(bitmap.GetWidth(), right - x), std::min(bitmap.GetHeight(), bottom - y));
            drawPart(wxRect(x, y, source.width, source.height), bitmap, &source, false);
        }
    }
}

// Edges are stretched here, the same as the sides.
void CImagePainter::drawEdge(const wxRect& destination, const wxBitmap& bitmap, const wxRect& source, bool flag) {
    drawPartStretched(destination, bitmap, &source, flag);
}

// Repeats the source only across the width, in one row as high as the source. Example: 70 wide
// with a 30-wide source gives pieces 30, 30 and 10.
void CImagePainter::drawPartTiled(const wxRect& destination, const wxBitmap& bitmap, const wxRect* source,
                                  bool flag) {
    const wxRect whole = source ? *source : wxRect(bitmap.GetSize());
    if (whole.width <= 0 || whole.height <= 0) return;
    const int right = destination.x + destination.width;
    for (int x = destination.x; x < right; x += whole.width) {
        wxRect piece(whole.x, whole.y, std::min(whole.width, right - x), whole.height);
        drawPart(wxRect(x, destination.y, piece.width, piece.height), bitmap, &piece, flag);
    }
}

void CImagePainterDC::drawPart(const wxRect& destination, const wxBitmap& bitmap, const wxRect* source, bool flag) {
    wxBitmap piece = partOf(bitmap, source);
    // DrawBitmap is called with its mask flag set, so masked pixels leave the DC unchanged.
    if (piece.IsOk()) dc.DrawBitmap(piece, destination.x, destination.y, true);
}

void CImagePainterDC::drawPartStretched(const wxRect& destination, const wxBitmap& bitmap, const wxRect* source,
                                        bool flag) {
    if (destination.width <= 0 || destination.height <= 0) return;
    wxBitmap piece = partOf(bitmap, source);
    if (!piece.IsOk()) return;
    // Matching sizes skip the convert-and-rescale round trip.
    if (piece.GetSize() == destination.GetSize()) {
        dc.DrawBitmap(piece, destination.x, destination.y, true);
        return;
    }
    wxImage image = piece.ConvertToImage();
    image.Rescale(destination.width, destination.height, qualityOf(rescaleQuality));
    dc.DrawBitmap(wxBitmap(image), destination.x, destination.y, true);
}

}  // namespace graphics
