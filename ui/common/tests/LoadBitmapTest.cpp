/*
 * Tests loadBitmap with and without an image loader registered in the image manager. With no
 * loader it must still return a valid, fully transparent bitmap of the asked size, with zero sizes
 * raised to 1. With the plain loader it records the size it is asked for and returns a
 * one-coloured image, so the tests check both the size requested from the loader and the size,
 * colour and alpha of the bitmap that comes back.
 */
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>

#include <memory>

#include "framework/core/Create.h"
#include "framework/services/URI.h"
#include "ui/common/ImageManager.h"
#include "ui/common/LoadBitmap.h"
#include "ui/common/tests/MemoryImage.h"
#include "ui/common/tests/UiTest.h"

using namespace vexa;
using namespace vexa::gui;

namespace {

// Answers every URI with a picture of the size it was asked for, in one
// colour, and remembers the size.
class CPlainLoader : public CObject, public virtual IImageLoader {
public:
    P<IBase> tryLoad(IInStream*, IValueList*, bool) override { return nullptr; }
    // Reads the width and height options, defaulting to -1 when missing, and fills an image of
    // exactly that size in the bitmap pixel format, so `asked` shows what loadBitmap requested.
    P<IBase> tryLoad(IURI*, IValueList* options, bool) override {
        asked = wxSize(options->getInt(String("width"), -1), options->getInt(String("height"), -1));
        P<test::CMemoryImage> image = makeObject<test::CMemoryImage>(asked.x, asked.y, bmpPixelFormat());
        for (int32_t y = 0; y < asked.y; ++y)
            for (int32_t x = 0; x < asked.x; ++x) image->set(x, y, 0xC8326496);  // a 200, r 50, g 100, b 150
        // Returned through IBase, the type a loader result is handed back as.
        return P<IBase>(image.get());
    }
    P<IBase> load(IInStream* s, IValueList* o, bool f) override { return tryLoad(s, o, f); }
    P<IBase> load(IURI* u, IValueList* o, bool f) override { return tryLoad(u, o, f); }
    // An empty extension list.
    P<IConstEnum> getExtensions() override {
        P<IArray> none;
        createObjectAs<CArray>(none);
        return arrayToConstEnum(none);
    }
    wxSize asked;
};

class LoadBitmapTest : public common::test::UiTest {};

TEST_F(LoadBitmapTest, WithoutALoaderThePictureIsBlank) {
    P<IURI> uri = createURIFromString(String("file:///skins/missing.png"));
    // Size 0 by 0 comes back as a 1 by 1 bitmap, per the max(1, ...) in the expectation, and every
    // size is transparent at its first pixel.
    for (wxSize size : {wxSize(16, 16), wxSize(0, 0), wxSize(120, 40)}) {
        std::unique_ptr<wxBitmap> bitmap(wxutil::loadBitmap(uri.get(), size.x, size.y));
        ASSERT_TRUE(bitmap->IsOk());
        EXPECT_EQ(bitmap->GetSize(), wxSize(std::max(1, size.x), std::max(1, size.y)));
        wxImage image = bitmap->ConvertToImage();
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_EQ(image.GetAlpha(0, 0), 0);
    }
}

TEST_F(LoadBitmapTest, SmallPicturesAreLoadedLargerAndScaledDown) {
    P<CPlainLoader> loader = makeObject<CPlainLoader>();
    get<IImageManager>()->addLoader(loader.get());
    P<IURI> uri = createURIFromString(String("file:///skins/flag.png"));
    struct Case {
        wxSize wanted, asked;
    };
    // The loader is asked for 32x16 when 8x4 is wanted (four times) and 60x50 for 30x25 (twice),
    // while 100x120 is loaded as is. Each result must still be the wanted size with the loader's
    // colour and alpha 200 at its centre.
    for (const Case& c : {Case{{8, 4}, {32, 16}}, Case{{30, 25}, {60, 50}}, Case{{100, 120}, {100, 120}}}) {
        SCOPED_TRACE(c.wanted.x);
        std::unique_ptr<wxBitmap> bitmap(wxutil::loadBitmap(uri.get(), c.wanted.x, c.wanted.y));
        EXPECT_EQ(loader->asked, c.asked);
        ASSERT_EQ(bitmap->GetSize(), c.wanted);
        wxImage image = bitmap->ConvertToImage();
        const int x = c.wanted.x / 2, y = c.wanted.y / 2;
        EXPECT_EQ(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), wxColour(50, 100, 150));
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_EQ(image.GetAlpha(x, y), 200);
    }
}

}  // namespace
