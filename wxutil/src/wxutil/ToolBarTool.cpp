/*
 * Wraps wxToolBar::AddTool so each tool shows one bitmap and uses its label as short help.
 */
#include "wxutil/src/wxutil/ToolBarTool.h"

#include <wx/toolbar.h>

namespace wxutil {

wxToolBarToolBase* addToolBarTool(wxToolBar* toolbar, int id, const wxString& label, const wxBitmap& bitmap) {
    return toolbar->AddTool(id, label, bitmap, bitmap, wxITEM_NORMAL, label, wxEmptyString, nullptr);
}

}  // namespace wxutil
