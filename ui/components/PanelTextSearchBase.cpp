/*
 * Builds the search bar as one horizontal row: a close button, the "Find:" label, a search field
 * 200 pixels wide, four check boxes for where to search, a vertical line, and then the two
 * matching options. The button and box events are bound to private forwarders that call the
 * virtual handlers, so a subclass overrides onCloseClick and onOptionClick instead of binding on
 * its own. The destructor unbinds the same handlers.
 */
#include "ui/components/PanelTextSearchBase.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include "ui/common/DialogHelpers.h"

namespace plv::components {

using common::dialog::wx::layoutText;

CPanelTextSearchBase::CPanelTextSearchBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style)
    : wxPanel(parent, id, pos, size, style) {
    // The system's info background colour is set on both the panel and the borderless close
    // button, so the two share one background.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const int centred = wxALL | wxALIGN_CENTER_VERTICAL;

    closeButton = new wxBitmapButton(this, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                     wxTRANSPARENT_WINDOW | wxBORDER_NONE);
    closeButton->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    row->Add(closeButton, 0, centred, 5);
    findLabel = new wxStaticText(this, wxID_ANY, layoutText("Find:"));
    // Wrap(-1) turns wrapping off, so the label stays on one line.
    findLabel->Wrap(-1);
    row->Add(findLabel, 0, centred, 5);
    searchField = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1), 0);
    row->Add(searchField, 0, centred, 5);
    translationOption = new wxCheckBox(this, wxID_ANY, layoutText("Translation"));
    // Translation is the only box checked here; CPanelTextSearch then loads the stored states over
    // these defaults.
    translationOption->SetValue(true);
    row->Add(translationOption, 0, centred, 5);
    defaultTextOption = new wxCheckBox(this, wxID_ANY, layoutText("Default text"));
    row->Add(defaultTextOption, 0, centred, 5);
    idOption = new wxCheckBox(this, wxID_ANY, layoutText("ID"));
    row->Add(idOption, 0, centred, 5);
    commentOption = new wxCheckBox(this, wxID_ANY, layoutText("Comment"));
    row->Add(commentOption, 0, centred, 5);
    separator = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL);
    // The line expands instead of centring, so it spans the full height of the row.
    row->Add(separator, 0, wxEXPAND | wxALL, 5);
    matchCaseOption = new wxCheckBox(this, wxID_ANY, layoutText("Match case"));
    row->Add(matchCaseOption, 0, centred, 5);
    wholeWordOption = new wxCheckBox(this, wxID_ANY, layoutText("Match whole word"));
    row->Add(wholeWordOption, 0, centred, 5);

    SetSizer(row);
    Layout();

    closeButton->Bind(wxEVT_BUTTON, &CPanelTextSearchBase::closeClicked, this);
    // This list must match the one in the destructor, or a box keeps a handler bound to this
    // panel.
    for (wxCheckBox* option : {translationOption, defaultTextOption, idOption, commentOption, matchCaseOption,
                               wholeWordOption})
        option->Bind(wxEVT_CHECKBOX, &CPanelTextSearchBase::optionClicked, this);
}

CPanelTextSearchBase::~CPanelTextSearchBase() {
    closeButton->Unbind(wxEVT_BUTTON, &CPanelTextSearchBase::closeClicked, this);
    for (wxCheckBox* option : {translationOption, defaultTextOption, idOption, commentOption, matchCaseOption,
                               wholeWordOption})
        option->Unbind(wxEVT_CHECKBOX, &CPanelTextSearchBase::optionClicked, this);
}

}  // namespace plv::components
