/*
 * Lays out the options dialog: a notebook with the General, Spelling, Default Source Language and
 * Personal Settings pages, then a line and the standard OK and Cancel buttons. The dictionary list
 * and the language and country boxes are not created here; the Spelling sizer and two empty holder
 * panels are kept in members for a subclass to fill. Small helpers build the repeated pieces:
 * check boxes in titled boxes, two-column grids, labels, holders and text fields. The constructor
 * binds the update-UI, install, uninstall and OK events to private forwarders, and the destructor
 * unbinds the same set.
 */
#include "app/DialogOptionsBase.h"

#include <wx/statbox.h>
#include <wx/statline.h>

#include "app/LayoutText.h"

namespace plv {

// The two dictionary download pages that the hyperlinks on the Spelling page open.
const char* CDialogOptionsBase::officeDictionariesAddress =
    "https://extensions.openoffice.org/en/search?f[0]=field_project_tags%3A157";
const char* CDialogOptionsBase::mailClientDictionariesAddress =
    "https://addons.thunderbird.net/en-US/thunderbird/language-tools/";

namespace {

// Wraps one check box in its own titled static box, with the check as a child of the box. Boxes
// given proportion 1 share the page's spare height.
wxCheckBox* boxedCheck(wxWindow* page, wxSizer* pageSizer, const char* boxLabel, const char* checkLabel,
                       int proportion) {
    auto* box = new wxStaticBoxSizer(new wxStaticBox(page, wxID_ANY, layoutText(boxLabel)), wxVERTICAL);
    auto* check = new wxCheckBox(box->GetStaticBox(), wxID_ANY, layoutText(checkLabel));
    box->Add(check, 0, wxALL, 5);
    pageSizer->Add(box, proportion, wxEXPAND | wxALL, 5);
    return check;
}

// Two columns, with as many rows as items are added; column 1 grows, so fields stretch while
// labels keep their width.
wxFlexGridSizer* grid() {
    auto* sizer = new wxFlexGridSizer(0, 2, 0, 0);
    sizer->AddGrowableCol(1);
    sizer->SetFlexibleDirection(wxBOTH);
    sizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    return sizer;
}

wxStaticText* gridLabel(wxWindow* parent, wxSizer* sizer, const char* english) {
    auto* label = new wxStaticText(parent, wxID_ANY, layoutText(english));
    label->Wrap(-1);
    sizer->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return label;
}

// An empty panel with its own vertical sizer, proportion 1 in its grid; a subclass adds its
// control to this sizer later.
wxPanel* holder(wxWindow* parent, wxSizer* sizer) {
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    panel->SetSizer(new wxBoxSizer(wxVERTICAL));
    sizer->Add(panel, 1, wxEXPAND | wxALL, 5);
    return panel;
}

// With proportion 0 the field stretches only through the grid's growable column.
wxTextCtrl* field(wxWindow* parent, wxSizer* sizer) {
    auto* text = new wxTextCtrl(parent, wxID_ANY, wxEmptyString);
    sizer->Add(text, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return text;
}

// Fitting each page to its sizer gives the notebook every page's minimum size.
void finishPage(wxPanel* page, wxSizer* sizer) {
    page->SetSizer(sizer);
    page->Layout();
    sizer->Fit(page);
}

}  // namespace

CDialogOptionsBase::CDialogOptionsBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                       const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    // The dialog cannot be made smaller than 472 by 380.
    SetSizeHints(wxSize(472, 380), wxDefaultSize);
    mainSizer = new wxBoxSizer(wxVERTICAL);
    notebook = new wxNotebook(this, wxID_ANY);

    generalPage = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* generalSizer = new wxBoxSizer(wxVERTICAL);
    {
        // The Program Start box holds two checks, so it is built inline rather than through
        // boxedCheck.
        auto* box = new wxStaticBoxSizer(new wxStaticBox(generalPage, wxID_ANY, layoutText("Program Start")),
                                         wxVERTICAL);
        splashCheck = new wxCheckBox(box->GetStaticBox(), wxID_ANY, layoutText("Show Splash Screen"));
        box->Add(splashCheck, 0, wxALL, 5);
        productsAtStartCheck =
            new wxCheckBox(box->GetStaticBox(), wxID_ANY, layoutText("Show products and recent files at startup"));
        box->Add(productsAtStartCheck, 0, wxALL, 5);
        generalSizer->Add(box, 0, wxEXPAND | wxALL, 5);
    }
    warningsCheck = boxedCheck(generalPage, generalSizer, "Translation editing",
                               "Show warnings and errors after editing a translation", 0);
    // The verify and diff boxes get proportion 1 and share the leftover height; the warnings box
    // keeps its natural height.
    verifyCheck = boxedCheck(generalPage, generalSizer, "File open", "After opening the file verify the translations", 1);
    diffCheck = boxedCheck(generalPage, generalSizer, "Changes (Diff)", "Show changes of source text", 1);
    finishPage(generalPage, generalSizer);
    // Passing true selects General; the CDialogOptions constructor may select another page
    // afterwards.
    notebook->AddPage(generalPage, layoutText("General"), true);

    spellingPage = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // This sizer is kept in a member because CDialogOptions inserts the dictionary list at index
    // 1, between spellingCheck and the install row; changing the order here moves where the list
    // lands.
    spellingSizer = new wxBoxSizer(wxVERTICAL);
    spellingCheck = new wxCheckBox(spellingPage, wxID_ANY, layoutText("Spell check enabled"));
    // This default holds only until the subclass loads the stored value.
    spellingCheck->SetValue(true);
    spellingSizer->Add(spellingCheck, 0, wxALL, 5);
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        sourceSpellingCheck = new wxCheckBox(spellingPage, wxID_ANY, layoutText("Check spelling of the source text"));
        row->Add(sourceSpellingCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // The spacer pushes Install and Uninstall to the right.
        row->Add(0, 0, 1, wxEXPAND, 5);
        installButton = new wxButton(spellingPage, wxID_ANY, layoutText("Install"));
        row->Add(installButton, 0, wxALL, 5);
        uninstallButton = new wxButton(spellingPage, wxID_ANY, layoutText("Uninstall"));
        // Uninstall starts disabled until the update-UI handler finds a selected row.
        uninstallButton->Enable(false);
        row->Add(uninstallButton, 0, wxALL, 5);
        spellingSizer->Add(row, 0, wxEXPAND, 5);
    }
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        linkCaption = new wxStaticText(spellingPage, wxID_ANY, layoutText("Download more dictionaries:"));
        linkCaption->Wrap(-1);
        row->Add(linkCaption, 0, wxALL, 5);
        // The spacer pushes the two links to the right.
        row->Add(0, 0, 1, wxEXPAND, 5);
        officeLink = new wxHyperlinkCtrl(spellingPage, wxID_ANY, layoutText("OpenOffice"), officeDictionariesAddress,
                                         wxDefaultPosition, wxDefaultSize, wxHL_DEFAULT_STYLE);
        row->Add(officeLink, 0, wxALL, 5);
        mailClientLink = new wxHyperlinkCtrl(spellingPage, wxID_ANY, layoutText("Thunderbird"),
                                             mailClientDictionariesAddress, wxDefaultPosition, wxDefaultSize,
                                             wxHL_DEFAULT_STYLE);
        row->Add(mailClientLink, 0, wxALL, 5);
        spellingSizer->Add(row, 0, wxEXPAND, 5);
    }
    finishPage(spellingPage, spellingSizer);
    notebook->AddPage(spellingPage, layoutText("Spelling"), false);

    sourceLanguagePage = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* sourceSizer = new wxBoxSizer(wxVERTICAL);
    findCheck = new wxCheckBox(sourceLanguagePage, wxID_ANY, layoutText("Try to find files with the matching source language"));
    // This default is also overwritten when the values are loaded.
    findCheck->SetValue(true);
    sourceSizer->Add(findCheck, 0, wxALL, 5);
    {
        // Two rows, each a label with a holder: one for the language and one for the country.
        wxFlexGridSizer* languages = grid();
        languageLabel = gridLabel(sourceLanguagePage, languages, "Language:");
        languageHolder = holder(sourceLanguagePage, languages);
        countryLabel = gridLabel(sourceLanguagePage, languages, "Country:");
        countryHolder = holder(sourceLanguagePage, languages);
        sourceSizer->Add(languages, 1, wxEXPAND, 5);
    }
    finishPage(sourceLanguagePage, sourceSizer);
    notebook->AddPage(sourceLanguagePage, layoutText("Default Source Language"), false);

    personalPage = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* personalSizer = new wxBoxSizer(wxVERTICAL);
    {
        wxFlexGridSizer* fields = grid();
        translatorLabel = gridLabel(personalPage, fields, "Translator:");
        translatorField = field(personalPage, fields);
        mailLabel = gridLabel(personalPage, fields, "Mail:");
        // The mail validator is set by CDialogOptions, not here.
        mailField = field(personalPage, fields);
        commentLabel = gridLabel(personalPage, fields, "Comment:");
        commentField = field(personalPage, fields);
        personalSizer->Add(fields, 1, wxEXPAND, 5);
    }
    finishPage(personalPage, personalSizer);
    notebook->AddPage(personalPage, layoutText("Personal Settings"), false);

    mainSizer->Add(notebook, 1, wxEXPAND | wxALL, 5);
    mainSizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                   wxEXPAND | wxLEFT | wxRIGHT, 5);
    // After Realize, wxStdDialogButtonSizer arranges OK and Cancel in the platform's order; the
    // stock ids give them their standard labels.
    auto* buttons = new wxStdDialogButtonSizer();
    okButton = new wxButton(this, wxID_OK);
    buttons->AddButton(okButton);
    cancelButton = new wxButton(this, wxID_CANCEL);
    buttons->AddButton(cancelButton);
    buttons->Realize();
    mainSizer->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizer(mainSizer);
    Layout();
    // Fit sizes the dialog to hold all the pages, never below the size hints.
    mainSizer->Fit(this);

    // One handler serves all four of these spelling controls.
    for (wxWindow* control : std::initializer_list<wxWindow*>{sourceSpellingCheck, installButton, officeLink,
                                                              mailClientLink})
        control->Bind(wxEVT_UPDATE_UI, &CDialogOptionsBase::spellingControlsUpdateUI, this);
    installButton->Bind(wxEVT_BUTTON, &CDialogOptionsBase::installClicked, this);
    uninstallButton->Bind(wxEVT_BUTTON, &CDialogOptionsBase::uninstallClicked, this);
    uninstallButton->Bind(wxEVT_UPDATE_UI, &CDialogOptionsBase::uninstallUpdateUI, this);
    // Only OK is bound; Cancel keeps the stock wxID_CANCEL handling, which ends the dialog with
    // wxID_CANCEL.
    okButton->Bind(wxEVT_BUTTON, &CDialogOptionsBase::okClicked, this);
}

// Unbinds exactly the handlers the constructor bound, while the controls still exist.
CDialogOptionsBase::~CDialogOptionsBase() {
    for (wxWindow* control : std::initializer_list<wxWindow*>{sourceSpellingCheck, installButton, officeLink,
                                                              mailClientLink})
        control->Unbind(wxEVT_UPDATE_UI, &CDialogOptionsBase::spellingControlsUpdateUI, this);
    installButton->Unbind(wxEVT_BUTTON, &CDialogOptionsBase::installClicked, this);
    uninstallButton->Unbind(wxEVT_BUTTON, &CDialogOptionsBase::uninstallClicked, this);
    uninstallButton->Unbind(wxEVT_UPDATE_UI, &CDialogOptionsBase::uninstallUpdateUI, this);
    okButton->Unbind(wxEVT_BUTTON, &CDialogOptionsBase::okClicked, this);
}

}  // namespace plv
