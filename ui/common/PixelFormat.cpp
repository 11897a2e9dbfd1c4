/*
 * Holds packed RGBA layouts as a pixel size plus a bit count and bit offset per channel, indexed
 * red, green, blue, alpha as 0 to 3. A format can copy from any IRGBAPixelFormat through its
 * getters. The two factory functions give the fixed 32-bit layouts used for BMP data and for
 * toolkit image rows.
 */
#include "ui/common/PixelFormat.h"

#include "framework/core/Errors.h"
#include "framework/core/Number.h"

namespace vexa::gui {

namespace {

// Channels run from 0 to 3; anything else raises CInvalidArgError naming the argument and the
// calling method.
void checkChannel(int32_t channel, const char* method) {
    if (channel < 0 || channel > 3) throw CInvalidArgError(String("channel"), String(method));
}

}  // namespace

CRGBAPixelFormat::CRGBAPixelFormat(IRGBAPixelFormat& other) {
    copyFrom(other);
}

CRGBAPixelFormat::CRGBAPixelFormat(int32_t bitsPerPixel, int32_t redBits, int32_t redOffset, int32_t greenBits,
                                   int32_t greenOffset, int32_t blueBits, int32_t blueOffset, int32_t alphaBits,
                                   int32_t alphaOffset)
    : bitsPerPixel(bitsPerPixel),
      bits{redBits, greenBits, blueBits, alphaBits},
      offsets{redOffset, greenOffset, blueOffset, alphaOffset} {}

// Copies the CObject base and every format field, leaving the interface base default-constructed.
CRGBAPixelFormat::CRGBAPixelFormat(const CRGBAPixelFormat& other)
    : CObject(other), IBase(), bitsPerPixel(other.bitsPerPixel) {
    for (int32_t c = 0; c < 4; ++c) {
        bits[c] = other.bits[c];
        offsets[c] = other.offsets[c];
    }
}

// Copies only the format fields; the CObject base keeps its own state.
CRGBAPixelFormat& CRGBAPixelFormat::operator=(const CRGBAPixelFormat& other) {
    bitsPerPixel = other.bitsPerPixel;
    for (int32_t c = 0; c < 4; ++c) {
        bits[c] = other.bits[c];
        offsets[c] = other.offsets[c];
    }
    return *this;
}

CRGBAPixelFormat& CRGBAPixelFormat::operator=(IRGBAPixelFormat& other) {
    copyFrom(other);
    return *this;
}

// Goes through the other format's getters, so any implementation works and its own channel checks
// apply.
void CRGBAPixelFormat::copyFrom(IRGBAPixelFormat& other) {
    bitsPerPixel = other.getBitsPerPixel();
    for (int32_t c = 0; c < 4; ++c) {
        bits[c] = other.getBits(c);
        offsets[c] = other.getOffset(c);
    }
}

int32_t CRGBAPixelFormat::getBits(int32_t channel) {
    checkChannel(channel, "CRGBAPixelFormat::getBits");
    return bits[channel];
}

int32_t CRGBAPixelFormat::getOffset(int32_t channel) {
    checkChannel(channel, "CRGBAPixelFormat::getOffset");
    return offsets[channel];
}

// Each placeholder is replaced by its number, so %BPP% becomes 32 for either factory format.
String& CRGBAPixelFormat::toString(String& out) {
    out = String("RGBA pixel format (bpp: %BPP%, r: %RB% bits at %RO%, g:%GB% bits at %GO%, b:%BB% bits at %BO%, "
                 "a:%AB% bits at %AO%)")
              .replace(String("%BPP%"), intToString(bitsPerPixel))
              .replace(String("%RB%"), intToString(bits[channelRed]))
              .replace(String("%RO%"), intToString(offsets[channelRed]))
              .replace(String("%GB%"), intToString(bits[channelGreen]))
              .replace(String("%GO%"), intToString(offsets[channelGreen]))
              .replace(String("%BB%"), intToString(bits[channelBlue]))
              .replace(String("%BO%"), intToString(offsets[channelBlue]))
              .replace(String("%AB%"), intToString(bits[channelAlpha]))
              .replace(String("%AO%"), intToString(offsets[channelAlpha]));
    return out;
}

// Red at bit 16, green at 8, blue at 0, alpha at 24: read little-endian, the bytes are blue,
// green, red, alpha.
CRGBAPixelFormat bmpPixelFormat() {
    return CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
}

// Red at bit 0, green at 8, blue at 16, alpha at 24, giving the bytes red, green, blue, alpha.
CRGBAPixelFormat rgbaBytesPixelFormat() {
    return CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24);
}

}  // namespace vexa::gui
