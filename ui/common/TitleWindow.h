// The band across the top of the main window: a left picture, a tiled middle
// picture and a right picture, scaled for the screen's DPI.
#pragma once

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/window.h>

class wxBoxSizer;

namespace common::components::wx {

class CTitleWindow : public wxWindow {
public:
    CTitleWindow(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0,
                 const wxString& name = wxASCII_STR(wxPanelNameStr));
    ~CTitleWindow() override;

    // With keepSize the window keeps a copy; otherwise the picture is scaled
    // for the DPI, and used as it is (still owned by the caller) when no
    // scaling is needed. A null picture leaves that part out.
    void setLeftBitmap(const wxBitmap* bitmap, bool keepSize);
    void setRightBitmap(const wxBitmap* bitmap, bool keepSize);
    void setMiddleBitmap(const wxBitmap* bitmap, bool keepSize);

    // Paints the band as the window shows it.
    void render(wxDC& dc);

private:
    const wxBitmap* scaleBitmap(const wxBitmap* bitmap);
    const wxBitmap* adopt(const wxBitmap* bitmap, bool keepSize);
    void compose();
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);

    wxWindow* parent;
    wxBoxSizer* sizer = nullptr;
    std::vector<std::unique_ptr<wxBitmap>> ownedBitmaps;
    const wxBitmap* leftBitmap = nullptr;
    const wxBitmap* rightBitmap = nullptr;
    const wxBitmap* middleBitmap = nullptr;
    std::unique_ptr<wxBitmap> composedImage;
    bool sized = false;
};

}  // namespace common::components::wx
