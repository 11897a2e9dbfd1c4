/*
 * Builds the language-id converter's layout in code. Three two-column grids (language, country,
 * Windows LCID) each pair a label with its control and are divided by horizontal lines, followed
 * by a standard OK button. The text-change events of the four code fields go through private
 * forwarders to virtual handlers that a derived class overrides; the destructor unbinds the same
 * four pairs.
 */
#include "app/DialogLanguageIdBase.h"

#include <wx/button.h>
#include <wx/statline.h>

#include "app/LayoutText.h"
#include "ui/components/LanguageComboBoxes.h"

namespace plv {

namespace {

// Rows are unlimited (0) with two columns; only column 1 grows, so the fields and combo boxes take
// the extra width while the labels keep theirs.
wxFlexGridSizer* grid() {
    auto* sizer = new wxFlexGridSizer(0, 2, 0, 0);
    sizer->AddGrowableCol(1);
    sizer->SetFlexibleDirection(wxBOTH);
    sizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    return sizer;
}

// Adds the label to the sizer itself, vertically centred, so that the grid's next cell is the
// matching control.
wxStaticText* label(wxWindow* parent, wxSizer* sizer, const char* english) {
    auto* text = new wxStaticText(parent, wxID_ANY, layoutText(english));
    text->Wrap(-1);
    sizer->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    return text;
}

// The length limits input to a code's size: 2 for ISO 639-1 and ISO 3166-1, 3 for ISO 639-2 and 5
// for the LCID.
wxTextCtrl* codeField(wxWindow* parent, wxSizer* sizer, unsigned long length) {
    auto* field = new wxTextCtrl(parent, wxID_ANY, wxEmptyString);
    field->SetMaxLength(length);
    sizer->Add(field, 0, wxEXPAND | wxALL, 5);
    return field;
}

// Adds a horizontal line with a 5-pixel border that spans the dialog's width.
void separator(wxWindow* parent, wxSizer* sizer) {
    sizer->Add(new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
               wxEXPAND | wxALL, 5);
}

}  // namespace

CDialogLanguageIdBase::CDialogLanguageIdBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    mainSizer = new wxBoxSizer(wxVERTICAL);

    wxFlexGridSizer* languageGrid = grid();
    languageLabel = label(this, languageGrid, "Language:");
    languageBox = new components::CComboBoxLanguage(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                                    wxArrayString(), 0, wxDefaultValidator, "comboBox");
    languageGrid->Add(languageBox, 1, wxEXPAND | wxALL, 5);
    languageCode2Label = label(this, languageGrid, "ISO 639-1:");
    languageCode2Field = codeField(this, languageGrid, 2);
    languageCode3Label = label(this, languageGrid, "ISO 639-2:");
    languageCode3Field = codeField(this, languageGrid, 3);
    mainSizer->Add(languageGrid, 0, wxEXPAND, 5);
    separator(this, mainSizer);

    wxFlexGridSizer* countryGrid = grid();
    countryLabel = label(this, countryGrid, "Country:");
    countryBox = new components::CComboBoxCountry(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                                  wxArrayString(), 0, wxDefaultValidator, "comboBox");
    countryGrid->Add(countryBox, 1, wxEXPAND | wxALL, 5);
    countryCodeLabel = label(this, countryGrid, "ISO 3166-1:");
    countryCodeField = codeField(this, countryGrid, 2);
    mainSizer->Add(countryGrid, 0, wxEXPAND, 5);
    separator(this, mainSizer);

    wxFlexGridSizer* lcidGrid = grid();
    lcidLabel = label(this, lcidGrid, "Windows LCID:");
    lcidField = codeField(this, lcidGrid, 5);
    mainSizer->Add(lcidGrid, 0, wxEXPAND, 5);
    separator(this, mainSizer);

    auto* buttons = new wxStdDialogButtonSizer();
    // A wxID_OK button lets wxDialog's default handling close the dialog; no handler is bound
    // here.
    buttons->AddButton(new wxButton(this, wxID_OK));
    buttons->Realize();
    mainSizer->Add(buttons, 0, wxEXPAND | wxALL, 5);

    SetSizer(mainSizer);
    Layout();

    // The fields are bound to private forwarders that call the protected virtual handlers, so
    // overrides in a derived class receive the events.
    languageCode2Field->Bind(wxEVT_TEXT, &CDialogLanguageIdBase::code2Changed, this);
    languageCode3Field->Bind(wxEVT_TEXT, &CDialogLanguageIdBase::code3Changed, this);
    countryCodeField->Bind(wxEVT_TEXT, &CDialogLanguageIdBase::countryChanged, this);
    lcidField->Bind(wxEVT_TEXT, &CDialogLanguageIdBase::lcidChanged, this);
}

CDialogLanguageIdBase::~CDialogLanguageIdBase() {
    languageCode2Field->Unbind(wxEVT_TEXT, &CDialogLanguageIdBase::code2Changed, this);
    languageCode3Field->Unbind(wxEVT_TEXT, &CDialogLanguageIdBase::code3Changed, this);
    countryCodeField->Unbind(wxEVT_TEXT, &CDialogLanguageIdBase::countryChanged, this);
    lcidField->Unbind(wxEVT_TEXT, &CDialogLanguageIdBase::lcidChanged, this);
}

}  // namespace plv
