// The layout of the main window: the information panel at the top and the
// splitter with its two panes below, with the controls' events turned into
// virtual handlers.
#pragma once

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace plv {

class CParlavoFrameBase : public wxFrame {
public:
    CParlavoFrameBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    ~CParlavoFrameBase() override;

protected:
    // Each default passes the event on, so whatever a derived window leaves
    // alone reaches the toolkit's own processing.
    virtual void onIdle(wxIdleEvent& event) { event.Skip(); }
    virtual void onPropertiesClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onProjectOpenUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void onSplitterSashPosChanged(wxSplitterEvent& event) { event.Skip(); }

    // The splitter's one-time sash placement, for a window that places the
    // sash itself.
    void disconnectSplitterIdle();

    wxPanel* topPanel;
    wxPanel* titleHostPanel;
    wxStaticLine* topLine;
    wxPanel* informationPanel;
    wxPanel* buttonPanel;
    wxButton* propertiesButton;
    wxStaticBitmap* languageFlag;
    wxStaticText* languageCaption;
    wxStaticText* languageValue;
    wxStaticText* translatorCaption;
    wxStaticText* translatorValue;
    wxStaticText* commentCaption;
    wxStaticText* commentValue;
    wxStaticText* mailCaption;
    wxStaticText* mailValue;
    wxSplitterWindow* splitter;
    wxPanel* leftPane;
    wxPanel* rightPane;

private:
    void idle(wxIdleEvent& event) { onIdle(event); }
    void propertiesClicked(wxCommandEvent& event) { onPropertiesClick(event); }
    void propertiesUpdateUI(wxUpdateUIEvent& event) { onProjectOpenUpdateUI(event); }
    void sashPosChanged(wxSplitterEvent& event) { onSplitterSashPosChanged(event); }
    void splitterOnIdle(wxIdleEvent& event);

    bool splitterIdleConnected = false;
};

}  // namespace plv
