/*
 * Lays out the search dialog as a vertical sizer holding a horizontal line and a right-aligned row
 * with Cancel and Apply. Clicks and the update-UI event of Apply pass through private forwarders
 * to virtual handlers whose defaults skip the event. A subclass therefore decides what the buttons
 * do and when Apply is enabled, and it inserts its own widgets above the line.
 */
#include "app/DialogSearchTranslationBase.h"

#include <wx/statline.h>

#include "app/LayoutText.h"

namespace plv {

CDialogSearchTranslationBase::CDialogSearchTranslationBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                                           const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // The stretchable spacer pushes both buttons to the right edge.
    buttonRow->Add(0, 0, 1, wxEXPAND, 5);
    cancelButton = new wxButton(this, wxID_ANY, layoutText("Cancel"));
    buttonRow->Add(cancelButton, 0, wxALL, 5);
    applyButton = new wxButton(this, wxID_ANY, layoutText("Apply"));
    buttonRow->Add(applyButton, 0, wxALL, 5);
    mainSizer->Add(buttonRow, 0, wxEXPAND, 5);
    SetSizer(mainSizer);
    Layout();
    cancelButton->Bind(wxEVT_BUTTON, &CDialogSearchTranslationBase::cancelClicked, this);
    applyButton->Bind(wxEVT_BUTTON, &CDialogSearchTranslationBase::applyClicked, this);
    applyButton->Bind(wxEVT_UPDATE_UI, &CDialogSearchTranslationBase::applyUpdate, this);
}

CDialogSearchTranslationBase::~CDialogSearchTranslationBase() {
    cancelButton->Unbind(wxEVT_BUTTON, &CDialogSearchTranslationBase::cancelClicked, this);
    applyButton->Unbind(wxEVT_BUTTON, &CDialogSearchTranslationBase::applyClicked, this);
    applyButton->Unbind(wxEVT_UPDATE_UI, &CDialogSearchTranslationBase::applyUpdate, this);
}

}  // namespace plv
