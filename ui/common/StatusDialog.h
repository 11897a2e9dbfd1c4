// The status window that long operations show: a text, an optional picture,
// an optional progress bar and an optional "Abort" button. While it is shown
// every other window of the application is disabled.
#pragma once

#include <memory>

#include <wx/utils.h>

#include "framework/core/Thread.h"
#include "ui/common/StatusDialogBase.h"

namespace common::dialog::wx {

class CStatusDialog : public CStatusDialogBase {
public:
    CStatusDialog(wxWindow* parent, bool showProgress, bool abortable);
    ~CStatusDialog() override;

    void setStatusText(const wxString& text);
    void setBitmap(const wxBitmap& picture);
    // Shows the progress bar at 0 of the range.
    void setRange(int range);
    void setValue(int value);
    // Set by "Abort"; the running operation reads it. Null when the window
    // cannot abort.
    vexa::P<vexa::ISignal> getAbortSignal() const { return abortSignal; }

    // Dispatches the pending events before returning, so the change shows.
    bool Show(bool show = true) override;

protected:
    void onAbortButtonClick(wxCommandEvent& event) override;

private:
    std::unique_ptr<wxWindowDisabler> disabler;
    vexa::P<vexa::ISignal> abortSignal;
};

// Runs the events that are waiting, inside the active event loop or, when
// none runs, a temporary one.
void dispatchPendingEvents();

}  // namespace common::dialog::wx
