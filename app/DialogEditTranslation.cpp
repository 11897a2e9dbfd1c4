/*
 * Runs the edit dialog on top of the base layout. The constructor adds a list that shows the
 * entry's default text, and a spell-checking editor for its translation. It also restores the
 * saved window geometry and maps keys to the buttons. setTranslation loads an entry through a
 * clone (workingCopy), while current keeps the entry that lives in the main list. Previous, Next
 * and OK first call commitTranslation, which verifies the clone, may show the verifier results,
 * copies text and infos back into current, and lets the duplicate tool fill matching entries; a
 * false result keeps the dialog on the same entry. Every close path stores the window geometry
 * before ending the modal loop.
 */
#include "app/DialogEditTranslation.h"

#include "app/DialogSearchTranslation.h"
#include "app/DialogVerifierResults.h"
#include "app/LayoutText.h"
#include "core/ConfigManager.h"
#include "core/SpellCheckManager.h"
#include "core/TranslationInfoMisspelling.h"
#include "core/TranslationInfos.h"
#include "framework/core/Create.h"
#include "ui/common/DialogHelpers.h"
#include "ui/common/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

// Configuration key under which the constructor restores the window and both close paths store it.
const wxString windowName = wxS("windows/edittranslation");

// Converts UTF-16 text through vexa::String; used for the default text that the Copy text button
// inserts.
wxString toWx(const std::u16string& text) {
    return vexa::toWxString(vexa::String::fromU16(text));
}

// Falls back to wxNullBitmap when the skin manager has no flag for the language or its bitmap is
// not ok, so the flag controls never dereference null.
wxBitmap flagOf(const orv_lang::CLanguageID& language) {
    const wxBitmap* flag = vexa::get<common::dialog::wx::CSkinManager>()->getFlagBitmap(language);
    return flag && flag->IsOk() ? *flag : wxNullBitmap;
}

}  // namespace

// Only the close event goes through the static table; the button handlers are bound on the buttons
// in the base constructor, and the accelerators are bound in the constructor below.
wxBEGIN_EVENT_TABLE(CDialogEditTranslation, CDialogEditTranslationBase)
    EVT_CLOSE(CDialogEditTranslation::onCloseWindow)
wxEND_EVENT_TABLE()

CDialogEditTranslation::CDialogEditTranslation(wxWindow* parent, core::IProject* project,
                                               components::CTranslationList* frameList)
    : CDialogEditTranslationBase(parent, wxID_ANY, layoutText("Edit Translation")),
      project(project),
      frameList(frameList),
      duplicateTool(vexa::makeObject<CToolTranslateDuplicates>(project)) {
    // Overrides the base's 0.5: when the dialog is resized, the upper pane (the default text)
    // takes 80% of the change and the editor takes 20%.
    splitter->SetSashGravity(0.8);

    // Shows the single loaded entry with its id, status and default text but not its translation;
    // diff display follows the "show_diff" setting and defaults to on.
    defaultTextList = new components::CTranslationList(upperPane, idDefaultTextList, wxDefaultPosition,
                                                       wxDefaultSize, wxVSCROLL | wxHSCROLL, wxS("CTranslationList"));
    defaultTextList->setMultiLine(true);
    defaultTextList->setSelectable(false);
    defaultTextList->setShowStatus(true);
    defaultTextList->setShowTranslation(false);
    defaultTextList->setWordWrap(false);
    defaultTextList->setShowId(true);
    defaultTextList->setShowDiff(vexa::get<core::CConfigManager>()->readBool(wxS("show_diff"), true));
    upperSizer->Add(defaultTextList, 1, wxEXPAND, 0);

    // Proportion 1 makes the editor fill editorPanel, which in turn fills the lower pane below the
    // flag row.
    editor = new components::CTextCtrl(editorPanel, idEditor, wxDefaultPosition, wxDefaultSize, 0);
    editor->setSpellCheckEnabled(vexa::get<core::CSpellCheckManager>()->isEnabled());
    editorSizer->Add(editor, 1, wxEXPAND, 0);

    // The fitted size becomes the dialog's minimum; the saved geometry from the configuration is
    // applied after that.
    upperPane->Layout();
    defaultTextList->Refresh();
    Layout();
    Fit();
    SetMinSize(GetSize());
    vexa::get<core::CConfigManager>()->restoreWindow(windowName, this);

    // Ctrl+Enter, Ctrl+Backspace, F4, F5 and Ctrl+F carry the ids of Next, Previous, Copy text,
    // Copy placeholders and Search, matching the labels and tooltips set in the base; the table
    // size 5 must match the array.
    wxAcceleratorEntry keys[5];
    keys[0].Set(wxACCEL_CTRL, WXK_RETURN, nextButton->GetId());
    keys[1].Set(wxACCEL_CTRL, WXK_BACK, previousButton->GetId());
    keys[2].Set(wxACCEL_NORMAL, WXK_F4, copyTextButton->GetId());
    keys[3].Set(wxACCEL_NORMAL, WXK_F5, copyPlaceholdersButton->GetId());
    keys[4].Set(wxACCEL_CTRL, 'F', searchButton->GetId());
    SetAcceleratorTable(wxAcceleratorTable(5, keys));
    // An accelerator arrives as a menu command with the button's id; the
    // button handlers act on it as on a click, also while the button is
    // disabled.
    for (wxButton* button : {nextButton, previousButton, copyTextButton, copyPlaceholdersButton, searchButton})
        Bind(wxEVT_MENU, [button](wxCommandEvent&) {
            // The base binds the click handlers on the button objects rather than on the dialog,
            // so the synthesized click must be processed by the button's own event handler to
            // reach them.
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
        }, button->GetId());
}

// zoom is kept for the search dialog. The editor's zoom is in points added to the default style
// size: a factor of 1.5 with size 10 gives SetZoom(5), 1.0 gives 0, and 1.25 gives 2.5, which is
// truncated to 2.
void CDialogEditTranslation::setZoom(double factor) {
    zoom = factor;
    defaultTextList->setZoom(factor);
    defaultTextList->Refresh();
    editor->SetZoom(int((factor - 1.0) * editor->StyleGetSize(wxSTC_STYLE_DEFAULT)));
}

// A null entry clears current and workingCopy and returns with the editor untouched, so the null
// checks in the handlers turn them into no-ops. Edits go to the clone; the entry changes only in
// commitTranslation. Emptying the undo buffer stops Undo from bringing back the previous entry's
// text. The default-text list shows the original entry, not the clone.
void CDialogEditTranslation::setTranslation(core::ITranslation* entry) {
    current = entry;
    workingCopy = entry ? entry->clone() : nullptr;
    if (!workingCopy) return;
    editor->setLanguage(workingCopy->getTargetLanguage());
    editor->setText(workingCopy.get());
    editor->EmptyUndoBuffer();
    editor->ScrollToLine(0);
    editor->ScrollToColumn(0);
    sourceFlag->SetBitmap(flagOf(workingCopy->getSourceLanguage()));
    targetFlag->SetBitmap(flagOf(workingCopy->getTargetLanguage()));
    editor->SetFocus();
    defaultTextList->clear();
    defaultTextList->addTranslation(vexa::P<core::ITranslation>(entry));
    defaultTextList->applyFilters();
    Layout();
}

// Empty text passes without verification. When the "/windows/showwarningsanderrors" setting is
// off, the infos from verify() stay on the copy but no dialog appears. Only a warning, error or
// misspelling opens the results, which then list every info of the copy. The function returns true
// only when the translator picks Continue.
bool CDialogEditTranslation::confirmVerification(core::ITranslation* copy) {
    if (copy->getTranslation().empty()) return true;
    copy->verify();
    if (!vexa::get<core::CConfigManager>()->readBool(wxS("/windows/showwarningsanderrors"), true)) return true;
    if (!copy->hasInfo(translationinfo::CTranslationInfoWarning::kind.get(), nullptr) &&
        !copy->hasInfo(translationinfo::CTranslationInfoError::kind.get(), nullptr) &&
        !copy->hasInfo(verifier::CTranslationInfoMisspelling::kind.get(), nullptr))
        return true;
    CDialogVerifierResults results(this, frameList);
    results.CentreOnParent(wxBOTH);
    for (int32_t i = 0; i < copy->getInfoCount(); ++i) results.addTranslationInfo(copy->getInfoAt(i));
    return results.ShowModal() == CDialogVerifierResults::resultContinue;
}

// With nothing loaded it returns true, so navigation still proceeds. The text is set and verified
// on the clone first, so a rejected text leaves current untouched. On success current takes the
// text, the modified flag and clones of the clone's infos, loses its revisit mark and drops infos
// with the imported or duplicate origin.
bool CDialogEditTranslation::commitTranslation() {
    if (!current || !workingCopy) return true;
    const std::u16string text = vexa::fromWxString(editor->GetText()).toU16();
    // Stepping through entries without typing leaves them as they were: no
    // modified flag, review marks and notes kept.
    if (text == current->getTranslation()) return true;

    workingCopy->setTranslation(text);
    if (!confirmVerification(workingCopy.get())) return false;

    current->setTranslation(workingCopy->getTranslation());
    current->setModified(true);
    current->clearInfos();
    for (int32_t i = 0; i < workingCopy->getInfoCount(); ++i) current->addInfo(workingCopy->getInfoAt(i)->clone());
    if (current->isRevisit()) current->setRevisit(false);
    current->removeInfos(nullptr, translationinfo::originImported.get());
    current->removeInfos(nullptr, translationinfo::originDuplicate.get());

    // The duplicate tool's list of modified entries grows across runs, so only its tail is new:
    // with 3 before and 5 after execute, the last 2 are appended to changedDuplicates.
    if (!current->getTranslation().empty()) {
        duplicateTool->setSourceTranslation(current);
        const size_t before = duplicateTool->getModifiedTranslations().size();
        duplicateTool->execute();
        const std::vector<vexa::P<core::ITranslation>> filled = duplicateTool->getModifiedTranslations();
        changedDuplicates.insert(changedDuplicates.end(), filled.begin() + ptrdiff_t(before), filled.end());
    }
    // The edited row of the main list is marked for re-layout, because its new text can change the
    // row's height.
    if (frameList && frameList->getSelection() >= 0) {
        frameList->setItemNeedsLayout(frameList->getSelection(), true);
        frameList->Refresh();
    }
    return true;
}

// Inserts the clone's default text in place of the selection, or at the caret when nothing is
// selected.
void CDialogEditTranslation::onCopyTextClick(wxCommandEvent&) {
    if (!workingCopy) return;
    editor->ReplaceSelection(toWx(workingCopy->getDefaultText()));
    editor->SetFocus();
}

// Joins the placeholder texts with single spaces and skips null entries; two placeholders become
// their texts with one space between them. The result is appended at the end of the text, and the
// caret is then put back where it was.
void CDialogEditTranslation::onCopyPlaceholdersClick(wxCommandEvent&) {
    if (!workingCopy) return;
    const int caret = editor->GetCurrentPos();
    wxString placeholders;
    for (const vexa::P<core::IPlaceholder>& placeholder : workingCopy->getPlaceholders()) {
        if (!placeholder) continue;
        if (!placeholders.IsEmpty()) placeholders += wxS(' ');
        placeholders += vexa::toWxString(placeholder->getText());
    }
    editor->AppendText(placeholders);
    editor->SetSelection(caret, caret);
}

// Searches the project the entry belongs to, or the constructor's project when the entry has none;
// Apply appends the chosen translation's text at the end of the editor.
void CDialogEditTranslation::onSearchClick(wxCommandEvent&) {
    if (!workingCopy) return;
    const vexa::P<core::IProject> owner = workingCopy->getProject();
    CDialogSearchTranslation search(this, owner ? owner.get() : project);
    search.setZoom(zoom);
    search.CentreOnParent(wxBOTH);
    if (search.ShowModal() == CDialogSearchTranslation::resultApply) editor->AppendText(search.getSelectedTranslationText());
}

// Moving back aligns the selected row at the top of the main list, moving forward does not. When
// the list has no selected translation, the editor keeps the previous entry.
void CDialogEditTranslation::loadSelected(bool alignTop) {
    frameList->scrollToItem(frameList->getSelection(), alignTop);
    if (const vexa::P<core::ITranslation> entry = frameList->getSelectedTranslation()) setTranslation(entry.get());
}

// A refused commit keeps the dialog on the current entry; at the first visible item nothing moves,
// and the commit has already happened.
void CDialogEditTranslation::onPreviousClick(wxCommandEvent&) {
    if (!commitTranslation()) return;
    if (frameList && frameList->selectPreviousVisibleItem() >= 0) loadSelected(true);
}

void CDialogEditTranslation::onPreviousUpdateUI(wxUpdateUIEvent& event) {
    event.Enable(frameList && frameList->hasPreviousVisibleItem());
}

// After a successful commit on the last visible item, or without a list, Next closes the dialog as
// OK.
void CDialogEditTranslation::onNextClick(wxCommandEvent&) {
    if (!commitTranslation()) return;
    if (frameList && frameList->selectNextVisibleItem() >= 0) loadSelected(false);
    else closeAccepted();
}

void CDialogEditTranslation::onNextUpdateUI(wxUpdateUIEvent& event) {
    event.Enable(frameList && frameList->hasNextVisibleItem());
}

// OK closes only when the commit went through; otherwise the translator stays to correct the text.
void CDialogEditTranslation::onOkClick(wxCommandEvent&) {
    if (commitTranslation()) closeAccepted();
}

// Cancel skips commitTranslation, so only the text in the editor is discarded; entries committed
// earlier by Previous or Next keep their changes.
void CDialogEditTranslation::onCancelClick(wxCommandEvent&) {
    closeCancelled();
}

// Stores the geometry first, because endDialog ends the modal loop.
void CDialogEditTranslation::closeAccepted() {
    vexa::get<core::CConfigManager>()->storeWindow(windowName, this);
    common::dialog::wx::endDialog(*this, resultOk);
}

void CDialogEditTranslation::closeCancelled() {
    vexa::get<core::CConfigManager>()->storeWindow(windowName, this);
    common::dialog::wx::endDialog(*this, resultCancel);
}

void CDialogEditTranslation::onCloseWindow(wxCloseEvent&) {
    // The dialog lives on its opener's stack: ending the modal loop leaves
    // the destruction to the opener.
    closeCancelled();
}

}  // namespace plv
