// The base of every skin painter: turns the messages that concern a
// control's look into painting from the skin (double-buffered through the
// shared scratch bitmap), answers the colour requests of children, reflects
// list and tree notifications back to their control and runs fades on window
// timers. One painter serves every window of its type, so per-window state
// lives in maps keyed by window, dropped when the window goes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "ui/common/Skin.h"
#include "ui/common/SkinWindow.h"

class wxDC;
class wxWindow;

namespace common::skin {

// The notification header of msg::Notify (lParam points at it).
struct CNotifyHeader {
    wxWindow* from = nullptr;
    UINT_PTR id = 0;
    int code = 0;
};
inline constexpr int NM_CUSTOMDRAW = -12;
inline constexpr int HDN_TRACKW = -328;
inline constexpr int LVN_ENDLABELEDITW = -176;
inline constexpr int TVN_ENDLABELEDITW = -460;

class CSkinnedPainterBase {
public:
    struct CAnimation {
        UINT_PTR timerId = 0;
        UINT_PTR timerHandle = 0;
        int64_t startTime = 0;
        int32_t duration = 0;
        std::function<void(double)> step;
        std::function<void()> finish;
    };

    explicit CSkinnedPainterBase(ISkin* skin);
    CSkinnedPainterBase(const CSkinnedPainterBase&) = delete;
    CSkinnedPainterBase& operator=(const CSkinnedPainterBase&) = delete;
    virtual ~CSkinnedPainterBase();

    // Draws the whole window at (0, 0); the skin font is selected and, unless
    // the window is transparent, the background is filled.
    virtual void paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) = 0;
    virtual LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual void onPostMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void setPreviousWndProc(SkinWndProc procedure);
    // The text with every "&" removed.
    virtual wxString getWindowText(wxWindow* window);
    virtual wxFont getSkinFont();
    // The window is gone: its timer stops and its state is dropped.
    virtual void forgetWindow(wxWindow* window);

    wxColour getSkinColour(int32_t index);
    // Inside a notebook the background colour 2 becomes 6.
    wxColour getSkinColour(wxWindow* window, int32_t index);
    void fillBackground(wxWindow* window, wxDC& dc);
    // Colours a child edit or static control; the answer is the painter's
    // brush for that kind of child.
    LRESULT onCtlColor(UINT message, wxWindow* child, bool& handled);
    LRESULT filterMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    void startAnimation(wxWindow* window, int32_t duration, std::function<void(double)> step,
                        std::function<void()> finish);
    void stopAnimation(wxWindow* window);
    bool isAnimating(wxWindow* window) const;

    ISkin* getSkin() const { return skin.get(); }
    // The procedure the window chains to: its own record's, so that a message
    // to another window in between cannot change it.
    LRESULT callPrevious(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    bool reflecting = false;
    vexa::P<ISkin> skin;
    std::unique_ptr<wxBrush> editBrush;
    std::unique_ptr<wxBrush> staticBrush;
    SkinWndProc previousWndProc = nullptr;
    std::map<wxWindow*, CAnimation> animations;

private:
    void paint(wxWindow* window);
};

class CSkinnedMouseHoverPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;

    LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void forgetWindow(wxWindow* window) override;
    virtual void onMouseEnter(wxWindow* window) = 0;
    virtual void onMouseLeave(wxWindow* window) = 0;

protected:
    std::map<wxWindow*, bool> hovered;
};

bool isInTabControl(wxWindow* window);
bool isWindowEnabled(wxWindow* window);
bool isMouseOver(wxWindow* window);
bool isTransparent(wxWindow* window);

}  // namespace common::skin
