/*
 * Holds one record per skinned window in a process-wide map and turns toolkit events into messages
 * for the painters. attachProcMapping stores the record and, the first time for each window, binds
 * handlers that route paint, erase, focus and check changes through sendMessage. sendMessage picks
 * the window procedure of the record's kind. toolkitWindowProc is the fallback: it answers text,
 * check and button-state messages from the record or the control, and lets the toolkit handle any
 * other event in progress. Style words, timers, the paint target and the mouse position are kept
 * here so painters and tests can read or replace them.
 */
#include "ui/common/SkinWindow.h"

#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "ui/common/SkinMessageOverride.h"
#include "wxutil/src/wxutil/WxString.h"

namespace common::skin {

namespace {

// Records are shared pointers, so a copy returned by findProcMapping stays valid even if the
// window's entry is erased meanwhile.
std::unordered_map<wxWindow*, std::shared_ptr<CProcMapping>>& procMappings() {
    static std::unordered_map<wxWindow*, std::shared_ptr<CProcMapping>> mappings;
    return mappings;
}

// The toolkit event being turned into a message: the toolkit side lets the
// toolkit handle it when no painter took it.
wxEvent* currentEvent = nullptr;
// Non-null only during paintWindowTo; painters read it through paintTarget.
wxDC* currentPaintTarget = nullptr;
std::optional<wxPoint> fixedMousePosition;

struct EventScope {
    // The previous event is saved and restored, so a message sent while another event is being
    // routed hands the outer event back afterwards.
    explicit EventScope(wxEvent* event) : previous(currentEvent) { currentEvent = event; }
    ~EventScope() { currentEvent = previous; }
    wxEvent* previous;
};

bool isCheckable(wxWindow* window) {
    return dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window) ||
           dynamic_cast<wxToggleButton*>(window);
}

bool toolkitCheckState(wxWindow* window) {
    if (auto* box = dynamic_cast<wxCheckBox*>(window)) return box->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(window)) return radio->GetValue();
    if (auto* toggle = dynamic_cast<wxToggleButton*>(window)) return toggle->GetValue();
    // Controls that cannot be checked report false.
    return false;
}

// The native style word of a control, from its toolkit style: text alignment
// of buttons and static texts.
LONG_PTR nativeStyleOf(wxWindow* window) {
    const long style = window->GetWindowStyleFlag();
    if (dynamic_cast<wxAnyButton*>(window)) {
        LONG_PTR native = 0;
        if (style & wxBU_LEFT) native |= 0x100;
        if (style & wxBU_RIGHT) native |= 0x200;
        if (style & wxBU_TOP) native |= 0x400;
        if (style & wxBU_BOTTOM) native |= 0x800;
        return native;
    }
    if (dynamic_cast<wxStaticText*>(window)) {
        // Centring is tested before right alignment, so a style with both flags yields 1.
        if (style & wxALIGN_CENTRE_HORIZONTAL) return 1;
        if (style & wxALIGN_RIGHT) return 2;
        return 0;
    }
    return 0;
}

class CToolkitTimers : public ISkinTimers {
public:
    UINT_PTR setTimer(wxWindow* window, UINT_PTR id, UINT milliseconds) override {
        auto timer = std::make_unique<CWindowTimer>(window, id);
        timer->Start(int(milliseconds));
        // Handles come from a counter that starts at 1, so 0 is never returned. The caller's id
        // travels separately as the timer message's wParam.
        const UINT_PTR handle = ++lastHandle;
        timers[handle] = std::move(timer);
        return handle;
    }
    // Erasing the entry destroys the wxTimer, which stops it; the window argument is not needed
    // because handles are unique.
    bool killTimer(wxWindow*, UINT_PTR handle) override { return timers.erase(handle) != 0; }

private:
    class CWindowTimer : public wxTimer {
    public:
        CWindowTimer(wxWindow* window, UINT_PTR id) : window(window), id(id) {}
        void Notify() override {
            // A tick for a window that has lost its record is dropped instead of being sent.
            if (findProcMapping(window)) sendMessage(window, msg::Timer, id, 0);
        }

    private:
        wxWindow* window;
        UINT_PTR id;
    };

    std::map<UINT_PTR, std::unique_ptr<CWindowTimer>> timers;
    UINT_PTR lastHandle = 0;
};

std::shared_ptr<ISkinTimers>& timersInUse() {
    static std::shared_ptr<ISkinTimers> timers;
    return timers;
}

}  // namespace

std::shared_ptr<CProcMapping> findProcMapping(wxWindow* window) {
    auto found = procMappings().find(window);
    return found == procMappings().end() ? nullptr : found->second;
}

size_t procMappingCount() { return procMappings().size(); }

void attachProcMapping(wxWindow* window, std::shared_ptr<CProcMapping> mapping) {
    const bool bound = procMappings().count(window) != 0;
    // Each new record starts chained to the toolkit procedure and takes the control's current
    // check state. A record that replaces an older one keeps only the style words its caller
    // copied.
    mapping->previousWndProc = toolkitWindowProc;
    mapping->style |= nativeStyleOf(window);
    mapping->checked = toolkitCheckState(window);
    procMappings()[window] = std::move(mapping);
    // Handlers are bound only the first time, because binding again would route every event twice.
    if (bound) return;
    // Each event asks for the record when it arrives, so a window whose record
    // is gone is the toolkit's again.
    auto route = [window](wxEvent& event, UINT message, WPARAM wParam, LPARAM lParam) {
        // With no record the event is skipped, so the toolkit handles it as usual.
        if (!findProcMapping(window)) return event.Skip();
        EventScope scope(&event);
        sendMessage(window, message, wParam, lParam);
    };
    window->Bind(wxEVT_PAINT, [route](wxPaintEvent& event) { route(event, msg::Paint, 0, 0); });
    window->Bind(wxEVT_ERASE_BACKGROUND, [route](wxEraseEvent& event) { route(event, msg::EraseBackground, 0, 0); });
    window->Bind(wxEVT_SET_FOCUS, [route](wxFocusEvent& event) {
        route(event, msg::SetFocus, 0, 0);
        // Focus is always passed on to the toolkit as well, whatever the painter did with it.
        event.Skip();
    });
    // Mouse enter, leave and clicks are not routed; they only update the pushed flag and ask for a
    // repaint, so painters can redraw hover and press states.
    window->Bind(wxEVT_ENTER_WINDOW, [window](wxMouseEvent& event) {
        window->Refresh(false);
        event.Skip();
    });
    window->Bind(wxEVT_LEAVE_WINDOW, [window](wxMouseEvent& event) {
        window->Refresh(false);
        event.Skip();
    });
    window->Bind(wxEVT_LEFT_DOWN, [window](wxMouseEvent& event) {
        if (auto mapping = findProcMapping(window)) mapping->pushed = true;
        window->Refresh(false);
        event.Skip();
    });
    window->Bind(wxEVT_LEFT_UP, [window](wxMouseEvent& event) {
        if (auto mapping = findProcMapping(window)) mapping->pushed = false;
        window->Refresh(false);
        event.Skip();
    });
    // A click changed the toolkit's check state: the painters see it as the
    // check message that would have set it.
    auto checkChanged = [route, window](wxCommandEvent& event) {
        // The state is read after the toolkit changed it, so wParam carries the new value.
        route(event, msg::ButtonSetCheck, toolkitCheckState(window) ? BST_CHECKED : BST_UNCHECKED, 0);
        event.Skip();
    };
    window->Bind(wxEVT_CHECKBOX, checkChanged);
    window->Bind(wxEVT_RADIOBUTTON, checkChanged);
    window->Bind(wxEVT_TOGGLEBUTTON, checkChanged);
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        // Only the window's own destruction removes its record.
        if (event.GetEventObject() == window) {
            auto found = procMappings().find(window);
            if (found != procMappings().end()) {
                auto mapping = found->second;
                // The entry is erased before the override is told, and the local copy keeps the
                // record alive for that call.
                procMappings().erase(found);
                if (mapping->override) mapping->override->onWindowDestroyed(window);
            }
        }
        event.Skip();
    });
}

LRESULT callWindowProc(SkinWndProc procedure, wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null procedure falls back to the toolkit one, so callers may chain to a record's
    // previousWndProc without checking it.
    return (procedure ? procedure : toolkitWindowProc)(window, message, wParam, lParam);
}

LRESULT sendMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) return 0;
    auto mapping = findProcMapping(window);
    // Without a record or an override the message goes straight to the fallback, never to a
    // painter.
    if (!mapping || !mapping->override) return toolkitWindowProc(window, message, wParam, lParam);
    return windowProcOf(mapping->kind)(window, message, wParam, lParam);
}

LRESULT toolkitWindowProc(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto mapping = findProcMapping(window);
    switch (message) {
        case msg::GetTextLength:
            return LRESULT(vexa::fromWxString(window->GetLabel()).toU16().size());
        case msg::GetText: {
            const std::u16string text = vexa::fromWxString(window->GetLabel()).toU16();
            auto* buffer = reinterpret_cast<char16_t*>(lParam);
            if (!buffer || wParam == 0) return 0;
            // wParam counts the terminator. With 10 characters and wParam 5, four are copied, a
            // null is written at index 4, and 4 is returned.
            const size_t n = std::min<size_t>(text.size(), wParam - 1);
            std::copy_n(text.data(), n, buffer);
            buffer[n] = 0;
            return LRESULT(n);
        }
        case msg::SetText:
            window->SetLabel(vexa::toWxString(vexa::String::fromWCharText(reinterpret_cast<const char16_t*>(lParam))));
            return 1;
        case msg::ButtonGetCheck:
            if (!isCheckable(window)) return BST_UNCHECKED;
            // The record's state wins over the toolkit's, so a painter's ButtonSetCheck is what
            // later reads see.
            return (mapping ? mapping->checked : toolkitCheckState(window)) ? BST_CHECKED : BST_UNCHECKED;
        case msg::ButtonSetCheck: {
            const bool checked = wParam == WPARAM(BST_CHECKED);
            if (mapping) mapping->checked = checked;
            // Each toolkit control is written only when its value differs, to avoid a redundant
            // SetValue.
            if (auto* box = dynamic_cast<wxCheckBox*>(window); box && box->GetValue() != checked) box->SetValue(checked);
            if (auto* radio = dynamic_cast<wxRadioButton*>(window); radio && radio->GetValue() != checked)
                radio->SetValue(checked);
            if (auto* toggle = dynamic_cast<wxToggleButton*>(window); toggle && toggle->GetValue() != checked)
                toggle->SetValue(checked);
            return 0;
        }
        case msg::ButtonGetState: {
            LRESULT state = 0;
            if (isCheckable(window) && (mapping ? mapping->checked : toolkitCheckState(window))) state |= BST_CHECKED;
            // The pushed flag comes only from the record, so a window without one never reports as
            // pushed.
            if (mapping && mapping->pushed) state |= BST_PUSHED;
            return state;
        }
        case msg::ButtonSetState:
            if (mapping) mapping->pushed = wParam != 0;
            return 0;
        default:
            // An event no painter took goes on to the toolkit.
            if (currentEvent) currentEvent->Skip();
            return 0;
    }
}

LONG_PTR getWindowLong(wxWindow* window, int index) {
    auto mapping = findProcMapping(window);
    if (!mapping) {
        // Without a record the style word is derived from the toolkit style on every call, and the
        // extended style is 0.
        if (index == GWL_STYLE && window) return nativeStyleOf(window);
        return 0;
    }
    return index == GWL_STYLE ? mapping->style : index == GWL_EXSTYLE ? mapping->exStyle : 0;
}

LONG_PTR setWindowLong(wxWindow* window, int index, LONG_PTR value) {
    auto mapping = findProcMapping(window);
    // Nothing is stored for a window without a record, which is why the traverser attaches before
    // it writes style words.
    if (!mapping) return 0;
    LONG_PTR& word = index == GWL_STYLE ? mapping->style : mapping->exStyle;
    if (index != GWL_STYLE && index != GWL_EXSTYLE) return 0;
    const LONG_PTR previous = word;
    word = value;
    // The old word is returned, so callers can restore it.
    return previous;
}

bool paintWindowTo(wxWindow* window, wxDC& dc) {
    if (!findProcMapping(window)) return false;
    wxDC* previous = currentPaintTarget;
    currentPaintTarget = &dc;
    // The paint message goes through the normal routing while the target is set, and the previous
    // target is put back afterwards, so nested paints unwind correctly.
    sendMessage(window, msg::Paint, 0, 0);
    currentPaintTarget = previous;
    return true;
}

wxDC* paintTarget() { return currentPaintTarget; }

void repaintWindow(wxWindow* window) {
    if (!window) return;
    window->Refresh(false);
    window->Update();
}

ISkinTimers& skinTimers() {
    auto& timers = timersInUse();
    // The toolkit timers are made on first use and kept until setSkinTimers replaces them.
    if (!timers) timers = std::make_shared<CToolkitTimers>();
    return *timers;
}

std::shared_ptr<ISkinTimers> setSkinTimers(std::shared_ptr<ISkinTimers> timers) {
    auto previous = timersInUse();
    // The previous timers are returned for restoring. Passing null makes the next skinTimers call
    // create fresh toolkit timers.
    timersInUse() = std::move(timers);
    return previous;
}

// A fixed position set for tests takes the place of the real pointer position.
wxPoint mousePosition() { return fixedMousePosition ? *fixedMousePosition : wxGetMousePosition(); }

void setMousePositionForTests(const wxPoint* position) {
    if (position)
        fixedMousePosition = *position;
    else
        fixedMousePosition.reset();
}

}  // namespace common::skin
