// Images as the image service sees them: a size and row scans in a wanted
// pixel format; an in-memory image also shows its pixel memory.
#pragma once

#include <cstdint>

#include "framework/core/Object.h"
#include "framework/core/Rect.h"
#include "ui/common/PixelFormat.h"

namespace vexa::gui {

class IImageScan;

struct ImageSize {
    int32_t width = 0;
    int32_t height = 0;
};

class IImage : public virtual IBase {
public:
    virtual ImageSize getSize() = 0;
    // A scan over the region (the whole image when null), standing before its
    // first row and delivering rows in the format. The flag and the integer
    // are the image's own business.
    virtual P<IImageScan> createScan(IPixelFormat* format, const CRect* region, bool flag, int32_t hint) = 0;
};

class IRGBAImage : public virtual IImage {
public:
    virtual P<IRGBAPixelFormat> getPixelFormat() = 0;
    // The first byte of row 0.
    virtual uint8_t* getPixels() = 0;
    // Signed byte distance from one row to the next.
    virtual int32_t getStride() = 0;
};

// A cursor over the rows of an image region; only plane 0 exists.
class IImageScan : public virtual IBase {
public:
    virtual CRect getRect() = 0;
    virtual P<IPixelFormat> getPixelFormat() = 0;
    // Meaningful only while the scan stands on a row.
    virtual const uint8_t* getRow(int32_t plane) = 0;
    virtual int32_t getRowSize(int32_t plane) = 0;
    // -1 before the first row.
    virtual int32_t getRowIndex() = 0;
    // False, without moving, on the last row.
    virtual bool nextRow() = 0;
    // Never past the last row; the number of rows moved.
    virtual int32_t skipRows(int32_t count) = 0;
    virtual void rewind() = 0;
};

}  // namespace vexa::gui
