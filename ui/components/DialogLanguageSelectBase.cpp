/*
 * Builds the dialog's layout. A row holds a label and a stretching content panel, followed by a
 * separator line and a right-aligned row with OK and Skip. Subclasses fill contentSizer and may
 * insert into mainSizer. The two buttons are bound to virtual handlers, which by default skip the
 * event. They are unbound again in the destructor.
 */
#include "ui/components/DialogLanguageSelectBase.h"

#include <wx/statline.h>

#include "wxutil/src/wxutil/LanguageManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

namespace {

// Runs the English text through the translation lookup and converts the result to a wxString.
wxString layoutLabel(const char* english) {
    return vexa::toWxString(vexa::String(wxutil::translate(english)));
}

}  // namespace

CDialogLanguageSelectBase::CDialogLanguageSelectBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                                     const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The minimum width of 400 keeps the row from shrinking to the label's width.
    row->SetMinSize(wxSize(400, -1));
    label = new wxStaticText(this, wxID_ANY, layoutLabel("Source Language:"));
    // A width of -1 turns off wrapping.
    label->Wrap(-1);
    row->Add(label, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    contentPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    contentSizer = new wxBoxSizer(wxVERTICAL);
    contentPanel->SetSizer(contentSizer);
    contentPanel->Layout();
    contentSizer->Fit(contentPanel);
    row->Add(contentPanel, 1, wxEXPAND | wxALL, 5);
    mainSizer->Add(row, 1, wxEXPAND, 5);
    mainSizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                   wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The stretching spacer takes the free width, which pushes the buttons to the right.
    buttons->Add(0, 0, 1, wxEXPAND, 5);
    okButton = new wxButton(this, wxID_ANY, layoutLabel("OK"));
    buttons->Add(okButton, 0, wxALL, 5);
    skipButton = new wxButton(this, wxID_ANY, layoutLabel("Skip"));
    buttons->Add(skipButton, 0, wxALL, 5);
    mainSizer->Add(buttons, 0, wxEXPAND, 5);
    SetSizer(mainSizer);
    Layout();
    // The handlers are virtual members, so binding the base member pointer still reaches a
    // subclass's override.
    okButton->Bind(wxEVT_BUTTON, &CDialogLanguageSelectBase::onOKClick, this);
    skipButton->Bind(wxEVT_BUTTON, &CDialogLanguageSelectBase::onSkipClick, this);
}

CDialogLanguageSelectBase::~CDialogLanguageSelectBase() {
    // Unbinding needs the same event type, member pointer and handler as the matching Bind.
    okButton->Unbind(wxEVT_BUTTON, &CDialogLanguageSelectBase::onOKClick, this);
    skipButton->Unbind(wxEVT_BUTTON, &CDialogLanguageSelectBase::onSkipClick, this);
}

}  // namespace plv::components
