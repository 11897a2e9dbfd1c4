// Typed access to the attributes of the toolkit's XML nodes.
#pragma once

#include <wx/string.h>

class wxXmlNode;

namespace wxutil {

// True only for "true", in any case.
bool getXmlPropBool(const wxXmlNode* node, const wxString& name, bool defaultValue);
// The leading decimal number of the value, 0 when it does not start with one;
// numbers beyond the range of int are cut to its ends.
int getXmlPropInt(const wxXmlNode* node, const wxString& name, int defaultValue);
// The default only when the attribute is absent.
wxString getXmlPropString(const wxXmlNode* node, const wxString& name, const wxString& defaultValue);

// Each replaces the attribute; an empty text leaves it removed.
void setXmlPropBool(wxXmlNode* node, const wxString& name, bool value);
void setXmlPropInt(wxXmlNode* node, const wxString& name, int value);
void setXmlPropString(wxXmlNode* node, const wxString& name, const wxString& text);

}  // namespace wxutil
