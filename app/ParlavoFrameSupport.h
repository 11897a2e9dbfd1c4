// Small helpers shared by the main frame's source files.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include "formats/core/IFileFormat.h"
#include "formats/core/IProject.h"

namespace plv::frame {

// The localised text of the key, with the English text as its default.
wxString text(const char* key, const char* english);
// The skin's picture of that name at its natural size; null when the skin
// lacks it.
const wxBitmap* skinBitmap(const char* name);
// The registered format of the project; null when no format has its GUID.
vexa::P<core::IFileFormat> formatOf(core::IProject* project);
void logInfo(const wxString& line);
void logError(const wxString& line);

}  // namespace plv::frame
