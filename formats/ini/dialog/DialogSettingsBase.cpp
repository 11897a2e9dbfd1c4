/*
 * Lays out the INI settings dialog in code: a two-column grid of labelled rows, each with an empty
 * sizer for the derived dialog to fill, then a separator and a right-aligned OK button. Close and
 * button events go through private handlers to the virtual onClose and onOkClick, so a derived
 * dialog's overrides take effect.
 */
#include "formats/ini/dialog/DialogSettingsBase.h"

#include "wxutil/src/wxutil/LanguageManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::inifile {

namespace {

wxString translated(const char* english) {
    return vexa::toWxString(vexa::String(wxutil::translate(english)));
}

// Returns the label so that a derived dialog can hide its row; the empty holder sizer is handed
// out through the reference.
wxStaticText* addRow(wxWindow* parent, wxFlexGridSizer* grid, const char* label, wxBoxSizer*& holder) {
    auto* text = new wxStaticText(parent, wxID_ANY, translated(label));
    text->Wrap(-1);
    grid->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    holder = new wxBoxSizer(wxVERTICAL);
    grid->Add(holder, 1, wxEXPAND, 5);
    return text;
}

}  // namespace

CDialogSettingsBase::CDialogSettingsBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                         const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    // Only column 1 grows, so the lists widen with the dialog while the labels keep their width.
    grid->AddGrowableCol(1);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    formatLabel = addRow(this, grid, "Format:", formatHolder);
    escapingLabel = addRow(this, grid, "Escaping:", escapingHolder);
    quotesLabel = addRow(this, grid, "Quotes:", quotesHolder);
    mainSizer->Add(grid, 1, wxEXPAND | wxALL, 5);

    line = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    mainSizer->Add(line, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The stretching spacer pushes the OK button to the right edge.
    buttons->Add(0, 0, 1, wxEXPAND, 5);
    // The button has wxID_ANY rather than wxID_OK, so the dialog gives it no built-in handling,
    // and a click reaches onOkClick only through the binding below.
    okButton = new wxButton(this, wxID_ANY, translated("OK"));
    buttons->Add(okButton, 0, wxALL, 5);
    mainSizer->Add(buttons, 0, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();
    Bind(wxEVT_CLOSE_WINDOW, &CDialogSettingsBase::closed, this);
    okButton->Bind(wxEVT_BUTTON, &CDialogSettingsBase::okClicked, this);
}

CDialogSettingsBase::~CDialogSettingsBase() {
    Unbind(wxEVT_CLOSE_WINDOW, &CDialogSettingsBase::closed, this);
    okButton->Unbind(wxEVT_BUTTON, &CDialogSettingsBase::okClicked, this);
}

}  // namespace plv::formats::inifile
