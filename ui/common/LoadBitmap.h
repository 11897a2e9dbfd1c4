// Pictures by URI at a wanted size, through the image manager.
#pragma once

#include <wx/bitmap.h>

#include "framework/services/URI.h"

namespace wxutil {

// A new bitmap that the caller owns. Small sizes are loaded larger and scaled
// down, which looks better. Any framework error on the way (no loader reads
// the picture) gives a fully transparent bitmap of at least 1 x 1.
wxBitmap* loadBitmap(vexa::IURI* uri, int width, int height);

}  // namespace wxutil
