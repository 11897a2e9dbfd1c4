// The owner-drawn, pixel-scrolled list on which every entry list is built:
// rows that measure and paint themselves, laid out one below the other.
#pragma once

#include <vector>

#include <wx/colour.h>
#include <wx/scrolwin.h>

#include "framework/core/Object.h"

namespace plv::components {

class ILayoutListItem : public virtual vexa::IBase {
public:
    // The row's size for the list's current settings.
    virtual wxSize measure(wxDC& dc) = 0;
    virtual void paint(wxDC& dc, const wxRect& rect, int row) = 0;
    virtual void paint(wxDC& dc, const wxRect& rect) = 0;
    virtual bool isSelected() = 0;
    virtual void setSelected(bool selected) = 0;
    virtual wxSize getSize() = 0;
    virtual void setSize(const wxSize& size) = 0;
    virtual bool needsLayout() = 0;
    virtual void setNeedsLayout(bool needs) = 0;
    // An invisible row takes no space and cannot be reached by the keys.
    virtual bool isVisible() = 0;
    virtual void setVisible(bool visible) = 0;
};

// Draws the rectangle with a brush and a pen of the colour.
void fillRectangle(wxDC& dc, const wxRect& rect, const wxColour& colour);

class CLayoutList : public wxScrolledWindow {
public:
    CLayoutList(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxPanelNameStr);
    ~CLayoutList() override;

    virtual int getItemCount();
    // Releases every row, drops the selection and scrolls to the top.
    virtual void clear();
    virtual void relayout(wxSizeEvent& event);
    virtual void onContextMenu(wxMouseEvent& event);
    // `row` is -1 when nothing is selected.
    virtual void onItemActivated(int row);
    virtual void onItemDeleteKey(int row);
    virtual void onSelectionChanged(int row);
    virtual void paintItemBackground(wxDC& dc, const wxRect& rect, ILayoutListItem* item, bool alternate);

    // Appends without refreshing.
    void appendItem(const vexa::P<ILayoutListItem>& item);
    vexa::P<ILayoutListItem> getItem(int row);
    int getSelection();
    bool hasSelection();
    // Always runs the selection, so onSelectionChanged runs again for the
    // selected row.
    void select(int row);
    void setSelection(int row);
    bool hasNextVisibleItem();
    bool hasPreviousVisibleItem();
    // The newly selected row, or -1 with nothing changed.
    int selectNextVisibleItem();
    int selectPreviousVisibleItem();
    void scrollToItem(int row, bool alignTop);

    // Brackets nest; the closing one repaints once.
    void beginUpdate();
    void endUpdate();
    bool isFrozenForUpdate() const { return updateFreeze > 0; }

    void setItemNeedsLayout(int row, bool needs);
    void setAllItemsNeedLayout(bool needs);
    void setSelectable(bool selectable);
    bool isSelectable() const { return selectionDisplay; }
    void setHorizontalScrolling(bool on) { horizontalScrolling = on; }
    // The virtual size as stored at the last change of the content extent;
    // (-1, -1) before the first.
    wxSize getVirtualSize() const { return wxSize(virtualWidth, virtualHeight); }
    wxSize getViewStartPixels() const;
    int getRowTop(int row);
    // The row under a point in content coordinates, -1 for none.
    int hitTest(int x, int y);
    bool isRowInView(int rowTop, ILayoutListItem* item, bool fully);
    static wxColour lightenColour(const wxColour& colour, double factor);

    // Measures the rows that need it and paints those in view onto `dc`,
    // whose origin already reflects the scroll position.
    void layoutAndPaint(wxDC& dc);

    void OnDraw(wxDC& dc) override;

    static constexpr int scrollStep = 16;
    static constexpr int bottomScrollMargin = 27;

protected:
    void handleKey(wxKeyEvent& event);

    bool selectionDisplay = true;
    wxColour selectionColour;
    wxColour alternateColour{240, 240, 240, 255};
    int scrollUnit = 1;
    int selection = -1;
    int virtualHeight = -1;
    int virtualWidth = -1;
    int updateFreeze = 0;
    bool horizontalScrolling = true;
    std::vector<vexa::P<ILayoutListItem>> items;
    int lastContentWidth = 0;
    int lastContentHeight = 0;

private:
    void onSize(wxSizeEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftDoubleClick(wxMouseEvent& event);
    void onMouseWheel(wxMouseEvent& event);
    void onRightDown(wxMouseEvent& event);
    void scrollByPixels(int dx, int dy);
    void pageDown(int sel);
    void pageUp(int sel);
    int nextVisible(int from) const;
    int previousVisible(int from) const;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace plv::components
