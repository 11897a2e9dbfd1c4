/*
 * Lays out the language page as two framed groups stacked vertically, each a two-by-two grid of a
 * label and an empty host panel for the language row and the country row; the derived page creates
 * its combo boxes inside those hosts. The target group takes proportion 1 and so receives any
 * extra height, while the source group keeps its natural height.
 */
#include "app/PanelLanguageSelectBase.h"

#include <wx/statbox.h>

#include "app/LayoutText.h"

namespace plv {

namespace {

// Bound to the page's member pointers so that addSide fills them directly.
struct Side {
    wxStaticText*& languageLabel;
    wxPanel*& languageHost;
    wxStaticText*& countryLabel;
    wxPanel*& countryHost;
};

// Each host gets its own vertical sizer, into which a control is later added through GetSizer.
wxPanel* host(wxWindow* parent, wxSizer* grid) {
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    panel->SetSizer(new wxBoxSizer(wxVERTICAL));
    grid->Add(panel, 1, wxEXPAND | wxALL, 5);
    return panel;
}

wxStaticText* label(wxWindow* parent, wxSizer* grid, const char* english) {
    auto* text = new wxStaticText(parent, wxID_ANY, layoutText(english));
    text->Wrap(-1);
    grid->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    return text;
}

void addSide(wxWindow* panel, wxSizer* mainSizer, const char* title, int proportion, const Side& side) {
    auto* box = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, layoutText(title)), wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    // Only the second column grows, so the host panels widen with the page while the labels keep
    // their width.
    grid->AddGrowableCol(1);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    wxWindow* parent = box->GetStaticBox();
    side.languageLabel = label(parent, grid, "Language:");
    side.languageHost = host(parent, grid);
    side.countryLabel = label(parent, grid, "Country:");
    side.countryHost = host(parent, grid);
    box->Add(grid, 0, wxEXPAND, 5);
    mainSizer->Add(box, proportion, wxEXPAND | wxALL, 5);
}

}  // namespace

CPanelLanguageSelectBase::CPanelLanguageSelectBase(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                                   const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style) {
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    addSide(this, mainSizer, "Source Language", 0,
            {sourceLanguageLabel, sourceLanguageHost, sourceCountryLabel, sourceCountryHost});
    addSide(this, mainSizer, "Target Language", 1,
            {targetLanguageLabel, targetLanguageHost, targetCountryLabel, targetCountryHost});
    SetSizer(mainSizer);
    Layout();
}

}  // namespace plv
