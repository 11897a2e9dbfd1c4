// Drawing bitmaps into rectangles: nine-part scaling with four stretch
// margins, tiling, and drawing a part of a bitmap.
#pragma once

#include <cstdint>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include "framework/core/Object.h"

class wxDC;

namespace graphics {

struct CDoubleRect {
    CDoubleRect(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}
    CDoubleRect(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
    double x, y, width, height;
};

// Fields top, left, right, bottom; built from left, top, right, bottom.
struct CDoubleMargins {
    CDoubleMargins() : top(0), left(0), right(0), bottom(0) {}
    CDoubleMargins(double left, double top, double right, double bottom)
        : top(top), left(left), right(right), bottom(bottom) {}
    double top, left, right, bottom;
};

class CImagePainter : public vexa::CObject {
public:
    // The quality of rescaling: 0 normal, 1 high.
    explicit CImagePainter(int32_t rescaleQuality) : rescaleQuality(rescaleQuality) {}

    // Truncates to whole pixels. The last argument is not used.
    virtual void drawImage(const CDoubleRect& destination, const wxBitmap& bitmap, const CDoubleMargins& margins,
                           double unused);
    virtual void fillTiled(const CDoubleRect& destination, const wxBitmap& bitmap);
    // Nine-part drawing: the corners at their size, the edges and the centre
    // stretched; margins in pixels of the bitmap.
    virtual void drawImage(const wxRect& destination, const wxBitmap& bitmap, int left, int top, int right,
                           int bottom, double unused);
    virtual void fillTiled(const wxRect& destination, const wxBitmap& bitmap);
    // At natural size at the destination's corner; without a source rectangle
    // the whole bitmap.
    virtual void drawPart(const wxRect& destination, const wxBitmap& bitmap, const wxRect* source, bool flag) = 0;
    virtual void drawPartStretched(const wxRect& destination, const wxBitmap& bitmap, const wxRect* source,
                                   bool flag) = 0;
    virtual void drawEdge(const wxRect& destination, const wxBitmap& bitmap, const wxRect& source, bool flag);
    // Copies at natural size from the destination's left to its right edge,
    // the last one cut.
    virtual void drawPartTiled(const wxRect& destination, const wxBitmap& bitmap, const wxRect* source, bool flag);

    int32_t getRescaleQuality() const { return rescaleQuality; }

protected:
    int32_t rescaleQuality;
};

class CImagePainterDC : public CImagePainter {
public:
    // The DC is not owned.
    CImagePainterDC(wxDC& dc, int32_t rescaleQuality) : CImagePainter(rescaleQuality), dc(dc) {}

    void drawPart(const wxRect& destination, const wxBitmap& bitmap, const wxRect* source, bool flag) override;
    void drawPartStretched(const wxRect& destination, const wxBitmap& bitmap, const wxRect* source,
                           bool flag) override;

private:
    wxDC& dc;
};

}  // namespace graphics
