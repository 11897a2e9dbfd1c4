/*
 * Lays out the settings dialog's controls and routes its events to virtual hooks. The source and
 * escaping boxes start empty, and the target box holds two radio buttons beside empty holders that
 * the derived dialog fills. Each event is bound to a private forwarder that calls the matching
 * protected virtual. The virtual's default skips the event, and the destructor unbinds all four
 * bindings.
 */
#include "formats/glo/dialog/DialogSettingsBase.h"

#include "wxutil/src/wxutil/LanguageManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::glofile {

namespace {

// Looks up the English text in the language manager and converts the result to a wxString for the
// labels below.
wxString translated(const char* english) {
    return vexa::toWxString(vexa::String(wxutil::translate(english)));
}

}  // namespace

CDialogSettingsBase::CDialogSettingsBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                         const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    mainSizer = new wxBoxSizer(wxVERTICAL);

    sourceBox = new wxStaticBoxSizer(wxVERTICAL, this, translated("Source Language:"));
    mainSizer->Add(sourceBox, 0, wxEXPAND | wxALL, 5);

    targetBox = new wxStaticBoxSizer(wxVERTICAL, this, translated("Target Language:"));
    // Two rows of two cells: a radio button on the left and a holder on the right. Only column 1
    // grows, so the lists take the spare width.
    targetGrid = new wxFlexGridSizer(2, 2, 0, 0);
    targetGrid->AddGrowableCol(1);
    targetGrid->SetFlexibleDirection(wxBOTH);
    // wxRB_GROUP starts a group, so the two radio buttons exclude each other.
    existingButton = new wxRadioButton(targetBox->GetStaticBox(), wxID_ANY, translated("existing:"),
                                       wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    targetGrid->Add(existingButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // This holder stays empty here; the derived dialog puts the existing-column list into it.
    existingHolder = new wxBoxSizer(wxVERTICAL);
    targetGrid->Add(existingHolder, 1, wxEXPAND, 5);
    createNewButton = new wxRadioButton(targetBox->GetStaticBox(), wxID_ANY, translated("create new:"));
    targetGrid->Add(createNewButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    newHolder = new wxBoxSizer(wxHORIZONTAL);
    targetGrid->Add(newHolder, 1, wxEXPAND, 5);
    targetBox->Add(targetGrid, 1, wxEXPAND, 5);
    mainSizer->Add(targetBox, 0, wxEXPAND | wxALL, 5);

    escapingBox = new wxStaticBoxSizer(wxVERTICAL, this, translated("Escaping:"));
    mainSizer->Add(escapingBox, 0, wxEXPAND | wxALL, 5);

    line = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    mainSizer->Add(line, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // A stretching spacer pushes OK and Cancel to the right edge.
    buttons->Add(0, 0, 1, wxEXPAND, 5);
    // OK has wxID_ANY, so wxDialog does not end the modal loop on it by itself. Its click reaches
    // onOkClick instead, which can refuse.
    okButton = new wxButton(this, wxID_ANY, translated("OK"));
    buttons->Add(okButton, 0, wxALL, 5);
    // With wxID_CANCEL, wxDialog's default handling ends the modal loop with that id.
    cancelButton = new wxButton(this, wxID_CANCEL, translated("Cancel"));
    buttons->Add(cancelButton, 0, wxALL, 5);
    mainSizer->Add(buttons, 0, wxEXPAND, 5);

    // The sizer now owns the whole layout; Layout places the controls created so far.
    SetSizer(mainSizer);
    Layout();
    // Binding through the private forwarders lets subclasses override the protected hooks without
    // binding anything themselves.
    Bind(wxEVT_CLOSE_WINDOW, &CDialogSettingsBase::closed, this);
    existingButton->Bind(wxEVT_RADIOBUTTON, &CDialogSettingsBase::existingClicked, this);
    createNewButton->Bind(wxEVT_RADIOBUTTON, &CDialogSettingsBase::createNewClicked, this);
    okButton->Bind(wxEVT_BUTTON, &CDialogSettingsBase::okClicked, this);
}

// Unbinds the same four handlers that the constructor bound.
CDialogSettingsBase::~CDialogSettingsBase() {
    Unbind(wxEVT_CLOSE_WINDOW, &CDialogSettingsBase::closed, this);
    existingButton->Unbind(wxEVT_RADIOBUTTON, &CDialogSettingsBase::existingClicked, this);
    createNewButton->Unbind(wxEVT_RADIOBUTTON, &CDialogSettingsBase::createNewClicked, this);
    okButton->Unbind(wxEVT_BUTTON, &CDialogSettingsBase::okClicked, this);
}

}  // namespace plv::formats::glofile
