// Packed RGBA pixel layouts: how many bits each channel has and where it sits
// in the pixel value, read as a little-endian integer of the pixel's size.
#pragma once

#include <cstdint>

#include "framework/core/Object.h"
#include "framework/core/String.h"

namespace vexa::gui {

// Channel numbers.
inline constexpr int32_t channelRed = 0;
inline constexpr int32_t channelGreen = 1;
inline constexpr int32_t channelBlue = 2;
inline constexpr int32_t channelAlpha = 3;

class IPixelFormat : public virtual IBase {};

// A channel with 0 bits is absent.
class IRGBAPixelFormat : public virtual IPixelFormat {
public:
    virtual int32_t getBitsPerPixel() = 0;
    virtual int32_t getRedBits() = 0;
    virtual int32_t getGreenBits() = 0;
    virtual int32_t getBlueBits() = 0;
    virtual int32_t getAlphaBits() = 0;
    virtual int32_t getRedOffset() = 0;
    virtual int32_t getGreenOffset() = 0;
    virtual int32_t getBlueOffset() = 0;
    virtual int32_t getAlphaOffset() = 0;
    virtual int32_t getBits(int32_t channel) = 0;
    virtual int32_t getOffset(int32_t channel) = 0;
};

class CRGBAPixelFormat : public CObject, public virtual IRGBAPixelFormat {
public:
    CRGBAPixelFormat() = default;
    explicit CRGBAPixelFormat(IRGBAPixelFormat& other);
    CRGBAPixelFormat(int32_t bitsPerPixel, int32_t redBits, int32_t redOffset, int32_t greenBits, int32_t greenOffset,
                     int32_t blueBits, int32_t blueOffset, int32_t alphaBits, int32_t alphaOffset);
    CRGBAPixelFormat(const CRGBAPixelFormat& other);
    CRGBAPixelFormat& operator=(const CRGBAPixelFormat& other);
    CRGBAPixelFormat& operator=(IRGBAPixelFormat& other);

    int32_t getBitsPerPixel() override { return bitsPerPixel; }
    int32_t getRedBits() override { return bits[channelRed]; }
    int32_t getGreenBits() override { return bits[channelGreen]; }
    int32_t getBlueBits() override { return bits[channelBlue]; }
    int32_t getAlphaBits() override { return bits[channelAlpha]; }
    int32_t getRedOffset() override { return offsets[channelRed]; }
    int32_t getGreenOffset() override { return offsets[channelGreen]; }
    int32_t getBlueOffset() override { return offsets[channelBlue]; }
    int32_t getAlphaOffset() override { return offsets[channelAlpha]; }
    // A channel number outside 0 to 3 raises CInvalidArgError.
    int32_t getBits(int32_t channel) override;
    int32_t getOffset(int32_t channel) override;

    String& toString(String& out) override;

    // Bytes per pixel, (bits per pixel + 7) / 8.
    int32_t getBytesPerPixel() const { return (bitsPerPixel + 7) / 8; }

private:
    void copyFrom(IRGBAPixelFormat& other);

    int32_t bitsPerPixel = 0;
    int32_t bits[4] = {0, 0, 0, 0};
    int32_t offsets[4] = {0, 0, 0, 0};
};

// The layout of 32-bit BMP files: bytes blue, green, red, alpha.
CRGBAPixelFormat bmpPixelFormat();
// The layout of the rows handed to toolkit images: bytes red, green, blue, alpha.
CRGBAPixelFormat rgbaBytesPixelFormat();

}  // namespace vexa::gui
