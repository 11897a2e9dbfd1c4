/*
 * Reads an image row by row and converts rows between RGBA pixel layouts. CRGBAImageScan walks a
 * rectangle of an image's pixel memory. It keeps only a row index, which starts at -1, so no row
 * exists until the first nextRow. CRGBAImageScanConverter wraps any scan whose format is RGBA and
 * builds one lookup table per channel in its constructor. It converts the source's current row
 * into its own buffer the first time getRow is called after the row changes. Conversion picks one
 * of sixteen templated routines by source and destination byte width, so the inner loop reads and
 * writes fixed sizes.
 */
#include "ui/common/ImageScan.h"

#include <algorithm>

#include "framework/core/Create.h"
#include "framework/core/Errors.h"
#include "framework/core/Exception.h"

namespace vexa::gui {

namespace {

// Only plane 0 exists for these interleaved RGBA scans.
void checkPlane(int32_t plane, const char* method) {
    if (plane != 0) throw CInvalidArgError(String("plane"), String(method));
}

// A table of 2^bits entries is built per channel; wider channels, or a
// channel that does not fit a 32-bit pixel, cannot be converted.
void checkChannels(IRGBAPixelFormat& format, const char* method) {
    // All four channels are checked; e.g. 8 bits at offset 24 passes (24 + 8 = 32), while 8 bits
    // at offset 28 fails.
    for (int32_t c = 0; c < 4; ++c) {
        int32_t bits = format.getBits(c), offset = format.getOffset(c);
        if (bits < 0 || bits > 16 || offset < 0 || offset + bits > 32)
            throw CInvalidArgError(String("pixel format"), String(method));
    }
}

// Pixel values little-endian in 1, 2, 3 or 4 bytes.
template <int N>
uint32_t readPixel(const uint8_t* p) {
    if constexpr (N == 1) return p[0];
    if constexpr (N == 2) return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    if constexpr (N == 3) return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    if constexpr (N == 4) return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

template <int N>
void writePixel(uint8_t* p, uint32_t v) {
    for (int i = 0; i < N; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Bundles pointers to the converter's per-channel arrays so that every routine instantiation
// shares one signature.
struct Channels {
    const int32_t* sourceShift;
    const uint32_t* sourceMask;
    const int32_t* destinationShift;
    const std::vector<uint32_t>* const* tables;
};

template <int S, int D>
void convertPixels(const uint8_t* from, uint8_t* to, int32_t count, const Channels& ch) {
    for (int32_t i = 0; i < count; ++i, from += S, to += D) {
        uint32_t v = readPixel<S>(from), out = 0;
        for (int c = 0; c < 4; ++c)
            out |= (*ch.tables[c])[(v >> ch.sourceShift[c]) & ch.sourceMask[c]] << ch.destinationShift[c];
        writePixel<D>(to, out);
    }
}

using RowRoutine = void (*)(const uint8_t*, uint8_t*, int32_t, const Channels&);

// Sizes other than 2, 3 and 4 bytes are read and written as one byte.
int sizeIndex(int32_t bytes) {
    // E.g. 3 bytes gives index 2, which chooses convertPixels<3, ...>; 0 or 5 bytes fall to index
    // 0.
    return bytes >= 2 && bytes <= 4 ? bytes - 1 : 0;
}

// Indexed as [source size index][destination size index].
constexpr RowRoutine routines[4][4] = {
    {convertPixels<1, 1>, convertPixels<1, 2>, convertPixels<1, 3>, convertPixels<1, 4>},
    {convertPixels<2, 1>, convertPixels<2, 2>, convertPixels<2, 3>, convertPixels<2, 4>},
    {convertPixels<3, 1>, convertPixels<3, 2>, convertPixels<3, 3>, convertPixels<3, 4>},
    {convertPixels<4, 1>, convertPixels<4, 2>, convertPixels<4, 3>, convertPixels<4, 4>},
};

}  // namespace

CRGBAImageScan::CRGBAImageScan(IRGBAImage* image, const CRect* region) : image(image) {
    P<IRGBAPixelFormat> imageFormat = image->getPixelFormat();
    // The scan keeps its own pixel format object, built from the image's.
    createObject(format, *imageFormat);
    if (region) {
        rect = *region;
    } else {
        ImageSize size = image->getSize();
        rect = CRect(0, 0, size.width, size.height);
    }
    bytesPerPixel = format->getBytesPerPixel();
    rowBytes = rect.width * bytesPerPixel;
    stride = image->getStride();
}

P<IPixelFormat> CRGBAImageScan::getPixelFormat() {
    return P<IPixelFormat>(format.get());
}

const uint8_t* CRGBAImageScan::getRow(int32_t plane) {
    checkPlane(plane, "CRGBAImageScan::getRow");
    if (rowIndex < 0) return nullptr;
    // The 64-bit offset keeps stride times row from overflowing int32. Rows lie stride bytes
    // apart, and the region's left edge adds x pixels.
    return image->getPixels() + int64_t(stride) * (rect.y + rowIndex) + int64_t(bytesPerPixel) * rect.x;
}

int32_t CRGBAImageScan::getRowSize(int32_t plane) {
    checkPlane(plane, "CRGBAImageScan::getRowSize");
    return rowBytes;
}

bool CRGBAImageScan::nextRow() {
    // Row indices run from 0 to height-1, so a scan of height 0 never yields a row.
    if (rowIndex + 1 >= rect.height) return false;
    ++rowIndex;
    return true;
}

int32_t CRGBAImageScan::skipRows(int32_t count) {
    if (count < 0) count = 0;
    // Clamps so the index stops on the last row; e.g. height 10, rowIndex -1 and count 20 give
    // count 10 and rowIndex 9, and 10 is returned.
    if (int64_t(rowIndex) + count >= rect.height) count = rect.height - rowIndex - 1;
    if (count < 0) count = 0;
    rowIndex += count;
    return count;
}

CRGBAImageScanConverter::CRGBAImageScanConverter(IImageScan* source, IRGBAPixelFormat& destinationFormat)
    : source(source) {
    createObject(destination, destinationFormat);
    pixelsPerRow = source->getRect().width;
    destinationBytesPerPixel = destination->getBytesPerPixel();
    rowBufferSize = pixelsPerRow * destinationBytesPerPixel;
    // An empty region leaves the buffer empty, so getRow returns null.
    if (rowBufferSize >= 1) rowBuffer.resize(size_t(rowBufferSize));

    P<IPixelFormat> sourceFormatBase = source->getPixelFormat();
    IRGBAPixelFormat* sourceFormat = interfaceCastOrThrow<IRGBAPixelFormat>(sourceFormatBase);
    if (!sourceFormat) throw CCastError(sourceFormatBase.get(), typeid(IRGBAPixelFormat));
    checkChannels(*sourceFormat, "CRGBAImageScanConverter::CRGBAImageScanConverter");
    checkChannels(*destination, "CRGBAImageScanConverter::CRGBAImageScanConverter");

    // Whether alpha is filled is decided once, from the source format.
    const bool sourceHasAlpha = sourceFormat->getAlphaBits() > 0;
    for (int32_t c = 0; c < 4; ++c) {
        const int32_t sourceBits = sourceFormat->getBits(c), destinationBits = destination->getBits(c);
        sourceShift[c] = sourceFormat->getOffset(c);
        sourceMask[c] = (uint32_t(1) << sourceBits) - 1;
        const bool opaqueFill = c == channelAlpha && !sourceHasAlpha;
        if (!opaqueFill) {
            // Reuses the table of a lower channel whose source and destination widths match, so
            // e.g. three 8-to-8-bit colour channels share one table.
            for (int32_t l = c - 1; l >= 0 && !tables[c]; --l)
                if (sourceFormat->getBits(l) == sourceBits && destination->getBits(l) == destinationBits)
                    tables[c] = tables[l];
        }
        if (!tables[c]) {
            const uint64_t sourceMax = (uint64_t(1) << sourceBits) - 1;
            const uint64_t destinationMax = (uint64_t(1) << destinationBits) - 1;
            auto table = std::make_unique<std::vector<uint32_t>>(size_t(sourceMax + 1), 0u);
            for (uint64_t j = 0; j <= sourceMax; ++j) {
                uint64_t value;
                if (opaqueFill)
                    value = destinationMax;
                else if (destinationMax == 0 || sourceMax == 0)
                    value = 0;
                else
                    value = std::min(j * destinationMax / sourceMax, destinationMax);
                (*table)[size_t(j)] = uint32_t(value);
            }
            tables[c] = table.get();
            // ownedTables keeps the table alive; channels that share it only point into it.
            ownedTables[c] = std::move(table);
        }
        destinationShift[c] = destination->getOffset(c);
    }
    // Bits are rounded up to whole bytes: 24 bits give 3 and 15 bits give 2.
    sourceBytesPerPixel = (sourceFormat->getBitsPerPixel() + 7) / 8;
}

P<IPixelFormat> CRGBAImageScanConverter::getPixelFormat() {
    return P<IPixelFormat>(destination.get());
}

const uint8_t* CRGBAImageScanConverter::getRow(int32_t plane) {
    checkPlane(plane, "CRGBAImageScanConverter::getRow");
    // Converts at most once per row, however often getRow is called.
    if (!converted) {
        convertRow();
        converted = true;
    }
    return rowBuffer.empty() ? nullptr : rowBuffer.data();
}

int32_t CRGBAImageScanConverter::getRowSize(int32_t plane) {
    checkPlane(plane, "CRGBAImageScanConverter::getRowSize");
    return rowBufferSize;
}

bool CRGBAImageScanConverter::nextRow() {
    if (!source->nextRow()) return false;
    converted = false;
    return true;
}

int32_t CRGBAImageScanConverter::skipRows(int32_t count) {
    int32_t skipped = source->skipRows(count);
    // The row only changes when rows were actually skipped; otherwise the converted buffer stays
    // valid.
    if (skipped > 0) converted = false;
    return skipped;
}

void CRGBAImageScanConverter::rewind() {
    source->rewind();
    converted = false;
}

void CRGBAImageScanConverter::convertRow() {
    if (rowBuffer.empty()) return;
    const uint8_t* from = source->getRow(0);
    if (!from) return;
    // The source row must hold as many pixels as the converter writes.
    if (int64_t(source->getRowSize(0)) < int64_t(pixelsPerRow) * (sizeIndex(sourceBytesPerPixel) + 1))
        throw CError(String("the source row is shorter than its region"), String());
    const Channels channels{sourceShift, sourceMask, destinationShift, tables};
    // The routine reads pixelsPerRow source pixels and fills the whole row buffer.
    routines[sizeIndex(sourceBytesPerPixel)][sizeIndex(destinationBytesPerPixel)](from, rowBuffer.data(),
                                                                                  pixelsPerRow, channels);
}

}  // namespace vexa::gui
