/*
 * Builds the products dialog's fixed layout in one vertical sizer. It holds an empty product panel
 * with its own sizer for a derived class to fill, a row with Send, Remove and Add, and a
 * separator. Below these come a recent-files panel with a bold label and a list, and a bottom row
 * with the start-up check box, Open and Cancel. Each button's click, and the update-UI event of
 * Send and Remove, is bound to a private forwarder that calls a protected virtual hook, and the
 * destructor unbinds the same pairs.
 */
#include "app/DialogProductsBase.h"

#include <wx/settings.h>
#include <wx/statline.h>

#include "app/LayoutText.h"

namespace plv {

CDialogProductsBase::CDialogProductsBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    // Default hints on both sides set neither a minimum nor a maximum size.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    mainSizer = new wxBoxSizer(wxVERTICAL);

    auto* productRow = new wxBoxSizer(wxHORIZONTAL);
    productPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    productPanelSizer = new wxBoxSizer(wxVERTICAL);
    productPanel->SetSizer(productPanelSizer);
    // The product panel and the recent-files panel both have proportion 1, so they share extra
    // height; when the recent panel is hidden, the product panel takes all of it.
    productRow->Add(productPanel, 1, wxEXPAND, 5);
    mainSizer->Add(productRow, 1, wxEXPAND, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    sendButton = new wxButton(this, wxID_ANY, layoutText("Send to %VENDOR%"));
    buttonRow->Add(sendButton, 0, wxALL, 5);
    // The stretching spacer keeps Send on the left and pushes Remove and Add to the right.
    buttonRow->Add(0, 0, 1, wxEXPAND, 5);
    removeButton = new wxButton(this, wxID_ANY, layoutText("Remove Product"));
    buttonRow->Add(removeButton, 0, wxALL, 5);
    addButton = new wxButton(this, wxID_ANY, layoutText("Add Product"));
    buttonRow->Add(addButton, 0, wxALL, 5);
    mainSizer->Add(buttonRow, 0, wxEXPAND, 5);

    mainSizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                   wxEXPAND | wxALL, 5);

    recentFilesPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* recentSizer = new wxBoxSizer(wxVERTICAL);
    recentFilesLabel = new wxStaticText(recentFilesPanel, wxID_ANY, layoutText("Recent Files:"));
    // Wrap(-1) turns wrapping off, so the label stays on one line.
    recentFilesLabel->Wrap(-1);
    const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // The bold font keeps the point size of the system's default GUI font.
    recentFilesLabel->SetFont(
        wxFont(normal.GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    recentSizer->Add(recentFilesLabel, 0, wxTOP, 5);
    // Created with no strings and no style flags; the derived dialog appends the entries.
    recentFilesList = new wxListBox(recentFilesPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    recentSizer->Add(recentFilesList, 1, wxEXPAND | wxALL, 5);
    recentSizer->Add(new wxStaticLine(recentFilesPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
                     0, wxEXPAND | wxALL, 5);
    recentFilesPanel->SetSizer(recentSizer);
    recentFilesPanel->Layout();
    // Fit sizes the panel to what its sizer needs.
    recentSizer->Fit(recentFilesPanel);
    mainSizer->Add(recentFilesPanel, 1, wxEXPAND, 5);

    auto* bottomRow = new wxBoxSizer(wxHORIZONTAL);
    showAtStartup = new wxCheckBox(this, wxID_ANY, layoutText("Show at startup"));
    // Checked by default, which is the value the box keeps when it is never shown.
    showAtStartup->SetValue(true);
    bottomRow->Add(showAtStartup, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    bottomRow->Add(0, 0, 1, wxEXPAND, 5);
    openButton = new wxButton(this, wxID_ANY, layoutText("Open"));
    bottomRow->Add(openButton, 0, wxALL, 5);
    cancelButton = new wxButton(this, wxID_ANY, layoutText("Cancel"));
    bottomRow->Add(cancelButton, 0, wxALL, 5);
    mainSizer->Add(bottomRow, 0, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();

    // Send and Remove share one update-UI forwarder, so both follow the same enable rule.
    sendButton->Bind(wxEVT_BUTTON, &CDialogProductsBase::sendClicked, this);
    sendButton->Bind(wxEVT_UPDATE_UI, &CDialogProductsBase::selectionUpdateUI, this);
    removeButton->Bind(wxEVT_BUTTON, &CDialogProductsBase::removeClicked, this);
    removeButton->Bind(wxEVT_UPDATE_UI, &CDialogProductsBase::selectionUpdateUI, this);
    addButton->Bind(wxEVT_BUTTON, &CDialogProductsBase::addClicked, this);
    openButton->Bind(wxEVT_BUTTON, &CDialogProductsBase::openClicked, this);
    cancelButton->Bind(wxEVT_BUTTON, &CDialogProductsBase::cancelClicked, this);
}

CDialogProductsBase::~CDialogProductsBase() {
    // Each Unbind repeats a Bind above with the same event type, method and object, since Unbind
    // finds a handler only when all three match.
    sendButton->Unbind(wxEVT_BUTTON, &CDialogProductsBase::sendClicked, this);
    sendButton->Unbind(wxEVT_UPDATE_UI, &CDialogProductsBase::selectionUpdateUI, this);
    removeButton->Unbind(wxEVT_BUTTON, &CDialogProductsBase::removeClicked, this);
    removeButton->Unbind(wxEVT_UPDATE_UI, &CDialogProductsBase::selectionUpdateUI, this);
    addButton->Unbind(wxEVT_BUTTON, &CDialogProductsBase::addClicked, this);
    openButton->Unbind(wxEVT_BUTTON, &CDialogProductsBase::openClicked, this);
    cancelButton->Unbind(wxEVT_BUTTON, &CDialogProductsBase::cancelClicked, this);
}

}  // namespace plv
