/*
 * Checks four custom widgets by painting them into an off-screen bitmap and reading pixels back.
 * Each test makes its widget as a child of a frame created in SetUp with a dark background, so
 * deleting the frame in TearDown also deletes the widget. paint clears a white 24-bit bitmap, runs
 * the given draw callback on a memory DC and returns the result as an image for pixel to read.
 * Tests that depend on picture scaling fix the DPI through useDpi first, so the results do not
 * follow the machine's monitor.
 */
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "ui/common/BitmapComboBox.h"
#include "ui/common/QualityControlGauge.h"
#include "ui/common/SplitterWindow.h"
#include "ui/common/TitleWindow.h"
#include "ui/common/tests/UiTest.h"

using common::components::wx::CBitmapComboBox;
using common::components::wx::CQualityControlGauge;
using common::components::wx::CSplitterWindow;
using common::components::wx::CTitleWindow;

namespace {

// Only RGB is read, so results compare directly with opaque colour constants.
wxColour pixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Gives a picture of one solid colour, so each region in a painted image can be told apart by its
// colour.
wxBitmap filled(int width, int height, const wxColour& colour) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

class WidgetsTest : public common::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // When the base set-up skips the test, no frame is made and TearDown deletes a null
        // pointer, which does nothing.
        if (IsSkipped()) return;
        frame = new wxFrame(nullptr, wxID_ANY, "widgets");
        frame->SetBackgroundColour(wxColour(10, 20, 30));
    }
    void TearDown() override {
        delete frame;
    }

    template <class Window>
    wxImage paint(Window& window, const wxSize& size, const std::function<void(wxDC&)>& draw) {
        wxBitmap target(size.x, size.y, 24);
        {
            // The inner scope destroys the DC and releases the bitmap before it is converted to an
            // image.
            wxMemoryDC dc(target);
            // Anything left undrawn reads as white, which the sash test checks at row 90.
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            draw(dc);
        }
        return target.ConvertToImage();
    }

    wxFrame* frame = nullptr;
};

TEST_F(WidgetsTest, TheGaugeBarIsProportionalToItsValue) {
    const wxColour first(200, 0, 0), second(0, 200, 0), background(10, 20, 30);
    auto* gauge = new CQualityControlGauge(frame, first, second, 0);
    const wxSize size(200, 30);
    struct Case {
        int value, stored;
    };
    // Values outside 0..100 are stored clamped, so 150 is stored as 100 and -5 as 0.
    for (const Case& c : {Case{0, 0}, Case{25, 25}, Case{50, 50}, Case{100, 100}, Case{150, 100}, Case{-5, 0}}) {
        SCOPED_TRACE(c.value);
        gauge->setValue(c.value);
        EXPECT_EQ(gauge->getValue(), c.stored);
        wxImage image = paint(*gauge, size, [&](wxDC& dc) { gauge->render(dc, size); });
        // Below the gloss the bar ends at its length; the frame follows.
        const int y = size.y - 5, bar = int(size.x * c.stored / 100.0) - 2;
        // For 25, bar is int(200 * 25 / 100.0) - 2 = 48, so the last column that differs from the
        // background should be 48. For 0, bar is -2, and std::max gives 0, meaning no column
        // differs.
        int last = 0;
        for (int x = 1; x < size.x - 1; ++x)
            if (pixel(image, x, y) != background) last = x;
        EXPECT_EQ(last, std::max(bar, 0));
    }

    // At 100 the bar runs from the first colour mixed at 0.8 to the second.
    gauge->setValue(100);
    wxImage full = paint(*gauge, size, [&](wxDC& dc) { gauge->render(dc, size); });
    const wxColour left = pixel(full, 4, size.y - 5), right = pixel(full, size.x - 6, size.y - 5);
    // Each channel is mixed as first * 0.2 + second * 0.8, so red is 200 * 0.2 = 40 and green is
    // 200 * 0.8 = 160. The margin of 6 allows for gradient steps.
    EXPECT_NEAR(left.Red(), 40, 6);
    EXPECT_NEAR(left.Green(), 160, 6);
    EXPECT_NEAR(right.Red(), 0, 6);
    EXPECT_NEAR(right.Green(), 200, 6);
    // The gloss brightens the top of the bar.
    EXPECT_GT(pixel(full, size.x / 2, 3).Red(), pixel(full, size.x / 2, size.y - 5).Red());

    // A label is centred.
    gauge->SetLabel("50 %");
    EXPECT_EQ(gauge->GetLabel(), "50 %");
}

TEST_F(WidgetsTest, TheTitleBandComposesItsThreePictures) {
    // At 96 the pictures keep their own pixel size, which the column checks below depend on.
    useDpi(96);
    const wxBitmap left = filled(30, 20, *wxRED), middle = filled(7, 20, *wxGREEN), right = filled(25, 20, *wxBLUE);
    auto* band = new CTitleWindow(frame, wxID_ANY);
    band->setLeftBitmap(&left, false);
    band->setMiddleBitmap(&middle, false);
    band->setRightBitmap(&right, false);
    band->SetSize(200, 20);
    wxSizeEvent sized(wxSize(200, 20));
    band->GetEventHandler()->ProcessEvent(sized);
    ASSERT_EQ(band->GetClientSize(), wxSize(200, 20));
    wxImage image = paint(*band, wxSize(200, 20), [&](wxDC& dc) { band->render(dc); });
    // The left picture covers columns 0..29 and the right one covers the last 25 columns,
    // 175..199. The middle picture fills the 145 columns between them.
    EXPECT_EQ(pixel(image, 0, 5), *wxRED);
    EXPECT_EQ(pixel(image, 29, 5), *wxRED);
    EXPECT_EQ(pixel(image, 30, 5), *wxGREEN);
    EXPECT_EQ(pixel(image, 174, 5), *wxGREEN);
    EXPECT_EQ(pixel(image, 175, 5), *wxBLUE);
    EXPECT_EQ(pixel(image, 199, 19), *wxBLUE);

    // A middle picture that failed to load is left out, never divided by;
    // without a right picture only the left one shows.
    const wxBitmap broken;
    // A default-constructed bitmap is invalid, standing for a picture that failed to load.
    band->setMiddleBitmap(&broken, false);
    wxImage withoutMiddle = paint(*band, wxSize(200, 20), [&](wxDC& dc) { band->render(dc); });
    EXPECT_EQ(pixel(withoutMiddle, 175, 5), *wxBLUE);
    band->setMiddleBitmap(&middle, false);
    band->setRightBitmap(nullptr, false);
    wxImage leftOnly = paint(*band, wxSize(200, 20), [&](wxDC& dc) { band->render(dc); });
    EXPECT_EQ(pixel(leftOnly, 10, 5), *wxRED);
    // With no right picture the middle one is not drawn either.
    EXPECT_NE(pixel(leftOnly, 40, 5), *wxGREEN);
}

TEST_F(WidgetsTest, TitlePicturesScaleWithTheScreen) {
    const wxBitmap left = filled(50, 40, *wxRED);
    useDpi(120);
    auto* band = new CTitleWindow(frame, wxID_ANY);
    band->setLeftBitmap(&left, false);
    // 120 / 96 = 1.25, so the height of 40 becomes 50 and the width of 50 becomes 62.5, truncated
    // to 62.
    EXPECT_EQ(band->GetMinSize().y, 50);
    EXPECT_EQ(band->GetSize().x, 62);
    // Kept at its size, the picture is copied as it is.
    auto* kept = new CTitleWindow(frame, wxID_ANY);
    kept->setLeftBitmap(&left, true);
    EXPECT_EQ(kept->GetMinSize().y, 40);
}

TEST_F(WidgetsTest, TheSplitterScalesItsGripToTheSash) {
    auto* splitter = new CSplitterWindow();
    ASSERT_TRUE(splitter->Create(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200)));
    auto* one = new wxWindow(splitter, wxID_ANY);
    auto* two = new wxWindow(splitter, wxID_ANY);
    wxBitmap grip = filled(100, 20, *wxBLUE);
    splitter->setSashBitmap(false, &grip, false);

    ASSERT_TRUE(splitter->SplitVertically(one, two, 100));
    // The 100x20 grip is scaled to the 5-pixel thickness and one pixel along the sash, so the
    // vertical split gives 5x1.
    const wxBitmap* vertical = splitter->gripBitmap(5);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->GetSize(), wxSize(5, 1));

    ASSERT_TRUE(splitter->Unsplit());
    ASSERT_TRUE(splitter->SplitHorizontally(one, two, 100));
    const wxBitmap* horizontal = splitter->gripBitmap(5);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(horizontal->GetSize(), wxSize(1, 5));

    // The sash is filled in the hover colour while the mouse is over it.
    splitter->setSashColour(true, wxColour(0, 255, 0));
    // The grip bitmap is removed so the sash is filled with plain colour.
    splitter->setSashBitmap(false, nullptr, false);
    splitter->OnEnterSash();
    EXPECT_TRUE(splitter->isHovered());
    const int sash = splitter->GetSashSize();
    wxImage image = paint(*splitter, splitter->GetClientSize(), [&](wxDC& dc) { splitter->DrawSash(dc); });
    // The horizontal split puts the sash at y = 100, and the middle row of the sash is sampled.
    EXPECT_EQ(pixel(image, 10, 100 + sash / 2), wxColour(0, 255, 0));
    splitter->OnLeaveSash();
    splitter->SetBackgroundColour(wxColour(1, 2, 3));
    image = paint(*splitter, splitter->GetClientSize(), [&](wxDC& dc) { splitter->DrawSash(dc); });
    EXPECT_EQ(pixel(image, 10, 100 + sash / 2), wxColour(1, 2, 3));
    EXPECT_EQ(pixel(image, 10, 90), *wxWHITE);

    // The toolkit can make one by its name.
    wxObject* byName = wxCreateDynamicObject("CSplitterWindow");
    // Creation by name works only when the class is registered with the toolkit's type
    // information. The object has no parent, so it is deleted here.
    EXPECT_NE(dynamic_cast<CSplitterWindow*>(byName), nullptr);
    delete byName;
}

TEST_F(WidgetsTest, TheComboBoxFollowsEnable) {
    auto* combo = new CBitmapComboBox(frame, wxID_ANY);
    combo->Append("one", filled(16, 16, *wxRED));
    // Enable returns true because the state actually changes each time.
    EXPECT_TRUE(combo->Enable(false));
    EXPECT_FALSE(combo->IsEnabled());
    EXPECT_TRUE(combo->Enable(true));
    EXPECT_TRUE(combo->IsEnabled());
}

}  // namespace
