/*
 * Draws a custom gauge window. setValue clamps the value and asks for a repaint, and each paint
 * event reaches render. render clears the window to the parent's background and fills a gradient
 * bar as wide as the value's share of the client width. It then lays over the bar a rounded gloss
 * that fades downwards, repaints the bar's corners and centres the label.
 */
#include "ui/common/QualityControlGauge.h"

#include <wx/bitmap.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>

#include "wxutil/src/wxutil/ScaleToDPI.h"

namespace common::components::wx {

namespace {

// Linear blend per colour channel, always opaque: t 0 gives a, t 1 gives b, and reds of 0 and 200
// at t 0.5 give 100.
wxColour mix(const wxColour& a, const wxColour& b, double t) {
    auto channel = [t](int from, int to) { return (unsigned char)(int(from + (to - from) * t)); };
    return wxColour(channel(a.Red(), b.Red()), channel(a.Green(), b.Green()), channel(a.Blue(), b.Blue()), 255);
}

}  // namespace

CQualityControlGauge::CQualityControlGauge(wxWindow* parent, const wxColour& first, const wxColour& second,
                                           long style)
    : firstColour(first), secondColour(second) {
    // Set before Create, as the auto-buffered paint DC in onPaint needs this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, wxASCII_STR(wxPanelNameStr));
    SetMinSize(wxSize(-1, vexa::gui::scaleToDPI(30)));
    SetSize(wxSize(vexa::gui::scaleToDPI(50), vexa::gui::scaleToDPI(30)));
    Bind(wxEVT_PAINT, &CQualityControlGauge::onPaint, this);
    Bind(wxEVT_SIZE, &CQualityControlGauge::onSize, this);
}

void CQualityControlGauge::setValue(int32_t newValue) {
    value = std::clamp(newValue, 0, range);
    Refresh(true);
}

void CQualityControlGauge::SetLabel(const wxString& text) {
    label = text;
    Refresh(false);
}

std::pair<double, double> CQualityControlGauge::getColourFactors(double fraction) {
    // For fraction 0.5 the two ends sit at 0.6 and 0.5 of the way from the first colour to the
    // second.
    return {0.4 * fraction + 0.4, fraction};
}

void CQualityControlGauge::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    render(dc, GetClientSize());
}

void CQualityControlGauge::onSize(wxSizeEvent& event) {
    Refresh(true);
    event.Skip();
}

void CQualityControlGauge::render(wxDC& dc, const wxSize& size) {
    const int w = size.x, h = size.y;
    // The parent's colour makes the cleared area blend in; the border is drawn in that colour when
    // the style has no border, otherwise in the inactive caption colour.
    const wxColour parentBackground = GetParent() ? GetParent()->GetBackgroundColour() : GetBackgroundColour();
    dc.SetFont(GetFont());
    dc.SetBrush(wxBrush(parentBackground, wxBRUSHSTYLE_SOLID));
    const bool borderless = HasFlag(wxBORDER_NONE);
    dc.SetPen(wxPen(borderless ? parentBackground : wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION), 1,
                    wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, w, h);

    const double fraction = double(value) / range;
    const auto [t1, t2] = getColourFactors(fraction);
    const wxColour g = mix(firstColour, secondColour, t1), m = mix(firstColour, secondColour, t2);
    // The smaller factor always goes on the left: at fraction 0.5 the left end is mix 0.5 and the
    // right end mix 0.6; at 0.9 they are 0.76 and 0.9.
    const wxColour left = t1 > fraction ? m : g, right = t1 > fraction ? g : m;

    // The bar width leaves one pixel on each side: a 200-pixel client at value 50 gives n = 98,
    // filled from x 1 across n pixels.
    const int n = int(w * fraction) - 2;
    if (n > 0 && h > 2) dc.GradientFillLinear(wxRect(1, 1, n, h - 2), left, right, wxEAST);

    if (n > 5) {
        // The gloss is narrower than the bar by four pixels; a 30-pixel height gives a gloss 12
        // pixels high.
        const int glossWidth = n - 4, glossHeight = (h + 6) / 3;
        if (glossHeight > 0) {
            wxBitmap shape(glossWidth, glossHeight, 24);
            {
                wxMemoryDC shapeDC(shape);
                shapeDC.SetBackground(*wxBLACK_BRUSH);
                shapeDC.Clear();
                shapeDC.SetPen(*wxWHITE_PEN);
                shapeDC.SetBrush(*wxWHITE_BRUSH);
                shapeDC.DrawRoundedRectangle(0, 0, glossWidth, glossHeight, 4);
            }
            wxImage gloss = shape.ConvertToImage();
            gloss.InitAlpha();
            // The white rounded rectangle on black works as a mask: black pixels get alpha 0, and
            // the rest fade from 190 in the top row by 189 / height per row, down to 17 in the
            // last of 12 rows.
            for (int y = 0; y < glossHeight; ++y) {
                const unsigned char alpha = (unsigned char)(190 - int(y * 189 / glossHeight));
                for (int x = 0; x < glossWidth; ++x) gloss.SetAlpha(x, y, gloss.GetRed(x, y) == 0 ? 0 : alpha);
            }
            dc.DrawBitmap(wxBitmap(gloss), 2, 2, true);
        }
    }

    if (n > 0) {
        dc.SetPen(wxPen(parentBackground, 1, wxPENSTYLE_SOLID));
        // Three pixels along each edge at every corner of the bar are repainted in the parent's
        // colour to round the bar off.
        const wxPoint corners[] = {{1, 1},         {1, 2},         {1, 3},         {2, 1},         {3, 1},
                                   {n, 1},         {n, 2},         {n, 3},         {n - 1, 1},     {n - 2, 1},
                                   {1, h - 4},     {1, h - 3},     {1, h - 2},     {2, h - 2},     {3, h - 2},
                                   {n, h - 4},     {n, h - 3},     {n, h - 2},     {n - 1, h - 2}, {n - 2, h - 2}};
        for (const wxPoint& p : corners) dc.DrawPoint(p);
    }

    // The label is centred on the whole client area, not on the filled part.
    if (!label.empty()) {
        dc.SetTextForeground(GetForegroundColour());
        const wxSize text = dc.GetTextExtent(label);
        dc.DrawText(label, w / 2 - text.x / 2, h / 2 - text.y / 2);
    }
}

}  // namespace common::components::wx
