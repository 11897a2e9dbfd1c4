/*
 * Keeps one bitmap, 256 by 256 at first, and replaces it when a request exceeds either side,
 * keeping the larger extent of each side: 256x256 asked for 300x100 becomes 300x256. Replacing it
 * frees the old bitmap.
 */
#include "ui/common/GlobalBitmapCache.h"

#include <wx/bitmap.h>

#include <algorithm>

namespace common::skin {

CGlobalBitmapCache::CGlobalBitmapCache() : bitmap(std::make_unique<wxBitmap>(256, 256, -1)) {}

CGlobalBitmapCache::~CGlobalBitmapCache() = default;

wxBitmap* CGlobalBitmapCache::getBitmap(const wxSize& size) {
    if (bitmap->GetWidth() < size.x || bitmap->GetHeight() < size.y)
        bitmap =
            std::make_unique<wxBitmap>(std::max(bitmap->GetWidth(), size.x), std::max(bitmap->GetHeight(), size.y), -1);
    return bitmap.get();
}

}  // namespace common::skin
