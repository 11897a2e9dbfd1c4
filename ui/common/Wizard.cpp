/*
 * A wxDialog that reproduces wxWizard's page flow: a picture beside a page area, above Help, Back,
 * Next, Finish and Cancel buttons. ShowPage sends PAGE_CHANGING to the current page, which may
 * veto it, swaps in the new page and sends PAGE_CHANGED; a null page finishes. Pages derived from
 * CWizardPageBase get extra hooks, called from the wizard's changing and changed handlers, and
 * report edits through setModified, which marks the title and feeds the confirm hooks. Pages live
 * either in the wxWizardSizer or directly in the picture row.
 */
#include "ui/common/Wizard.h"

#include <wx/settings.h>
#include <wx/statline.h>

#include <set>

#include "wxutil/src/wxutil/WxString.h"

namespace common::dialog::wx {

namespace {

// The wizard's buttons use the toolkit's ids.
constexpr wxWindowID nextId = wxID_FORWARD;
constexpr wxWindowID backId = wxID_BACKWARD;
constexpr wxWindowID finishId = wxID_APPLY;

wxString label(const char* key, const char* english) {
    return vexa::localizeWx(vexa::String(key), vexa::String(english));
}

CWizardPageBase* hooksOf(wxWizardPage* page) {
    return dynamic_cast<CWizardPageBase*>(page);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CWizard, wxDialog);

wxSizerItem* wxWizardSizer::Insert(size_t index, wxSizerItem* item) {
    // Inserting any item switches the wizard to sizer mode for good. The window is shown here, and
    // ShowPage hides all pages again before the first one appears.
    owner->usingSizer = true;
    if (item->IsWindow()) item->GetWindow()->Show();
    return wxSizer::Insert(index, item);
}

wxSize wxWizardSizer::CalcMin() {
    // The sizer's minimum is the wizard's page size, which itself grows to the largest page.
    return owner->GetPageSize();
}

void wxWizardSizer::RepositionChildren(const wxSize&) {
    // Only the current page is placed, over the whole page area.
    if (wxWizardPage* page = owner->GetCurrentPage()) page->SetSize(wxRect(m_position, m_size), wxSIZE_AUTO);
}

wxSize wxWizardSizer::getMaxChildSize() {
    // Once the wizard has started, the largest size is cached in childSize and returned from then
    // on; before that it is worked out on each call.
    if (childSize.x >= 0 && childSize.y >= 0) return childSize;
    wxSize largest;
    for (wxSizerItem* child : GetChildren()) {
        largest.IncTo(child->CalcMin());
        // Each child also counts the sizers of the pages reachable from it by Next, so pages that
        // were never added to this sizer still widen the area.
        largest.IncTo(siblingSize(child));
    }
    if (owner->started) childSize = largest;
    return largest;
}

wxSize wxWizardSizer::siblingSize(wxSizerItem* child) {
    wxSize largest;
    if (!child->IsWindow()) return largest;
    auto* page = dynamic_cast<wxWizardPage*>(child->GetWindow());
    // A chain that loops back is walked once.
    std::set<wxWizardPage*> seen;
    // insert fails for a page already seen, which ends the walk.
    for (wxWizardPage* sibling = page ? page->GetNext() : nullptr; sibling && seen.insert(sibling).second;
         sibling = sibling->GetNext())
        if (sibling->GetSizer()) largest.IncTo(sibling->GetSizer()->CalcMin());
    return largest;
}

void wxWizardSizer::hidePages() {
    for (wxSizerItem* child : GetChildren())
        if (child->IsWindow()) child->GetWindow()->Hide();
}

CWizard::CWizard() = default;

CWizard::~CWizard() {
    // The page-area sizer belongs to no parent sizer until ShowPage places it, so it is deleted
    // here only when it was never placed.
    if (!pageAreaPlaced) delete pageAreaSizer;
}

bool CWizard::smallScreen() {
    // Screens of PDA class or smaller get the compact layout: no border around the column, no
    // line, exact-fit buttons and half-screen pages.
    return wxSystemSettings::GetScreenType() <= wxSYS_SCREEN_PDA;
}

bool CWizard::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxBitmap& picture,
                     const wxPoint& where, long style) {
    if (!wxDialog::Create(parent, id, title, wxDefaultPosition, wxDefaultSize, style)) return false;
    position = where;
    bitmap = picture;
    modified = false;
    ignoreModified = 0;
    finishLabel = label("common.dialog.wx.CWizard.finish", "&Finish");
    nextLabel = label("common.dialog.wx.CWizard.next", "&Next >");
    backLabel = label("common.dialog.wx.CWizard.back", "< &Back");
    helpLabel = label("common.dialog.wx.CWizard.help", "&Help");
    cancelLabel = label("common.dialog.wx.CWizard.cancel", "&Cancel");
    createControls();

    Bind(wxEVT_BUTTON, &CWizard::onCancelButton, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &CWizard::onBackOrNextButton, this, backId);
    Bind(wxEVT_BUTTON, &CWizard::onBackOrNextButton, this, nextId);
    Bind(wxEVT_BUTTON, &CWizard::onFinishButton, this, finishId);
    Bind(wxEVT_BUTTON, &CWizard::onHelpButton, this, wxID_HELP);
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &CWizard::onPageChanged, this);
    // This handler takes only events carrying the wizard's own id, which is the id ShowPage gives
    // its events.
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CWizard::onPageChanging, this, GetId());
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &CWizard::onWizardEvent, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CWizard::onWizardEvent, this);
    Bind(wxEVT_WIZARD_HELP, &CWizard::onWizardEvent, this);
    Bind(wxEVT_WIZARD_CANCEL, &CWizard::onCancelEvent, this);
    Bind(wxEVT_WIZARD_FINISHED, &CWizard::onFinishedEvent, this);
    return true;
}

void CWizard::createControls() {
    // An existing Back button means the controls were already built.
    if (backButton) return;
    auto* windowSizer = new wxBoxSizer(wxVERTICAL);
    auto* mainColumn = new wxBoxSizer(wxVERTICAL);
    windowSizer->Add(mainColumn, 1, smallScreen() ? wxEXPAND : wxALL | wxEXPAND, 5);
    addBitmapRow(mainColumn);
    if (!smallScreen()) addStaticLine(mainColumn);
    addButtonRow(mainColumn);
    SetSizer(windowSizer);
}

void CWizard::addBitmapRow(wxBoxSizer* mainColumn) {
    bitmapPageRow = new wxBoxSizer(wxHORIZONTAL);
    mainColumn->Add(bitmapPageRow, 1, wxEXPAND, 0);
    mainColumn->Add(0, 5, 0, wxEXPAND);
    if (bitmap.IsOk()) {
        staticBitmap = new wxStaticBitmap(this, wxID_ANY, bitmap);
        bitmapPageRow->Add(staticBitmap, 0, wxALL, 5);
        bitmapPageRow->Add(5, 0, 0);
    }
    // The page-area sizer is created here, but ShowPage adds it to the picture row, and only in
    // sizer mode.
    pageAreaSizer = new wxWizardSizer(this);
}

void CWizard::addStaticLine(wxBoxSizer* mainColumn) {
    mainColumn->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    mainColumn->Add(0, 5, 0, wxEXPAND);
}

void CWizard::addBackNextPair(wxBoxSizer* buttonRow) {
    auto* pair = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(pair, 0, wxALL, 5);
    pair->Add(backButton);
    pair->Add(0, 0, 0);
    pair->Add(nextButton);
}

void CWizard::createButtons() {
    const long fit = smallScreen() ? wxBU_EXACTFIT : 0;
    nextButton = new wxButton(this, nextId, nextLabel);
    cancelButton = new wxButton(this, wxID_CANCEL, cancelLabel, wxDefaultPosition, wxDefaultSize, fit);
    if (HasExtraStyle(wxWIZARD_EX_HELPBUTTON))
        helpButton = new wxButton(this, wxID_HELP, helpLabel, wxDefaultPosition, wxDefaultSize, fit);
    backButton = new wxButton(this, backId, backLabel, wxDefaultPosition, wxDefaultSize, fit);
    if (HasExtraStyle(wizardFinishButton))
        finishButton = new wxButton(this, finishId, finishLabel, wxDefaultPosition, wxDefaultSize, fit);
    // Without a Finish button, Next also finishes on the last page, and its enabled state follows
    // the page's isComplete; with one, the Finish button gets that handler instead.
    if (!finishButton) nextButton->Bind(wxEVT_UPDATE_UI, &CWizard::onUpdateNextButton, this);
}

void CWizard::addButtonRow(wxBoxSizer* mainColumn) {
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    mainColumn->Add(buttonRow, 0, wxEXPAND);
    createButtons();
    if (helpButton) buttonRow->Add(helpButton, 0, wxALL, 5);
    buttonRow->Add(0, 1, 1);
    addBackNextPair(buttonRow);
    if (finishButton) {
        buttonRow->Add(finishButton, 0, wxALL, 5);
        finishButton->Bind(wxEVT_UPDATE_UI, &CWizard::onUpdateNextButton, this);
    }
    buttonRow->Add(cancelButton, 0, wxALL, 5);
}

void CWizard::SetPageSize(const wxSize& size) {
    // Once the first page is shown, the page size, fitting and border are fixed.
    if (started) return;
    pageWidth = size.x;
    pageHeight = size.y;
}

wxSize CWizard::GetPageSize() const {
    // Worked: the 270x270 default, with pageWidth 400, pageHeight 200 and a 300-pixel-high
    // picture, gives 400x300; in sizer mode it grows further to the largest child.
    wxSize size(270, 270);
    if (smallScreen()) {
        const wxSize screen = wxGetDisplaySize();
        size = wxSize(screen.x / 2, screen.y / 2);
    }
    size.IncTo(wxSize(pageWidth, pageHeight));
    if (staticBitmap) size.IncTo(wxSize(0, staticBitmap->GetBitmap().GetHeight()));
    if (usingSizer) size.IncTo(pageAreaSizer->getMaxChildSize());
    return size;
}

void CWizard::FitToPage(const wxWizardPage* firstPage) {
    if (started) return;
    wxSize size(pageWidth, pageHeight);
    std::set<const wxWizardPage*> seen;
    // The walk stops at the end of the chain or at a page already seen.
    for (const wxWizardPage* page = firstPage; page && seen.insert(page).second; page = page->GetNext())
        size.IncTo(page->GetBestSize());
    pageWidth = size.x;
    pageHeight = size.y;
}

void CWizard::SetBorder(int value) {
    if (!started) border = value;
}

bool CWizard::RunWizard(wxWizardPage* firstPage) {
    if (!firstPage) return false;
    modified = false;
    ShowPage(firstPage, true);
    wasModal = true;
    const int code = ShowModal();
    // After the modal loop, the page still current is told whether the wizard ended with OK. After
    // Finish no page is current, so this call is skipped.
    if (currentPage) leavePage(currentPage, code == wxID_OK);
    return code == wxID_OK;
}

void CWizard::finish(int code) {
    // When not running modally, the code is stored and the dialog only hides.
    if (wasModal && IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

bool CWizard::ShowPage(wxWizardPage* page, bool forward) {
    // On the first call in sizer mode the page area is placed and every page is hidden.
    if (!started && usingSizer && !pageAreaPlaced) {
        bitmapPageRow->Add(pageAreaSizer, 1, wxEXPAND | wxALL, border);
        pageAreaPlaced = true;
        pageAreaSizer->hidePages();
    }

    // The label starts as "Next".
    bool hadNext = true;
    if (currentPage) {
        wxWizardEvent changing(wxEVT_WIZARD_PAGE_CHANGING, GetId(), forward, currentPage);
        // A veto counts whether or not the vetoing handler let the event go on.
        currentPage->GetEventHandler()->ProcessEvent(changing);
        // On a veto the current page stays and nothing else changes.
        if (!changing.IsAllowed()) return false;
        currentPage->Hide();
        hadNext = HasNextPage(currentPage);
        // Outside sizer mode the old page leaves the row so the new page takes its place.
        if (!usingSizer) bitmapPageRow->Detach(currentPage);
    }

    currentPage = page;
    if (!page) {
        // A null page means finishing: the dialog ends with OK, then the finished event is sent
        // with no page.
        finish(wxID_OK);
        wxWizardEvent finished(wxEVT_WIZARD_FINISHED, GetId(), false, nullptr);
        GetEventHandler()->ProcessEvent(finished);
        return true;
    }

    // The page's controls are filled from its data before it is shown.
    page->TransferDataToWindow();
    if (usingSizer) {
        pageAreaSizer->RepositionChildren(pageAreaSizer->GetMinSize());
    } else {
        bitmapPageRow->Add(page, 1, wxEXPAND | wxALL, border);
        page->SetMinSize(GetPageSize());
    }

    backButton->Enable(HasPrevPage(page));
    const bool hasNext = HasNextPage(page);
    // On the last page, without a Finish button, Next carries the Finish label.
    if (!finishButton && hasNext != hadNext) nextButton->SetLabel(hasNext ? nextLabel : finishLabel);
    updateButtons();
    // Enter triggers Next.
    nextButton->SetDefault();

    wxWizardEvent changed(wxEVT_WIZARD_PAGE_CHANGED, GetId(), forward, page);
    // The changed event goes to the page and rises to the wizard, where onPageChanged calls the
    // page's hooks.
    page->GetEventHandler()->ProcessEvent(changed);
    page->Show();
    page->SetFocus();
    if (!usingSizer) bitmapPageRow->Layout();

    if (!started) {
        // The first shown page fixes the layout: on normal screens the dialog is fitted to its
        // sizer, and it is centred unless a position was given.
        started = true;
        if (!smallScreen()) {
            GetSizer()->SetSizeHints(this);
            if (position == wxDefaultPosition) CentreOnScreen(wxBOTH);
        }
    }
    return true;
}

void CWizard::updateButtons() {
    if (!currentPage) return;
    backButton->Enable(HasPrevPage(currentPage));
    if (finishButton) {
        nextButton->Enable(HasNextPage(currentPage));
        // With a Finish button, Next is enabled only when there is a next page, and Finish only
        // when confirmFinish agrees.
        finishButton->Enable(confirmFinish(modified));
    } else {
        nextButton->SetLabel(HasNextPage(currentPage) ? nextLabel : finishLabel);
    }
}

void CWizard::beginIgnoreModified() {
    ++ignoreModified;
}

void CWizard::endIgnoreModified() {
    // The counter nests and never goes below 0, so an extra end does not stop a later begin from
    // taking effect.
    if (--ignoreModified <= 0) ignoreModified = 0;
}

void CWizard::activatePage(wxWizardPage* page, bool forward) {
    CWizardPageBase* hooks = hooksOf(page);
    if (!hooks) return;
    // The page's chosen control gets the focus before onShow runs.
    if (wxWindow* control = hooks->getFocusControl()) control->SetFocus();
    hooks->onShow(forward);
}

void CWizard::leavePage(wxWizardPage* page, bool flag) {
    if (CWizardPageBase* hooks = hooksOf(page)) hooks->onLeave(flag);
}

bool CWizard::canLeavePage(wxWizardPage* page, bool forward) {
    CWizardPageBase* hooks = hooksOf(page);
    return !hooks || hooks->canLeave(forward);
}

void CWizard::onUpdateNextButton(wxUpdateUIEvent& event) {
    if (!currentPage) return;
    CWizardPageBase* hooks = hooksOf(currentPage);
    // A page without hooks always counts as complete.
    event.Enable(!hooks || hooks->isComplete());
}

void CWizard::setModified(bool flag) {
    // While the ignore count is positive, every call is dropped, including one that clears the
    // flag.
    if (ignoreModified > 0) return;
    modified = flag;
    updateTitle();
    if (flag) onModified();
}

void CWizard::updateTitle() {
    wxString title = GetTitle();
    if (title.empty()) return;
    // Worked: "Setup" becomes "Setup*" when modified and goes back when cleared; an empty title is
    // left alone.
    if (modified && !title.EndsWith(wxS("*")))
        SetTitle(title + wxS("*"));
    else if (!modified && title.EndsWith(wxS("*")))
        SetTitle(title.Left(title.length() - 1));
}

void CWizard::onPageChanged(wxWizardEvent& event) {
    if (event.GetPage()) activatePage(event.GetPage(), event.GetDirection());
    event.Skip();
}

void CWizard::onPageChanging(wxWizardEvent& event) {
    wxWizardPage* page = event.GetPage();
    // The event is skipped first, so later handlers still see it; ShowPage still reads a veto made
    // below.
    event.Skip();
    if (!page) return;
    if (!canLeavePage(page, event.GetDirection())) {
        event.Veto();
        return;
    }
    leavePage(page, event.GetDirection());
    // The target page follows the direction. A null target, as when finishing, has no hooks, so
    // activatePage does nothing.
    activatePage(event.GetDirection() ? page->GetNext() : page->GetPrev(), event.GetDirection());
}

void CWizard::onCancelButton(wxCommandEvent&) {
    wxWizardEvent cancel(wxEVT_WIZARD_CANCEL, GetId(), false, currentPage);
    wxEvtHandler* handler = currentPage ? currentPage->GetEventHandler() : GetEventHandler();
    // Cancelling goes ahead when no handler processed the event or none vetoed it.
    const bool processed = handler->ProcessEvent(cancel);
    if (!processed || cancel.IsAllowed()) finish(wxID_CANCEL);
}

void CWizard::onBackOrNextButton(wxCommandEvent& event) {
    if (!currentPage) return;
    // Both validation and data transfer must succeed before the page changes.
    if (!currentPage->Validate() || !currentPage->TransferDataFromWindow()) return;
    const bool forward = event.GetId() == nextId;
    ShowPage(forward ? currentPage->GetNext() : currentPage->GetPrev(), forward);
}

void CWizard::onFinishButton(wxCommandEvent&) {
    // What the user typed on the page is checked and kept, as Next does.
    if (currentPage && (!currentPage->Validate() || !currentPage->TransferDataFromWindow())) return;
    // A null page still sends PAGE_CHANGING to the current page, which may veto the finish.
    ShowPage(nullptr, true);
}

void CWizard::onHelpButton(wxCommandEvent&) {
    if (!currentPage) return;
    wxWizardEvent help(wxEVT_WIZARD_HELP, GetId(), true, currentPage);
    currentPage->GetEventHandler()->ProcessEvent(help);
}

void CWizard::onWizardEvent(wxWizardEvent& event) {
    // With wxWS_EX_BLOCK_EVENTS the event would not rise past the dialog, so it is handed to the
    // parent directly and skipped only if the parent did not handle it.
    if (!HasExtraStyle(wxWS_EX_BLOCK_EVENTS)) {
        event.Skip();
    } else {
        wxWindow* parent = GetParent();
        if (!parent || !parent->GetEventHandler()->ProcessEvent(event)) event.Skip();
    }
    const wxEventType type = event.GetEventType();
    // A wizard not run modally destroys itself once it is finished or cancelled without a veto.
    if (!wasModal && event.IsAllowed() && (type == wxEVT_WIZARD_FINISHED || type == wxEVT_WIZARD_CANCEL)) Destroy();
}

void CWizard::onCancelEvent(wxWizardEvent& event) {
    onWizardEvent(event);
    // When confirmCancel refuses, the veto and the cleared skip make onCancelButton keep the
    // wizard open.
    if (!confirmCancel(modified)) {
        event.Veto();
        event.Skip(false);
    }
}

void CWizard::onFinishedEvent(wxWizardEvent& event) {
    onWizardEvent(event);
    // When confirmFinish refuses, the finished event is vetoed and stops here.
    if (!confirmFinish(modified)) {
        event.Veto();
        event.Skip(false);
    }
}

CWizardPageBase::CWizardPageBase(CWizard* wizard, const wxBitmap& bitmap) : wizard(wizard) {
    // The page is a panel child of the wizard and is registered with it when a wizard is given.
    wxPanel::Create(wizard, wxID_ANY);
    m_bitmap = wxBitmapBundle(bitmap);
    if (wizard) wizard->addPage(this);
}

void CWizardPageBase::setModified(bool flag) {
    // A page without a wizard ignores the flag.
    if (wizard) wizard->setModified(flag);
}

}  // namespace common::dialog::wx
