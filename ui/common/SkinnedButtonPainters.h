// Painters of push buttons (and closed choices), check boxes and radio
// buttons, and static texts.
#pragma once

#include <map>
#include <memory>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "ui/common/SkinnedPainterBase.h"

namespace common::skin {

class CSkinnedButtonPainter : public CSkinnedMouseHoverPainter {
public:
    CSkinnedButtonPainter(ISkin* skin, bool shadow, int32_t textColour, int32_t disabledTextColour,
                          int32_t shadowColour, int32_t normalImage, int32_t hoverImage, int32_t pressedImage,
                          int32_t disabledImage);

    void paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) override;
    void onMouseEnter(wxWindow* window) override;
    void onMouseLeave(wxWindow* window) override;
    void forgetWindow(wxWindow* window) override;

    uint8_t getAlpha(wxWindow* window) const;

protected:
    bool ellipsize = false;
    graphics::CDoubleMargins textInsets;
    CSkinImage normalImage, hoverImage, pressedImage, disabledImage;
    bool shadow;
    wxColour textColour, disabledTextColour, shadowColour;
    std::map<wxWindow*, bool> leaving;
    std::map<wxWindow*, uint8_t> alpha;
};

class CSkinnedRadioCheckButtonPainter : public CSkinnedMouseHoverPainter {
public:
    CSkinnedRadioCheckButtonPainter(ISkin* skin, bool isCheckBox);

    void paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) override;
    LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void onMouseEnter(wxWindow* window) override;
    void onMouseLeave(wxWindow* window) override;
    void forgetWindow(wxWindow* window) override;

    // Every alpha value above the level becomes the level.
    static wxImage limitAlpha(const wxBitmap& bitmap, uint8_t level);

    uint8_t getCheckAlpha(wxWindow* window) const;
    uint8_t getHoverAlpha(wxWindow* window) const;
    // The box size the images were last loaded at (0 before the first paint).
    int getBoxSize() const;

private:
    void loadImages(int size);

    std::unique_ptr<wxBitmap> boxImage, hoverImage, checkImage, disabledImage, disabledCheckedImage;
    bool isCheckBox;
    std::map<wxWindow*, bool> leaving;
    std::map<wxWindow*, bool> unchecking;
    std::map<wxWindow*, uint8_t> hoverAlpha;
    std::map<wxWindow*, uint8_t> checkAlpha;
};

// Static texts by their native type: aligned text, frames, rectangles,
// etched lines.
class CSkinnedLabelPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;

    void paintToDc(wxWindow* window, const wxSize& size, wxDC& dc) override;
    LRESULT onPreMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
};

}  // namespace common::skin
