/*
 * Base for skinned painters, with message hooks that run before and after the control's own
 * handling. onPreMessage first lets filterMessage forward list and tree notifications back to
 * their source control and drive timer-based animations, then handles painting, background erasing
 * and control colours. Paint output is built in a cached bitmap and blitted, except for
 * transparent windows. Animations live in a per-window map keyed by window, and each record pairs
 * a random timer id with a timer handle; forgetWindow and the destructor kill any live timer so no
 * tick reaches a removed record.
 */
#include "ui/common/SkinnedPainterBase.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/treectrl.h>
#include <wx/window.h>

#include <vector>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/Random.h"
#include "framework/core/TimeManager.h"
#include "ui/common/GlobalBitmapCache.h"
#include "wxutil/src/wxutil/WxString.h"

namespace common::skin {

namespace {

int64_t nowMillis() { return vexa::get<vexa::ITimeManager>()->getCurrentTimeMillis(); }

// Never 0, which marks a record without a timer.
UINT_PTR newTimerId() {
    // The id is compared with the timer message's wParam in filterMessage, and the loop redraws so
    // 0 can keep meaning "no timer".
    auto& random = vexa::get<vexa::CMersenneTwisterRandomNumberGenerator>();
    UINT_PTR id = 0;
    while (id == 0) id = random->nextUInt32();
    return id;
}

}  // namespace

CSkinnedPainterBase::CSkinnedPainterBase(ISkin* skin) : skin(skin) {}

CSkinnedPainterBase::~CSkinnedPainterBase() {
    // Timers of windows that still live would tick into a painter that is gone.
    for (auto& [window, animation] : animations)
        if (animation.timerHandle) skinTimers().killTimer(window, animation.timerHandle);
}

LRESULT CSkinnedPainterBase::onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                          bool& handled) {
    // A handled filter result wins over every case below, so forwarded notifications and animation
    // ticks never reach the paint handling.
    LRESULT result = filterMessage(window, message, wParam, lParam, handled);
    if (handled) return result;
    switch (message) {
        case msg::SetFocus:
            if (window) window->Refresh(false);
            return 0;
        case msg::Enable:
        case msg::UpdateUiState:
            if (window) window->Refresh(false);
            handled = true;
            return 1;
        case msg::Paint:
            if (!window) return 0;
            paint(window);
            handled = true;
            return 0;
        case msg::EraseBackground:
            handled = true;
            return 1;
        case msg::NcPaint:
            handled = true;
            return 0;
        case msg::CtlColorEdit:
        case msg::CtlColorStatic:
            // wParam carries the child window whose colours are being asked for.
            return onCtlColor(message, reinterpret_cast<wxWindow*>(wParam), handled);
        default:
            return 0;
    }
}

// Transparent windows are painted straight onto the target without a background fill, so what lies
// beneath stays visible. Other windows get the skin background and content in a cached bitmap of
// the window's size, then one blit. paintTarget is used when set; otherwise a paint DC lives for
// this call only.
void CSkinnedPainterBase::paint(wxWindow* window) {
    const wxSize size = window->GetSize();
    wxDC* target = paintTarget();
    if (isTransparent(window)) {
        std::unique_ptr<wxPaintDC> own;
        if (!target) target = (own = std::make_unique<wxPaintDC>(window)).get();
        target->SetFont(getSkinFont());
        paintToDc(window, size, *target);
        return;
    }
    wxBitmap* bitmap = vexa::get<CGlobalBitmapCache>()->getBitmap(size);
    {
        // The memory DC is closed at the end of this scope so the bitmap is released before the
        // second memory DC below selects it for the blit.
        wxMemoryDC memory(*bitmap);
        fillBackground(window, memory);
        memory.SetFont(getSkinFont());
        paintToDc(window, size, memory);
    }
    std::unique_ptr<wxPaintDC> own;
    if (!target) target = (own = std::make_unique<wxPaintDC>(window)).get();
    wxMemoryDC source(*bitmap);
    target->Blit(0, 0, size.x, size.y, &source, 0, 0, wxCOPY, false);
}

void CSkinnedPainterBase::onPostMessage(wxWindow* window, UINT message, WPARAM, LPARAM) {
    if (message == msg::SetText || message == msg::WindowPosChanging) repaintWindow(window);
}

void CSkinnedPainterBase::setPreviousWndProc(SkinWndProc procedure) { previousWndProc = procedure; }

LRESULT CSkinnedPainterBase::callPrevious(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto mapping = findProcMapping(window);
    return callWindowProc(mapping ? mapping->previousWndProc : previousWndProc, window, message, wParam, lParam);
}

// The buffer holds length + 1 zeroed units, so the text stays terminated even if fewer characters
// arrive. Every '&' is removed from the result.
wxString CSkinnedPainterBase::getWindowText(wxWindow* window) {
    const LRESULT length = sendMessage(window, msg::GetTextLength, 0, 0);
    std::vector<char16_t> buffer(size_t(std::max<LRESULT>(length, 0)) + 1, 0);
    sendMessage(window, msg::GetText, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    std::u16string text(buffer.data());
    std::erase(text, u'&');
    return vexa::toWxString(vexa::String::fromU16(text));
}

wxFont CSkinnedPainterBase::getSkinFont() { return createSkinFont(skin.get(), 0); }

void CSkinnedPainterBase::forgetWindow(wxWindow* window) {
    auto found = animations.find(window);
    if (found == animations.end()) return;
    if (found->second.timerHandle) skinTimers().killTimer(window, found->second.timerHandle);
    animations.erase(found);
}

wxColour CSkinnedPainterBase::getSkinColour(int32_t index) { return common::skin::getSkinColour(skin.get(), index); }

wxColour CSkinnedPainterBase::getSkinColour(wxWindow* window, int32_t index) {
    // Inside a notebook at any ancestor level, background colour 2 is swapped for 6.
    if (index == 2 && isInTabControl(window)) index = 6;
    return getSkinColour(index);
}

void CSkinnedPainterBase::fillBackground(wxWindow* window, wxDC& dc) {
    if (!window) return;
    const wxSize size = window->GetSize();
    const wxColour colour = getSkinColour(window, 2);
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, size.x, size.y);
}

// Always handled. The returned value is a pointer to a brush this painter owns, created the first
// time edits or statics ask. Child windows also get skin colours, 36 and 35 for edits and 2 and 0
// for statics.
LRESULT CSkinnedPainterBase::onCtlColor(UINT message, wxWindow* child, bool& handled) {
    handled = true;
    if (message == msg::CtlColorEdit) {
        if (!editBrush) editBrush = std::make_unique<wxBrush>(getSkinColour(36), wxBRUSHSTYLE_SOLID);
        if (child) {
            child->SetBackgroundColour(getSkinColour(36));
            child->SetForegroundColour(getSkinColour(35));
        }
        return reinterpret_cast<LRESULT>(editBrush.get());
    }
    if (!staticBrush) staticBrush = std::make_unique<wxBrush>(getSkinColour(2), wxBRUSHSTYLE_SOLID);
    if (child) {
        child->SetBackgroundColour(getSkinColour(2));
        child->SetForegroundColour(getSkinColour(0));
    }
    return reinterpret_cast<LRESULT>(staticBrush.get());
}

LRESULT CSkinnedPainterBase::filterMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                           bool& handled) {
    // Sending the notification to its source can come back into this painter; while reflecting,
    // the message passes through untouched instead of being forwarded again.
    if (reflecting) return 0;
    if (message == msg::Notify) {
        const auto* header = reinterpret_cast<const CNotifyHeader*>(lParam);
        if (!header || !header->from) return 0;
        const bool listOrTree =
            dynamic_cast<wxListCtrl*>(header->from) != nullptr || dynamic_cast<wxTreeCtrl*>(header->from) != nullptr;
        const int code = header->code;
        if (!listOrTree ||
            (code != NM_CUSTOMDRAW && code != HDN_TRACKW && code != LVN_ENDLABELEDITW && code != TVN_ENDLABELEDITW))
            return 0;
        // Label-edit endings are forwarded but not marked handled, so the caller's own handling
        // still runs, as in the list painter's end-edit branch.
        handled = code != LVN_ENDLABELEDITW && code != TVN_ENDLABELEDITW;
        reflecting = true;
        const LRESULT result = sendMessage(header->from, msg::Notify, wParam, lParam);
        reflecting = false;
        return result;
    }
    if (message == msg::Timer) {
        // operator[] creates an empty record for an unknown window, whose timerId 0 makes the tick
        // return 1 unhandled.
        CAnimation& animation = animations[window];
        if (wParam != animation.timerId || animation.timerId == 0) return 1;
        // t is the elapsed fraction of the duration, and a duration of 0 or less jumps straight to
        // 1. For example, duration 200 and 250 ms elapsed give 1.25: the animation stops, its
        // finish runs, and then step runs once with t clamped to 1.
        double t = animation.duration > 0 ? double(nowMillis() - animation.startTime) / animation.duration : 1.0;
        if (t < 0) t = 0;
        // The step may start a new animation that replaces this record.
        auto step = animation.step;
        if (t > 1) {
            stopAnimation(window);
            t = 1;
        }
        if (step) step(t);
        handled = true;
        return 0;
    }
    return 0;
}

// Any running animation of the window is stopped first, which runs its finish callback before the
// new record is filled. Ticks come every 50 ms.
void CSkinnedPainterBase::startAnimation(wxWindow* window, int32_t duration, std::function<void(double)> step,
                                         std::function<void()> finish) {
    stopAnimation(window);
    CAnimation& animation = animations[window];
    animation.timerId = newTimerId();
    animation.startTime = nowMillis();
    animation.duration = duration;
    animation.step = std::move(step);
    animation.finish = std::move(finish);
    animation.timerHandle = skinTimers().setTimer(window, animation.timerId, 50);
}

void CSkinnedPainterBase::stopAnimation(wxWindow* window) {
    auto found = animations.find(window);
    if (found == animations.end() || found->second.timerHandle == 0) return;
    CAnimation& animation = found->second;
    skinTimers().killTimer(window, animation.timerHandle);
    // Ids are cleared before finish runs, so isAnimating is false inside it and an animation
    // started there is not killed afterwards.
    animation.timerId = 0;
    animation.timerHandle = 0;
    // The finish callback may start the next animation of the window.
    auto finish = std::move(animation.finish);
    animation.finish = nullptr;
    if (finish) finish();
}

bool CSkinnedPainterBase::isAnimating(wxWindow* window) const {
    auto found = animations.find(window);
    return found != animations.end() && found->second.timerHandle != 0;
}

// Hover changes are detected only when a paint message arrives, comparing the stored state (false
// for a new window) with the current mouse position.
LRESULT CSkinnedMouseHoverPainter::onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                                bool& handled) {
    if (message == msg::Paint) {
        bool& wasHovered = hovered[window];
        const bool over = isMouseOver(window);
        if (wasHovered && !over) {
            wasHovered = false;
            onMouseLeave(window);
        } else if (!wasHovered && over) {
            wasHovered = true;
            onMouseEnter(window);
        }
    }
    return CSkinnedPainterBase::onPreMessage(window, message, wParam, lParam, handled);
}

void CSkinnedMouseHoverPainter::forgetWindow(wxWindow* window) {
    CSkinnedPainterBase::forgetWindow(window);
    hovered.erase(window);
}

bool isInTabControl(wxWindow* window) {
    for (; window; window = window->GetParent())
        if (dynamic_cast<wxNotebook*>(window)) return true;
    return false;
}

// Requires the window's own enabled flag and the enabled state that includes its parents.
bool isWindowEnabled(wxWindow* window) { return window && window->IsThisEnabled() && window->IsEnabled(); }

// A window holding the mouse capture counts as hovered even when the pointer is outside it.
bool isMouseOver(wxWindow* window) {
    if (!window) return false;
    if (window->HasCapture()) return true;
    return window->GetScreenRect().Contains(mousePosition());
}

bool isTransparent(wxWindow* window) { return (getWindowLong(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0; }

}  // namespace common::skin
