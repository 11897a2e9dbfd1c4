/*
 * Lays out the products page: the tree host and the picture host share the upper row equally, and
 * a button row below pushes a hidden Update button to the right. Clicks reach the derived page
 * through the virtual onUpdateClick.
 */
#include "app/PanelProductsBase.h"

#include "app/LayoutText.h"

namespace plv {

namespace {

wxPanel* host(wxWindow* parent, wxSizer* row) {
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    panel->SetSizer(new wxBoxSizer(wxVERTICAL));
    row->Add(panel, 1, wxEXPAND | wxALL, 5);
    return panel;
}

}  // namespace

CPanelProductsBase::CPanelProductsBase(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                       long style)
    : wxPanel(parent, id, position, size, style) {
    auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* hosts = new wxBoxSizer(wxHORIZONTAL);
    treeHost = host(this, hosts);
    pictureHost = host(this, hosts);
    column->Add(hosts, 1, wxEXPAND, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // A stretching spacer pushes the button to the right edge.
    buttons->Add(0, 0, 1, wxEXPAND);
    updateButton = new wxButton(this, wxID_ANY, layoutText("Update"));
    buttons->Add(updateButton, 0, wxALL, 5);
    updateButton->Hide();
    column->Add(buttons, 0, wxEXPAND, 5);
    panelSizer->Add(column, 1, wxEXPAND, 5);
    SetSizer(panelSizer);
    Layout();
    // Routed through a private dispatcher so that an override of onUpdateClick receives the click;
    // the destructor unbinds it.
    updateButton->Bind(wxEVT_BUTTON, &CPanelProductsBase::dispatchUpdateClick, this);
}

CPanelProductsBase::~CPanelProductsBase() {
    updateButton->Unbind(wxEVT_BUTTON, &CPanelProductsBase::dispatchUpdateClick, this);
}

}  // namespace plv
