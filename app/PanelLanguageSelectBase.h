// The layout of the language page: a "Source Language" and a "Target
// Language" box, each with a host panel for a language list and one for a
// country list.
#pragma once

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace plv {

class CPanelLanguageSelectBase : public wxPanel {
public:
    CPanelLanguageSelectBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                             const wxSize& size = wxSize(500, 300), long style = wxTAB_TRAVERSAL);

protected:
    wxStaticText* sourceLanguageLabel;
    wxPanel* sourceLanguageHost;
    wxStaticText* sourceCountryLabel;
    wxPanel* sourceCountryHost;
    wxStaticText* targetLanguageLabel;
    wxPanel* targetLanguageHost;
    wxStaticText* targetCountryLabel;
    wxPanel* targetCountryHost;
};

}  // namespace plv
