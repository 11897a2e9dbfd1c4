/*
 * Reads and writes XML attributes as text: booleans as "true" or "false", integers in decimal.
 * Readers pass the default to GetAttribute as text, so an absent attribute runs through the same
 * parse as a present one. Writers delete the attribute first, then add the new one.
 */
#include "wxutil/src/wxutil/XmlProps.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <string>

#include <wx/xml/xml.h>

namespace wxutil {

namespace {

// What atoi reads, without its undefined behaviour past the range of int,
// and independent of the process locale.
int leadingNumber(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    // A single sign is taken; "-" sets negative, "+" is just skipped.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Stopping just past INT_MAX + 1 keeps the int64 from overflowing while still reaching
        // INT_MIN: "-2147483648" gives INT_MIN, "99999999999" clamps to INT_MAX.
        if (value > int64_t(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

}  // namespace

bool getXmlPropBool(const wxXmlNode* node, const wxString& name, bool defaultValue) {
    // Any other value, including "1" or "yes", reads as false.
    return node->GetAttribute(name, defaultValue ? "true" : "false").CmpNoCase("true") == 0;
}

int getXmlPropInt(const wxXmlNode* node, const wxString& name, int defaultValue) {
    wxString value = node->GetAttribute(name, wxString::Format("%d", defaultValue));
    // Present text that is not a number, such as "abc", gives 0, not the default.
    return leadingNumber(std::string(value.utf8_str()));
}

wxString getXmlPropString(const wxXmlNode* node, const wxString& name, const wxString& defaultValue) {
    return node->GetAttribute(name, defaultValue);
}

void setXmlPropBool(wxXmlNode* node, const wxString& name, bool value) {
    // Deleting first so the node never holds the name twice.
    node->DeleteAttribute(name);
    node->AddAttribute(name, value ? "true" : "false");
}

void setXmlPropInt(wxXmlNode* node, const wxString& name, int value) {
    node->DeleteAttribute(name);
    node->AddAttribute(name, wxString::Format("%d", value));
}

void setXmlPropString(wxXmlNode* node, const wxString& name, const wxString& text) {
    node->DeleteAttribute(name);
    if (!text.empty()) node->AddAttribute(name, text);
}

}  // namespace wxutil
