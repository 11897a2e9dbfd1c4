/*
 * Tests loadPictureBitmap and scaleBitmapToFit. Picture files are written into a per-process
 * temporary folder and then loaded, and blank bitmaps are scaled into boxes of varying sizes.
 * Loading picks the decoder by extension in any case, and scaling keeps the aspect ratio without
 * enlarging.
 */
#include "core/PictureBitmap.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "wxutil/src/wxutil/tests/GuiTest.h"

using namespace plv::core;

namespace {

namespace fs = std::filesystem;

class PictureBitmapTest : public wxutil::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // On a skipped GUI test no folder is made. TearDown still runs, so it must cope with an
        // empty path.
        if (IsSkipped()) return;
        // Registers the image handlers once per process, so PNG and JPEG can be saved and decoded.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
        folder = fs::temp_directory_path() / ("plv-pictures-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    wxString write(const std::string& name, wxBitmapType type, int width = 30, int height = 20) {
        wxImage image(width, height);
        // Fills the whole image with one colour, which gives each format real content to encode.
        image.SetRGB(wxRect(0, 0, width, height), 200, 10, 10);
        wxString path = (folder / name).string();
        EXPECT_TRUE(image.SaveFile(path, type));
        return path;
    }

    fs::path folder;
};

TEST_F(PictureBitmapTest, TheExtensionInAnyCaseChoosesTheDecoder) {
    struct Case {
        const char* name;
        wxBitmapType savedAs;
        bool loads;
    };
    const Case cases[] = {
        {"box.png", wxBITMAP_TYPE_PNG, true},
        {"box.PNG", wxBITMAP_TYPE_PNG, true},
        {"box.jpg", wxBITMAP_TYPE_JPEG, true},
        {"box.JPEG", wxBITMAP_TYPE_JPEG, true},
        // The extension is believed: a JPEG named .png is no PNG.
        {"liar.png", wxBITMAP_TYPE_JPEG, false},
        // Other extensions leave the choice to the content.
        {"box.bmp", wxBITMAP_TYPE_BMP, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxBitmap bitmap = loadPictureBitmap(write(c.name, c.savedAs));
        ASSERT_EQ(bitmap.IsOk(), c.loads);
        if (c.loads) EXPECT_EQ(bitmap.GetSize(), wxSize(30, 20));
    }
    // A file that does not exist yields an invalid bitmap, not an exception.
    EXPECT_FALSE(loadPictureBitmap((folder / "missing.png").string()).IsOk());
}

TEST_F(PictureBitmapTest, PicturesShrinkUntilBothSidesFitAndNeverGrow) {
    struct Case {
        wxSize picture, box, fitted;
    };
    // The scale is the smaller of the two box-to-side ratios, capped at 1. For 200x100 into 64x64
    // it is min(0.32, 0.64) = 0.32, which gives 64x32.
    const Case cases[] = {
        {{200, 100}, {64, 64}, {64, 32}},
        {{100, 200}, {64, 64}, {32, 64}},
        {{50, 40}, {64, 64}, {50, 40}},
        {{64, 64}, {64, 64}, {64, 64}},
        {{100, 100}, {64, 64}, {64, 64}},
        // Both sides are held against the box, whichever is the longer.
        {{80, 60}, {100, 50}, {66, 50}},
        {{40, 60}, {30, 100}, {30, 45}},
        {{300, 10}, {64, 64}, {64, 2}},
        // A thin strip keeps at least one pixel.
        {{1000, 2}, {64, 64}, {64, 1}},
        {{1, 200}, {64, 64}, {1, 64}},
        {{200, 1}, {64, 64}, {64, 1}},
        {{30, 20}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.x << "x" << c.picture.y << " into " << c.box.x << "x" << c.box.y);
        wxBitmap fitted = scaleBitmapToFit(wxBitmap(c.picture.x, c.picture.y), c.box.x, c.box.y);
        ASSERT_TRUE(fitted.IsOk());
        EXPECT_EQ(fitted.GetSize(), c.fitted);
    }
    // An invalid bitmap in gives an invalid bitmap out.
    EXPECT_FALSE(scaleBitmapToFit(wxBitmap(), 64, 64).IsOk());
}

}  // namespace
