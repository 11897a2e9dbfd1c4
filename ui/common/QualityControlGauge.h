// A horizontal bar that shows a value from 0 to 100 as a gradient with a
// gloss highlight and an optional centred label.
#pragma once

#include <cstdint>
#include <utility>

#include <wx/colour.h>
#include <wx/window.h>

namespace common::components::wx {

class CQualityControlGauge : public wxWindow {
public:
    CQualityControlGauge(wxWindow* parent, const wxColour& first, const wxColour& second, long style);

    // Kept within 0 and the range: a negative value would give a bar of
    // negative width.
    void setValue(int32_t value);
    int32_t getValue() const { return value; }

    void SetLabel(const wxString& text) override;
    wxString GetLabel() const override { return label; }

    // The positions on the colour scale of the gradient's two ends for the
    // filled fraction.
    virtual std::pair<double, double> getColourFactors(double fraction);

    // Paints the whole gauge of the given size onto the DC.
    void render(wxDC& dc, const wxSize& size);

private:
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);

    int32_t value = 0;
    const int32_t range = 100;
    wxColour firstColour;
    wxColour secondColour;
    wxString label;
};

}  // namespace common::components::wx
