/*
 * Lays out the properties dialog as a vertical sizer holding a horizontal line and a right-aligned
 * row with OK and Cancel. Both clicks go to the virtual onOK and onCancel, whose defaults skip the
 * event, so a subclass override decides what they do. Subclasses insert their widgets into
 * mainSizer ahead of the line, which keeps the line and the buttons at the bottom.
 */
#include "app/DialogProjectPropertiesBase.h"

#include <wx/statline.h>

#include "app/LayoutText.h"

namespace plv {

CDialogProjectPropertiesBase::CDialogProjectPropertiesBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                                           const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    // The minimum width is 400 pixels, and the height is left free.
    SetSizeHints(wxSize(400, -1), wxDefaultSize);
    mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                   wxEXPAND | wxTOP | wxRIGHT | wxLEFT, 5);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // The stretchable spacer pushes both buttons to the right edge.
    buttonRow->Add(0, 0, 1, wxEXPAND, 5);
    okButton = new wxButton(this, wxID_ANY, layoutText("OK"));
    buttonRow->Add(okButton, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    cancelButton = new wxButton(this, wxID_ANY, layoutText("Cancel"));
    buttonRow->Add(cancelButton, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    mainSizer->Add(buttonRow, 0, wxEXPAND, 5);
    SetSizer(mainSizer);
    Layout();
    okButton->Bind(wxEVT_BUTTON, &CDialogProjectPropertiesBase::onOK, this);
    cancelButton->Bind(wxEVT_BUTTON, &CDialogProjectPropertiesBase::onCancel, this);
}

CDialogProjectPropertiesBase::~CDialogProjectPropertiesBase() {
    okButton->Unbind(wxEVT_BUTTON, &CDialogProjectPropertiesBase::onOK, this);
    cancelButton->Unbind(wxEVT_BUTTON, &CDialogProjectPropertiesBase::onCancel, this);
}

}  // namespace plv
