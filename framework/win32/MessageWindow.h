// The hidden windows of the platform layer: a message window that hands every
// message it receives to its listeners, and a window timer that tells its
// listeners at every tick.
#pragma once

#include "framework/core/FrailArray.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// Never shown; it exists to receive posted messages and to carry timers. It
// belongs to the thread that made it: its messages and its listeners run
// there, one message at a time. postMessage may be called from any thread.
class CMessageWindow : public CObject {
public:
    class IMessageListener : public virtual IBase {
    public:
        virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    };

    // Raises CError "Error creating window." when the window cannot be made.
    explicit CMessageWindow(HWND parent);
    ~CMessageWindow() override;
    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;

    // Held without a reference: a listener removes itself before it goes.
    void addListener(IMessageListener* listener);
    bool removeListener(IMessageListener* listener);
    bool postMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND getWindowHandle() const { return window; }

    // Every listener, newest first, then the default handling, which a
    // listener cannot stop.
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    static LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Registering again is harmless: later windows find the class in place.
    static void registerWindowClass();

private:
    HWND window = nullptr;
    TFrailArray<IMessageListener> listeners;
};

// A message window with one timer. Ticks never pile up: the ticks that came
// due while the thread was busy collapse into the one being handled, so slow
// listeners lower the tick rate instead of causing a burst.
class CWindowTimer : public CMessageWindow {
public:
    class ITimerListener : public virtual IBase {
    public:
        virtual void onTimer(CWindowTimer* timer) = 0;
    };

    // Stopped; a non-zero interval is set but does not start the timer.
    CWindowTimer(HWND parent, int interval);
    ~CWindowTimer() override;

    using CMessageWindow::addListener;
    using CMessageWindow::removeListener;
    void addListener(ITimerListener* listener);
    bool removeListener(ITimerListener* listener);

    // Milliseconds above 0, else CInvalidArgError and nothing changes. A
    // running timer restarts with the new interval; a stopped one stays stopped.
    void setInterval(int milliseconds);
    int getInterval() const { return interval; }
    void start();
    // Also takes every tick still queued for the timer, so none arrives after.
    void stop();
    bool isRunning() const { return timerId != 0; }
    void notifyListeners();

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void removeQueuedTicks();

    int interval = 0;
    UINT_PTR timerId = 0;
    TFrailArray<ITimerListener> timerListeners;
};

P<CMessageWindow> createMessageWindow(HWND parent = nullptr);
P<CWindowTimer> createWindowTimer(HWND parent, int interval);

}  // namespace vexa::win32
