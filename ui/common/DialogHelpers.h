// Small helpers of the common dialogs.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include "wxutil/src/wxutil/LanguageManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace common::dialog::wx {

// The English placeholder texts of the generated layouts, through the toolkit
// bridge like every text the toolkit shows.
inline wxString layoutText(const char* english) {
    return vexa::toWxString(vexa::String(wxutil::translate(english)));
}

// Ends the dialog with the code: the modal loop when it runs one, otherwise
// the dialog keeps the code and hides.
inline void endDialog(wxDialog& dialog, int code) {
    if (dialog.IsModal()) {
        dialog.EndModal(code);
    } else {
        dialog.SetReturnCode(code);
        dialog.Hide();
    }
}

// Opens an http or https address in the user's browser; any other address is
// refused with false.
bool openWebLink(const wxString& address);

}  // namespace common::dialog::wx
