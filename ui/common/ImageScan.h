// Row scans over images: one over an image's pixel memory, and one that
// converts the rows of another scan into a different RGBA layout through
// per-channel lookup tables.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/common/Image.h"

namespace vexa::gui {

class CRGBAImageScan : public CObject, public virtual IImageScan {
public:
    // Without a region the scan covers the whole image.
    explicit CRGBAImageScan(IRGBAImage* image, const CRect* region = nullptr);

    CRect getRect() override { return rect; }
    P<IPixelFormat> getPixelFormat() override;
    // Another plane than 0 raises CInvalidArgError.
    const uint8_t* getRow(int32_t plane) override;
    int32_t getRowSize(int32_t plane) override;
    int32_t getRowIndex() override { return rowIndex; }
    bool nextRow() override;
    int32_t skipRows(int32_t count) override;
    void rewind() override { rowIndex = -1; }

private:
    P<IRGBAImage> image;
    CRect rect;
    P<CRGBAPixelFormat> format;
    int32_t bytesPerPixel = 0;
    int32_t rowBytes = 0;
    int32_t stride = 0;
    // The row is found from the index: a pointer one row before the region
    // would point outside the image.
    int32_t rowIndex = -1;
};

class CRGBAImageScanConverter : public CObject, public virtual IImageScan {
public:
    // A source whose format is not an RGBA format raises CCastError; a channel
    // of more than 16 bits in either format raises CInvalidArgError.
    CRGBAImageScanConverter(IImageScan* source, IRGBAPixelFormat& destination);

    CRect getRect() override { return source->getRect(); }
    P<IPixelFormat> getPixelFormat() override;
    const uint8_t* getRow(int32_t plane) override;
    int32_t getRowSize(int32_t plane) override;
    int32_t getRowIndex() override { return source->getRowIndex(); }
    bool nextRow() override;
    int32_t skipRows(int32_t count) override;
    void rewind() override;

    // Which table a channel uses: its own, or the one of a lower channel.
    const std::vector<uint32_t>* getTable(int32_t channel) const { return tables[channel]; }

private:
    void convertRow();

    P<IImageScan> source;
    P<CRGBAPixelFormat> destination;
    int32_t pixelsPerRow = 0;
    int32_t rowBufferSize = 0;
    std::vector<uint8_t> rowBuffer;
    bool converted = false;
    int32_t sourceBytesPerPixel = 0;
    int32_t destinationBytesPerPixel = 0;
    int32_t destinationShift[4] = {0, 0, 0, 0};
    int32_t sourceShift[4] = {0, 0, 0, 0};
    uint32_t sourceMask[4] = {0, 0, 0, 0};
    const std::vector<uint32_t>* tables[4] = {nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<std::vector<uint32_t>> ownedTables[4];
};

}  // namespace vexa::gui
