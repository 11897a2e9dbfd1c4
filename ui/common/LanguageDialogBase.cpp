/*
 * Builds the chooser's controls and sizers from top to bottom. The order is the header bitmap, a
 * small gap, a row with the flag and prompt, a panel holding the report-style single-selection
 * list, and the button row. Each button's click is bound to a private forwarder that calls a
 * virtual handler, so the derived dialog's overrides run. The destructor removes the same
 * bindings.
 */
#include "ui/common/LanguageDialogBase.h"

#include <wx/sizer.h>

#include "ui/common/DialogHelpers.h"

namespace common::dialog::wx {

CLanguageDialogBase::CLanguageDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* main = new wxBoxSizer(wxVERTICAL);

    headerBitmap = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    main->Add(headerBitmap, 0, 0, 5);
    // A 4-pixel vertical gap below the header.
    main->Add(0, 4, 0, wxEXPAND, 5);

    auto* promptRow = new wxBoxSizer(wxHORIZONTAL);
    promptFlag = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    promptRow->Add(promptFlag, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
    promptText = new wxStaticText(this, wxID_ANY, layoutText("Please select the language you would like to use."));
    promptText->Wrap(-1);
    promptRow->Add(promptText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // This stretch spacer takes the row's spare width, keeping the flag and text at the left.
    promptRow->Add(0, 0, 1, wxEXPAND, 5);
    main->Add(promptRow, 0, wxEXPAND, 5);

    listPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* listSizer = new wxBoxSizer(wxVERTICAL);
    languageList = new wxListCtrl(listPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxLC_REPORT | wxLC_SINGLE_SEL);
    listSizer->Add(languageList, 1, wxEXPAND | wxALL, 5);
    listPanel->SetSizer(listSizer);
    listPanel->Layout();
    listSizer->Fit(listPanel);
    // Proportion 1 gives the list panel all of the dialog's spare height.
    main->Add(listPanel, 1, wxEXPAND | wxALL, 0);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // A placeholder label; CLanguageDialog sets the real text.
    additionalLanguageButton = new wxButton(this, wxID_ANY, layoutText("MyButton"));
    buttonRow->Add(additionalLanguageButton, 0, wxALL, 5);
    // Pushes OK and Cancel to the right and leaves the additional-language button on the left.
    buttonRow->Add(0, 0, 1, wxEXPAND, 5);
    okButton = new wxButton(this, wxID_ANY, layoutText("&Ok"));
    buttonRow->Add(okButton, 0, wxALL, 5);
    cancelButton = new wxButton(this, wxID_ANY, layoutText("&Cancel"));
    buttonRow->Add(cancelButton, 0, wxALL, 5);
    main->Add(buttonRow, 0, wxEXPAND, 5);

    SetSizer(main);
    Layout();
    additionalLanguageButton->Bind(wxEVT_BUTTON, &CLanguageDialogBase::additionalClicked, this);
    okButton->Bind(wxEVT_BUTTON, &CLanguageDialogBase::okClicked, this);
    cancelButton->Bind(wxEVT_BUTTON, &CLanguageDialogBase::cancelClicked, this);
}

CLanguageDialogBase::~CLanguageDialogBase() {
    additionalLanguageButton->Unbind(wxEVT_BUTTON, &CLanguageDialogBase::additionalClicked, this);
    okButton->Unbind(wxEVT_BUTTON, &CLanguageDialogBase::okClicked, this);
    cancelButton->Unbind(wxEVT_BUTTON, &CLanguageDialogBase::cancelClicked, this);
}

}  // namespace common::dialog::wx
