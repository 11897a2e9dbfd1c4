/*
 * Builds menu items that share one form. The label gets the accelerator after a tab, and an
 * optional bitmap becomes the item's image. The three specialised helpers all end in
 * appendMenuItem, which is the only one that creates and appends the item.
 */
#include "core/MenuItems.h"

#include <wx/menu.h>

#include "core/IconBitmap.h"

namespace plv::core {

wxMenuItem* appendMenuItem(wxMenu* menu, int id, const wxString& label, const wxString& accelerator,
                           const wxBitmap* bitmap) {
    // With no menu, nothing is created and the caller gets null.
    if (!menu) return nullptr;
    wxString text = label;
    // "Open" with "Ctrl+O" becomes "Open\tCtrl+O", the form in which the toolkit shows and binds
    // the accelerator.
    if (!accelerator.empty()) text << '\t' << accelerator;
    auto* item = new wxMenuItem(menu, id, text, wxEmptyString, wxITEM_NORMAL, nullptr);
    // One bitmap serves the checked and the unchecked state alike.
    if (bitmap) item->SetBitmap(*bitmap);
    return menu->Append(item);
}

wxMenuItem* appendMenuItemWithAccelerator(wxMenu* menu, int id, const wxString& label, const wxString& accelerator) {
    return appendMenuItem(menu, id, label, accelerator, nullptr);
}

wxMenuItem* appendMenuItemWithBitmap(wxMenu* menu, int id, const wxString& label, const wxBitmap& bitmap) {
    return appendMenuItem(menu, id, label, wxEmptyString, &bitmap);
}

wxMenuItem* appendMenuItemWithImage(wxMenu* menu, int id, const wxString& label, vexa::IIcon* icon) {
    // Without an icon the icon conversion is skipped and the item gets no bitmap.
    if (!icon) return appendMenuItem(menu, id, label, wxEmptyString, nullptr);
    // The bitmap only has to live until the item has copied it in appendMenuItem.
    wxBitmap bitmap = bitmapFromIcon(icon);
    return appendMenuItem(menu, id, label, wxEmptyString, &bitmap);
}

}  // namespace plv::core
