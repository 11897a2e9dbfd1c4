/*
 * Lays out the verifier results dialog as a vertical sizer. It has a white panel with an empty
 * sizer at the top, a row with the show-again check box, and a right-aligned row with Continue
 * anyway and Cancel. Clicks go through private forwarders to virtual handlers whose defaults skip
 * the event. Subclasses insert their widgets into mainSizer among these three rows.
 */
#include "app/DialogVerifierResultsBase.h"

#include "app/LayoutText.h"

namespace plv {

CDialogVerifierResultsBase::CDialogVerifierResultsBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                                       const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    mainSizer = new wxBoxSizer(wxVERTICAL);

    whitePanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    whitePanel->SetBackgroundColour(wxColour(255, 255, 255));
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    whitePanel->SetSizer(panelSizer);
    whitePanel->Layout();
    panelSizer->Fit(whitePanel);
    mainSizer->Add(whitePanel, 0, wxEXPAND, 5);

    auto* boxRow = new wxBoxSizer(wxHORIZONTAL);
    showAgainBox = new wxCheckBox(this, wxID_ANY, layoutText("Show this dialog again"));
    // The box starts checked, and the subclass writes its state on Continue.
    showAgainBox->SetValue(true);
    boxRow->Add(showAgainBox, 0, wxALL, 5);
    mainSizer->Add(boxRow, 0, wxEXPAND, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // The stretchable spacer pushes the buttons to the right edge.
    buttonRow->Add(0, 0, 1, wxEXPAND, 5);
    continueButton = new wxButton(this, wxID_ANY, layoutText("Continue anyway"));
    buttonRow->Add(continueButton, 0, wxALL, 5);
    cancelButton = new wxButton(this, wxID_ANY, layoutText("Cancel"));
    buttonRow->Add(cancelButton, 0, wxALL, 5);
    mainSizer->Add(buttonRow, 0, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();
    continueButton->Bind(wxEVT_BUTTON, &CDialogVerifierResultsBase::continueClicked, this);
    cancelButton->Bind(wxEVT_BUTTON, &CDialogVerifierResultsBase::cancelClicked, this);
}

CDialogVerifierResultsBase::~CDialogVerifierResultsBase() {
    continueButton->Unbind(wxEVT_BUTTON, &CDialogVerifierResultsBase::continueClicked, this);
    cancelButton->Unbind(wxEVT_BUTTON, &CDialogVerifierResultsBase::cancelClicked, this);
}

}  // namespace plv
