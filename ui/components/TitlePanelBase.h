// The layout of a dialog's title band: a picture beside a bold caption and a
// text, a line below, on white.
#pragma once

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace plv::components {

class CTitlePanelBase : public wxPanel {
public:
    CTitlePanelBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxSize(500, 300), long style = wxTAB_TRAVERSAL);
    ~CTitlePanelBase() override;

protected:
    virtual void onSize(wxSizeEvent& event) { event.Skip(); }

    wxBoxSizer* mainSizer;
    wxBoxSizer* rowSizer;
    wxBoxSizer* columnSizer;
    wxStaticBitmap* picture;
    wxStaticText* captionLabel;
    wxStaticText* textLabel;
    wxStaticLine* line;

private:
    void sized(wxSizeEvent& event) { onSize(event); }
};

}  // namespace plv::components
