// Appending items to the toolkit's menus the way every menu of the program
// does: the accelerator after a tab, an optional bitmap.
#pragma once

#include <wx/string.h>

namespace vexa {
class IIcon;
}

class wxBitmap;
class wxMenu;
class wxMenuItem;

namespace plv::core {

// The item belongs to the menu; a null bitmap leaves the item without one.
wxMenuItem* appendMenuItem(wxMenu* menu, int id, const wxString& label, const wxString& accelerator,
                           const wxBitmap* bitmap);
wxMenuItem* appendMenuItemWithAccelerator(wxMenu* menu, int id, const wxString& label, const wxString& accelerator);
wxMenuItem* appendMenuItemWithBitmap(wxMenu* menu, int id, const wxString& label, const wxBitmap& bitmap);
// The icon's picture as the item's image; without an icon the item has none.
wxMenuItem* appendMenuItemWithImage(wxMenu* menu, int id, const wxString& label, vexa::IIcon* icon);

}  // namespace plv::core
