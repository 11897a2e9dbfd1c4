/*
 * Tests the image pipeline: pixel formats and their text form, a scan converter that maps each
 * channel through lookup tables into another layout, scans limited to a region, the opacity factor
 * table, the BMP saver, and the image manager's choice among loaders. Images come from
 * CMemoryImage, and pixels are checked by reading converted rows or saved bytes back as
 * little-endian integers. The manager tests use CTagLoader, which logs every attempt so that the
 * order in which loaders are tried can be compared exactly. Each manager test gets its manager
 * inside its own CPrivateObjFactoryScope.
 */
#include <gtest/gtest.h>

#include <wx/image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/Create.h"
#include "framework/core/Errors.h"
#include "framework/core/Exception.h"
#include "framework/core/URIErrors.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/StreamManager.h"
#include "framework/services/StringInStream.h"
#include "framework/services/tests/TempFolder.h"
#include "ui/common/BitmapImageSaver.h"
#include "ui/common/ImageManager.h"
#include "ui/common/OpacityFactorTable.h"
#include "ui/common/tests/MemoryImage.h"

using namespace vexa;
using namespace vexa::gui;
using vexa::gui::test::CMemoryImage;

namespace {

// The arguments give bits per pixel, then the bit count and offset of red, green, blue and alpha,
// as the bmp format's description shows: 16 bits, red 5 at 11, green 6 at 5, blue 5 at 0, and no
// alpha.
const CRGBAPixelFormat rgb565(16, 5, 11, 6, 5, 5, 0, 0, 0);

// Converts the first row of source into destination and unpacks it into one integer per pixel,
// reading each pixel's bytes low byte first; the pixel count is the row size divided by bytes per
// pixel, so a 24-bit destination gives three bytes per value.
std::vector<uint32_t> convertedRow(IImageScan& source, CRGBAPixelFormat destination) {
    CRGBAImageScanConverter converter(&source, destination);
    converter.addRef();  // lives on the stack
    EXPECT_TRUE(converter.nextRow());
    const uint8_t* row = converter.getRow(0);
    std::vector<uint32_t> values;
    const int32_t bytes = destination.getBytesPerPixel();
    for (int32_t i = 0; i < converter.getRowSize(0) / bytes; ++i) {
        uint32_t v = 0;
        for (int32_t b = 0; b < bytes; ++b) v |= uint32_t(row[i * bytes + b]) << (8 * b);
        values.push_back(v);
    }
    return values;
}

// The description lists each channel's bit count and offset; a copy made through the interface
// keeps them, and channel index 4, past alpha, is rejected.
TEST(PixelFormatTest, DescribesItselfAndCopies) {
    CRGBAPixelFormat bmp = bmpPixelFormat();
    String text;
    bmp.toString(text);
    EXPECT_EQ(text.toUTF8(), "RGBA pixel format (bpp: 32, r: 8 bits at 16, g:8 bits at 8, b:8 bits at 0, a:8 bits at 24)");
    CRGBAPixelFormat copy(static_cast<IRGBAPixelFormat&>(bmp));
    EXPECT_EQ(copy.getOffset(channelRed), 16);
    EXPECT_EQ(copy.getBits(channelAlpha), 8);
    EXPECT_THROW(copy.getBits(4), CInvalidArgError);
}

TEST(ImageScanConverterTest, ConvertsChannelsThroughTables) {
    struct Case {
        const char* name;
        CRGBAPixelFormat source;
        uint32_t pixel;
        CRGBAPixelFormat destination;
        uint32_t expected;
    };
    // Traces: 0xF800 in 5-6-5 sets all five red bits and nothing else, so red widens to 0xFF,
    // green and blue to 0, and the missing alpha to 0xFF, giving 0xFFFF0000. For the 24-bit case,
    // 0xFFA0B0C0 in bmp order has red A0, green B0 and blue C0; the destination puts red at 0,
    // green at 8 and blue at 16, so the result is 0xC0B0A0 and alpha is dropped.
    const Case cases[] = {
        // Every bit of a 5-6-5 pixel set gives every bit set; no alpha in the
        // source means fully opaque.
        {"565 white", rgb565, 0xFFFF, bmpPixelFormat(), 0xFFFFFFFF},
        {"565 black is opaque", rgb565, 0x0000, bmpPixelFormat(), 0xFF000000},
        {"565 pure red", rgb565, 0xF800, bmpPixelFormat(), 0xFFFF0000},
        // Between two 8-bit layouts only the positions move.
        {"bgra to rgba", bmpPixelFormat(), 0x80112233, rgbaBytesPixelFormat(), 0x80332211},
        // A destination without alpha gets 0 there.
        {"no alpha bits", bmpPixelFormat(), 0x7F010203, CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 24), 0x00010203},
        {"to 24 bits", bmpPixelFormat(), 0xFFA0B0C0, CRGBAPixelFormat(24, 8, 0, 8, 8, 8, 16, 0, 0), 0xC0B0A0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three identical pixels show that every position in the row is converted, not only the
        // first.
        P<CMemoryImage> image = makeObject<CMemoryImage>(3, 1, c.source);
        for (int32_t x = 0; x < 3; ++x) image->set(x, 0, c.pixel);
        P<CRGBAImageScan> scan = makeObject<CRGBAImageScan>(image.get());
        EXPECT_EQ(convertedRow(*scan, c.destination), std::vector<uint32_t>(3, c.expected));
    }
}

// In the 5-6-5 source, red and blue both have five bits and share one table, while six-bit green
// gets its own; a row of four pixels in the 32-bit bmp layout is 16 bytes, and only plane 0
// exists.
TEST(ImageScanConverterTest, SharesTablesOfEqualDepthAndHandlesEmptyRegions) {
    P<CMemoryImage> image = makeObject<CMemoryImage>(4, 2, rgb565);
    P<CRGBAImageScan> scan = makeObject<CRGBAImageScan>(image.get());
    CRGBAPixelFormat bmp = bmpPixelFormat();
    P<CRGBAImageScanConverter> converter = makeObject<CRGBAImageScanConverter>(scan.get(), bmp);
    EXPECT_EQ(converter->getTable(channelBlue), converter->getTable(channelRed));
    EXPECT_NE(converter->getTable(channelGreen), converter->getTable(channelRed));
    EXPECT_EQ(converter->getRowSize(0), 16);
    EXPECT_THROW(converter->getRow(1), CInvalidArgError);

    // A region one pixel in, zero wide and two high: the converter still yields a row, but with
    // size 0 and no data.
    CRect empty(1, 0, 0, 2);
    P<CRGBAImageScan> none = makeObject<CRGBAImageScan>(image.get(), &empty);
    P<CRGBAImageScanConverter> narrow = makeObject<CRGBAImageScanConverter>(none.get(), bmp);
    EXPECT_EQ(narrow->getRowSize(0), 0);
    ASSERT_TRUE(narrow->nextRow());
    EXPECT_EQ(narrow->getRow(0), nullptr);
}

TEST(ImageScanTest, MovesWithinItsRegion) {
    P<CMemoryImage> image = makeObject<CMemoryImage>(3, 10, bmpPixelFormat());
    // Column 1 of each row holds the row number, so the first value of a scanned row tells which
    // row it is.
    for (int32_t y = 0; y < 10; ++y) image->set(1, y, uint32_t(y));
    CRect region(1, 0, 1, 10);
    P<CRGBAImageScan> scan = makeObject<CRGBAImageScan>(image.get(), &region);
    // Before the first nextRow the scan sits at -1; skipping more rows than the region holds stops
    // after its 10 rows, with the last one, row 9, current.
    EXPECT_EQ(scan->getRowIndex(), -1);
    EXPECT_EQ(scan->skipRows(1000), 10);
    EXPECT_EQ(scan->getRowIndex(), 9);
    EXPECT_EQ(scan->getRow(0)[0], 9);
    // Past the last row nextRow fails; rewind puts the scan back before row 0.
    EXPECT_FALSE(scan->nextRow());
    scan->rewind();
    ASSERT_TRUE(scan->nextRow());
    EXPECT_EQ(scan->getRow(0)[0], 0);
    // One 32-bit pixel wide gives 4 bytes; plane 2 does not exist.
    EXPECT_EQ(scan->getRowSize(0), 4);
    EXPECT_THROW(scan->getRowSize(2), CInvalidArgError);
}

// Each factor is chosen so that (v * factor) >> 16 equals v * a / 255, which replaces a division
// with a multiplication and a shift: for a = 255, 255 * 65537 = 16711935, and shifting that right
// by 16 gives 255.
TEST(OpacityFactorTableTest, ScalesByOneMultiplicationAndShift) {
    COpacityFactorTable factors;
    EXPECT_EQ(factors[0], 1u);
    EXPECT_EQ(factors[128], 32897u);
    EXPECT_EQ(factors[255], 65537u);
    // Checks all 65536 pairs of value and alpha exactly against integer division.
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t v = 0; v < 256; ++v) ASSERT_EQ((v * factors[uint8_t(a)]) >> 16, v * a / 255) << v << " " << a;
}

// Copies the stream's whole memory block into a string so that header fields and pixels can be
// read by offset.
std::string bytesOf(CMemoryIOStream& stream) {
    P<IMemoryBlock> block = stream.getMemoryBlock();
    return std::string(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize()));
}

// Reads size bytes starting at offset at as a little-endian unsigned value, the byte order of BMP
// header fields.
uint32_t field(const std::string& bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = 0; i < size; ++i) v |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return v;
}

// Each file is a 54-byte header followed by 4 bytes per pixel with no row padding: 2 by 1 gives 54
// + 8 = 62, and an empty image gives only the header.
TEST(BitmapImageSaverTest, WritesHeaderAndRowsBottomUp) {
    struct Case {
        int32_t width, height;
        uint32_t fileSize;
    };
    for (const Case& c : {Case{2, 1, 62}, Case{0, 0, 54}, Case{3, 0, 54}, Case{1, 2, 62}}) {
        // The trace tells cases apart as width times 100 plus height, so 2 by 1 shows as 201.
        SCOPED_TRACE(c.width * 100 + c.height);
        P<CMemoryImage> image = makeObject<CMemoryImage>(c.width, c.height, rgbaBytesPixelFormat());
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) image->set(x, y, 0xFF000000u | uint32_t(y * 16 + x));
        P<CMemoryIOStream> out = createMemoryIOStream();
        P<CBitmapImageSaver> saver = makeObject<CBitmapImageSaver>();
        EXPECT_TRUE(saver->trySave(image.get(), out.get(), 0, nullptr, false));
        std::string bytes = bytesOf(*out);
        ASSERT_EQ(bytes.size(), c.fileSize);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(field(bytes, 2, 4), c.fileSize);
        // The fields checked are the pixel data offset 54, the info header size 40, the width, a
        // positive height (rows stored bottom-up), 32 bits per pixel, the image data size, and a
        // horizontal resolution of 2835 pixels per metre; for 1 by 2, file row 0 holds image row
        // 1, so its red byte is 16.
        EXPECT_EQ(field(bytes, 10, 4), 54u);
        EXPECT_EQ(field(bytes, 14, 4), 40u);
        EXPECT_EQ(field(bytes, 18, 4), uint32_t(c.width));
        EXPECT_EQ(field(bytes, 22, 4), uint32_t(c.height));
        EXPECT_EQ(field(bytes, 28, 2), 32u);
        EXPECT_EQ(field(bytes, 34, 4), c.fileSize - 54);
        EXPECT_EQ(field(bytes, 38, 4), 2835u);
        // Red lands in the third byte of each pixel; the last row comes first.
        for (int32_t row = 0; row < c.height; ++row)
            for (int32_t x = 0; x < c.width; ++x)
                EXPECT_EQ(uint8_t(bytes[54 + size_t(row * c.width + x) * 4 + 2]), (c.height - 1 - row) * 16 + x);
    }
}

// An image that only claims a size, so that sizes beyond any memory can be
// handed to the saver.
class CHugeImage : public CObject, public virtual IImage {
public:
    CHugeImage(int32_t width, int32_t height) : size{width, height} {}
    ImageSize getSize() override { return size; }
    // Any call here means the saver asked for pixels before rejecting the size, and that fails the
    // test.
    P<IImageScan> createScan(IPixelFormat*, const CRect*, bool, int32_t) override {
        ADD_FAILURE() << "no rows may be asked for";
        return nullptr;
    }
    ImageSize size;
};

// Each size is refused before anything is written: 70000 by 70000 at 4 bytes per pixel is about
// 19.6 billion bytes, beyond a 32-bit size field; negative sides are invalid; and 0x7FFFFFFF wide
// times 4 bytes overflows.
TEST(BitmapImageSaverTest, RefusesSizesTheFileCannotHold) {
    for (auto [w, h] : {std::pair{70000, 70000}, std::pair{-1, 5}, std::pair{5, -1}, std::pair{0x7FFFFFFF, 1}}) {
        P<CHugeImage> image = makeObject<CHugeImage>(w, h);
        P<CMemoryIOStream> out = createMemoryIOStream();
        EXPECT_THROW(makeObject<CBitmapImageSaver>()->trySave(image.get(), out.get(), 0, nullptr, false),
                     CInvalidArgError);
        // The stream stays empty, so the size check happens before the header is written.
        EXPECT_EQ(bytesOf(*out).size(), 0u);
    }
}

TEST(BitmapImageSaverTest, AFileReadsBackTheRightWayUp) {
    // The BMP handler is registered only if missing, so that wxImage can read the file back.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP)) wxImage::AddHandler(new wxBMPHandler);
    vexa::test::CTempFolder folder("bmp-writer");
    P<CMemoryImage> image = makeObject<CMemoryImage>(5, 3, rgbaBytesPixelFormat());
    // Red x * 40 (0 to 160), green y * 100 (0 to 200) and blue 0x7F give every pixel a distinct
    // colour, so a flipped or mirrored file fails the comparison.
    auto colour = [](int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x * 40) | uint32_t(y * 100) << 8 | 0x7Fu << 16; };
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) image->set(x, y, colour(x, y));
    // Saving goes through the image manager to a file in the temporary folder, not straight to the
    // saver.
    get<IImageManager>()->save(image.get(), folder.uriOf("out.bmp").get(), imageFormatBMP, nullptr, false);

    wxImage read;
    ASSERT_TRUE(read.LoadFile(folder.at("out.bmp").string(), wxBITMAP_TYPE_BMP));
    ASSERT_EQ(read.GetSize(), wxSize(5, 3));
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            // The trace tells pixels apart as x times 10 plus y.
            SCOPED_TRACE(x * 10 + y);
            // Reading with wxImage checks the orientation apart from the saver's own code: image
            // row 0 must come back as the top row.
            EXPECT_EQ(read.GetRed(x, y), x * 40);
            EXPECT_EQ(read.GetGreen(x, y), y * 100);
            EXPECT_EQ(read.GetBlue(x, y), 0x7F);
        }
}

// A loader that reads a picture whose first byte is its tag, and tells what
// it was asked.
class CTagLoader : public CObject, public virtual IImageLoader {
public:
    // log is held by reference, so every loader made by one test appends to that test's vector.
    CTagLoader(char tag, std::vector<const char*> names, std::vector<std::string>& log)
        : tag(tag), names(std::move(names)), log(log) {}
    P<IBase> tryLoad(IInStream* stream, IValueList*, bool) override {
        log.push_back(std::string("stream ") + tag);
        lastStream = stream;
        char first = 0;
        // Reads one byte; a short read or a wrong tag returns null and leaves the stream advanced,
        // so any rewinding is up to the caller.
        if (stream->read(&first, 1) != 1 || first != tag) return nullptr;
        return makeObject<CValueList>();
    }
    P<IBase> tryLoad(IURI* uri, IValueList*, bool) override {
        log.push_back(std::string("uri ") + tag);
        return uri->toASCIIString().toUTF8().find(std::string(1, tag) + ".") != std::string::npos
                   ? P<IBase>(makeObject<CValueList>())
                   : nullptr;
    }
    // load forwards to tryLoad, so both paths log in the same way.
    P<IBase> load(IInStream* stream, IValueList* o, bool f) override { return tryLoad(stream, o, f); }
    P<IBase> load(IURI* uri, IValueList* o, bool f) override { return tryLoad(uri, o, f); }
    // Returns the names exactly as given, without changing their case.
    P<IConstEnum> getExtensions() override {
        P<IArray> all;
        createObjectAs<CArray>(all);
        for (const char* name : names) all->add(String(name).get());
        return arrayToConstEnum(all);
    }

    char tag;
    std::vector<const char*> names;
    std::vector<std::string>& log;
    IInStream* lastStream = nullptr;
};

class ImageManagerTest : public ::testing::Test {
protected:
    P<CTagLoader> loader(char tag, std::vector<const char*> names) {
        return makeObject<CTagLoader>(tag, std::move(names), log);
    }
    P<IURI> uri(const char* text) { return createURIFromString(String(text)); }

    CPrivateObjFactoryScope scope;
    // scope is declared first and so is built first, which means the manager comes from that
    // scope's factory.
    P<IImageManager> manager = get<IImageManager>();
    std::vector<std::string> log;
};

// With no loaders, a load by URI raises CError with the URI in its message, even through tryLoad;
// a load from a stream only returns null from tryLoad, and load throws
// CFileFormatNotSupportedError.
TEST_F(ImageManagerTest, WithoutLoadersNothingLoads) {
    EXPECT_THROW(
        {
            try {
                manager->tryLoad(uri("file:///p/a.png").get(), nullptr, false);
            } catch (const CError& e) {
                EXPECT_EQ(e.getMessage().toUTF8(), "could not find a valid image loader for uri: file:///p/a.png");
                throw;
            }
        },
        CError);
    EXPECT_THROW(manager->load(uri("file:///p/a.png").get(), nullptr, false), CError);
    P<IInStream> in = createStringInStream(String("x"));
    EXPECT_EQ(manager->tryLoad(in.get(), nullptr, false), nullptr);
    EXPECT_THROW(manager->load(in.get(), nullptr, false), CFileFormatNotSupportedError);
    EXPECT_FALSE(manager->getExtensions()->hasMoreElements());
}

TEST_F(ImageManagerTest, TheLatestLoaderOwnsAnExtensionAndSearchOrdersDiffer) {
    P<CTagLoader> a = loader('a', {".PNG", ".a"}), b = loader('b', {".png"});
    manager->addLoader(a.get());
    manager->addLoader(b.get());
    // Three extensions are listed: .PNG and .a from a, and .png from b.
    EXPECT_EQ(manager->getExtensions()->getCount(), 3);

    // A capital extension finds the loader of the lower-case one; by URI the
    // full search runs first added first.
    EXPECT_NE(manager->load(uri("file:///p/a.PNG").get(), nullptr, false), nullptr);
    // b is tried first as the owner of .png, which the capital .PNG matches; it fails because the
    // URI has no "b.", and the full search then starts with a, which succeeds.
    EXPECT_EQ(log, (std::vector<std::string>{"uri b", "uri a"}));

    // Without a URI a stream goes straight to the full search, last added
    // first, rewound between the attempts.
    log.clear();
    P<IInStream> in = createStringInStream(String("a"));
    EXPECT_NE(manager->load(in.get(), nullptr, false), nullptr);
    // b reads the "a" and fails; a then reads the same first byte again, which works only because
    // the stream was rewound.
    EXPECT_EQ(log, (std::vector<std::string>{"stream b", "stream a"}));

    // After removing b, ".png" has no owner until one is added, but the full
    // search still reaches a.
    manager->removeLoader(b.get());
    log.clear();
    // "a." appears in xa.png, so the full search finds a; in the next URI .a is a's own extension,
    // so a answers at once.
    EXPECT_NE(manager->load(uri("file:///p/xa.png").get(), nullptr, false), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"uri a"}));
    log.clear();
    EXPECT_NE(manager->load(uri("file:///p/a.a").get(), nullptr, false), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"uri a"}));
}

TEST_F(ImageManagerTest, AFailedExtensionLoaderLeavesTheStreamToTheOthers) {
    vexa::test::CTempFolder folder("image-manager");
    folder.put("picture.b", "a");
    P<CTagLoader> a = loader('a', {".a"}), b = loader('b', {".b"});
    manager->addLoader(a.get());
    manager->addLoader(b.get());
    // b, owner of .b, is tried first and fails on the first byte "a"; the full search then tries b
    // again and then a, which must read "a" from the start, so the failed attempts must not leave
    // the stream advanced.
    P<IInStream> in = openInStream(folder.uriOf("picture.b").get(), streamShareRead);
    EXPECT_NE(manager->tryLoad(in.get(), nullptr, false), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"stream b", "stream b", "stream a"}));
}

TEST_F(ImageManagerTest, ASingleLoaderGetsTheStreamItself) {
    P<CTagLoader> a = loader('a', {".a"});
    manager->addLoader(a.get());
    P<IInStream> in = createStringInStream(String("a"));
    EXPECT_NE(manager->tryLoad(in.get(), nullptr, false), nullptr);
    // With one loader there is nothing to retry, so it receives the caller's own stream.
    EXPECT_EQ(a->lastStream, in.get());

    // With two loaders the stream is wrapped so it can be read again.
    P<CTagLoader> b = loader('b', {".b"});
    manager->addLoader(b.get());
    P<IInStream> second = createStringInStream(String("a"));
    EXPECT_NE(manager->tryLoad(second.get(), nullptr, false), nullptr);
    // a still succeeds, reading the wrapper from its first byte after b has failed on it.
    EXPECT_NE(a->lastStream, second.get());
}

TEST_F(ImageManagerTest, OnlyTheBitmapSaverIsThereAtFirst) {
    // Format 0 is the one the bitmap saver accepted above; format 1 has no saver.
    EXPECT_TRUE(manager->canSave(0, nullptr, false));
    EXPECT_FALSE(manager->canSave(1, nullptr, false));
    P<CMemoryImage> image = makeObject<CMemoryImage>(1, 1, bmpPixelFormat());
    P<CMemoryIOStream> out = createMemoryIOStream();
    EXPECT_FALSE(manager->trySave(image.get(), out.get(), 1, nullptr, false));
    // For an unsupported format, trySave reports false and save throws.
    EXPECT_THROW(manager->save(image.get(), out.get(), 1, nullptr, false), CFileFormatNotSupportedError);
    EXPECT_TRUE(manager->trySave(image.get(), out.get(), 0, nullptr, false));
    // 54 header bytes plus one 4-byte pixel.
    EXPECT_EQ(bytesOf(*out).size(), 58u);
}

}  // namespace
