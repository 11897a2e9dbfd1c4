// Read-only lists of the settings dialogs of line-oriented formats: how texts
// are escaped, which key/value pattern the lines follow and which quote
// surrounds a value. Each keeps the value of item i at index i of its own
// vector, so a caller takes the value of the chosen item, never its label.
#pragma once

#include <wx/combobox.h>

#include <vector>

#include "formats/text/IStringCodec.h"
#include "framework/core/Object.h"

namespace plv::components {

class CComboBoxEscape : public wxComboBox {
public:
    // Lists the C++, Delphi, XML and no-escape codecs and selects the first.
    CComboBoxEscape(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    const wxArrayString& choices = wxArrayString(), long style = 0,
                    const wxValidator& validator = wxDefaultValidator,
                    const wxString& name = wxASCII_STR(wxComboBoxNameStr));

    void addCodec(const vexa::P<core::IStringCodec>& codec);
    // Null only while the list has no selection.
    vexa::P<core::IStringCodec> getSelectedCodec() const;
    // Identifiers compare exactly, letter case included; without a match the
    // first item is selected and the answer is false.
    bool selectCodec(const wxString& id);

private:
    std::vector<vexa::P<core::IStringCodec>> codecs;
};

class CComboBoxFormat : public wxComboBox {
public:
    CComboBoxFormat(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    const wxArrayString& choices = wxArrayString(), long style = 0,
                    const wxValidator& validator = wxDefaultValidator,
                    const wxString& name = wxASCII_STR(wxComboBoxNameStr));

    void addFormat(const wxString& label, const wxString& value);
    // Empty while nothing is selected.
    wxString getSelectedValue() const;

private:
    std::vector<wxString> values;
};

// None, "'" or '"'; "None" answers an empty text, so nothing is put around values.
class CComboBoxQuotes : public CComboBoxFormat {
public:
    CComboBoxQuotes(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    const wxArrayString& choices = wxArrayString(), long style = 0,
                    const wxValidator& validator = wxDefaultValidator,
                    const wxString& name = wxASCII_STR(wxComboBoxNameStr));
};

}  // namespace plv::components
