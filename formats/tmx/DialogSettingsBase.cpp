/*
 * Lays out the TMX settings dialog: a two-column grid of labels with empty holders for the
 * language boxes, a separator, and right-aligned OK and Cancel buttons, all with translated
 * captions. Close and OK events are bound to private forwarders that call virtual hooks, so a
 * derived dialog decides what those events do.
 */
#include "formats/tmx/DialogSettingsBase.h"

#include "wxutil/src/wxutil/LanguageManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::tmx {
namespace {

wxString translated(const char* english) { return vexa::toWxString(vexa::String(wxutil::translate(english))); }

}  // namespace

CDialogSettingsBase::CDialogSettingsBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                         const wxSize& size, long style)
    : wxDialog(parent, id, title.empty() ? translated("Settings...") : title, pos, size, style) {
    mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    // Only the second column grows, so the holders take any extra width while the labels keep
    // theirs.
    grid->AddGrowableCol(1);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    sourceLabel = new wxStaticText(this, wxID_ANY, translated("Source Language:"));
    sourceLabel->Wrap(-1);
    grid->Add(sourceLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    sourceHolder = new wxBoxSizer(wxVERTICAL);
    grid->Add(sourceHolder, 1, wxEXPAND, 5);

    targetLabel = new wxStaticText(this, wxID_ANY, translated("Target Language:"));
    targetLabel->Wrap(-1);
    grid->Add(targetLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    targetHolder = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(targetHolder, 1, wxEXPAND, 5);
    mainSizer->Add(grid, 0, wxEXPAND, 5);

    line = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    mainSizer->Add(line, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // A stretching spacer pushes the buttons to the right edge.
    buttons->Add(0, 0, 1, wxEXPAND, 5);
    okButton = new wxButton(this, wxID_ANY, translated("OK"));
    buttons->Add(okButton, 0, wxALL, 5);
    // With wxID_CANCEL, wxDialog ends the modal loop with that code by itself, unlike the OK
    // button, which has wxID_ANY.
    cancelButton = new wxButton(this, wxID_CANCEL, translated("Cancel"));
    buttons->Add(cancelButton, 0, wxALL, 5);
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

}  // namespace plv::formats::tmx
