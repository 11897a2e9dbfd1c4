// The status window of long operations (opening, saving, exporting,
// verifying): the status dialog of the UI kit behind the status interface.
#pragma once

#include <wx/utils.h>

#include <memory>

#include "ui/common/StatusDialog.h"
#include "ui/components/IStatus.h"

namespace plv::components {

class CStatus : public vexa::CObject, public virtual core::IStatus {
public:
    // The dialog is made hidden; Abort is offered only when asked for.
    CStatus(wxWindow* parent, bool showGauge, bool offerAbort = false);
    // A caller that forgot to hide must not leave every other window
    // disabled behind a dialog nobody will close.
    ~CStatus() override;

    void show() override;
    // Also when never shown; a second call does nothing.
    void hide() override;
    void setRange(int maximum) override;
    void setProgress(int value) override;
    void setTitle(const wxString& text) override;
    void setBitmap(const wxBitmap& bitmap) override;
    void setText(const wxString& text) override;
    bool isAborted() override { return aborted; }

    // True while any status window is shown: an operation runs on the GUI
    // thread between two polls, and windows refuse to close under it.
    static bool isBusy() { return shownCount > 0; }

    // Null after hide.
    common::dialog::wx::CStatusDialog* getDialog() const { return dialog; }

private:
    // Reads the Abort signal, then lets the toolkit repaint and take input;
    // timers, worker hand-overs and queued calls wait for the operation's end.
    void poll();

    bool aborted = false;
    common::dialog::wx::CStatusDialog* dialog = nullptr;
    std::unique_ptr<wxWindowDisabler> disabler;
    bool shown = false;

    static inline int shownCount = 0;
};

// Hides the status window when the scope is left, on every path, errors
// included.
class CStatusGuard {
public:
    explicit CStatusGuard(vexa::P<core::IStatus> status) : status(std::move(status)) {}
    CStatusGuard(const CStatusGuard&) = delete;
    CStatusGuard& operator=(const CStatusGuard&) = delete;
    ~CStatusGuard() { hide(); }

    void hide() {
        if (status) status->hide();
    }
    core::IStatus* operator->() const { return status.get(); }

private:
    vexa::P<core::IStatus> status;
};

}  // namespace plv::components
