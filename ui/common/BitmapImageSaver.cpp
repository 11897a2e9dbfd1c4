/*
 * Writes an image as an uncompressed 32-bit BMP: a 54-byte header, then the pixel rows from bottom
 * to top in the bmpPixelFormat layout. The stream form does the work and only returns true or
 * throws. The URI form runs it inside win32::saveFile. Both save forms raise
 * CFileFormatNotSupportedError when their trySave returns false.
 */
#include "ui/common/BitmapImageSaver.h"

#include <cstdint>
#include <limits>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/win32/SafeSave.h"

namespace vexa::gui {

namespace {

// A 14-byte file header followed by a 40-byte info header.
constexpr uint32_t headerSize = 54;
// 2835 pixels per metre is about 72 dots per inch.
constexpr uint32_t pixelsPerMetre = 2835;

// BMP header fields are little-endian.
void put16(uint8_t* at, uint32_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

void put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

}  // namespace

bool CBitmapImageSaver::trySave(IImage* image, IOutStream* stream, int32_t format, IValueList* options, bool flag) {
    const ImageSize size = image->getSize();
    // Sizes are computed in 64 bits, so a 100000 by 50000 image gives 20,000,000,000 data bytes
    // and fails the 32-bit check instead of wrapping. Four bytes per pixel keeps each row a
    // multiple of 4, so no row padding is needed.
    const uint64_t rowBytes = uint64_t(size.width) * 4;
    const uint64_t dataSize = rowBytes * uint64_t(size.height);
    if (size.width < 0 || size.height < 0 || rowBytes > uint64_t(std::numeric_limits<int32_t>::max()) ||
        headerSize + dataSize > std::numeric_limits<uint32_t>::max())
        throw CInvalidArgError(String("image size"), String("CBitmapImageSaver::trySave"), image);

    uint8_t header[headerSize] = {};
    header[0] = 'B';
    header[1] = 'M';
    // Byte 30 (compression) and bytes 46 and 50 (colour counts) stay zero, which means
    // uncompressed with no palette. The positive height at 22 marks bottom-up rows.
    put32(header + 2, uint32_t(headerSize + dataSize));
    put32(header + 10, headerSize);
    put32(header + 14, 40);
    put32(header + 18, uint32_t(size.width));
    put32(header + 22, uint32_t(size.height));
    put16(header + 26, 1);
    put16(header + 28, 32);
    put32(header + 34, uint32_t(dataSize));
    put32(header + 38, pixelsPerMetre);
    put32(header + 42, pixelsPerMetre);
    // The header is written before any row is read, so a scan error leaves a partial file on the
    // stream.
    stream->write(header, int32_t(headerSize));

    CRGBAPixelFormat layout = bmpPixelFormat();
    P<IImageScan> scan = image->createScan(&layout, nullptr, true, 0);
    // Bottom row first: a scan only moves forward, so each row is reached
    // from the start again.
    for (int32_t row = size.height - 1; row >= 0; --row) {
        // The scan starts before row 0, so skipping row + 1 rows lands on row index row: for a
        // height of 3, the first pass skips 3 to reach row 2.
        scan->rewind();
        if (scan->skipRows(row + 1) != row + 1) throw CError(String("the image has fewer rows than its size"), String());
        const uint8_t* pixels = scan->getRow(0);
        if (!pixels || uint64_t(scan->getRowSize(0)) < rowBytes)
            throw CError(String("the image row is shorter than its width"), String());
        stream->write(pixels, int32_t(rowBytes));
    }
    return true;
}

bool CBitmapImageSaver::trySave(IImage* image, IURI* uri, int32_t format, IValueList* options, bool flag) {
    // Through the saving helper, so a failed write leaves the old file as it was.
    bool written = false;
    win32::saveFile(uri, [&](IOutStream& stream) { written = trySave(image, &stream, format, options, flag); });
    return written;
}

void CBitmapImageSaver::save(IImage* image, IOutStream* stream, int32_t format, IValueList* options, bool flag) {
    if (!trySave(image, stream, format, options, flag))
        throw CFileFormatNotSupportedError(stream ? stream->uri().get() : nullptr);
}

void CBitmapImageSaver::save(IImage* image, IURI* uri, int32_t format, IValueList* options, bool flag) {
    if (!trySave(image, uri, format, options, flag)) throw CFileFormatNotSupportedError(uri);
}

}  // namespace vexa::gui
