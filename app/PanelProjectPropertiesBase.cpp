/*
 * Builds a project-properties form panel as three stacked sections, separated by horizontal lines,
 * followed by a disabled creation-tool row. Each section is a two-column label/field grid whose
 * second column stretches. The local helpers make the grids and add a localized label or an empty
 * text field in call order, so the order of calls in each section sets the row layout. Once the
 * sizer is set, the text-change event of each editable text field is bound to the virtual
 * onPropertyChanged hook, and the destructor unbinds the same set.
 */
#include "app/PanelProjectPropertiesBase.h"

#include <wx/statline.h>

#include "app/LayoutText.h"
#include "ui/components/LanguageComboBoxes.h"

namespace plv {

namespace {

// Two columns with only the second growable, so fields widen with the panel while labels keep
// their natural width. The minimum is 400 pixels wide, with -1 leaving the height to the content.
// Each caller passes the number of label/field pairs it then adds: 2, 3 and 5.
wxFlexGridSizer* makeGrid(int rows) {
    auto* grid = new wxFlexGridSizer(rows, 2, 0, 0);
    grid->AddGrowableCol(1);
    grid->SetFlexibleDirection(wxHORIZONTAL);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    grid->SetMinSize(wxSize(400, -1));
    return grid;
}

// Wrap(-1) turns wrapping off so the label stays on one line; it is centred vertically against the
// field that follows it in the same grid row.
wxStaticText* addLabel(wxWindow* parent, wxFlexGridSizer* grid, const char* english) {
    auto* label = new wxStaticText(parent, wxID_ANY, layoutText(english));
    label->Wrap(-1);
    grid->Add(label, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    return label;
}

// wxEXPAND makes the field fill the growable second column horizontally; its proportion of 0
// leaves the row height alone.
wxTextCtrl* addField(wxWindow* parent, wxFlexGridSizer* grid) {
    auto* field = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0);
    grid->Add(field, 0, wxEXPAND | wxALL, 5);
    return field;
}

}  // namespace

// A flex grid fills row by row, left to right, so each label must be added immediately before its
// own field or the pairs shift columns.
CPanelProjectPropertiesBase::CPanelProjectPropertiesBase(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                                         const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style) {
    panelSizer = new wxBoxSizer(wxHORIZONTAL);
    column = new wxBoxSizer(wxVERTICAL);

    auto* first = new wxBoxSizer(wxVERTICAL);
    wxFlexGridSizer* grid = makeGrid(2);
    nameLabel = addLabel(this, grid, "Name:");
    nameField = addField(this, grid);
    versionLabel = addLabel(this, grid, "Version:");
    versionField = addField(this, grid);
    first->Add(grid, 0, wxEXPAND, 5);
    column->Add(first, 0, wxEXPAND, 5);

    auto* second = new wxBoxSizer(wxVERTICAL);
    second->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    grid = makeGrid(3);
    translatorLabel = addLabel(this, grid, "Translator:");
    translatorField = addField(this, grid);
    mailLabel = addLabel(this, grid, "Mail:");
    mailField = addField(this, grid);
    commentLabel = addLabel(this, grid, "Comment:");
    commentField = addField(this, grid);
    second->Add(grid, 0, wxEXPAND, 5);
    // Proportion 1 gives this middle section the column's spare vertical space; the first and
    // third sections keep their natural height.
    column->Add(second, 1, wxEXPAND, 5);

    auto* third = new wxBoxSizer(wxVERTICAL);
    third->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    grid = makeGrid(5);
    languageLabel = addLabel(this, grid, "Language:");
    // The combo boxes are not among editableFields, so their changes do not reach
    // onPropertyChanged through the binding at the end of the constructor.
    languageBox = new components::CComboBoxLanguage(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                                    wxArrayString(), 0, wxDefaultValidator, wxS("comboBox"));
    grid->Add(languageBox, 0, wxEXPAND | wxALL, 5);
    languageNativeLabel = addLabel(this, grid, "Language (native):");
    languageNativeField = addField(this, grid);
    countryLabel = addLabel(this, grid, "Country:");
    countryBox = new components::CComboBoxCountry(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                                  wxArrayString(), 0, wxDefaultValidator, wxS("comboBox"));
    grid->Add(countryBox, 0, wxEXPAND | wxALL, 5);
    countryNativeLabel = addLabel(this, grid, "Country (native):");
    countryNativeField = addField(this, grid);
    third->Add(grid, 0, wxEXPAND, 5);
    third->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    auto* toolRow = new wxBoxSizer(wxHORIZONTAL);
    creationToolLabel = new wxStaticText(this, wxID_ANY, layoutText("Creation Tool:"));
    creationToolLabel->Wrap(-1);
    toolRow->Add(creationToolLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    creationToolField = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0);
    // Disabled, so the creation tool is display-only; it is also left out of editableFields and
    // never triggers onPropertyChanged.
    creationToolField->Enable(false);
    toolRow->Add(creationToolField, 1, wxALL, 5);
    third->Add(toolRow, 1, wxEXPAND, 5);
    column->Add(third, 0, wxEXPAND, 5);

    panelSizer->Add(column, 1, wxEXPAND, 5);
    SetSizer(panelSizer);
    Layout();

    // Must run after every field member has been assigned, since editableFields reads those
    // pointers.
    for (wxTextCtrl* field : editableFields())
        field->Bind(wxEVT_TEXT, &CPanelProjectPropertiesBase::onPropertyChanged, this);
}

// Unbinds exactly the set bound in the constructor, with the same handler and target.
CPanelProjectPropertiesBase::~CPanelProjectPropertiesBase() {
    for (wxTextCtrl* field : editableFields())
        field->Unbind(wxEVT_TEXT, &CPanelProjectPropertiesBase::onPropertyChanged, this);
}

}  // namespace plv
