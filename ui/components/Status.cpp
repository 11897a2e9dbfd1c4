#include "ui/components/Status.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>

namespace plv::components {

namespace {

// Only drawing and input: a close request, a timer or a worker's result must
// not run its handler in the middle of a half-done open or save.
constexpr long uiEvents = wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT;

void yieldToUserInterface() {
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) {
        active->YieldFor(uiEvents);
        return;
    }
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    loop.YieldFor(uiEvents);
}

}  // namespace

CStatus::CStatus(wxWindow* parent, bool showGauge, bool offerAbort)
    : dialog(new common::dialog::wx::CStatusDialog(parent, showGauge, offerAbort)) {
    if (wxSizer* sizer = dialog->GetSizer()) {
        sizer->SetMinSize(wxSize(250, -1));
        sizer->Fit(dialog);
    }
}

CStatus::~CStatus() {
    hide();
}

void CStatus::show() {
    if (!dialog) return;
    if (!shown) {
        shown = true;
        ++shownCount;
        disabler = std::make_unique<wxWindowDisabler>(dialog);
    }
    // The dialog's own Show runs every pending event; the adapter shows it
    // through the toolkit's and polls with its narrower yield.
    dialog->wxDialog::Show(true);
    poll();
}

void CStatus::hide() {
    if (!dialog) return;
    disabler.reset();
    dialog->wxDialog::Show(false);
    // Not Destroy: a top-level window's Destroy hides it again through the
    // dialog's own Show, which dispatches every pending event while the
    // operation still counts as busy.
    if (wxTheApp)
        wxTheApp->ScheduleForDestruction(dialog);
    else
        dialog->Destroy();
    dialog = nullptr;
    if (shown) {
        shown = false;
        --shownCount;
    }
    // Calls queued while the operation ran were held back by the narrow
    // yields; the next idle time runs them.
    if (wxTheApp) wxTheApp->WakeUpIdle();
}

void CStatus::setRange(int maximum) {
    if (dialog) dialog->setRange(maximum);
}

void CStatus::setProgress(int value) {
    if (!dialog) return;
    dialog->setValue(value);
    poll();
}

void CStatus::setTitle(const wxString& text) {
    if (dialog) dialog->SetTitle(text);
}

void CStatus::setBitmap(const wxBitmap& bitmap) {
    if (!dialog) return;
    dialog->setBitmap(bitmap);
    poll();
}

void CStatus::setText(const wxString& text) {
    if (!dialog) return;
    dialog->setStatusText(text);
    poll();
}

void CStatus::poll() {
    if (vexa::P<vexa::ISignal> signal = dialog->getAbortSignal()) aborted = aborted || signal->isSet();
    yieldToUserInterface();
}

}  // namespace plv::components
