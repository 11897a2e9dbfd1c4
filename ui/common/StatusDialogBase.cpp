/*
 * Builds the status window's controls in a vertical sizer: a row holding a picture and an
 * expanding text, a full-width progress bar, and an Abort button centred between two stretch
 * spacers. The button starts disabled. Its click is bound to abortClicked, which forwards to the
 * virtual onAbortButtonClick so that a subclass handles it. The destructor removes the binding.
 */
#include "ui/common/StatusDialogBase.h"

#include <wx/sizer.h>

#include "ui/common/DialogHelpers.h"

namespace common::dialog::wx {

CStatusDialogBase::CStatusDialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                                     const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    // No minimum or maximum size is imposed on the dialog.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    SetBackgroundColour(*wxWHITE);
    auto* main = new wxBoxSizer(wxVERTICAL);

    auto* statusRow = new wxBoxSizer(wxHORIZONTAL);
    bitmap = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    statusRow->Add(bitmap, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    statusText = new wxStaticText(this, wxID_ANY, layoutText("$-$StatusLabel"));
    // A width of -1 keeps the label from wrapping.
    statusText->Wrap(-1);
    statusText->SetBackgroundColour(*wxWHITE);
    statusRow->Add(statusText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    main->Add(statusRow, 1, wxEXPAND, 5);

    // The range is 100 until a subclass sets another one.
    progressBar = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(-1, 20), wxGA_HORIZONTAL);
    progressBar->SetValue(0);
    progressBar->SetBackgroundColour(*wxWHITE);
    main->Add(progressBar, 0, wxEXPAND | wxALL, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->AddStretchSpacer(1);
    abortButton = new wxButton(this, wxID_ANY, layoutText("Abort"));
    abortButton->Disable();
    buttonRow->Add(abortButton, 0, wxALL, 5);
    buttonRow->AddStretchSpacer(1);
    // The two spacers share the free width equally, which keeps the button centred.
    main->Add(buttonRow, 1, wxEXPAND, 5);

    SetSizer(main);
    Layout();
    abortButton->Bind(wxEVT_BUTTON, &CStatusDialogBase::abortClicked, this);
}

CStatusDialogBase::~CStatusDialogBase() {
    abortButton->Unbind(wxEVT_BUTTON, &CStatusDialogBase::abortClicked, this);
}

}  // namespace common::dialog::wx
