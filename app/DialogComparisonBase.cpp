/*
 * Builds both dialog layouts in code. Each button is bound to a protected virtual handler whose
 * base version only skips the event, so the derived dialogs supply the behaviour by overriding.
 * Every binding made in a constructor is removed again in the matching destructor. The splitter's
 * sash is set once more on the first idle event and then left to the user.
 */
#include "app/DialogComparisonBase.h"

#include <wx/statline.h>
#include <wx/stattext.h>

#include "app/LayoutText.h"

namespace plv {

CDialogComparisonBase::CDialogComparisonBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    // Neither a minimum nor a maximum size is set.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    mainSizer = new wxBoxSizer(wxVERTICAL);

    auto* topRow = new wxBoxSizer(wxHORIZONTAL);
    configurationButton = new wxButton(this, wxID_ANY, layoutText("Configuration"));
    topRow->Add(configurationButton, 0, wxALL, 5);
    // The stretching spacer after the button keeps Configuration at the left.
    topRow->Add(0, 0, 1, wxEXPAND, 5);
    mainSizer->Add(topRow, 0, wxEXPAND, 5);

    splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, wxS("splitter"));
    // This handler runs on the first idle event and then unbinds itself.
    splitter->Bind(wxEVT_IDLE, &CDialogComparisonBase::splitterOnIdle, this);
    leftPanel = new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    leftSizer = new wxBoxSizer(wxVERTICAL);
    leftPanel->SetSizer(leftSizer);
    rightPanel = new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    rightSizer = new wxBoxSizer(wxVERTICAL);
    rightPanel->SetSizer(rightSizer);
    // The left panel starts at 200 pixels, and the idle handler applies the same value again after
    // layout.
    splitter->SplitVertically(leftPanel, rightPanel, 200);
    mainSizer->Add(splitter, 1, wxEXPAND, 5);

    mainSizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // The stretching spacer placed first pushes the three buttons to the right.
    buttonRow->Add(0, 0, 1, wxEXPAND, 5);
    acceptButton = new wxButton(this, wxID_ANY, layoutText("Accept"));
    buttonRow->Add(acceptButton, 0, wxALL, 5);
    closeButton = new wxButton(this, wxID_ANY, layoutText("Close"));
    buttonRow->Add(closeButton, 0, wxALL, 5);
    cancelButton = new wxButton(this, wxID_ANY, layoutText("Cancel"));
    buttonRow->Add(cancelButton, 0, wxALL, 5);
    mainSizer->Add(buttonRow, 0, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();
    // Binding pointers to virtual members means overrides in derived dialogs receive these events.
    // The update-UI binding lets a subclass enable or disable Accept.
    configurationButton->Bind(wxEVT_BUTTON, &CDialogComparisonBase::onConfigurationClick, this);
    acceptButton->Bind(wxEVT_BUTTON, &CDialogComparisonBase::onAcceptClick, this);
    acceptButton->Bind(wxEVT_UPDATE_UI, &CDialogComparisonBase::onAcceptUpdateUI, this);
    closeButton->Bind(wxEVT_BUTTON, &CDialogComparisonBase::onCloseClick, this);
    cancelButton->Bind(wxEVT_BUTTON, &CDialogComparisonBase::onCancelClick, this);
}

CDialogComparisonBase::~CDialogComparisonBase() {
    configurationButton->Unbind(wxEVT_BUTTON, &CDialogComparisonBase::onConfigurationClick, this);
    acceptButton->Unbind(wxEVT_BUTTON, &CDialogComparisonBase::onAcceptClick, this);
    acceptButton->Unbind(wxEVT_UPDATE_UI, &CDialogComparisonBase::onAcceptUpdateUI, this);
    closeButton->Unbind(wxEVT_BUTTON, &CDialogComparisonBase::onCloseClick, this);
    cancelButton->Unbind(wxEVT_BUTTON, &CDialogComparisonBase::onCancelClick, this);
}

void CDialogComparisonBase::splitterOnIdle(wxIdleEvent&) {
    // After this single call later sash moves are kept, because the handler removes itself.
    splitter->SetSashPosition(200);
    splitter->Unbind(wxEVT_IDLE, &CDialogComparisonBase::splitterOnIdle, this);
}

CDialogComparisonConfigurationBase::CDialogComparisonConfigurationBase(wxWindow* parent, wxWindowID id,
                                                                       const wxString& title, const wxPoint& position,
                                                                       const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    // The grid has two rows and two columns. Only column 1 grows, so the choices widen with the
    // dialog.
    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    grid->AddGrowableCol(1);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    auto* comparisonLabel = new wxStaticText(this, wxID_ANY, layoutText("Comparison:"));
    comparisonLabel->Wrap(-1);
    grid->Add(comparisonLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    basedOnChoice = new wxChoice(this, wxID_ANY);
    basedOnChoice->SetSelection(0);
    grid->Add(basedOnChoice, 0, wxEXPAND | wxALL, 5);
    auto* takeLabel = new wxStaticText(this, wxID_ANY, layoutText("Take:"));
    takeLabel->Wrap(-1);
    grid->Add(takeLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    takeChoice = new wxChoice(this, wxID_ANY);
    takeChoice->SetSelection(0);
    grid->Add(takeChoice, 0, wxEXPAND | wxALL, 5);
    mainSizer->Add(grid, 1, wxEXPAND, 5);

    auto* lineSizer = new wxBoxSizer(wxVERTICAL);
    lineSizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    mainSizer->Add(lineSizer, 0, wxEXPAND, 5);

    // Realize arranges OK and Cancel in the platform's usual order.
    auto* buttons = new wxStdDialogButtonSizer();
    okButton = new wxButton(this, wxID_OK);
    buttons->AddButton(okButton);
    cancelButton = new wxButton(this, wxID_CANCEL);
    buttons->AddButton(cancelButton);
    buttons->Realize();
    mainSizer->Add(buttons, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);

    SetSizer(mainSizer);
    Layout();
    // Only OK is bound here. Cancel keeps the wxID_CANCEL handling of wxDialog, so ShowModal
    // returns wxID_CANCEL and not the derived dialog's resultOk.
    okButton->Bind(wxEVT_BUTTON, &CDialogComparisonConfigurationBase::onOkClick, this);
}

CDialogComparisonConfigurationBase::~CDialogComparisonConfigurationBase() {
    okButton->Unbind(wxEVT_BUTTON, &CDialogComparisonConfigurationBase::onOkClick, this);
}

}  // namespace plv
