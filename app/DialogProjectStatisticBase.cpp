/*
 * Lays out the statistics dialog as a vertical sizer with a stretching horizontal content row that
 * the subclass fills, an initially empty status caption, and a button row with OK at the right.
 * The OK click goes through the private okClicked to the virtual onOK, so a subclass override
 * handles it.
 */
#include "app/DialogProjectStatisticBase.h"

#include <wx/settings.h>

#include "app/LayoutText.h"

namespace plv {

CDialogProjectStatisticBase::CDialogProjectStatisticBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                                         const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    contentRow = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(contentRow, 1, wxEXPAND, 5);

    statusCaption = new wxStaticText(this, wxID_ANY, wxEmptyString);
    // Wrap(-1) turns off wrapping, so the caption stays on one line.
    statusCaption->Wrap(-1);
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // Only the point size of the system GUI font is kept; the style and weight are normal.
    statusCaption->SetFont(wxFont(gui.GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    mainSizer->Add(statusCaption, 0, wxTOP | wxRIGHT | wxLEFT, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(0, 0, 1, wxEXPAND, 5);
    okButton = new wxButton(this, wxID_ANY, layoutText("OK"));
    buttonRow->Add(okButton, 0, wxALL, 5);
    mainSizer->Add(buttonRow, 0, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();
    okButton->Bind(wxEVT_BUTTON, &CDialogProjectStatisticBase::okClicked, this);
}

CDialogProjectStatisticBase::~CDialogProjectStatisticBase() {
    okButton->Unbind(wxEVT_BUTTON, &CDialogProjectStatisticBase::okClicked, this);
}

}  // namespace plv
