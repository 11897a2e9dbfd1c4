// The title band that every tool dialog shows at the top: a caption, an
// explanation and a 32 x 32 picture of the skin.
#pragma once

#include <wx/sizer.h>
#include <wx/string.h>
#include <wx/window.h>

namespace plv {

// The text of a key in the user-interface language, else the English default.
wxString localized(const char* key, const char* english);

// Creates the band with the skin picture at its natural size and inserts it
// at the top of the sizer.
void insertTitlePanel(wxWindow* dialog, wxSizer* sizer, const wxString& caption, const wxString& text,
                      const wxString& bitmapFile);

}  // namespace plv
