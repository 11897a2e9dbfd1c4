// The scratch bitmap that all skin painters draw into before copying to the
// screen, shared so that painting allocates no bitmap per window.
#pragma once

#include <wx/gdicmn.h>

#include <memory>

#include "framework/core/Object.h"

class wxBitmap;

namespace common::skin {

class CGlobalBitmapCache : public vexa::CObject {
public:
    // Starts with a 256 x 256 bitmap at the screen's depth.
    CGlobalBitmapCache();
    CGlobalBitmapCache(const CGlobalBitmapCache&) = delete;
    CGlobalBitmapCache& operator=(const CGlobalBitmapCache&) = delete;
    ~CGlobalBitmapCache() override;

    // The shared bitmap, at least size.x by size.y: it only ever grows, so
    // callers draw into its top-left corner and do not keep it across calls.
    wxBitmap* getBitmap(const wxSize& size);

private:
    std::unique_ptr<wxBitmap> bitmap;
};

}  // namespace common::skin
