// The layout of the send dialog: sender and recipient, subject, message, the
// attachment line and Send and Cancel.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace plv {

class CDialogMailBase : public wxDialog {
public:
    CDialogMailBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    ~CDialogMailBase() override;

protected:
    // The defaults only Skip the event, so without an override a click ends nothing in this class.
    virtual void onSend(wxCommandEvent& event) { event.Skip(); }
    virtual void onCancel(wxCommandEvent& event) { event.Skip(); }

    // Holds every part of the dialog; a subclass may insert more items into it after construction.
    wxBoxSizer* mainSizer;
    wxStaticText* fromLabel;
    wxTextCtrl* fromField;
    wxStaticText* toLabel;
    wxTextCtrl* toField;
    wxStaticText* subjectLabel;
    wxTextCtrl* subjectField;
    wxTextCtrl* messageField;
    wxBoxSizer* attachmentRow;
    wxStaticText* attachmentLabel;
    wxStaticBitmap* attachmentIcon;
    wxStaticText* attachmentName;
    wxButton* sendButton;
    wxButton* cancelButton;

private:
    // These private forwarders are what is bound to the buttons; they call the virtual hooks, so
    // an override takes effect without binding again.
    void sendClicked(wxCommandEvent& event) { onSend(event); }
    void cancelClicked(wxCommandEvent& event) { onCancel(event); }
};

}  // namespace plv
