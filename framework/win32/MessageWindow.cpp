/*
 * A hidden popup window whose messages go to registered listeners, and a timer built on that
 * window. The constructor registers the window class, creates the window and stores `this` in
 * GWLP_USERDATA. The static windowProc reads that pointer back, holds a reference during dispatch
 * and calls the virtual handleMessage, so CWindowTimer's override sees WM_TIMER first. Listeners
 * are held frail and are called from the last index down. The timer uses one timer id on its own
 * window and removes queued WM_TIMER messages whenever it stops or fires.
 */
#include "framework/win32/MessageWindow.h"

#include "framework/core/Errors.h"
#include "framework/services/StringLocalizer.h"

namespace vexa::win32 {

namespace {

constexpr char16_t windowClassName[] = u"vexa.win32.CMessageWindow.WindowClass";
// The id asked of SetTimer; each timer has its own window, so the same id is used by all of them.
constexpr UINT_PTR timerIdRequested = 17;
// A system colour index plus one, as the class wants it.
constexpr std::uintptr_t backgroundBrush = 5;

}  // namespace

CMessageWindow::CMessageWindow(HWND parent) {
    // Its result is not checked, so a later call that finds the class already registered simply
    // goes on.
    registerWindowClass();
    window = CreateWindowExW(0, windowClassName, u"", WS_POPUP, 0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
    if (!window)
        throw CError(localize(String("vexa.gui.win32.CreateWindowError"), String("Error creating window.")),
                     String(null));
    // Messages sent during CreateWindowExW arrive before this line, while the pointer is still 0,
    // and go to DefWindowProcW.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CMessageWindow::~CMessageWindow() {
    if (!window) return;
    // First, so that nothing dispatched from here on reaches a dying object.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
    window = nullptr;
}

void CMessageWindow::registerWindowClass() {
    WNDCLASSW windowClass{};
    windowClass.style = 0;
    windowClass.lpfnWndProc = &CMessageWindow::windowProc;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(backgroundBrush);
    windowClass.lpszClassName = windowClassName;
    RegisterClassW(&windowClass);
}

LRESULT CMessageWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CMessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // A window without a live object gets only default processing.
    if (!self) return CallWindowProcW(&DefWindowProcW, window, message, wParam, lParam);
    // A listener may drop the last reference to the window it is called from.
    P<CMessageWindow> keep(self);
    return self->handleMessage(message, wParam, lParam);
}

void CMessageWindow::addListener(IMessageListener* listener) {
    listeners.addFrail(listener);
}

bool CMessageWindow::removeListener(IMessageListener* listener) {
    return listeners.remove(listener);
}

bool CMessageWindow::postMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessageW(window, message, wParam, lParam) != FALSE;
}

LRESULT CMessageWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    for (int32_t i = listeners.getCount() - 1; i >= 0; --i) {
        // A listener may remove others during its call, shrinking the list below i.
        if (i >= listeners.getCount()) continue;
        if (PFrail<IMessageListener> listener = listeners.getAt(i)) listener->onMessage(message, wParam, lParam);
    }
    // Default processing always follows the listeners, and its result is returned.
    return CallWindowProcW(&DefWindowProcW, window, message, wParam, lParam);
}

CWindowTimer::CWindowTimer(HWND parent, int interval) : CMessageWindow(parent) {
    // An interval of 0 skips setInterval.
    if (interval != 0) setInterval(interval);
}

CWindowTimer::~CWindowTimer() {
    // Runs before the base destructor destroys the window that the timer needs.
    stop();
}

void CWindowTimer::addListener(ITimerListener* listener) {
    timerListeners.addFrail(listener);
}

bool CWindowTimer::removeListener(ITimerListener* listener) {
    return timerListeners.remove(listener);
}

void CWindowTimer::setInterval(int milliseconds) {
    if (milliseconds <= 0)
        throw CInvalidArgError(
            localize(String("vexa.win32.CWindowTimer.IntervalGEZero"), String("window timer intervals have to be >=0")),
            String(null), this);
    interval = milliseconds;
    // A running timer is restarted at the new interval; a stopped one only keeps the value for
    // start.
    if (timerId != 0) {
        stop();
        timerId = SetTimer(getWindowHandle(), timerIdRequested, UINT(interval), nullptr);
    }
}

void CWindowTimer::start() {
    stop();
    // SetTimer gives 0 on failure, which leaves the timer stopped.
    timerId = SetTimer(getWindowHandle(), timerIdRequested, UINT(interval), nullptr);
}

void CWindowTimer::stop() {
    if (timerId != 0) {
        KillTimer(getWindowHandle(), timerId);
        timerId = 0;
    }
    // Removes ticks that were already queued, so none reaches listeners after stop.
    removeQueuedTicks();
}

void CWindowTimer::removeQueuedTicks() {
    MSG msg;
    while (PeekMessageW(&msg, getWindowHandle(), WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
}

void CWindowTimer::notifyListeners() {
    // Ticks that piled up before this one are dropped, so a burst leads to a single round of
    // calls.
    removeQueuedTicks();
    for (int32_t i = timerListeners.getCount() - 1; i >= 0; --i) {
        if (i >= timerListeners.getCount()) continue;
        if (PFrail<ITimerListener> listener = timerListeners.getAt(i)) listener->onTimer(this);
    }
}

LRESULT CWindowTimer::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return CMessageWindow::handleMessage(message, wParam, lParam);
    // Ticks of other timers are swallowed as well: they have no listener here.
    if (timerId != 0 && wParam == timerId) notifyListeners();
    return 0;
}

P<CMessageWindow> createMessageWindow(HWND parent) {
    return makeObject<CMessageWindow>(parent);
}

P<CWindowTimer> createWindowTimer(HWND parent, int interval) {
    return makeObject<CWindowTimer>(parent, interval);
}

}  // namespace vexa::win32
