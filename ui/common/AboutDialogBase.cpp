/*
 * Builds the about dialog's widgets from top to bottom in one vertical sizer: header bitmap, a
 * header panel holding a logo and two centred texts, a separator, a scrolled link area with its
 * own empty vertical sizer, a second separator, and a button panel. The protected pointers are
 * filled here and changed afterwards by the derived dialog. Every widget is a child of the dialog
 * or one of its panels, so wxWidgets destroys them with it. Close clicks reach the virtual
 * onCloseButtonClick through a private forwarder that is bound here and unbound in the destructor.
 */
#include "ui/common/AboutDialogBase.h"

#include <wx/sizer.h>

#include "ui/common/DialogHelpers.h"

namespace common::dialog::wx {

CAboutDialogBase::CAboutDialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                                   const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* main = new wxBoxSizer(wxVERTICAL);

    headerBitmap = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    main->Add(headerBitmap, 0, wxEXPAND, 5);

    headerPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* headerRow = new wxBoxSizer(wxHORIZONTAL);
    logoBitmap = new wxStaticBitmap(headerPanel, wxID_ANY, wxNullBitmap);
    headerRow->Add(logoBitmap, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    // Stretch spacers above and below the two texts centre them vertically beside the logo.
    texts->AddStretchSpacer(1);
    // This is a placeholder label that the derived dialog replaces; Wrap(-1) turns wrapping off
    // until rewrap sets a width.
    titleText = new wxStaticText(headerPanel, wxID_ANY, layoutText("MyLabelMyLabelMyLabelMyLabel"));
    titleText->Wrap(-1);
    titleText->SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_DEFAULT).Bold()));
    texts->Add(titleText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    copyrightText = new wxStaticText(headerPanel, wxID_ANY, layoutText("MyLabel"));
    copyrightText->Wrap(-1);
    texts->Add(copyrightText, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    texts->AddStretchSpacer(1);
    // Proportion 1 gives the texts all the row's width left over beside the logo.
    headerRow->Add(texts, 1, wxEXPAND | wxALL, 5);
    headerPanel->SetSizer(headerRow);
    headerPanel->Layout();
    headerRow->Fit(headerPanel);
    main->Add(headerPanel, 0, wxEXPAND | wxALL, 5);

    upperLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    main->Add(upperLine, 0, wxEXPAND | wxALL, 0);

    linkArea = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
    linkArea->SetScrollRate(5, 5);
    // addLink appends rows through GetSizer, so this sizer has to exist before any link is added.
    linkArea->SetSizer(new wxBoxSizer(wxVERTICAL));
    // Proportion 1 makes the link area absorb all spare height when the dialog grows.
    main->Add(linkArea, 1, wxEXPAND | wxALL, 5);

    lowerLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    main->Add(lowerLine, 0, wxEXPAND | wxALL, 5);

    buttonPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    closeButton = new wxButton(buttonPanel, wxID_ANY, layoutText("&Close"));
    // The spacer before it keeps the button at the right.
    buttons->Add(closeButton, 0, wxALL, 5);
    buttonPanel->SetSizer(buttons);
    buttonPanel->Layout();
    buttons->Fit(buttonPanel);
    main->Add(buttonPanel, 0, wxEXPAND, 5);

    SetSizer(main);
    Layout();
    // Clicks are bound to the non-virtual forwarder, which then calls the virtual handler, so a
    // derived override runs for clicks after construction.
    closeButton->Bind(wxEVT_BUTTON, &CAboutDialogBase::closeClicked, this);
}

CAboutDialogBase::~CAboutDialogBase() {
    closeButton->Unbind(wxEVT_BUTTON, &CAboutDialogBase::closeClicked, this);
}

}  // namespace common::dialog::wx
