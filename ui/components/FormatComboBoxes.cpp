/*
 * Three read-only drop-down lists for format settings. The escape list offers string codec
 * objects, and the format list maps each label to a value text. The quote list is a format list
 * prefilled with none, single and double quotes. Each list appends to its vector and to the
 * control in the same step, so item i's value sits at index i. The lookups rely on that and answer
 * null or empty for an out-of-range selection.
 */
#include "ui/components/FormatComboBoxes.h"

#include "formats/text/StringCodecs.h"
#include "framework/core/Create.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {
namespace {

// Added to the caller's style, so every list stays read-only whatever style is passed.
constexpr long listStyle = wxCB_READONLY | wxCB_DROPDOWN;

}  // namespace

CComboBoxEscape::CComboBoxEscape(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                                 const wxSize& size, const wxArrayString& choices, long style,
                                 const wxValidator& validator, const wxString& name)
    : wxComboBox(parent, id, value, position, size, choices, style | listStyle, validator, name) {
    // The order here fixes the indices: 0 is C++, then Delphi, XML and none, and SetSelection(0)
    // chooses C++.
    addCodec(vexa::makeObject<stringcodecs::CStringCodecCPP>());
    addCodec(vexa::makeObject<stringcodecs::CStringCodecDelphi>());
    addCodec(vexa::makeObject<stringcodecs::CStringCodecXml>());
    addCodec(vexa::makeObject<stringcodecs::CStringCodecNone>());
    SetSelection(0);
}

void CComboBoxEscape::addCodec(const vexa::P<core::IStringCodec>& codec) {
    wxString label = codec->getName();
    wxString description = codec->getDescription();
    // A codec with a description shows as "Name (description)"; one without shows only its name.
    if (!description.empty()) label += wxString::Format(wxS(" (%s)"), description);
    codecs.push_back(codec);
    Append(label);
}

vexa::P<core::IStringCodec> CComboBoxEscape::getSelectedCodec() const {
    int selection = GetSelection();
    // wxNOT_FOUND (-1) and indices past the vector both give null.
    if (selection < 0 || size_t(selection) >= codecs.size()) return nullptr;
    return codecs[size_t(selection)];
}

bool CComboBoxEscape::selectCodec(const wxString& id) {
    for (size_t i = 0; i < codecs.size(); ++i) {
        if (codecs[i]->getId() == id) {
            SetSelection(int(i));
            return true;
        }
    }
    // The guard keeps an empty list from being asked to select index 0.
    if (GetCount() > 0) SetSelection(0);
    return false;
}

CComboBoxFormat::CComboBoxFormat(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                                 const wxSize& size, const wxArrayString& choices, long style,
                                 const wxValidator& validator, const wxString& name)
    : wxComboBox(parent, id, value, position, size, choices, style | listStyle, validator, name) {}

void CComboBoxFormat::addFormat(const wxString& label, const wxString& value) {
    values.push_back(value);
    Append(label);
}

wxString CComboBoxFormat::getSelectedValue() const {
    int selection = GetSelection();
    // Out of range, including no selection, gives an empty text.
    if (selection < 0 || size_t(selection) >= values.size()) return wxString();
    return values[size_t(selection)];
}

CComboBoxQuotes::CComboBoxQuotes(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                                 const wxSize& size, const wxArrayString& choices, long style,
                                 const wxValidator& validator, const wxString& name)
    : CComboBoxFormat(parent, id, value, position, size, choices, style, validator, name) {
    // "None" maps to the empty text, so an empty value means no quote.
    addFormat(vexa::localizeWx(vexa::String("plv.components.CComboBoxQuotes.quote_none"), vexa::String("None")),
              wxString());
    addFormat(vexa::localizeWx(vexa::String("plv.components.CComboBoxQuotes.quote_simple"),
                               vexa::String("Simple (')")),
              wxS("'"));
    addFormat(vexa::localizeWx(vexa::String("plv.components.CComboBoxQuotes.quote_double"),
                               vexa::String("Double (\")")),
              wxS("\""));
    SetSelection(0);
}

}  // namespace plv::components
