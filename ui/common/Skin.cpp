/*
 * Turns the answers of an ISkin into toolkit colours, fonts and bitmaps, and makes faded or
 * transparent copies of bitmaps. Colours and fonts are read by index. Images come either as a file
 * at its own size with nine-part margins, or through loadBitmap at a wanted size.
 */
#include "ui/common/Skin.h"

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <cstring>

#include "framework/win32/Pathes.h"
#include "ui/common/LoadBitmap.h"
#include "wxutil/src/wxutil/WxString.h"

namespace common::skin {

wxColour toColour(SkinColour colour) {
    // The low byte is red: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 255);
}

wxColour getSkinColour(ISkin* skin, int32_t index) { return toColour(skin->getColour(index)); }

wxFont createSkinFont(ISkin* skin, int32_t index) {
    wxFont font(*wxNORMAL_FONT);
    const CSkinFontInfo info = skin->getFont(index);
    // A null or empty face name, or a size of 0 or less, keeps the normal font unchanged.
    if (info.faceName->isNull() || info.faceName->isEmpty() || info.pointSize <= 0) return font;
    font.SetFaceName(vexa::toWxString(info.faceName));
    font.SetPointSize(info.pointSize);
    font.SetUnderlined(info.underlined != 0);
    // Bold and italic only ever add, so unset flags keep the normal font's own weight and style.
    if (info.bold) font.SetWeight(wxFONTWEIGHT_BOLD);
    if (info.italic) font.SetStyle(wxFONTSTYLE_ITALIC);
    return font;
}

CSkinImage loadSkinImage(ISkin* skin, int32_t id) {
    const CSkinImageInfo info = skin->getImage(id);
    CSkinImage image;
    image.margins = graphics::CDoubleMargins(info.left, info.top, info.right, info.bottom);
    vexa::String path;
    if (info.uri) vexa::uriToPath(path, info.uri.get(), false);
    // A missing file is an invalid bitmap, not a toolkit message box.
    wxLogNull quiet;
    image.bitmap = std::make_unique<wxBitmap>();
    // Without a URI or with an empty path the default bitmap is kept, which is not valid.
    if (!path->isEmpty()) image.bitmap->LoadFile(vexa::toWxString(path), wxBITMAP_TYPE_ANY);
    return image;
}

std::unique_ptr<wxBitmap> loadSkinBitmap(vexa::IURI* uri, int width, int height) {
    // Takes ownership of the bitmap that loadBitmap allocates.
    return std::unique_ptr<wxBitmap>(wxutil::loadBitmap(uri, width, height));
}

std::unique_ptr<wxBitmap> createFadedBitmap(const wxBitmap* bitmap, double factor) {
    if (!bitmap || !bitmap->IsOk()) return nullptr;
    factor = std::clamp(factor, 0.0, 1.0);
    wxImage image = bitmap->ConvertToImage();
    if (!image.HasAlpha()) return std::make_unique<wxBitmap>(*bitmap);
    unsigned char* alpha = image.GetAlpha();
    const size_t count = size_t(image.GetWidth()) * size_t(image.GetHeight());
    // The product is truncated: alpha 255 at factor 0.3 becomes 76.
    for (size_t i = 0; i < count; ++i) alpha[i] = static_cast<unsigned char>(alpha[i] * factor);
    return std::make_unique<wxBitmap>(image);
}

std::unique_ptr<wxBitmap> createTransparentBitmap(int width, int height) {
    // Sides below 1 become 1, and all alpha bytes are zeroed.
    wxImage image(std::max(1, width), std::max(1, height), true);
    image.InitAlpha();
    std::memset(image.GetAlpha(), 0, size_t(image.GetWidth()) * size_t(image.GetHeight()));
    return std::make_unique<wxBitmap>(image);
}

}  // namespace common::skin
