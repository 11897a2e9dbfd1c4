/*
 * Checks CSkinManager's picture cache over a skin folder of the test's own, plus the toolbar
 * helper and DPI scaling. The fixture builds on GuiTest, so each test is skipped without a
 * display. SetUp then makes the folder, creates a manager and points it at the folder, and
 * writePicture puts solid-colour images there for the manager to load. The tests show which
 * requests the manager caches and which it reads again, how sizes form separate cache entries, and
 * that it holds the image handlers while it lives.
 */
#include "wxutil/src/wxutil/SkinManager.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/core/Create.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/SystemInformation.h"
#include "wxutil/src/wxutil/ScaleToDPI.h"
#include "wxutil/src/wxutil/ToolBarTool.h"
#include "wxutil/src/wxutil/tests/GuiTest.h"

using vexa::P;
using wxutil::CSkinManager;

namespace {

namespace fs = std::filesystem;

class SkinManagerTest : public wxutil::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Nothing more is set up once the base class has skipped the test.
        if (IsSkipped()) return;
        folder = fs::temp_directory_path() / ("plv-skin-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        skins = vexa::makeObject<CSkinManager>();
        skins->setSkinFolder(folder.string());
    }
    void TearDown() override {
        // The manager is released before its folder is removed.
        skins = nullptr;
        fs::remove_all(folder);
    }

    void writePicture(const std::string& name, int width, int height, wxBitmapType type = wxBITMAP_TYPE_PNG) {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 10, 120, 200);
        // On failure the assertion returns from this helper only, so the calling test goes on with
        // the picture missing.
        ASSERT_TRUE(image.SaveFile((folder / name).string(), type));
    }

    fs::path folder;
    P<CSkinManager> skins;
};

TEST_F(SkinManagerTest, NaturalAndRescaledBitmapsAreCachedApart) {
    writePicture("16x16_Open.png", 24, 12);
    wxBitmap* natural = skins->getBitmap("16x16_Open.png", wxSize(-1, -1));
    ASSERT_NE(natural, nullptr);
    EXPECT_EQ(natural->GetSize(), wxSize(24, 12));
    // Without both sides positive the plain name is the key.
    EXPECT_EQ(skins->getBitmap("16x16_Open.png", wxSize(0, 16)), natural);
    EXPECT_EQ(skins->getBitmap("16x16_Open.png"), natural);

    // Two positive sides make a separate, rescaled entry, and the natural bitmap keeps its size.
    wxBitmap* sized = skins->getBitmap("16x16_Open.png", wxSize(20, 20));
    ASSERT_NE(sized, nullptr);
    EXPECT_NE(sized, natural);
    EXPECT_EQ(sized->GetSize(), wxSize(20, 20));
    EXPECT_EQ(skins->getBitmap("16x16_Open.png", wxSize(20, 20)), sized);
    EXPECT_EQ(natural->GetSize(), wxSize(24, 12));

    // The file is read once per key: a change on disk is not seen.
    writePicture("16x16_Open.png", 8, 8);
    EXPECT_EQ(skins->getBitmap("16x16_Open.png")->GetSize(), wxSize(24, 12));
}

TEST_F(SkinManagerTest, AMissingFileIsLookedForAgainOnEveryRequest) {
    // A miss is not cached: once the files exist, the same names load.
    EXPECT_EQ(skins->getBitmap("title_left.png"), nullptr);
    EXPECT_EQ(skins->getBitmap("title_left.png"), nullptr);
    EXPECT_EQ(skins->getIconBundle("parlavo.ico"), nullptr);
    writePicture("title_left.png", 5, 30);
    writePicture("parlavo.ico", 32, 32, wxBITMAP_TYPE_ICO);
    ASSERT_NE(skins->getBitmap("title_left.png"), nullptr);
    EXPECT_NE(skins->getIconBundle("parlavo.ico"), nullptr);
}

TEST_F(SkinManagerTest, ADamagedFileGivesAnInvalidBitmapThatIsKept) {
    std::ofstream(folder / "splash.png") << "not a picture";
    // Unreadable content still gives a bitmap object rather than null. It is invalid and cached,
    // and rescaling it gives an invalid bitmap as well.
    wxBitmap* damaged = skins->getBitmap("splash.png");
    ASSERT_NE(damaged, nullptr);
    EXPECT_FALSE(damaged->IsOk());
    EXPECT_EQ(skins->getBitmap("splash.png"), damaged);
    wxBitmap* sized = skins->getBitmap("splash.png", wxSize(16, 16));
    ASSERT_NE(sized, nullptr);
    EXPECT_FALSE(sized->IsOk());
}

TEST_F(SkinManagerTest, AnIconFileGivesTheSmallAndTheLargeIcon) {
    writePicture("parlavo.ico", 48, 48, wxBITMAP_TYPE_ICO);
    wxIconBundle* icons = skins->getIconBundle("parlavo.ico");
    ASSERT_NE(icons, nullptr);
    // The icon bundle is cached like the bitmaps.
    EXPECT_EQ(skins->getIconBundle("parlavo.ico"), icons);
    ASSERT_GE(icons->GetIconCount(), 1u);
    // Sizes the system does not tell are those of the usual small and large icons.
    auto metric = [](wxSystemMetric which, int usual) {
        int size = wxSystemSettings::GetMetric(which);
        return size > 0 ? size : usual;
    };
    wxSize small(metric(wxSYS_SMALLICON_X, 16), metric(wxSYS_SMALLICON_Y, 16));
    wxSize large(metric(wxSYS_ICON_X, 32), metric(wxSYS_ICON_Y, 32));
    // Both sizes are present even though the file held a single picture of 48 by 48.
    EXPECT_TRUE(icons->GetIconOfExactSize(small).IsOk());
    EXPECT_TRUE(icons->GetIconOfExactSize(large).IsOk());
}

TEST_F(SkinManagerTest, AnotherFolderLeavesWhatIsCached) {
    writePicture("16x16_Save.png", 16, 16);
    wxBitmap* cached = skins->getBitmap("16x16_Save.png");
    ASSERT_NE(cached, nullptr);
    // Changing the folder keeps the earlier entries, while new names are looked for in the new
    // folder, which here does not exist.
    skins->setSkinFolder((folder / "elsewhere").string());
    EXPECT_EQ(skins->getSkinFolder(), (folder / "elsewhere").string());
    EXPECT_EQ(skins->getBitmap("16x16_Save.png"), cached);
    EXPECT_EQ(skins->getBitmap("16x16_Exit.png"), nullptr);
}

TEST_F(SkinManagerTest, TheManagerHoldsTheImageHandlersWhileItLives) {
    // The fixture's manager is dropped first, since a live manager would keep the handlers
    // registered.
    skins = nullptr;
    wxImage::CleanUpHandlers();
    ASSERT_EQ(wxImage::FindHandler(wxBITMAP_TYPE_PNG), nullptr);
    {
        P<CSkinManager> manager = vexa::makeObject<CSkinManager>();
        EXPECT_NE(wxImage::FindHandler(wxBITMAP_TYPE_PNG), nullptr);
        EXPECT_NE(wxImage::FindHandler(wxBITMAP_TYPE_JPEG), nullptr);
    }
    // With the last manager gone, the handlers are removed again; the next test's SetUp creates a
    // manager that registers them anew.
    EXPECT_EQ(wxImage::FindHandler(wxBITMAP_TYPE_PNG), nullptr);
}

TEST_F(SkinManagerTest, AToolCarriesItsLabelAsTooltipAndOneBitmapForBothStates) {
    wxFrame frame(nullptr, wxID_ANY, "test");
    wxToolBar* toolbar = frame.CreateToolBar();
    wxBitmap bitmap(16, 16);
    // The label doubles as short help, the long help stays empty, and the disabled state gets a
    // valid bitmap from the one passed in.
    wxToolBarToolBase* tool = wxutil::addToolBarTool(toolbar, 42, "Open", bitmap);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetId(), 42);
    EXPECT_EQ(tool->GetLabel(), "Open");
    EXPECT_EQ(tool->GetShortHelp(), "Open");
    EXPECT_EQ(tool->GetLongHelp(), "");
    EXPECT_EQ(tool->GetKind(), wxITEM_NORMAL);
    EXPECT_TRUE(tool->GetDisabledBitmap().IsOk());
    EXPECT_EQ(tool->GetClientData(), nullptr);
}

TEST(ScaleToDPITest, SizesFor96DPIBecomePixelsOfThePrimaryMonitor) {
    vexa::CPrivateObjFactoryScope scope;
    int64_t dpi = vexa::get<vexa::ISystemInformation>()->getPrimaryMonitorDpi();
    ASSERT_GT(dpi, 0);
    for (int32_t value : {0, 1, 16, 50, 96, 1000, -1, -50}) {
        SCOPED_TRACE(value);
        // The product is formed in 64 bits. At 144 DPI, for instance, 1 gives 1 and -1 gives -1,
        // since 144 / 96 and -144 / 96 truncate to 1 and -1.
        int32_t scaled = vexa::gui::scaleToDPI(value);
        // Truncated toward zero, never rounded.
        EXPECT_EQ(scaled, int32_t(value * dpi / 96));
        // At 96 DPI every value comes back unchanged.
        if (dpi == 96) EXPECT_EQ(scaled, value);
    }
    EXPECT_EQ(vexa::gui::scaleToDPI(0), 0);
}

}  // namespace
