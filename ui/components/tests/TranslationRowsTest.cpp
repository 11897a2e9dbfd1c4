/*
 * Tests how list rows are laid out and painted: prepared texts and their position mapping, block
 * sizes under the view flags, zoom, the status strip, misspelling underlines and placeholder
 * marks. The fixture uses bold for the default text and the plain test font for the other three
 * fonts, so expected sizes can be rebuilt from measured line heights and text widths. Rows are
 * painted alone onto a white off-screen bitmap and read back as pixels, so the expected positions
 * allow a pixel or two of tolerance.
 */
#include "ui/components/TranslationList.h"

#include <wx/dcmemory.h>
#include <wx/rawbmp.h>

#include "core/TranslationInfoMisspelling.h"
#include "core/WxText.h"
#include "formats/core/tests/TestProject.h"
#include "formats/text/Placeholder.h"
#include "ui/components/tests/ComponentTest.h"

namespace plv::components {
namespace {

using core::test::u16;

class TranslationRowsTest : public test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        if (IsSkipped()) return;
        list = new CTranslationList(frame, 200, wxPoint(0, 0), wxSize(400, 300));
        wxFont bold = font.Bold();
        list->setFonts(bold, font, font, font);
        project = vexa::makeObject<core::test::CTestProject>();
    }

    wxSize measure(const vexa::P<core::ITranslation>& entry) {
        // The row is made for this one entry alone. The small bitmap only gives the DC font
        // metrics and is never painted on.
        CTranslationLayoutListItem row(list, entry);
        wxBitmap bitmap(10, 10, 32);
        wxMemoryDC dc(bitmap);
        return row.measure(dc);
    }

    // Paints the entry's row alone onto white and keeps the picture.
    wxImage paintRow(const vexa::P<core::ITranslation>& entry, int width = 400, int height = 120) {
        CTranslationLayoutListItem row(list, entry);
        wxBitmap bitmap(width, height, 32);
        {
            // The DC is scoped, so it releases the bitmap before ConvertToImage.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            row.paint(dc, wxRect(0, 0, width, height));
        }
        return bitmap.ConvertToImage();
    }

    int lineHeight(const wxFont& lineFont) {
        wxBitmap bitmap(10, 10, 32);
        wxMemoryDC dc(bitmap);
        dc.SetFont(lineFont);
        // "Qq" reaches from ascender to descender, which gives a full line height.
        return dc.GetTextExtent(wxS("Qq")).y;
    }

    int textWidth(const wxString& text, const wxFont& textFont) {
        wxBitmap bitmap(10, 10, 32);
        wxMemoryDC dc(bitmap);
        dc.SetFont(textFont);
        return dc.GetTextExtent(text).x;
    }

    CTranslationList* list = nullptr;
    vexa::P<core::test::CTestProject> project;
};

TEST_F(TranslationRowsTest, PreparedTextsKeepEveryPositionOnItsCharacter) {
    wxBitmap bitmap(10, 10, 32);
    wxMemoryDC dc(bitmap);
    // Starts are counted in the original: in "a\n\nb c" the "c" is at 5, and after both breaks are
    // dropped it lies at 3 of "ab c". A range running past the end keeps only its part inside the
    // text, and one that starts beyond the end marks nothing.
    struct Case {
        const char* text;
        bool multiLine;
        const char* prepared;
        int start, length;  // UTF-16 units of the original
        const char* marked;
    } cases[] = {
        {"ab\ncd", true, "ab\ncd", 3, 2, "cd"},
        {"ab\ncd", false, "abcd", 3, 2, "cd"},
        {"a\n\nb c", false, "ab c", 5, 1, "c"},
        {"\xF0\x9D\x84\x9E\xC3\xA4\nbad", false, "\xF0\x9D\x84\x9E\xC3\xA4" "bad", 4, 3, "bad"},
        {"\xF0\x9D\x84\x9E x", true, "\xF0\x9D\x84\x9E x", 0, 2, "\xF0\x9D\x84\x9E"},
        {"end", true, "end", 2, 9, "d"},
        {"end", true, "end", 7, 1, ""},
    };
    for (const auto& c : cases) {
        // Multi-line mode keeps the line breaks; otherwise they are dropped and the mapping must
        // skip over them.
        list->setMultiLine(c.multiLine);
        CPreparedText prepared = list->prepareText(dc, u16(c.text), 0, font);
        EXPECT_EQ(prepared.text, wxString::FromUTF8(c.prepared)) << c.text;
        int start = 0, length = 0;
        prepared.mapRange(c.start, c.length, start, length);
        EXPECT_EQ(prepared.text.Mid(size_t(start), size_t(length)), wxString::FromUTF8(c.marked)) << c.text;
    }
}

TEST_F(TranslationRowsTest, WrappedTextsKeepTheirPositions) {
    wxBitmap bitmap(10, 10, 32);
    wxMemoryDC dc(bitmap);
    list->setWordWrap(true);
    const std::u16string text = u16("\xC3\xA4lpha beta gamma delta \xF0\x9D\x84\x9E" "epsilon");
    // The wrap width is that of "alpha beta", so the text breaks after every word or two.
    CPreparedText prepared = list->prepareText(dc, text, textWidth(wxS("alpha beta"), font), font);
    ASSERT_NE(prepared.text.Find('\n'), wxNOT_FOUND) << "the text is wrapped";
    struct Case {
        const char* word;
    } words[] = {{"\xC3\xA4lpha"}, {"beta"}, {"gamma"}, {"delta"}, {"epsilon"}};
    for (const auto& w : words) {
        const std::u16string word = u16(w.word);
        int start = 0, length = 0;
        // The word's offset in the original maps to a range of the wrapped text, and that range
        // may include the inserted breaks.
        prepared.mapRange(int(text.find(word)), int(word.size()), start, length);
        // A word broken inside is marked over both of its pieces.
        wxString marked = prepared.text.Mid(size_t(start), size_t(length));
        marked.Replace(wxS("\n"), wxString());
        EXPECT_EQ(marked, wxString::FromUTF8(w.word));
    }
}

TEST_F(TranslationRowsTest, BlockHeightAndWidthFollowTheViewFlags) {
    auto entry = project->add("id", "Hallo", "Hello");
    const int line = lineHeight(font), boldLine = lineHeight(font.Bold());
    // Top margin 2, the bold default text, a gap of 8 and the translation line, a gap of 16 and
    // the ID line, bottom margin 2. With lines of 15 and a bold line of 16, that is 74.
    const int all = 2 + boldLine + 8 + line + 16 + line + 2;
    EXPECT_EQ(measure(entry).y, all);

    list->setShowTranslation(false);
    EXPECT_EQ(measure(entry).y, all - 8 - line) << "the gap before the ID stays";
    list->setShowId(false);
    EXPECT_EQ(measure(entry).y, 2 + boldLine + 2);

    const int withStrip = measure(entry).x;
    list->setShowStatus(false);
    EXPECT_EQ(withStrip - measure(entry).x, 8) << "the text starts at 10 with the strip, at 2 without";

    // Single-line mode draws the default text on one line, so its break adds no height.
    entry->setDefaultText(u"one\ntwo");
    list->setMultiLine(false);
    EXPECT_EQ(measure(entry).y, 2 + boldLine + 2);
    entry->setId(u"a\nb");
    list->setShowId(true);
    EXPECT_EQ(measure(entry).y, 2 + boldLine + 16 + 2 * line + 2) << "IDs keep their lines";
}

// Rows are laid out from their line counts; a painted row has its exact
// size, so the rows below it and the scroll extent follow the real texts.
TEST_F(TranslationRowsTest, PaintedRowsHaveTheirExactSize) {
    // The three entries differ in width, line breaks and characters, so their exact sizes differ
    // from row to row.
    project->add("first", "WWWWWWWWWW mmmmmmmmmm", "iiiiiiiiii");
    project->add("second\nline", "two\nlines", "\xF0\x9D\x84\x9E\xE4\xB8\xAD\xE6\x96\x87");
    list->addTranslations(project.get());
    list->applyFilters();
    wxBitmap bitmap(400, 300, 32);
    wxMemoryDC dc(bitmap);
    // Lays out and paints the list once, after which every shown row has been painted.
    list->layoutAndPaint(dc);
    int top = 0;
    for (int row = 0; row < list->getItemCount(); ++row) {
        auto* item = dynamic_cast<CTranslationLayoutListItem*>(list->getItem(row).get());
        ASSERT_TRUE(item);
        // Measures the row's block again directly. The painted row must carry exactly this size
        // and start where the rows above it end.
        const wxSize exact = item->layoutBlock(dc, wxRect(0, 0, 0, 0), true, row, item->getTranslation().get());
        EXPECT_EQ(item->getSize(), exact) << row;
        EXPECT_EQ(list->getRowTop(row), top) << row;
        top += exact.y;
    }
}

TEST_F(TranslationRowsTest, ZoomTruncatesPointSizes) {
    wxFont nine = font;
    nine.SetPointSize(9);
    list->setFonts(nine, nine, nine, nine);
    // 9 × 1.75 = 15.75, which is truncated to 15; the note font keeps 9.
    list->setZoom(1.75);
    EXPECT_EQ(list->getDefaultTextFont().GetPointSize(), 15);
    EXPECT_EQ(list->getIdFont().GetPointSize(), 15);
    EXPECT_EQ(list->getNoteFont().GetPointSize(), 9);
    // Zoom 1.0 brings the fonts back to their set sizes.
    list->setZoom(1.0);
    EXPECT_EQ(list->getTranslationFont().GetPointSize(), 9);
}

TEST_F(TranslationRowsTest, StatusStripTellsTheEntryState) {
    struct Case {
        const char* translation;
        bool visible, revisit;
        wxColour strip;
    } cases[] = {
        {"done", true, false, wxColour(50, 200, 0)},
        {"", true, false, wxColour(255, 0, 0)},
        {"done", true, true, wxColour(255, 0, 0)},
        {"done", false, false, list->getHiddenStatusColour()},
    };
    // Each case adds a new entry with the same id and paints it alone.
    for (const auto& c : cases) {
        auto entry = project->add("id", c.translation, "text");
        entry->setVisible(c.visible);
        entry->setRevisit(c.revisit);
        // Pixel (3, 20) lies in the strip left of the text, which starts at x = 10.
        wxImage image = paintRow(entry);
        EXPECT_EQ(wxColour(image.GetRed(3, 20), image.GetGreen(3, 20), image.GetBlue(3, 20)), c.strip)
            << c.translation << c.visible << c.revisit;
    }
}

// The underline of a misspelt word lies under that word, also after a
// character outside the BMP and a removed line break.
TEST_F(TranslationRowsTest, MisspellingUnderlinesLandOnTheirWord) {
    list->setShowStatus(false);
    list->setShowId(false);
    list->setMultiLine(false);
    auto entry = project->add("id", "\xF0\x9D\x84\x9E" "ab\nbad more");
    // The misspelling starts at unit 5: two units for the character outside the BMP, then "a", "b"
    // and the line break, which single-line mode removes from the drawn text.
    entry->addInfo(vexa::makeObject<verifier::CTranslationInfoMisspelling>(orv_lang::CLanguageID(), u"bad", 5, 3,
                                                                          entry.get(), true));
    wxImage image = paintRow(entry);
    // Scans every column for pure red pixels and keeps the first and last column in which the
    // underline appears.
    int first = -1, last = -1;
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y)
            if (image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0) {
                if (first < 0) first = x;
                last = x;
            }
    const wxString before = wxString::FromUTF8("\xF0\x9D\x84\x9E" "ab");
    // Glyph widths round differently alone and in a line: a pixel either way.
    EXPECT_NEAR(first, 2 + textWidth(before, font), 2);
    EXPECT_NEAR(last, 2 + textWidth(before + wxS("bad"), font) - 1, 2);
    // This lower bound lies past the tolerance above, so an underline that starts a character
    // early fails.
    EXPECT_GT(first, 2 + textWidth(wxString::FromUTF8("\xF0\x9D\x84\x9E" "a"), font) + 2);
}

class CPlaceholderEntry : public core::test::CTestTranslation {
public:
    using CTestTranslation::CTestTranslation;
    // Returns the list the test fills in, instead of the entry's own placeholders.
    core::PlaceholderList getPlaceholders() override { return placeholders; }
    core::PlaceholderList placeholders;
};

class CBlueMarks : public CTranslationList {
public:
    using CTranslationList::CTranslationList;
    // Pure blue tells the marks apart from the black text and the white background.
    void useBluePlaceholders() { placeholderColour = wxColour(0, 0, 255); }
};

// Placeholders count positions of the default text: they are coloured on
// their own characters, and not at all over the difference text, which is
// another text.
TEST_F(TranslationRowsTest, PlaceholdersAreMarkedOnlyOverTheDefaultText) {
    // For this test the fixture's list is replaced by one with a blue placeholder colour, and the
    // fonts are set again to match the fixture's.
    auto* blue = new CBlueMarks(frame, 201, wxPoint(0, 0), wxSize(400, 300));
    blue->setFonts(font.Bold(), font, font, font);
    blue->useBluePlaceholders();
    blue->setMultiLine(false);
    list = blue;

    auto entry = vexa::makeObject<CPlaceholderEntry>(project.get());
    entry->setId(u"id");
    entry->setDefaultText(u16("\xF0\x9D\x84\x9E\xC3\xA4\n%s end"));
    // The placeholder starts at unit 4 of the default text: two units for the character outside
    // the BMP, then one more character and the line break.
    entry->placeholders.push_back(vexa::makeObject<placeholders::CPlaceholder>(vexa::String("%s"), 4, 2, 0));

    // Collects the columns in which some pixel of the top 30 rows is clearly blue, meaning its
    // blue exceeds its red by more than 80.
    auto blueColumns = [&](const wxImage& image) {
        std::vector<int> columns;
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int y = 0; y < 30; ++y)
                if (image.GetBlue(x, y) > image.GetRed(x, y) + 80) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    };
    std::vector<int> columns = blueColumns(paintRow(entry));
    ASSERT_FALSE(columns.empty());
    const wxString before = wxString::FromUTF8("\xF0\x9D\x84\x9E\xC3\xA4");
    // The default text starts at x = 10 beside the status strip and is drawn in bold, so the mark
    // begins after the bold width of the text before it.
    EXPECT_NEAR(columns.front(), 10 + textWidth(before, font.Bold()), 2);
    EXPECT_LE(columns.back(), 10 + textWidth(before + wxS("%s"), font.Bold()) + 2);

    entry->setDefaultTextBefore(u"old words");
    entry->updateDiff();
    // With an earlier default text set, the row shows the difference text instead; its positions
    // differ, so no marks may appear.
    ASSERT_NE(entry->getDefaultTextDisplay(), entry->getDefaultText());
    EXPECT_TRUE(blueColumns(paintRow(entry)).empty());
    blue->setShowDiff(false);
    // Hiding the difference shows the default text again, marks included.
    EXPECT_FALSE(blueColumns(paintRow(entry)).empty());
}

}  // namespace
}  // namespace plv::components
