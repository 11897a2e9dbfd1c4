// The title band at the top of a dialog: its picture, a bold caption and an
// explanatory text, both wrapped anew to the panel's width.
#pragma once

#include "ui/components/TitlePanelBase.h"

namespace plv::components {

class CTitlePanel : public CTitlePanelBase {
public:
    // The window id is not used. An empty caption or text hides its label.
    CTitlePanel(wxWindow* parent, wxWindowID id, const wxString& caption, const wxString& text,
                const wxBitmap& bitmap);

protected:
    // Each label gets its whole text back before it is wrapped, so a wider
    // panel unwraps what a narrower one wrapped.
    void onSize(wxSizeEvent& event) override;

private:
    void layoutAll();

    wxString caption;
    wxString text;
};

}  // namespace plv::components
