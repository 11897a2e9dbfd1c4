// The English labels of the generated layouts, through the toolkit-text
// bridge of the current user-interface language.
#pragma once

#include <wx/string.h>

#include "wxutil/src/wxutil/LanguageManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

inline wxString layoutText(const char* english) {
    return vexa::toWxString(vexa::String(wxutil::translate(english)));
}

}  // namespace plv
