// Painters of progress bars, notebooks, status bars, static lines, sliders,
// up-down buttons, edit fields, menus, choices, panels, group boxes and
// every other window. On this platform they read a control's state from the
// toolkit control itself (position, range, tabs, fields).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include <wx/bitmap.h>

#include "ui/common/SkinnedButtonPainters.h"

class wxMenuItem;

namespace common::skin {

class CBaseSkinMessageOverride;

inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_MENUCHAR = 0x0120;
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT TBM_SETPOS = 0x0405;
inline constexpr UINT CB_SETCURSEL = 0x014E;

// An owner-drawn menu item to draw (lParam of WM_DRAWITEM).
struct CDrawItemInfo {
    UINT controlType = 1;  // 1: a menu
    UINT id = 0;
    UINT state = 0;
    wxDC* dc = nullptr;
    wxRect rect;
    wxMenuItem* item = nullptr;
};

// An owner-drawn menu item to measure (lParam of WM_MEASUREITEM).
struct CMeasureItemInfo {
    UINT controlType = 1;
    UINT id = 0;
    int width = 0;
    int height = 0;
    wxMenuItem* item = nullptr;
};

// Draws a bitmap turned clockwise by quarter turns, with its alpha.
void drawTurnedBitmap(wxDC& dc, const wxBitmap& bitmap, int quarterTurns, int x, int y);

class CSkinnedProgressBarPainter : public CSkinnedPainterBase {
public:
    explicit CSkinnedProgressBarPainter(ISkin* skin);
    void paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) override;
    // The bar after the last paint, for tests.
    const wxBitmap* getComposed() const { return composed.get(); }

private:
    CSkinImage track, bar, overlay;
    std::unique_ptr<wxBitmap> scaledOverlay, composed;
    int low = 0, high = 0, position = 0;
};

class CSkinnedNotebookPainter : public CSkinnedPainterBase {
public:
    explicit CSkinnedNotebookPainter(ISkin* skin);
    ~CSkinnedNotebookPainter() override;
    void paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) override;
    // The tab rectangles this painter lays out (the toolkit's own tabs are
    // not reachable): one after the other from the left, text wide plus
    // padding.
    std::vector<wxRect> tabRectangles(wxWindow* window, wxDC& dc);

private:
    std::shared_ptr<CBaseSkinMessageOverride> registry;
};

class CSkinnedStatusBarPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) override;
};

class CSkinnedStaticLinePainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) override;
    LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
};

class CSkinnedTrackBarPainter : public CSkinnedPainterBase {
public:
    explicit CSkinnedTrackBarPainter(ISkin* skin);
    void paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) override;
    LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void onPostMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CSkinImage track, filled, thumb;
};

class CSkinnedUpDownControlPainter : public CSkinnedPainterBase {
public:
    explicit CSkinnedUpDownControlPainter(ISkin* skin);
    void paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) override;
    LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void forgetWindow(wxWindow* window) override;

    // 0 none, 1 the top or left half, 2 the other.
    int getPressedHalf() const { return pressedHalf; }
    int getHoveredHalf() const { return hoveredHalf; }

private:
    int halfAt(wxWindow* window, LPARAM position) const;

    CSkinImage normal, hover, pressed, disabled;
    int pressedHalf = 0;
    int hoveredHalf = 0;
    bool tracking = false;
    std::unique_ptr<wxBitmap> composed;
    std::map<std::pair<int, int>, std::array<std::unique_ptr<wxBitmap>, 4>> arrows;
};

class CSkinnedEditPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paintToDc(wxWindow*, const wxSize&, wxDC&) override {}
    LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // The 2-pixel frame the edit field gets around its text.
    void drawBorder(wxDC& dc, const wxSize& size);
};

class CSkinnedMenuPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paintToDc(wxWindow*, const wxSize&, wxDC&) override {}
    LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    wxFont getSkinFont() override;
};

class CSkinnedChoicePainter : public CSkinnedButtonPainter {
public:
    explicit CSkinnedChoicePainter(ISkin* skin);
    void paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) override;
    LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void onPostMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam) override;
    wxString getWindowText(wxWindow* window) override;

private:
    CSkinImage arrow;
};

class CSkinnedPanelPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paintToDc(wxWindow*, const wxSize&, wxDC&) override {}
    LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
};

class CSkinnedDummyPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paintToDc(wxWindow*, const wxSize&, wxDC&) override {}
    LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
};

class CSkinnedGroupBoxPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) override;
    LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void onPostMessage(wxWindow*, UINT, WPARAM, LPARAM) override {}
    void forgetWindow(wxWindow* window) override;

private:
    const wxString& rememberLabel(wxWindow* window);

    std::map<wxWindow*, wxString> labels;
    bool readingLabel = false;
};

}  // namespace common::skin
