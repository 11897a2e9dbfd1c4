/*
 * Turns a framework icon into the toolkit's icon or bitmap. It reads the Windows icon's packed
 * ARGB pixels and splits them into an image with a separate alpha plane. Both public functions
 * build that image first and fall back to an empty result when there is none.
 */
#include "core/IconBitmap.h"

#include <wx/image.h>

#include <cstdint>
#include <vector>

#include "framework/win32/Icons.h"

namespace {

// The icon's pixels as an image with alpha; an invalid image when the icon
// has no picture (any more).
wxImage imageOfIcon(vexa::IIcon* icon) {
    vexa::win32::IWin32Icon* windowsIcon = vexa::interfaceCastOrThrow<vexa::win32::IWin32Icon>(icon);
    if (!windowsIcon) return wxImage();
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    // The pixel buffer must cover width times height entries, or the loop below would read past
    // its end.
    if (!plv::winapi::getIconPixels(windowsIcon->getHandle(), &width, &height, &argb) || width <= 0 || height <= 0 ||
        argb.size() < size_t(width) * size_t(height))
        return wxImage();
    wxImage image(width, height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    // Each packed pixel is split into bytes: 0x80FF0000 gives alpha 128, red 255, green 0, blue 0.
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        uint32_t pixel = argb[i];
        alpha[i] = uint8_t(pixel >> 24);
        rgb[3 * i] = uint8_t(pixel >> 16);
        rgb[3 * i + 1] = uint8_t(pixel >> 8);
        rgb[3 * i + 2] = uint8_t(pixel);
    }
    return image;
}

}  // namespace

wxIcon wxIconFromIcon(vexa::IIcon* icon) {
    wxImage image = imageOfIcon(icon);
    wxIcon result;
    // A depth of 32 keeps the alpha plane in the bitmap, and the icon is copied from it.
    if (image.IsOk()) result.CopyFromBitmap(wxBitmap(image, 32));
    return result;
}

wxBitmap bitmapFromIcon(vexa::IIcon* icon) {
    wxImage image = imageOfIcon(icon);
    return image.IsOk() ? wxBitmap(image, 32) : wxBitmap();
}
