// The start-up picture: a borderless window that fades one picture in and
// keeps the start-up waiting for two seconds while events are processed.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

class wxEventLoopBase;

namespace common::dialog::wx {

class CSplashFrame : public wxFrame {
public:
    static constexpr int fadeTimerId = 6699;

    // The picture is required and must outlive the frame.
    CSplashFrame(const wxBitmap& bitmap, wxWindow* parent);
    ~CSplashFrame() override;

    // Shows the frame and returns two seconds later. The arguments are
    // accepted for the callers that pass them.
    void showSplash(bool unused = false, int32_t unusedValue = 0);

    int32_t getOpacity() const { return opacity; }
    bool isFading() const { return timer && timer->IsRunning(); }
    // One step of the fade: 8 more, up to fully opaque, where the timer stops.
    void fadeStep();

private:
    void onPaint(wxPaintEvent& event);
    void onTimer(wxTimerEvent& event);

    const wxBitmap& bitmap;
    std::unique_ptr<wxTimer> timer;
    int32_t opacity = 0;
};

}  // namespace common::dialog::wx
