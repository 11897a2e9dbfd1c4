// An image in memory for the tests of the image service: the program has no
// image class of its own, only loaders would make them.
#pragma once

#include <cstring>
#include <vector>

#include "framework/core/Create.h"
#include "ui/common/ImageScan.h"

namespace vexa::gui::test {

class CMemoryImage : public CObject, public virtual IRGBAImage {
public:
    CMemoryImage(int32_t width, int32_t height, const CRGBAPixelFormat& layout)
        : width(width), height(height), format(makeObject<CRGBAPixelFormat>(layout)) {
        stride = width * format->getBytesPerPixel();
        pixels.resize(size_t(stride) * size_t(height) + 1);
    }

    ImageSize getSize() override { return {width, height}; }
    P<IImageScan> createScan(IPixelFormat* wanted, const CRect* region, bool, int32_t) override {
        P<IImageScan> scan = makeObject<CRGBAImageScan>(this, region);
        auto* layout = interfaceCastOrThrow<IRGBAPixelFormat>(wanted);
        return P<IImageScan>(makeObject<CRGBAImageScanConverter>(scan.get(), *layout).get());
    }
    P<IRGBAPixelFormat> getPixelFormat() override { return P<IRGBAPixelFormat>(format.get()); }
    uint8_t* getPixels() override { return pixels.data(); }
    int32_t getStride() override { return stride; }

    // Little-endian pixel value at (x, y), in the image's own layout.
    void set(int32_t x, int32_t y, uint32_t value) {
        uint8_t* at = pixels.data() + size_t(y) * stride + size_t(x) * format->getBytesPerPixel();
        for (int32_t i = 0; i < format->getBytesPerPixel(); ++i) at[i] = uint8_t(value >> (8 * i));
    }

private:
    int32_t width, height, stride;
    P<CRGBAPixelFormat> format;
    std::vector<uint8_t> pixels;
};

}  // namespace vexa::gui::test
