// A splitter that paints its own sash in a colour or with a grip picture,
// with a second colour and picture while the mouse is over the sash.
#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/splitter.h>

namespace common::components::wx {

class CSplitterWindow : public wxSplitterWindow {
public:
    // Two-step creation: Create follows.
    CSplitterWindow();
    ~CSplitterWindow() override;

    virtual void setSashColour(bool hover, const wxColour& colour);
    // Replaces the picture of that state; null clears it. With adopt the
    // splitter takes the picture over, otherwise it keeps a copy.
    virtual void setSashBitmap(bool hover, wxBitmap* bitmap, bool adopt);

    bool SetBackgroundColour(const wxColour& colour) override;
    bool SplitVertically(wxWindow* window1, wxWindow* window2, int sashPosition = 0) override;
    bool SplitHorizontally(wxWindow* window1, wxWindow* window2, int sashPosition = 0) override;

    void DrawSash(wxDC& dc) override;
    void OnEnterSash() override;
    void OnLeaveSash() override;

    bool isHovered() const { return hovered; }
    // The grip for a sash size as it would be drawn now; null without one.
    const wxBitmap* gripBitmap(int sashSize);

private:
    void dropScaledBitmaps();
    void refreshIfHoverDiffers();

    // The toolkit keeps no hover state that a subclass can read.
    bool hovered = false;
    wxColour sashColour;
    wxColour hoverSashColour;
    std::unique_ptr<wxBitmap> sashBitmap;
    std::unique_ptr<wxBitmap> hoverSashBitmap;
    std::unique_ptr<wxBitmap> scaledSashBitmap;
    std::unique_ptr<wxBitmap> scaledHoverSashBitmap;

    wxDECLARE_DYNAMIC_CLASS(CSplitterWindow);
};

}  // namespace common::components::wx
