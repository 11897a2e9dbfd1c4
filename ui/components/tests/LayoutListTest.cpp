/*
 * Tests CLayoutList with fixed-size rows. It covers stacking visible rows, painting only rows in
 * view, row tops and hit tests, scrolling into view, keyboard moves and paging, selection display
 * off, horizontal scrolling off and colour lightening. CFixedRow counts measure calls and records
 * its paint rectangles; CRecordingList records the callbacks and the background alternation. Each
 * test lays out a 200 by 100 client and paints into a memory DC shifted by the view start.
 */
#include "ui/components/LayoutList.h"

#include <wx/dcmemory.h>

#include <vector>

#include "ui/components/tests/ComponentTest.h"

namespace plv::components {
namespace {

class CFixedRow : public vexa::CObject, public ILayoutListItem {
public:
    // Rows are shown unless told otherwise.
    CFixedRow(int width, int height, bool shown = true) : fixed(width, height), visible(shown) {}
    wxSize measure(wxDC&) override {
        ++measures;
        return fixed;
    }
    void paint(wxDC&, const wxRect& rect, int) override { painted.push_back(rect); }
    // The two-argument paint forwards as row 0.
    void paint(wxDC& dc, const wxRect& rect) override { paint(dc, rect, 0); }
    bool isSelected() override { return selected; }
    void setSelected(bool value) override { selected = value; }
    wxSize getSize() override { return size; }
    void setSize(const wxSize& value) override { size = value; }
    bool needsLayout() override { return layout; }
    void setNeedsLayout(bool value) override { layout = value; }
    bool isVisible() override { return visible; }
    void setVisible(bool value) override { visible = value; }

    wxSize fixed;
    wxSize size{0, 0};
    bool visible;
    bool selected = false;
    bool layout = true;
    int measures = 0;
    std::vector<wxRect> painted;
};

class CRecordingList : public CLayoutList {
public:
    using CLayoutList::CLayoutList;
    void onItemActivated(int row) override { activated.push_back(row); }
    void onItemDeleteKey(int row) override { deleted.push_back(row); }
    void onSelectionChanged(int row) override { changed.push_back(row); }
    // Records the alternation flag, then draws the default background.
    void paintItemBackground(wxDC& dc, const wxRect& rect, ILayoutListItem* item, bool alternate) override {
        alternates.push_back(alternate);
        CLayoutList::paintItemBackground(dc, rect, item, alternate);
    }
    std::vector<int> activated, deleted, changed;
    std::vector<bool> alternates;
};

class LayoutListTest : public test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        if (IsSkipped()) return;
        list = new CRecordingList(frame, 100, wxPoint(0, 0), wxSize(200, 100));
        // Sets the client area itself to 200 by 100, whatever the borders take.
        list->SetClientSize(200, 100);
    }

    // Rows 30 high; `hidden` lists the invisible ones.
    void fill(int count, std::vector<int> hidden = {}, int width = 150) {
        for (int i = 0; i < count; ++i) {
            bool shown = std::find(hidden.begin(), hidden.end(), i) == hidden.end();
            // Widths grow by one per row: fill(2, {}, 900) gives 900 and 901, so the widest row
            // sets the virtual width.
            rows.push_back(vexa::makeObject<CFixedRow>(width + i, 30, shown));
            list->appendItem(rows.back());
        }
        // Painting runs the layout, so sizes and virtual size are known afterwards.
        paint();
    }

    void paint() {
        wxBitmap bitmap(200, 100, 32);
        wxMemoryDC dc(bitmap);
        const wxSize start = list->getViewStartPixels();
        // The origin is shifted by the scroll position, so rows are painted at their virtual
        // coordinates, as in the window.
        dc.SetDeviceOrigin(-start.x, -start.y);
        list->layoutAndPaint(dc);
    }

    void key(int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
    }

    int viewTop() { return list->getViewStartPixels().y; }

    CRecordingList* list = nullptr;
    std::vector<vexa::P<CFixedRow>> rows;
};

TEST_F(LayoutListTest, LaysOutVisibleRowsWithoutGapsAndPaintsOnlyThoseInView) {
    fill(8, {1});
    // Seven visible rows of 30 give 210; the hidden row is never measured.
    EXPECT_EQ(list->getVirtualSize().y, 7 * 30);
    EXPECT_EQ(rows[1]->measures, 0);
    // 100 pixels show rows 0, 2, 3 and part of 4.
    std::vector<size_t> painted;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i]->painted.empty()) painted.push_back(i);
    EXPECT_EQ(painted, (std::vector<size_t>{0, 2, 3, 4}));
    // Row 2 starts at 30 because row 1 is hidden, and it spans the whole client width, not its own
    // 152.
    EXPECT_EQ(rows[2]->painted[0], wxRect(0, 30, 200, 30));
    // The hidden row does not disturb the alternation.
    EXPECT_EQ(list->alternates, (std::vector<bool>{false, true, false, true}));

    struct Case {
        int row, top;
    } tops[] = {{0, 0}, {1, 30}, {2, 30}, {3, 60}, {7, 180}};
    for (const auto& c : tops) EXPECT_EQ(list->getRowTop(c.row), c.top) << c.row;
    struct Hit {
        int x, y, row;
    } hits[] = {{5, 5, 0}, {5, 30, 2}, {5, 95, 4}, {5, 130, -1}, {5, 500, -1}};
    // y = 95 falls in row 4, which covers 90 to 119.
    for (const auto& h : hits) EXPECT_EQ(list->hitTest(h.x, h.y), h.row) << h.y;

    for (auto& row : rows) row->painted.clear();
    paint();
    // The second paint does not measure again because the first cleared each row's layout flag.
    EXPECT_EQ(rows[0]->measures, 1) << "measured once per change";
    list->setAllItemsNeedLayout(true);
    paint();
    EXPECT_EQ(rows[0]->measures, 2);
}

TEST_F(LayoutListTest, ScrollsRowsIntoViewByTheirTopOrWithTheBottomMargin) {
    fill(10);
    const int clientHeight = list->GetClientSize().y;
    list->scrollToItem(5, false);
    // Row 5 spans 150 to 180; adding the 27-pixel margin and taking away the client height gives
    // 207 - 100 = 107.
    EXPECT_EQ(viewTop(), 150 + 30 + 27 - clientHeight);
    list->scrollToItem(5, false);
    EXPECT_EQ(viewTop(), 150 + 30 + 27 - clientHeight) << "a row fully in view stays";
    list->scrollToItem(1, true);
    // Scrolling by the top puts row 1's top, 30, at the top of the view.
    EXPECT_EQ(viewTop(), 30);
    list->scrollToItem(9, false);
    // Ten rows make 300 pixels, so the view can start no lower than 200.
    EXPECT_EQ(viewTop(), 300 - clientHeight) << "clamped to the last page";
}

TEST_F(LayoutListTest, KeysMoveTheSelectionOverVisibleRowsOnly) {
    fill(6, {1, 2, 5});
    struct Step {
        int key;
        int selection;
    } steps[] = {{WXK_DOWN, 0}, {WXK_DOWN, 3}, {WXK_DOWN, 4}, {WXK_DOWN, 4}, {WXK_UP, 3},
                 {WXK_UP, 0},   {WXK_UP, 0},   {WXK_END, 5},  {WXK_HOME, 0}};
    // The first Down with no selection picks row 0; Up and Down skip the hidden rows 1 and 2 and
    // stop at row 4, since row 5 is hidden.
    for (const auto& s : steps) {
        key(s.key);
        EXPECT_EQ(list->getSelection(), s.selection) << "after key " << s.key;
    }
    EXPECT_FALSE(rows[1]->selected);
    key(WXK_RETURN);
    key(WXK_DELETE);
    // Return and Delete report the selected row.
    EXPECT_EQ(list->activated, (std::vector<int>{0}));
    EXPECT_EQ(list->deleted, (std::vector<int>{0}));
}

TEST_F(LayoutListTest, PagesByTheRowsThatFitTheView) {
    fill(10);
    list->select(0);
    key(WXK_PAGEDOWN);
    // From 0, a page moves two rows down; from 2 it reaches 4.
    EXPECT_EQ(list->getSelection(), 2) << "rows 0 to 2 fit fully into 100 pixels";
    key(WXK_PAGEDOWN);
    EXPECT_EQ(list->getSelection(), 4);
    key(WXK_PAGEUP);
    EXPECT_EQ(list->getSelection(), 2);
    // With no selection, paging has no row to start from.
    list->setSelection(-1);
    key(WXK_PAGEDOWN);
    EXPECT_EQ(list->getSelection(), -1) << "nothing to page from";
}

TEST_F(LayoutListTest, OneRowScrollsInsteadOfMovingAndAnEmptyListHasNoSelection) {
    EXPECT_EQ(list->getSelection(), -1);
    key(WXK_RETURN);
    // Return on an empty list reports -1.
    EXPECT_EQ(list->activated, (std::vector<int>{-1}));

    fill(1);
    // The row grows to 400 after the first layout; setting its flag makes the next paint measure
    // it again.
    rows[0]->fixed = wxSize(150, 400);
    rows[0]->layout = true;
    paint();
    key(WXK_DOWN);
    EXPECT_EQ(list->getSelection(), -1);
    // With one row taller than the view, Down scrolls instead of selecting; Up scrolls back to 0.
    EXPECT_EQ(viewTop(), 16);
    key(WXK_UP);
    EXPECT_EQ(viewTop(), 0);
}

TEST_F(LayoutListTest, SelectionDisplayOffStillReportsButMarksNothing) {
    fill(3);
    list->setSelectable(false);
    // Selecting the same row twice reports both times, as the recorded 1, 1 shows.
    list->select(1);
    list->select(1);
    EXPECT_EQ(list->getSelection(), 1);
    EXPECT_FALSE(rows[1]->selected);
    EXPECT_EQ(list->changed, (std::vector<int>{1, 1}));
    list->setSelectable(true);
    list->select(2);
    EXPECT_TRUE(rows[2]->selected);
}

TEST_F(LayoutListTest, HorizontalScrollingOffReportsNoWidthAndColoursAreLightened) {
    fill(2, {}, 900);
    // The widest row is 900 + 1 pixels.
    EXPECT_EQ(list->getVirtualSize().x, 901);
    list->setHorizontalScrolling(false);
    list->setAllItemsNeedLayout(true);
    paint();
    // Once horizontal scrolling is off and layout runs again, the width falls to the 200-pixel
    // client.
    EXPECT_EQ(list->getVirtualSize().x, 200) << "no wider than the client";
    // Each channel is multiplied by 1.3 and capped at 255: 100 gives 130, 200 gives 260 capped to
    // 255, and 10 gives 13.
    EXPECT_EQ(CLayoutList::lightenColour(wxColour(100, 200, 10), 1.3), wxColour(130, 255, 13));
}

}  // namespace
}  // namespace plv::components
