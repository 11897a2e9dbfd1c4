// Adding a tool to a toolbar the way every toolbar of the program does.
#pragma once

#include <wx/string.h>

class wxBitmap;
class wxToolBar;
class wxToolBarToolBase;

namespace wxutil {

// A normal tool whose label is also its tooltip; the bitmap serves for the
// enabled and the disabled state.
wxToolBarToolBase* addToolBarTool(wxToolBar* toolbar, int id, const wxString& label, const wxBitmap& bitmap);

}  // namespace wxutil
