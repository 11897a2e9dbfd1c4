// Pictures such as box shots: loaded from their files and fitted into the
// space a list row or a panel has for them.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

namespace plv::core {

// The picture of a PNG or JPEG file (chosen by the extension, in any case;
// other files by their content); an invalid bitmap when the file is missing
// or cannot be decoded.
wxBitmap loadPictureBitmap(const wxString& path);

// Shrinks a picture, keeping its proportions, until both sides fit the box,
// and never enlarges it; no side shrinks below one pixel.
wxBitmap scaleBitmapToFit(wxBitmap bitmap, int maxWidth, int maxHeight);

}  // namespace plv::core
