/*
 * Builds the edit dialog's controls in code. A vertical column holds an empty top panel, a
 * horizontal splitter and the copy and search buttons; a separator and the navigation row follow
 * below. The splitter's upper pane holds the source flag and label, and the lower pane holds the
 * target flag, label and an empty editorPanel; upperSizer and editorSizer are left for the derived
 * dialog to fill after this constructor. Each button's click, and the update-UI events of Previous
 * and Next, are bound to virtual handlers that skip by default. The destructor unbinds the same
 * pairs, and the sash is reset once on the splitter's first idle event.
 */
#include "app/DialogEditTranslationBase.h"

#include <wx/settings.h>
#include <wx/statline.h>

#include "app/LayoutText.h"

namespace plv {

namespace {

// Wrap(-1) keeps the label on one line; the font is set explicitly to the system GUI font's point
// size with normal style and weight.
wxStaticText* paneLabel(wxWindow* parent, const char* english) {
    auto* label = new wxStaticText(parent, wxID_ANY, layoutText(english));
    label->Wrap(-1);
    label->SetFont(wxFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize(), wxFONTFAMILY_DEFAULT,
                          wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    return label;
}

}  // namespace

CDialogEditTranslationBase::CDialogEditTranslationBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                                       const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    // Sets the minimum height to 480 and leaves the minimum width unconstrained (-1).
    SetSizeHints(wxSize(-1, 480), wxDefaultSize);
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* outerRow = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);

    // Starts with an empty vertical sizer and, with proportion 0, takes no extra height.
    topPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    topPanel->SetSizer(new wxBoxSizer(wxVERTICAL));
    column->Add(topPanel, 0, wxEXPAND | wxALL, 0);

    // A positive minimum pane size stops the sash from being dragged to close a pane. The idle
    // binding is one-shot; see splitterOnIdle.
    splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxS("splitter"));
    splitter->SetSashGravity(0.5);
    splitter->SetMinimumPaneSize(4);
    splitter->Bind(wxEVT_IDLE, &CDialogEditTranslationBase::splitterOnIdle, this);

    upperPane = new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    upperSizer = new wxBoxSizer(wxVERTICAL);
    auto* upperRow = new wxBoxSizer(wxHORIZONTAL);
    // The 16x16 flags start empty; the derived setTranslation sets the source and target
    // languages' flags.
    sourceFlag = new wxStaticBitmap(upperPane, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(16, 16));
    upperRow->Add(sourceFlag, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
    defaultTextLabel = paneLabel(upperPane, "Default text:");
    upperRow->Add(defaultTextLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    upperSizer->Add(upperRow, 0, wxEXPAND, 5);
    upperPane->SetSizer(upperSizer);

    lowerPane = new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* lowerSizer = new wxBoxSizer(wxVERTICAL);
    auto* lowerRow = new wxBoxSizer(wxHORIZONTAL);
    targetFlag = new wxStaticBitmap(lowerPane, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(16, 16));
    lowerRow->Add(targetFlag, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
    translationLabel = paneLabel(lowerPane, "Translation:");
    lowerRow->Add(translationLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    lowerSizer->Add(lowerRow, 0, wxEXPAND, 5);
    // editorPanel gets an empty sizer for the derived dialog's editor, and proportion 1 lets it
    // take all remaining height in the lower pane.
    editorPanel = new wxPanel(lowerPane, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    editorSizer = new wxBoxSizer(wxVERTICAL);
    editorPanel->SetSizer(editorSizer);
    lowerSizer->Add(editorPanel, 1, wxEXPAND, 5);
    lowerPane->SetSizer(lowerSizer);

    // The splitter must have both panes before it is split; a position of 0 asks wxWidgets for its
    // default sash position.
    splitter->SplitHorizontally(upperPane, lowerPane, 0);
    column->Add(splitter, 1, wxEXPAND | wxALL, 5);

    auto* buttonColumn = new wxBoxSizer(wxVERTICAL);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    copyTextButton = new wxButton(this, wxID_ANY, layoutText("Copy text from default text (F4)"));
    buttonRow->Add(copyTextButton, 0, wxALL, 5);
    copyPlaceholdersButton = new wxButton(this, wxID_ANY, layoutText("Copy placeholders from default text (F5)"));
    buttonRow->Add(copyPlaceholdersButton, 0, wxALL, 5);
    // The stretch spacer pushes Search to the right edge, away from the two copy buttons.
    buttonRow->Add(0, 0, 1, wxEXPAND, 5);
    searchButton = new wxButton(this, wxID_ANY, layoutText("Search (Ctrl+F)"));
    buttonRow->Add(searchButton, 0, wxALL, 5);
    buttonColumn->Add(buttonRow, 1, wxEXPAND, 5);
    column->Add(buttonColumn, 0, wxEXPAND, 5);

    outerRow->Add(column, 1, wxEXPAND, 5);
    mainSizer->Add(outerRow, 1, wxEXPAND, 5);

    auto* bottom = new wxBoxSizer(wxVERTICAL);
    bottom->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND, 5);
    auto* navigation = new wxBoxSizer(wxHORIZONTAL);
    // With a spacer on each side, Previous and Next sit centred in the space to the left of OK and
    // Cancel.
    navigation->Add(0, 0, 1, wxEXPAND, 5);
    previousButton = new wxButton(this, wxID_ANY, layoutText("<< Previous"));
    previousButton->SetToolTip(layoutText("Press Ctrl+Backspace keys for previous"));
    navigation->Add(previousButton, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    nextButton = new wxButton(this, wxID_ANY, layoutText("Next >>"));
    nextButton->SetToolTip(layoutText("Press Ctrl+Enter keys for next"));
    navigation->Add(nextButton, 0, wxALL, 5);
    navigation->Add(0, 0, 1, wxEXPAND, 5);
    okButton = new wxButton(this, wxID_ANY, layoutText("OK"));
    navigation->Add(okButton, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    // wxID_CANCEL lets wxDialog treat Escape as a click on this button.
    cancelButton = new wxButton(this, wxID_CANCEL, layoutText("Cancel"));
    navigation->Add(cancelButton, 0, wxALL, 5);
    bottom->Add(navigation, 0, wxEXPAND, 5);
    mainSizer->Add(bottom, 0, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();

    // The handlers are bound on the button objects, not the dialog, and the calls dispatch
    // virtually to the derived overrides. Each Bind here has a matching Unbind in the destructor.
    copyTextButton->Bind(wxEVT_BUTTON, &CDialogEditTranslationBase::onCopyTextClick, this);
    copyPlaceholdersButton->Bind(wxEVT_BUTTON, &CDialogEditTranslationBase::onCopyPlaceholdersClick, this);
    searchButton->Bind(wxEVT_BUTTON, &CDialogEditTranslationBase::onSearchClick, this);
    previousButton->Bind(wxEVT_BUTTON, &CDialogEditTranslationBase::onPreviousClick, this);
    previousButton->Bind(wxEVT_UPDATE_UI, &CDialogEditTranslationBase::onPreviousUpdateUI, this);
    nextButton->Bind(wxEVT_BUTTON, &CDialogEditTranslationBase::onNextClick, this);
    nextButton->Bind(wxEVT_UPDATE_UI, &CDialogEditTranslationBase::onNextUpdateUI, this);
    okButton->Bind(wxEVT_BUTTON, &CDialogEditTranslationBase::onOkClick, this);
    cancelButton->Bind(wxEVT_BUTTON, &CDialogEditTranslationBase::onCancelClick, this);
}

CDialogEditTranslationBase::~CDialogEditTranslationBase() {
    copyTextButton->Unbind(wxEVT_BUTTON, &CDialogEditTranslationBase::onCopyTextClick, this);
    copyPlaceholdersButton->Unbind(wxEVT_BUTTON, &CDialogEditTranslationBase::onCopyPlaceholdersClick, this);
    searchButton->Unbind(wxEVT_BUTTON, &CDialogEditTranslationBase::onSearchClick, this);
    previousButton->Unbind(wxEVT_BUTTON, &CDialogEditTranslationBase::onPreviousClick, this);
    previousButton->Unbind(wxEVT_UPDATE_UI, &CDialogEditTranslationBase::onPreviousUpdateUI, this);
    nextButton->Unbind(wxEVT_BUTTON, &CDialogEditTranslationBase::onNextClick, this);
    nextButton->Unbind(wxEVT_UPDATE_UI, &CDialogEditTranslationBase::onNextUpdateUI, this);
    okButton->Unbind(wxEVT_BUTTON, &CDialogEditTranslationBase::onOkClick, this);
    cancelButton->Unbind(wxEVT_BUTTON, &CDialogEditTranslationBase::onCancelClick, this);
}

// Runs on the splitter's first idle event, when it has its real size, and sets the sash once more.
// It then unbinds itself, so later idle events do not move a sash the user has dragged.
void CDialogEditTranslationBase::splitterOnIdle(wxIdleEvent&) {
    splitter->SetSashPosition(0);
    splitter->Unbind(wxEVT_IDLE, &CDialogEditTranslationBase::splitterOnIdle, this);
}

}  // namespace plv
