// The skin object the skin engine draws with: colours, nine-part images,
// metrics and fonts, each asked for by a number, and the functions that turn
// its answers into toolkit objects.
//
// Colour indexes: 0 text of controls, lists and labels; 1 disabled label
// text; 2 background (6 inside a notebook or tab control); 3, 4, 5 button
// text, disabled and shadow; 6 to 12 notebook; 13, 14 choice text and
// disabled; 15 list background; 16, 19 list header; 20 to 24 list selection,
// focus, border, scroll-bar areas and arrows; 25, 26 status bar; 27, 28
// etched and thin lines; 29 to 34 menu; 35, 36 edit text and background; 37
// frames; 39, 40, 41 hyperlinks; 42, 43 grid text and background; 44, 45
// group box.
// Image ids: 0 to 3 button normal, hover, pressed, disabled; 4 to 8 choice
// and its arrow; 9, 11 to 14 check box (box, hover, check, disabled, disabled
// checked); 15 to 19 radio button; 20 to 23 scroll-bar arrows; 24 to 26
// scroll-bar thumb; 27 to 34 up-down control; 35 to 37 progress bar; 38 to 40
// track bar; 45, 46 tree expander collapsed and expanded.
// Metric 1 belongs to the list painter, metric 2 to the up-down painter; font
// 0 is every window's, font 3 the menu's.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>

#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/services/URI.h"
#include "wxutil/src/wxutil/ImagePainter.h"

namespace common::skin {

// A colour as the skin gives it: 0x00BBGGRR.
using SkinColour = uint32_t;

struct CSkinImageInfo {
    vexa::P<vexa::IURI> uri;
    // Stretch margins in pixels of the image.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct CSkinFontInfo {
    vexa::String faceName;
    int32_t pointSize = 0;
    uint8_t bold = 0;
    uint8_t italic = 0;
    uint8_t underlined = 0;
};

class ISkin : public virtual vexa::IBase {
public:
    virtual SkinColour getColour(int32_t index) = 0;
    virtual CSkinImageInfo getImage(int32_t id) = 0;
    // Pixels at 96 DPI; callers scale them to the screen.
    virtual int32_t getMetric(int32_t index) = 0;
    virtual CSkinFontInfo getFont(int32_t index) = 0;
};

// A control that draws itself from the skin: the traverser leaves it alone.
class ISkinnableControl {
public:
    virtual ~ISkinnableControl() = default;
    virtual bool isSelfSkinning() = 0;
};

// A bitmap with the margins of its nine-part drawing.
struct CSkinImage {
    std::unique_ptr<wxBitmap> bitmap;
    graphics::CDoubleMargins margins;
};

wxColour toColour(SkinColour colour);
wxColour getSkinColour(ISkin* skin, int32_t index);
// A copy of the normal GUI font, changed only when the skin names a face and
// a positive size.
wxFont createSkinFont(ISkin* skin, int32_t index);
// The image file at its own size, with the skin's margins. A file that cannot
// be read gives an invalid bitmap.
CSkinImage loadSkinImage(ISkin* skin, int32_t id);
// The picture at the wanted size with an alpha channel; blank when it cannot
// be loaded.
std::unique_ptr<wxBitmap> loadSkinBitmap(vexa::IURI* uri, int width, int height);
// Every alpha value times the factor (clamped to 0..1); null for a missing or
// invalid bitmap. A bitmap without alpha comes back as an unchanged copy.
std::unique_ptr<wxBitmap> createFadedBitmap(const wxBitmap* bitmap, double factor);
// A fully transparent bitmap of that size.
std::unique_ptr<wxBitmap> createTransparentBitmap(int width, int height);

}  // namespace common::skin
