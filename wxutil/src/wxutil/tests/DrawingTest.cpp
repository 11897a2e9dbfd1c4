/*
 * Tests the drawing helpers against real toolkit drawing: how CDCStyle splits and merges style
 * runs, how CDCHelper measures, ellipsizes, wraps and draws styled text, and how CImagePainterDC
 * draws nine-part and tiled images. Each fixture test runs after the GUI test base, with a fixed
 * 10-point font and the helper taken from the object factory. Pixel checks paint into white 24-bit
 * bitmaps and read them back as images.
 */
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <functional>

#include <string>
#include <vector>

#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/DCHelper.h"
#include "wxutil/src/wxutil/DCStyle.h"
#include "wxutil/src/wxutil/ImagePainter.h"
#include "wxutil/src/wxutil/tests/GuiTest.h"

using vexa::P;
using wxutil::CDCHelper;
using wxutil::CDCStyle;
using wxutil::CDCStyleItem;

namespace {

// A plain copy of one run, so whole run lists can be compared with EXPECT_EQ and printed on
// failure.
struct StyleRun {
    int start, length, flags;
    bool font;
    bool operator==(const StyleRun&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StyleRun& r) {
    return out << "(" << r.start << "," << r.length << " flags " << r.flags << (r.font ? " font)" : ")");
}

std::vector<StyleRun> runsOf(const CDCStyle& style) {
    std::vector<StyleRun> runs;
    // Walks the linked runs from getFirst through getNext until null.
    for (const CDCStyleItem* run = style.getFirst(); run; run = run->getNext())
        runs.push_back({run->getStart(), run->getLength(), run->getFlags(), run->hasFont()});
    return runs;
}

wxColour pixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

class DrawingTest : public wxutil::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Stops here when the base skipped the test, leaving font and helper unset.
        if (IsSkipped()) return;
        font = wxFont(wxFontInfo(10).FaceName("DejaVu Sans"));
        helper = vexa::get<CDCHelper>();
    }
    int width(const wxString& text) { return helper->measureMultiLineText(text, font).x; }
    int lines(const wxString& text) { return int(wxSplit(text, '\n', 0).size()); }

    // The helper holds a DC: it must go while the toolkit still runs.
    vexa::CPrivateObjFactoryScope scope;
    wxFont font;
    // Declared after the scope, so it is destroyed before the scope ends.
    P<CDCHelper> helper;
};

TEST_F(DrawingTest, StyleRunsSplitAtEveryRangeBoundary) {
    wxBitmap target(10, 10, 24);
    wxMemoryDC dc(target);
    P<CDCStyle> style = wxutil::createDCStyle(dc);
    style->addFont(2, 3, font);
    // A font on [2,5) splits the single open run into three; length -1 marks the run that reaches
    // to the end.
    EXPECT_EQ(runsOf(*style), (std::vector<StyleRun>{{0, 2, 0, false}, {2, 3, 0, true}, {5, -1, 0, false}}));
    style->addFlags(0, 10, wxutil::styleStrikeThrough);
    // Flags over [0,10) split the last run at 10; the first three runs get flags 2 and the new
    // open run none.
    EXPECT_EQ(runsOf(*style),
              (std::vector<StyleRun>{{0, 2, 2, false}, {2, 3, 2, true}, {5, 5, 2, false}, {10, -1, 0, false}}));
    // Decorations add up; a range that matches a run exactly merges into it.
    style->addFlags(2, 3, wxutil::styleUnderline);
    // Flags 3 is strikethrough (2) plus underline (1) on the run [2,5).
    EXPECT_EQ(runsOf(*style)[1], (StyleRun{2, 3, 3, true}));
    // Colours: the later wins, the runs around keep theirs.
    style->addForegroundColour(3, 1, *wxRED);
    style->addForegroundColour(3, 1, *wxBLUE);
    // The colour on [3,4) splits the font run [2,5), so the third run starts at 3 and keeps font
    // and flags.
    const CDCStyleItem* third = style->getFirst()->getNext()->getNext();
    EXPECT_EQ(third->getStart(), 3);
    EXPECT_EQ(third->getTextColour(), *wxBLUE);
    EXPECT_TRUE(third->hasFont());
    EXPECT_EQ(third->getFlags(), 3);
}

TEST_F(DrawingTest, MultiLineTextCountsItsLines) {
    // Heights below are compared as multiples of one line's height.
    const int one = helper->measureMultiLineText("a", font).y;
    ASSERT_GT(one, 0);
    struct Case {
        const char* text;
        int lines;
    };
    // A trailing newline adds no line, a blank middle line counts, and the empty text is 0 high.
    for (const Case& c : {Case{"a\n\nb", 3}, Case{"a\n", 1}, Case{"a\nb\n", 2}, Case{"", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(helper->measureMultiLineText(c.text, font).y, c.lines * one);
    }
    // The width is that of the widest line.
    EXPECT_EQ(helper->measureMultiLineText("ab\nabcdef", font).x, width("abcdef"));
}

TEST_F(DrawingTest, EllipsizingShortensTheLastLineToFit) {
    const int dots = width("...");
    const wxString longLine = "The quick brown fox jumps over the lazy dog";
    // Trailing blanks are dropped even when the text fits.
    EXPECT_EQ(helper->ellipsizeText("fits   ", 1000, font), "fits");
    EXPECT_EQ(helper->ellipsizeText("   ", 1000, font), "");
    // When not even the dots fit, the last line is emptied, but the earlier lines and their break
    // stay.
    EXPECT_EQ(helper->ellipsizeText("first\n" + longLine, dots, font), "first\n");

    // Widths from just over the dots to most of the long line.
    for (int maxWidth : {dots + 5, 60, 150, 250}) {
        SCOPED_TRACE(maxWidth);
        wxString shortened = helper->ellipsizeText("first line that is long\n" + longLine, maxWidth, font);
        ASSERT_TRUE(shortened.StartsWith("first line that is long\n"));
        wxString last = shortened.AfterLast('\n');
        EXPECT_LE(width(last), maxWidth);
        // An emptied last line is allowed; any other ends with the dots.
        if (!last.empty()) EXPECT_TRUE(last.EndsWith("...")) << last;
    }
    // A text exactly as wide as the limit is kept whole.
    EXPECT_EQ(helper->ellipsizeText(longLine, width(longLine), font), longLine);
}

TEST_F(DrawingTest, WrappingKeepsEveryLineWithinTheWidth) {
    const wxString text = "The quick brown fox jumps over the lazy dog\nSecond paragraph here";
    for (int maxWidth : {60, 120, 200}) {
        SCOPED_TRACE(maxWidth);
        wxString wrapped = helper->wrapText(text, maxWidth, font);
        for (const wxString& line : wxSplit(wrapped, '\n', 0)) EXPECT_LE(width(line), maxWidth) << line;
        EXPECT_GT(lines(wrapped), 2);
        // The paragraph break stays right after "dog".
        EXPECT_NE(wrapped.Find("dog\nSecond"), wxNOT_FOUND);
        // Nothing but blanks and breaks is added or lost.
        wxString joined = wrapped, expected = text;
        for (wxString* t : {&joined, &expected}) {
            t->Replace("\n", "");
            t->Replace(" ", "");
        }
        EXPECT_EQ(joined.ToStdString(), expected.ToStdString());
    }
    // A word wider than the width is broken by characters.
    wxString broken = helper->wrapText("Supercalifragilistic", width("Super"), font);
    EXPECT_GE(lines(broken), 4);
    broken.Replace("\n", "");
    EXPECT_EQ(broken, "Supercalifragilistic");
    // A character wider than the width alone gets a break before it.
    EXPECT_EQ(helper->wrapText("W", 1, font), "\nW");
}

TEST_F(DrawingTest, RunsDrawTheirDecorationsInRed) {
    wxBitmap target(200, 40, 24);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        P<CDCStyleItem> run = wxutil::createDCStyleItem(0, -1);
        run->setFont(font);
        run->setFlags(wxutil::styleUnderline);
        // Draws the underlined run at (10,5) and returns its size.
        wxSize size = helper->drawStyledRun(dc, "Hello", 10, 5, *run, false);
        ASSERT_GT(size.x, 0);
        // Deselecting the bitmap so the drawing is in it before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        wxImage image = target.ConvertToImage();
        // The underline is expected on the run's bottom row.
        const int y = 5 + size.y - 1;
        // The line's ends are smoothed; its inside is plain red.
        EXPECT_EQ(pixel(image, 12, y), *wxRED);
        EXPECT_EQ(pixel(image, 10 + size.x / 2, y), *wxRED);
        // The row just above the line stays background.
        EXPECT_EQ(pixel(image, 12, y - 1), *wxWHITE);
    }
    // Styled text over two lines is as high as two lines in that font.
    wxMemoryDC dc(target);
    P<CDCStyle> style = wxutil::createDCStyle(dc);
    style->addFont(0, -1, font);
    wxSize size = helper->drawStyledText(dc, "ab\ncd", 0, 0, *style, true);
    // Two lines high, measured against the height of one line of the font.
    EXPECT_EQ(size.y, 2 * helper->measureMultiLineText("Qq", font).y);
    // Both lines are two letters, so the width is that of "ab".
    EXPECT_EQ(size.x, width("ab"));
}

TEST_F(DrawingTest, TheMeasuringDCCanBeGivenBackAndComesAgain) {
    const int before = width("abc");
    // After the release, measuring has to get a DC again and must give the same width.
    helper->releaseToolkitObjects();
    EXPECT_EQ(width("abc"), before);
}

// A 16 x 16 picture: red 4-pixel corners, green edges, a blue centre.
wxBitmap ninePartBitmap() {
    // Corners are where both coordinates lie in the outer 4 pixels; edges where only one does.
    wxImage image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool edgeX = x < 4 || x >= 12, edgeY = y < 4 || y >= 12;
            if (edgeX && edgeY)
                image.SetRGB(x, y, 255, 0, 0);
            else if (edgeX || edgeY)
                image.SetRGB(x, y, 0, 255, 0);
            else
                image.SetRGB(x, y, 0, 0, 255);
        }
    return wxBitmap(image);
}


wxImage paint(int width, int height, const std::function<void(graphics::CImagePainterDC&)>& draw) {
    wxBitmap target(width, height, 24);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        graphics::CImagePainterDC painter(dc, 0);
        painter.addRef();
        draw(painter);
    }
    // The inner scope has already released the DC, so the drawing is in the bitmap.
    return target.ConvertToImage();
}

TEST_F(DrawingTest, NinePartDrawingKeepsCornersAndStretchesTheRest) {
    const wxBitmap bitmap = ninePartBitmap();
    wxImage wide = paint(100, 30, [&](graphics::CImagePainterDC& p) {
        // Margins of 4 keep the corners 4 pixels wide; in 100 x 30 they cover x 0–3 and 96–99, y
        // 0–3 and 26–29, the edges stretch along one axis and the centre along both.
        p.drawImage(graphics::CDoubleRect(0, 0, 100, 30), bitmap, graphics::CDoubleMargins(4, 4, 4, 4), 1.0);
    });
    struct Probe {
        int x, y;
        wxColour colour;
    };
    const wxColour red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    for (const Probe& p : {Probe{0, 0, red}, Probe{3, 3, red}, Probe{4, 0, green}, Probe{95, 3, green},
                           Probe{96, 0, red}, Probe{99, 29, red}, Probe{96, 26, red}, Probe{3, 26, red},
                           Probe{0, 15, green}, Probe{99, 4, green}, Probe{50, 29, green}, Probe{4, 4, blue},
                           Probe{95, 25, blue}, Probe{50, 15, blue}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(pixel(wide, p.x, p.y), p.colour);
    }

    // Into 10 x 10 the picture is first scaled to 10 x 10, margins to 2.
    wxImage small = paint(12, 12, [&](graphics::CImagePainterDC& p) {
        // The rectangle covers pixels 1 to 10, so (10,10) is its red corner and (0,0) and (11,11)
        // lie outside.
        p.drawImage(wxRect(1, 1, 10, 10), bitmap, 4, 4, 4, 4, 1.0);
    });
    EXPECT_EQ(pixel(small, 0, 0), *wxWHITE);
    EXPECT_EQ(pixel(small, 1, 1), red);
    EXPECT_EQ(pixel(small, 10, 10), red);
    EXPECT_EQ(pixel(small, 5, 5), blue);
    EXPECT_EQ(pixel(small, 11, 11), *wxWHITE);
}

TEST_F(DrawingTest, TilingCutsTheLastColumnAndRow) {
    wxImage tile(4, 4);
    tile.SetRGB(wxRect(0, 0, 4, 4), 255, 255, 255);
    // Each tile's top-left pixel is red and bottom-right blue, so the copies can be located.
    tile.SetRGB(0, 0, 255, 0, 0);
    tile.SetRGB(3, 3, 0, 0, 255);
    const wxBitmap bitmap(tile);
    wxImage image = paint(12, 8, [&](graphics::CImagePainterDC& p) { p.fillTiled(wxRect(0, 0, 10, 6), bitmap); });
    // Copies start every 4 pixels: x at 0, 4, 8 and y at 0, 4.
    for (int x : {0, 4, 8})
        for (int y : {0, 4}) EXPECT_EQ(pixel(image, x, y), wxColour(255, 0, 0)) << x << "," << y;
    // (7,3) is the bottom-right of the second copy in the first row.
    EXPECT_EQ(pixel(image, 7, 3), wxColour(0, 0, 255));
    // Beyond the rectangle nothing was drawn, not even the cut copies' rest.
    EXPECT_EQ(pixel(image, 10, 0), *wxWHITE);
    EXPECT_EQ(pixel(image, 0, 6), *wxWHITE);
    EXPECT_EQ(pixel(image, 11, 7), *wxWHITE);
}

}  // namespace
