// Painters of list views, trees and list boxes, and of list headers. The
// controls paint themselves; these painters draw items, tree items, group
// headers and scroll-bar parts when the control asks for them by a
// custom-draw notification, draw a one-pixel border, and keep the scroll
// bars in step.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <wx/bitmap.h>

#include "ui/common/SkinnedPainterBase.h"

namespace common::skin {

inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_REFRESH_LIST = 0x1634;
inline constexpr UINT LVM_DELETEITEM = 0x1008;
inline constexpr UINT LVM_DELETEALLITEMS = 0x1009;
inline constexpr UINT LVM_SETITEMCOUNT = 0x102F;
inline constexpr UINT LVM_INSERTITEMW = 0x104D;
inline constexpr UINT LVM_EDITLABELW = 0x1076;
inline constexpr UINT TVM_DELETEITEM = 0x1101;
inline constexpr UINT TVM_INSERTITEMW = 0x1132;
inline constexpr UINT TVM_EDITLABELW = 0x1141;
inline constexpr int HDN_ITEMCHANGINGW = -320;
inline constexpr int HDN_ENDTRACKW = -327;
inline constexpr int SCROLLKIT_DRAW = -4095;

inline constexpr int SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBTRACK = 5, SB_TOP = 6,
                     SB_BOTTOM = 7;

// The scroll state of one bar.
struct CScrollInfo {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
};

// Where a scroll request moves a bar: by line, page, to a thumb position, to
// the top or the bottom, kept within the bar's range.
int scrolledPosition(const CScrollInfo& info, WPARAM request);

// A custom-draw notification (lParam of msg::Notify with NM_CUSTOMDRAW or the
// scroll-bar kit's drawing code).
struct CCustomDraw {
    CNotifyHeader header;
    DWORD stage = 0;
    wxDC* dc = nullptr;
    wxRect rect;
    UINT_PTR item = 0;
    UINT state = 0;
    // Scroll-bar parts: 0, 1 arrows, 2, 3 page areas, 5 thumb; bar 1 is the
    // vertical one.
    int part = 0;
    int bar = 0;
};

// What a list item shows, column by column.
struct CListItem {
    wxRect rect;
    bool selected = false;
    bool focused = false;
    bool checkBoxes = false;
    bool checked = false;
    const wxBitmap* icon = nullptr;
    // Column boxes (left edge and width), texts and alignments (0 left, 1
    // right, 2 centre).
    std::vector<wxRect> columns;
    std::vector<wxString> texts;
    std::vector<int> formats;
    bool editing = false;
};

struct CTreeItem {
    wxRect rect;
    wxRect textRect;
    wxRect button;  // empty without an expand button
    bool expanded = false;
    bool selected = false;
    bool editing = false;
    wxString text;
};

class CSkinnedListViewPainter : public CSkinnedPainterBase {
public:
    // Type 0 list view, 1 tree, 2 list box.
    CSkinnedListViewPainter(ISkin* skin, int32_t type);

    void paintToDc(wxWindow*, const wxSize&, wxDC&) override {}
    LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void onPostMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void forgetWindow(wxWindow* window) override;

    void drawListItem(wxDC& dc, const CListItem& item);
    void drawTreeItem(wxDC& dc, const CTreeItem& item);
    void drawGroupHeader(wxDC& dc, const wxRect& rect, const wxString& text, UINT state, int itemCount);
    void drawScrollPart(wxDC& dc, const wxRect& rect, int part, UINT state, int bar, bool mouseOver);
    void drawBorder(wxDC& dc, const wxSize& size);
    // Scrolls the window's bar by the request.
    void scroll(wxWindow* window, int bar, WPARAM request);
    void syncScrollBars(wxWindow* window);
    int32_t getType() const { return type; }
    bool isRefreshPosted() const { return refreshPosted; }

private:
    void postRefresh(wxWindow* window, WPARAM wParam);
    void paintListItem(wxWindow* window, const CCustomDraw& draw);
    int lineSize(wxWindow* window, int bar);

    int32_t type;
    CSkinImage thumbNormal, thumbHover, thumbPressed;
    std::unique_ptr<wxBitmap> arrowBitmaps[3];
    wxSize arrowSize;
    std::unique_ptr<wxBitmap> checkBitmaps[2];
    int checkSize = 0;
    std::unique_ptr<wxBitmap> expanders[2];
    int expanderSize = 0;
    std::map<wxWindow*, UINT_PTR> editing;
    bool refreshPosted = false;
};

class CSkinnedListViewHeaderPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    // The header of the list control the window belongs to (its parent).
    void paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) override;
};

}  // namespace common::skin
