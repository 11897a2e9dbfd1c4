// A bitmap combo box that repaints itself when it is enabled or disabled.
#pragma once

#include <wx/bmpcbox.h>

namespace common::components::wx {

class CBitmapComboBox : public wxBitmapComboBox {
public:
    CBitmapComboBox(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    const wxArrayString& choices = wxArrayString(), long style = 0,
                    const wxValidator& validator = wxDefaultValidator,
                    const wxString& name = wxASCII_STR(wxBitmapComboBoxNameStr))
        : wxBitmapComboBox(parent, id, value, position, size, choices, style, validator, name) {}

    bool Enable(bool enable = true) override;
};

}  // namespace common::components::wx
