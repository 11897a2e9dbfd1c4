// The bridges between framework strings and the toolkit's strings.
#pragma once

#include <wx/string.h>

#include "framework/core/String.h"

namespace vexa {

// Copies the toolkit text up to its first NUL.
String fromWxString(const wxString& text);
wxString toWxString(const String& text);

// vexa::localize as a toolkit string, for the user interface.
wxString localizeWx(const String& key, const String& englishDefault);

}  // namespace vexa
