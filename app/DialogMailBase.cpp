/*
 * Builds the send dialog's controls in one vertical sizer: a two-column grid with the from and to
 * fields, the subject row, the multi-line message, the attachment row and Send and Cancel at the
 * right, with a horizontal line between the parts. Clicks on the two buttons are bound here and
 * forwarded to the virtual onSend and onCancel, so a subclass only overrides those. The destructor
 * unbinds the same handlers.
 */
#include "app/DialogMailBase.h"

#include <wx/statline.h>

#include "app/LayoutText.h"

namespace plv {

namespace {

// Adds a label that does not wrap (Wrap(-1)), centred vertically with a 5-pixel border, and
// returns it so the caller can keep it in a member.
wxStaticText* label(wxWindow* parent, wxSizer* sizer, const char* english) {
    auto* text = new wxStaticText(parent, wxID_ANY, layoutText(english));
    text->Wrap(-1);
    sizer->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return text;
}

// The caller adds the returned field to a sizer itself.
wxTextCtrl* textField(wxWindow* parent, long style = 0) {
    auto* field = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
    // A multi-line field has no limit in the toolkit and refuses to be given one.
    if (!(style & wxTE_MULTILINE)) field->SetMaxLength(0);
    return field;
}

// Adds a full-width horizontal line that divides two parts of the dialog.
void separator(wxWindow* parent, wxSizer* sizer) {
    sizer->Add(new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
               wxEXPAND | wxALL, 5);
}

}  // namespace

CDialogMailBase::CDialogMailBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                                 const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    mainSizer = new wxBoxSizer(wxVERTICAL);

    auto* addresses = new wxFlexGridSizer(2, 2, 0, 0);
    // Column 1 grows, so the from and to fields take the extra width while the labels keep theirs.
    addresses->AddGrowableCol(1);
    addresses->SetFlexibleDirection(wxHORIZONTAL);
    addresses->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    fromLabel = label(this, addresses, "From:");
    fromField = textField(this);
    addresses->Add(fromField, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    toLabel = label(this, addresses, "To:");
    toField = textField(this);
    // The recipient is shown but cannot be edited; setTo is what fills it.
    toField->Enable(false);
    addresses->Add(toField, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    mainSizer->Add(addresses, 0, wxEXPAND, 5);
    separator(this, mainSizer);

    auto* subjectRow = new wxBoxSizer(wxHORIZONTAL);
    subjectLabel = label(this, subjectRow, "Subject:");
    subjectField = textField(this);
    subjectRow->Add(subjectField, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    mainSizer->Add(subjectRow, 0, wxEXPAND, 5);
    separator(this, mainSizer);

    messageField = textField(this, wxTE_MULTILINE);
    // The message is the only part of mainSizer with proportion 1, so it takes all the extra
    // height.
    mainSizer->Add(messageField, 1, wxEXPAND | wxALL, 5);
    separator(this, mainSizer);

    // The row is kept in a member so that CDialogMail can find it in mainSizer and insert its
    // contents list below it.
    attachmentRow = new wxBoxSizer(wxHORIZONTAL);
    attachmentLabel = label(this, attachmentRow, "Attachment:");
    // The icon starts with no bitmap; addAttachment either sets it or hides it.
    attachmentIcon = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    attachmentRow->Add(attachmentIcon, 0, wxALIGN_CENTER_VERTICAL, 5);
    attachmentName = new wxStaticText(this, wxID_ANY, wxEmptyString);
    attachmentName->Wrap(-1);
    attachmentRow->Add(attachmentName, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    mainSizer->Add(attachmentRow, 0, wxEXPAND, 5);
    separator(this, mainSizer);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // This stretching spacer pushes Send and Cancel to the right edge.
    buttons->Add(0, 0, 1, wxEXPAND, 5);
    // Both buttons have wxID_ANY, so the dialog gives them no built-in OK or Cancel handling;
    // ending the dialog is left to onSend and onCancel.
    sendButton = new wxButton(this, wxID_ANY, layoutText("Send"));
    buttons->Add(sendButton, 0, wxALL, 5);
    cancelButton = new wxButton(this, wxID_ANY, layoutText("Cancel"));
    buttons->Add(cancelButton, 0, wxALL, 5);
    mainSizer->Add(buttons, 0, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();
    // The handlers are bound on the buttons themselves and forward to the virtual hooks.
    sendButton->Bind(wxEVT_BUTTON, &CDialogMailBase::sendClicked, this);
    cancelButton->Bind(wxEVT_BUTTON, &CDialogMailBase::cancelClicked, this);
}

// Unbinds exactly what the constructor bound; the child buttons still exist at this point.
CDialogMailBase::~CDialogMailBase() {
    sendButton->Unbind(wxEVT_BUTTON, &CDialogMailBase::sendClicked, this);
    cancelButton->Unbind(wxEVT_BUTTON, &CDialogMailBase::cancelClicked, this);
}

}  // namespace plv
