/*
 * Fades a borderless, always-on-top frame from invisible to opaque while a local event loop holds
 * the caller for two seconds. The constructor sizes the frame to the picture, sets its opacity to
 * 0 and binds the paint and timer events. showSplash starts the continuous fade timer, whose ticks
 * call fadeStep, and then runs a loop that a one-shot timer exits, so the fade and the wait run
 * side by side in that one loop.
 */
#include "ui/common/SplashFrame.h"

#include <wx/dcclient.h>
#include <wx/evtloop.h>

#include <algorithm>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/TimeManager.h"

namespace common::dialog::wx {

namespace {

constexpr int64_t splashMillis = 2000;
constexpr int fadePeriodMillis = 20;

}  // namespace

CSplashFrame::CSplashFrame(const wxBitmap& bitmap, wxWindow* parent)
    : wxFrame(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
              wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxBORDER_NONE),
      bitmap(bitmap) {
    SetClientSize(bitmap.GetSize());
    // Starting fully transparent means the first fade tick shows the frame at 8.
    SetTransparent(0);
    timer = std::make_unique<wxTimer>(this, fadeTimerId);
    Bind(wxEVT_PAINT, &CSplashFrame::onPaint, this);
    Bind(wxEVT_TIMER, &CSplashFrame::onTimer, this, fadeTimerId);
    Layout();
}

CSplashFrame::~CSplashFrame() {
    timer->Stop();
}

void CSplashFrame::showSplash(bool, int32_t) {
    CentreOnParent(wxBOTH);
    Layout();
    timer->Start(fadePeriodMillis, wxTIMER_CONTINUOUS);
    Show(true);

    const int64_t started = vexa::get<vexa::ITimeManager>()->getCurrentTimeMillis();
    // The wait sleeps in a local loop until a one-shot timer ends it, so the
    // fade and everything else is served without keeping a core busy.
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    wxTimer end;
    end.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(0); });
    const int64_t elapsed = vexa::get<vexa::ITimeManager>()->getCurrentTimeMillis() - started;
    // The remaining wait is clamped to 1..2000 ms: with 0 ms elapsed the loop runs for 2000 ms,
    // and with a stall of 2500 ms it still runs for 1 ms rather than getting a negative interval.
    end.StartOnce(int(std::clamp<int64_t>(splashMillis - elapsed, 1, splashMillis)));
    loop.Run();
}

void CSplashFrame::fadeStep() {
    // Worked: 31 ticks reach 248, the 32nd reaches 256, which is set to 255 and stops the timer,
    // so at 20 ms a tick the fade takes about 640 ms.
    opacity += 8;
    if (opacity > 254) {
        timer->Stop();
        opacity = 255;
    }
    SetTransparent(wxByte(opacity));
}

void CSplashFrame::onTimer(wxTimerEvent&) {
    fadeStep();
}

void CSplashFrame::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.DrawBitmap(bitmap, 0, 0, true);
}

}  // namespace common::dialog::wx
