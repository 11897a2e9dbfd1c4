/*
 * Paints skinned push buttons, check boxes, radio buttons and static texts into a DC the caller
 * supplies at the size it passes, asking the window for its state through messages (button state,
 * text, style words). Hovering and checking are animated: mouse enter and leave, and a real check
 * change, start a 200 ms animation whose step callback stores an opacity for that window in a map
 * and repaints it. paintToDc then reads those maps to blend overlay images. Per-window state is
 * kept in maps keyed by the window pointer and erased in forgetWindow, so a later window at the
 * same address starts from the defaults. The label painter also drops set-text messages that would
 * leave the text as it is.
 */
#include "ui/common/SkinnedButtonPainters.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/window.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/DCHelper.h"
#include "wxutil/src/wxutil/ScaleToDPI.h"

namespace common::skin {

namespace {

// Length of every fade started here, hover and check alike.
constexpr int32_t fadeMilliseconds = 200;

// Maps animation progress t in [0, 1] to a byte by truncation: t = 0.5 gives 127 and t = 1 gives
// 255.
uint8_t opacity(double t) { return static_cast<uint8_t>(t * 255); }

// Reads a per-window value without inserting into the map, so a window that never animated reads
// the fallback and leaves the map unchanged.
template <class Map, class Value>
Value valueOr(const Map& map, wxWindow* window, Value fallback) {
    auto found = map.find(window);
    return found == map.end() ? fallback : found->second;
}

// Does nothing for a missing or invalid bitmap; otherwise stretches it over the whole size with
// the image's own margins.
void drawNinePart(wxDC& dc, const CSkinImage& image, int width, int height) {
    if (!image.bitmap || !image.bitmap->IsOk()) return;
    graphics::CImagePainterDC painter(dc, 0);
    painter.drawImage(graphics::CDoubleRect(0, 0, width, height), *image.bitmap, image.margins, 0);
}

// Pen and brush share the colour so the rectangle's outline does not show as a border.
void fillRectangle(wxDC& dc, const wxColour& colour, int width, int height) {
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, width, height);
}

wxutil::CDCHelper& dcHelper() { return *vexa::get<wxutil::CDCHelper>(); }

}  // namespace

// ---- Push buttons ---------------------------------------------------------------------

CSkinnedButtonPainter::CSkinnedButtonPainter(ISkin* skin, bool shadow, int32_t textColourIndex,
                                             int32_t disabledTextColourIndex, int32_t shadowColourIndex,
                                             int32_t normalImageId, int32_t hoverImageId, int32_t pressedImageId,
                                             int32_t disabledImageId)
    : CSkinnedMouseHoverPainter(skin),
      textInsets(vexa::gui::scaleToDPI(4), vexa::gui::scaleToDPI(2), vexa::gui::scaleToDPI(4),
                 vexa::gui::scaleToDPI(2)),
      normalImage(loadSkinImage(skin, normalImageId)),
      hoverImage(loadSkinImage(skin, hoverImageId)),
      pressedImage(loadSkinImage(skin, pressedImageId)),
      disabledImage(loadSkinImage(skin, disabledImageId)),
      shadow(shadow),
      textColour(common::skin::getSkinColour(skin, textColourIndex)),
      disabledTextColour(common::skin::getSkinColour(skin, disabledTextColourIndex)),
      shadowColour(common::skin::getSkinColour(skin, shadowColourIndex)) {}

// Draws the background colour and the normal image, then blends a second state image over them
// while the button is pressed, disabled, hovered or fading out, and finally places the text
// according to the style word.
void CSkinnedButtonPainter::paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) {
    const int w = size.x, h = size.y;
    const LONG_PTR style = getWindowLong(window, GWL_STYLE);
    // Counts as pressed when the state reports either the checked or the pushed bit.
    const bool pressed = (sendMessage(window, msg::ButtonGetState, 0, 0) & (BST_CHECKED | BST_PUSHED)) != 0;
    const bool enabled = isWindowEnabled(window);
    const wxColour background = getSkinColour(window, 2);
    fillRectangle(dc, background, w, h);
    drawNinePart(dc, normalImage, w, h);

    // The leaving flag keeps the overlay drawn during the fade-out, after the mouse is no longer
    // over the window.
    if (pressed || !enabled || isMouseOver(window) || valueOr(leaving, window, false)) {
        // At least 1 x 1, so a window of zero width or height still gets a valid scratch bitmap.
        wxBitmap scratch(std::max(w, 1), std::max(h, 1), -1);
        {
            // The memory DC closes at the end of this block, before the bitmap is converted to an
            // image below.
            wxMemoryDC memory(scratch);
            fillRectangle(memory, background, w, h);
            // Pressed wins over disabled: a pressed disabled button shows the pressed image, and a
            // button that is enabled but not pressed shows the hover image.
            drawNinePart(memory, pressed ? pressedImage : enabled ? hoverImage : disabledImage, w, h);
        }
        wxImage overlay = scratch.ConvertToImage();
        overlay.SetAlpha();
        // Every pixel gets the same alpha; getAlpha gives 0 for a window with no hover animation
        // yet, which makes the overlay fully transparent.
        std::memset(overlay.GetAlpha(), getAlpha(window), size_t(overlay.GetWidth()) * size_t(overlay.GetHeight()));
        dc.DrawBitmap(wxBitmap(overlay), 0, 0, false);
    }

    dc.SetFont(getSkinFont());
    wxString text = getWindowText(window);
    // Text is shortened when the painter asks for it (the choice painter does) or when either of
    // the 0xC000 style bits is set, to the width left inside the left and right insets.
    if (ellipsize || (style & 0xC000) != 0)
        text = dcHelper().ellipsizeText(text, int(w - textInsets.left - textInsets.right), dc.GetFont());
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(text, &tw, &th);

    int x;
    // Both 0x300 bits or neither centre the text; at width 100 and text width 40 that gives x =
    // 30. With only 0x200 the text is right-aligned, 100 - 40 - 4 = 56 at a scale of one;
    // otherwise it sits at the left inset.
    if ((style & 0x300) == 0x300 || (style & 0x300) == 0)
        x = (w - tw) / 2;
    else if (style & 0x200)
        x = int(w - tw - textInsets.right);
    else
        x = int(textInsets.left);
    int y;
    // Same choice for the vertical position, on the 0xC00 bits and the top and bottom insets.
    if ((style & 0xC00) == 0xC00 || (style & 0xC00) == 0)
        y = (h - th) / 2;
    else if (style & 0x800)
        y = int(h - th - textInsets.bottom);
    else
        y = int(textInsets.top);

    // The shadow is drawn first, one pixel right and down, so the main text lies over it.
    if (shadow) {
        dc.SetTextForeground(shadowColour);
        dc.DrawText(text, x + 1, y + 1);
    }
    dc.SetTextForeground(enabled ? textColour : disabledTextColour);
    dc.DrawText(text, x, y);
}

// Fades the hover overlay in from 0 to 255; the end callback is empty.
void CSkinnedButtonPainter::onMouseEnter(wxWindow* window) {
    startAnimation(
        window, fadeMilliseconds,
        [this, window](double t) {
            alpha[window] = opacity(t);
            repaintWindow(window);
        },
        [] {});
}

// leaving is set before the fade starts so paintToDc keeps drawing the overlay while alpha falls,
// and the end callback clears it.
void CSkinnedButtonPainter::onMouseLeave(wxWindow* window) {
    leaving[window] = true;
    startAnimation(
        window, fadeMilliseconds,
        [this, window](double t) {
            alpha[window] = opacity(1 - t);
            repaintWindow(window);
        },
        [this, window] { leaving[window] = false; });
}

// Drops this painter's per-window fade state along with what the base class keeps.
void CSkinnedButtonPainter::forgetWindow(wxWindow* window) {
    CSkinnedMouseHoverPainter::forgetWindow(window);
    leaving.erase(window);
    alpha.erase(window);
}

// 0 for a window that has no entry.
uint8_t CSkinnedButtonPainter::getAlpha(wxWindow* window) const { return valueOr(alpha, window, uint8_t(0)); }

// ---- Check boxes and radio buttons -----------------------------------------------------

CSkinnedRadioCheckButtonPainter::CSkinnedRadioCheckButtonPainter(ISkin* skin, bool isCheckBox)
    : CSkinnedMouseHoverPainter(skin), isCheckBox(isCheckBox) {}

// Chooses the check-box or the radio set of image ids and loads all five at size x size, in the
// fixed order box, hover, check, disabled, disabled-checked.
void CSkinnedRadioCheckButtonPainter::loadImages(int size) {
    const int32_t ids[5] = {isCheckBox ? 9 : 15, isCheckBox ? 11 : 16, isCheckBox ? 12 : 17, isCheckBox ? 13 : 18,
                            isCheckBox ? 14 : 19};
    std::unique_ptr<wxBitmap>* images[5] = {&boxImage, &hoverImage, &checkImage, &disabledImage,
                                            &disabledCheckedImage};
    for (int i = 0; i < 5; ++i) *images[i] = loadSkinBitmap(skin->getImage(ids[i]).uri.get(), size, size);
}

// 0 until loadImages has run.
int CSkinnedRadioCheckButtonPainter::getBoxSize() const { return boxImage ? boxImage->GetWidth() : 0; }

// Clamps each alpha value to level: with level 128, a pixel at 200 becomes 128 and one at 50 stays
// at 50. Level 255 and images without alpha come back as converted.
wxImage CSkinnedRadioCheckButtonPainter::limitAlpha(const wxBitmap& bitmap, uint8_t level) {
    wxImage image = bitmap.ConvertToImage();
    if (level == 255 || !image.HasAlpha()) return image;
    unsigned char* alpha = image.GetAlpha();
    const size_t count = size_t(image.GetWidth()) * size_t(image.GetHeight());
    for (size_t i = 0; i < count; ++i) alpha[i] = std::min<unsigned char>(alpha[i], level);
    return image;
}

void CSkinnedRadioCheckButtonPainter::paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) {
    const int w = size.x, h = size.y;
    // Inserts 255 only when missing, so a fade in progress is not reset, while a window painted
    // for the first time shows its check mark at full strength.
    checkAlpha.try_emplace(window, uint8_t(255));
    // The box side is the least of width, height and a scaled 12, and at least 1; a 30 x 10 window
    // at a scale of one gets a 10-pixel box.
    const int g = std::max(1, std::min({w, h, int(vexa::gui::scaleToDPI(12))}));
    // Images are reloaded only when the box size changes; they are shared by every window this
    // painter draws.
    if (!boxImage || boxImage->GetWidth() != g || boxImage->GetHeight() != g) loadImages(g);
    fillBackground(window, dc);
    const bool checked = (sendMessage(window, msg::ButtonGetState, 0, 0) & BST_CHECKED) != 0;
    const int y = (h - g) / 2;
    const bool enabled = isWindowEnabled(window);
    if (enabled) {
        dc.DrawBitmap(*boxImage, 0, y, true);
        // The hover image is drawn while hovered or fading out, with its alpha clamped to the
        // hover alpha.
        if (isMouseOver(window) || valueOr(leaving, window, false))
            dc.DrawBitmap(wxBitmap(limitAlpha(*hoverImage, getHoverAlpha(window))), 0, y, true);
        // While unchecking, the state already reads unchecked, so the unchecking flag keeps the
        // check mark drawn as its alpha falls.
        if (checked || valueOr(unchecking, window, false)) {
            wxLogTrace("skin", "CSkinnedRadioCheckButtonPainter::paintToDc - hwnd: %p checkvalue: %d", window,
                       int(getCheckAlpha(window)));
            dc.DrawBitmap(wxBitmap(limitAlpha(*checkImage, getCheckAlpha(window))), 0, y, true);
        }
    } else {
        // A disabled control shows a fixed image, with no hover or fade.
        dc.DrawBitmap(checked ? *disabledCheckedImage : *disabledImage, 0, y, true);
    }

    const wxFont font = getSkinFont();
    dc.SetFont(font);
    // The text starts 4 scaled pixels right of the box, is wrapped to the width left over, and the
    // whole block is centred vertically.
    const int textLeft = boxImage->GetWidth() + vexa::gui::scaleToDPI(4);
    const wxString text = dcHelper().wrapText(getWindowText(window), w - textLeft, dc.GetFont());
    const wxSize extent = dcHelper().measureMultiLineText(text, dc.GetFont());
    dc.SetTextForeground(getSkinColour(enabled ? 0 : 1));
    dcHelper().drawMultiLineText(dc, text, textLeft, (h - extent.y) / 2, font, false);
}

// Reads the check state before passing the message on, so the old and new states can be compared
// and only a real change starts a fade.
LRESULT CSkinnedRadioCheckButtonPainter::onPreMessage(wxWindow* window, UINT message, WPARAM wParam,
                                                      LPARAM lParam, bool& handled) {
    if (message != msg::ButtonSetCheck)
        return CSkinnedMouseHoverPainter::onPreMessage(window, message, wParam, lParam, handled);
    const bool was = sendMessage(window, msg::ButtonGetCheck, 0, 0) == BST_CHECKED;
    const LRESULT result = CSkinnedMouseHoverPainter::onPreMessage(window, message, wParam, lParam, handled);
    // Only a wParam of exactly BST_CHECKED counts as checking; any other value is treated as
    // unchecking.
    const bool now = wParam == WPARAM(BST_CHECKED);
    if (now == was) return result;
    if (now) {
        // The fade-in starts from a transparent check mark; the end callback sets 255 and repaints
        // so the last frame is exact.
        checkAlpha[window] = 0;
        startAnimation(
            window, fadeMilliseconds,
            [this, window](double t) {
                checkAlpha[window] = opacity(t);
                repaintWindow(window);
            },
            [this, window] {
                checkAlpha[window] = 255;
                repaintWindow(window);
            });
    } else {
        // Starts from a full check mark and sets unchecking so paintToDc keeps drawing it until
        // the end callback clears the flag and sets alpha to 0.
        checkAlpha[window] = 255;
        unchecking[window] = true;
        startAnimation(
            window, fadeMilliseconds,
            [this, window](double t) {
                checkAlpha[window] = opacity(1 - t);
                repaintWindow(window);
            },
            [this, window] {
                unchecking[window] = false;
                checkAlpha[window] = 0;
                repaintWindow(window);
            });
    }
    return result;
}

// Hover fade-in; the end callback pins the alpha at 255.
void CSkinnedRadioCheckButtonPainter::onMouseEnter(wxWindow* window) {
    startAnimation(
        window, fadeMilliseconds,
        [this, window](double t) {
            hoverAlpha[window] = opacity(t);
            repaintWindow(window);
        },
        [this, window] {
            hoverAlpha[window] = 255;
            repaintWindow(window);
        });
}

// leaving keeps the hover image drawn while its alpha falls to 0; the end callback clears the
// flag.
void CSkinnedRadioCheckButtonPainter::onMouseLeave(wxWindow* window) {
    leaving[window] = true;
    startAnimation(
        window, fadeMilliseconds,
        [this, window](double t) {
            hoverAlpha[window] = opacity(1 - t);
            repaintWindow(window);
        },
        [this, window] {
            leaving[window] = false;
            hoverAlpha[window] = 0;
            repaintWindow(window);
        });
}

// Erases every per-window map so a new window at the same address starts with the defaults.
void CSkinnedRadioCheckButtonPainter::forgetWindow(wxWindow* window) {
    CSkinnedMouseHoverPainter::forgetWindow(window);
    leaving.erase(window);
    unchecking.erase(window);
    hoverAlpha.erase(window);
    checkAlpha.erase(window);
}

// 255 by default, so a checked window that never animated shows its check mark fully.
uint8_t CSkinnedRadioCheckButtonPainter::getCheckAlpha(wxWindow* window) const {
    return valueOr(checkAlpha, window, uint8_t(255));
}

// 0 by default, so a window that was never hovered gets no hover overlay.
uint8_t CSkinnedRadioCheckButtonPainter::getHoverAlpha(wxWindow* window) const {
    return valueOr(hoverAlpha, window, uint8_t(0));
}

// ---- Static texts ------------------------------------------------------------------------

LRESULT CSkinnedLabelPainter::onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam,
                                           bool& handled) {
    // Reads the current text into a buffer ten characters longer than the new text; if length and
    // content match, the message is answered with 1 and goes no further. For a new text of "abc"
    // the buffer holds 13, so a longer current text comes back cut to 12 characters, the lengths
    // differ and the message passes on.
    if (message == msg::SetText && lParam) {
        const std::u16string next(reinterpret_cast<const char16_t*>(lParam));
        std::vector<char16_t> current(next.size() + 10, 0);
        const LRESULT length =
            sendMessage(window, msg::GetText, current.size(), reinterpret_cast<LPARAM>(current.data()));
        if (length == LRESULT(next.size()) && std::u16string(current.data()) == next) {
            handled = true;
            return 1;
        }
    }
    return CSkinnedPainterBase::onPreMessage(window, message, wParam, lParam, handled);
}

// Fills the background, draws the text as the low five style bits choose, then draws a frame or
// line for the frame types.
void CSkinnedLabelPainter::paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) {
    const int w = size.x, h = size.y;
    wxString text = getWindowText(window);
    const wxColour background = getSkinColour(window, 2);
    dc.SetBackground(wxBrush(background, wxBRUSHSTYLE_SOLID));
    fillRectangle(dc, background, w, h);
    const wxFont font = getSkinFont();
    dc.SetFont(font);
    // Type 0x0C skips wrapping, type 2 is right-aligned with a 4-pixel gap, and type 1 is centred
    // within width - 8.
    const LONG_PTR type = getWindowLong(window, GWL_STYLE) & 0x1F;
    if (!text.empty()) {
        if (type != 0x0C) text = dcHelper().wrapText(text, w, font);
        const wxSize extent = dcHelper().measureMultiLineText(text, font);
        const int x = type == 2 ? w - extent.x - 4 : 0;
        dc.SetTextForeground(getSkinColour(isWindowEnabled(window) ? 0 : 1));
        if (type == 1)
            dcHelper().drawCentredMultiLineText(dc, text, x, 0, w - 8, font, false);
        else
            dcHelper().drawMultiLineText(dc, text, x, 0, font, false);
    }
    // Sets a transparent brush, so the rectangles below draw only their outlines.
    auto pen = [&](int32_t colour) {
        dc.SetPen(wxPen(getSkinColour(window, colour), 1, wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
    };
    switch (type) {
        // Types 4 to 9: narrower than 3 pixels gives two 1-pixel vertical lines in two colours,
        // lower than 3 pixels gives two horizontal lines, and anything larger gives one outline.
        case 4: case 5: case 6: case 7: case 8: case 9:
            if (w < 3) {
                pen(27);
                dc.DrawRectangle(0, 0, 1, h);
                pen(28);
                dc.DrawRectangle(1, 0, 1, h);
            } else if (h < 3) {
                pen(27);
                dc.DrawRectangle(0, 0, w, 1);
                pen(28);
                dc.DrawRectangle(0, 1, w, 1);
            } else {
                pen(37);
                dc.DrawRectangle(0, 0, w, h);
            }
            break;
        // A double frame: an outer outline, then a second one inset by a pixel, kept at least 1 x
        // 1.
        case 0x12:
            pen(27);
            dc.DrawRectangle(0, 0, w, h);
            pen(28);
            dc.DrawRectangle(1, 1, std::max(w - 2, 1), std::max(h - 2, 1));
            break;
        // Type 0x10 draws double lines at the top and bottom edges, and type 0x11 (below) at the
        // left and right edges.
        case 0x10:
            pen(27);
            dc.DrawLine(0, 0, w, 0);
            dc.DrawLine(0, h - 1, w, h - 1);
            pen(28);
            dc.DrawLine(0, 1, w, 1);
            dc.DrawLine(0, h - 2, w, h - 2);
            break;
        case 0x11:
            pen(27);
            dc.DrawLine(0, 0, 0, h);
            dc.DrawLine(w - 1, 0, w - 1, h);
            pen(28);
            dc.DrawLine(1, 0, 1, h);
            dc.DrawLine(w - 2, 0, w - 2, h);
            break;
        default:
            // An icon label (type 3) has no icon on this platform: the
            // toolkit's static texts carry none.
            break;
    }
}

}  // namespace common::skin
