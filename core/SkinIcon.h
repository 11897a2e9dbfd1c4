// The icons of filters and notes, taken from the application's skin images.
#pragma once

#include <wx/string.h>

class wxBitmap;

namespace plv::core {

// The skin bitmap of that file name at its natural size, owned by the skin
// images' cache; null when the image is missing.
wxBitmap* skinIcon(const wxString& fileName);

}  // namespace plv::core
