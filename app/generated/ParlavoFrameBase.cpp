/*
 * Builds the main window's controls in the constructor: a top panel with an empty title host, a
 * line and a row of bold captions with value texts next to a properties button, then a vertical
 * splitter with two empty panes. Event handlers are bound once the layout is done and unbound in
 * the destructor, and each private handler forwards to a virtual one. The splitter also gets a
 * one-shot idle handler that puts the sash back at its initial position on its first idle event
 * and then unbinds itself. The flag splitterIdleConnected makes sure that handler is unbound at
 * most once.
 */
#include "app/generated/ParlavoFrameBase.h"

#include <wx/settings.h>

#include "wxutil/src/wxutil/LanguageManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

// Width in pixels of the left pane, used both when splitting and again on the splitter's first
// idle event, so the two always agree.
constexpr int initialSashPosition = 200;

// Every label here goes through this: the English text is looked up through the language manager
// and the result is converted to a wxString.
wxString tr(const char* english) {
    return vexa::toWxString(vexa::String(wxutil::translate(english)));
}

// A caption in the default GUI font's point size but bold. Wrap(-1) turns wrapping off, so the
// label stays on one line.
wxStaticText* boldCaption(wxWindow* parent, const char* english) {
    auto* text = new wxStaticText(parent, wxID_ANY, tr(english));
    text->Wrap(-1);
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    text->SetFont(wxFont(gui.GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    return text;
}

// Starts with an empty label; the test expects these empty labels between the captions, in sizer
// order.
wxStaticText* valueText(wxWindow* parent) {
    auto* text = new wxStaticText(parent, wxID_ANY, wxEmptyString);
    text->Wrap(-1);
    return text;
}

// The sizer is attached and laid out first, then Fit sizes the panel to its sizer's minimum size;
// every panel in this file is finished this way.
void finishPanel(wxPanel* panel, wxSizer* sizer) {
    panel->SetSizer(sizer);
    panel->Layout();
    sizer->Fit(panel);
}

}  // namespace

CParlavoFrameBase::CParlavoFrameBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                     const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);

    topPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* topSizer = new wxBoxSizer(wxVERTICAL);

    // Gets an empty sizer; nothing in this file puts a child into it.
    titleHostPanel = new wxPanel(topPanel, wxID_ANY, wxDefaultPosition, wxSize(-1, -1), wxTAB_TRAVERSAL);
    auto* titleSizer = new wxBoxSizer(wxVERTICAL);
    finishPanel(titleHostPanel, titleSizer);
    topSizer->Add(titleHostPanel, 0, wxEXPAND, 0);

    topLine = new wxStaticLine(topPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    // Only a 3-pixel gap above the line, none below.
    topSizer->Add(topLine, 0, wxEXPAND | wxTOP, 3);

    informationPanel = new wxPanel(topPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* informationSizer = new wxBoxSizer(wxHORIZONTAL);

    buttonPanel = new wxPanel(informationPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* buttonSizer = new wxBoxSizer(wxVERTICAL);
    propertiesButton = new wxButton(buttonPanel, wxID_ANY, tr("Properties"));
    // Vertical centring means nothing in a vertical sizer (the toolkit refuses it).
    buttonSizer->Add(propertiesButton, 0, wxALL, 0);
    finishPanel(buttonPanel, buttonSizer);
    // The button's panel, not the button itself, is centred vertically in the horizontal row.
    informationSizer->Add(buttonPanel, 0, wxALIGN_CENTER_VERTICAL, 0);

    languageFlag = new wxStaticBitmap(informationPanel, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(16, 16));
    informationSizer->Add(languageFlag, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    languageCaption = boldCaption(informationPanel, "Language:");
    // Top and bottom border only, so the caption sits right after the flag's own 5-pixel border.
    informationSizer->Add(languageCaption, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 5);
    languageValue = valueText(informationPanel);
    informationSizer->Add(languageValue, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    translatorCaption = boldCaption(informationPanel, "Translator:");
    informationSizer->Add(translatorCaption, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    translatorValue = valueText(informationPanel);
    informationSizer->Add(translatorValue, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    commentCaption = boldCaption(informationPanel, "Comment:");
    informationSizer->Add(commentCaption, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    commentValue = valueText(informationPanel);
    informationSizer->Add(commentValue, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    mailCaption = boldCaption(informationPanel, "Mail:");
    informationSizer->Add(mailCaption, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    mailValue = valueText(informationPanel);
    informationSizer->Add(mailValue, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // A zero-sized spacer with proportion 1 takes all spare width, which keeps the captions and
    // values packed to the left.
    informationSizer->Add(0, 0, 1, wxEXPAND, 5);
    finishPanel(informationPanel, informationSizer);
    topSizer->Add(informationPanel, 1, wxEXPAND | wxALL, 5);

    finishPanel(topPanel, topSizer);
    mainSizer->Add(topPanel, 0, wxEXPAND, 0);

    // The name "splitter" is checked by the test. A sash gravity of 0 gives all extra width to the
    // right pane when the window is resized, so the left pane keeps its width.
    splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "splitter");
    splitter->SetSashGravity(0.0);
    // Bound at once, unlike the other handlers, and flagged so that disconnectSplitterIdle knows
    // there is something to unbind.
    splitter->Bind(wxEVT_IDLE, &CParlavoFrameBase::splitterOnIdle, this);
    splitterIdleConnected = true;

    leftPane = new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    finishPanel(leftPane, new wxBoxSizer(wxVERTICAL));
    rightPane = new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    finishPanel(rightPane, new wxBoxSizer(wxVERTICAL));
    // Splits at initialSashPosition; splitterOnIdle sets the same position once more on the first
    // idle event.
    splitter->SplitVertically(leftPane, rightPane, initialSashPosition);
    mainSizer->Add(splitter, 1, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();

    // These bindings come after the layout, so events raised while the controls are built never
    // reach the virtual handlers.
    Bind(wxEVT_IDLE, &CParlavoFrameBase::idle, this);
    propertiesButton->Bind(wxEVT_BUTTON, &CParlavoFrameBase::propertiesClicked, this);
    propertiesButton->Bind(wxEVT_UPDATE_UI, &CParlavoFrameBase::propertiesUpdateUI, this);
    splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &CParlavoFrameBase::sashPosChanged, this);
}

CParlavoFrameBase::~CParlavoFrameBase() {
    // Before the controls go, so that no handler of a half-destroyed window runs.
    Unbind(wxEVT_IDLE, &CParlavoFrameBase::idle, this);
    propertiesButton->Unbind(wxEVT_BUTTON, &CParlavoFrameBase::propertiesClicked, this);
    propertiesButton->Unbind(wxEVT_UPDATE_UI, &CParlavoFrameBase::propertiesUpdateUI, this);
    splitter->Unbind(wxEVT_SPLITTER_SASH_POS_CHANGED, &CParlavoFrameBase::sashPosChanged, this);
    // Also removes the one-shot idle handler when the splitter never got its first idle event.
    disconnectSplitterIdle();
}

// A second call, or a call after the handler has already fired, returns at once, so Unbind runs at
// most once.
void CParlavoFrameBase::disconnectSplitterIdle() {
    if (!splitterIdleConnected) return;
    splitter->Unbind(wxEVT_IDLE, &CParlavoFrameBase::splitterOnIdle, this);
    splitterIdleConnected = false;
}

// Fires on the splitter's first idle event: it forces the sash to 200 and then unbinds itself, so
// later moves are kept. In the test, the sash is set to 320, an idle event brings it back to 200,
// then it is set to 320 again and stays there.
void CParlavoFrameBase::splitterOnIdle(wxIdleEvent& event) {
    splitter->SetSashPosition(initialSashPosition, true);
    disconnectSplitterIdle();
    // Skip passes the idle event on to any other handlers.
    event.Skip();
}

}  // namespace plv
