/*
 * Drives the status window. The constructor shows or hides the progress bar and the Abort button
 * according to its flags, and creates an abort signal only for an abortable window. The setters
 * pass text, picture and progress on to the generated controls. Show disables every other window
 * through a wxWindowDisabler that is held while the dialog is shown, and then runs the waiting
 * events.
 */
#include "ui/common/StatusDialog.h"

#include <wx/app.h>
#include <wx/evtloop.h>

namespace common::dialog::wx {

void dispatchPendingEvents() {
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) {
        // When a loop is running, it yields to all event categories.
        active->YieldFor(wxEVT_CATEGORY_ALL);
        return;
    }
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    // With no running loop, a temporary loop is made active just long enough to yield, and the
    // application's pending events are processed too.
    loop.YieldFor(wxEVT_CATEGORY_ALL);
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
}

CStatusDialog::CStatusDialog(wxWindow* parent, bool showProgress, bool abortable)
    : CStatusDialogBase(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(278, 99), 0) {
    CentreOnScreen(wxBOTH);
    progressBar->Show(showProgress);
    abortButton->Enable(abortable);
    abortButton->Show(abortable);
    bitmap->Hide();
    if (abortable) abortSignal = vexa::createSignal();
    Layout();
}

CStatusDialog::~CStatusDialog() {
    // The disabler is released first, so the other windows are enabled again before the dialog
    // itself goes.
    disabler.reset();
}

void CStatusDialog::setStatusText(const wxString& text) {
    statusText->SetLabel(text);
    Layout();
}

void CStatusDialog::setBitmap(const wxBitmap& picture) {
    bitmap->SetBitmap(picture);
    bitmap->Show();
    Layout();
}

void CStatusDialog::setRange(int range) {
    progressBar->SetRange(range);
    progressBar->SetValue(0);
    progressBar->Show();
}

void CStatusDialog::setValue(int value) {
    progressBar->SetValue(value);
}

bool CStatusDialog::Show(bool show) {
    // A second Show(true) keeps the existing disabler rather than making another one.
    if (show && !disabler)
        disabler = std::make_unique<wxWindowDisabler>(this);
    else if (!show)
        disabler.reset();
    const bool changed = CStatusDialogBase::Show(show);
    dispatchPendingEvents();
    return changed;
}

void CStatusDialog::onAbortButtonClick(wxCommandEvent&) {
    if (abortSignal) abortSignal->set();
}

}  // namespace common::dialog::wx
