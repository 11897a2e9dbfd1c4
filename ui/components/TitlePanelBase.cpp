/*
 * Builds the title band's widgets on a white panel: a picture left of a column that holds the bold
 * caption over the text, and the whole row above a horizontal line. Size events go through sized
 * to the virtual onSize, so a derived panel can react to each resize.
 */
#include "ui/components/TitlePanelBase.h"

#include <wx/gdicmn.h>
#include <wx/settings.h>

namespace plv::components {

CTitlePanelBase::CTitlePanelBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style) {
    SetBackgroundColour(wxColour(255, 255, 255));
    mainSizer = new wxBoxSizer(wxVERTICAL);
    rowSizer = new wxBoxSizer(wxHORIZONTAL);
    picture = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    rowSizer->Add(picture, 0, wxALL, 5);
    columnSizer = new wxBoxSizer(wxVERTICAL);
    captionLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    // Both labels start unwrapped; wrapping them to the width is left to an onSize override.
    captionLabel->Wrap(-1);
    captionLabel->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                                 wxFONTWEIGHT_BOLD, false, wxEmptyString));
    columnSizer->Add(captionLabel, 0, wxTOP | wxLEFT | wxRIGHT, 5);
    textLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    textLabel->Wrap(-1);
    columnSizer->Add(textLabel, 0, wxALL, 5);
    rowSizer->Add(columnSizer, 0, wxEXPAND, 5);
    // Proportion 1 gives the row all the extra height, which keeps the line at the bottom.
    mainSizer->Add(rowSizer, 1, wxEXPAND, 5);
    line = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    mainSizer->Add(line, 0, wxEXPAND, 5);
    SetSizer(mainSizer);
    Layout();
    Bind(wxEVT_SIZE, &CTitlePanelBase::sized, this);
}

CTitlePanelBase::~CTitlePanelBase() { Unbind(wxEVT_SIZE, &CTitlePanelBase::sized, this); }

}  // namespace plv::components
