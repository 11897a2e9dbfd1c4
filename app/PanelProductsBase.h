// The layout of the products page: a host for the product tree beside a host
// for the box-shot picture, and a hidden "Update" button below them.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace plv {

class CPanelProductsBase : public wxPanel {
public:
    CPanelProductsBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxSize(500, 300), long style = wxTAB_TRAVERSAL);
    ~CPanelProductsBase() override;

protected:
    virtual void onUpdateClick(wxCommandEvent& event) { event.Skip(); }

    wxPanel* treeHost;
    wxPanel* pictureHost;
    wxButton* updateButton;

private:
    void dispatchUpdateClick(wxCommandEvent& event) { onUpdateClick(event); }
};

}  // namespace plv
