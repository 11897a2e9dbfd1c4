/*
 * Tests the edit-translation, search and verifier results dialogs against a five-entry German
 * project shown in a translation list, and skips when the German hunspell dictionary is missing.
 * CEntry gives entries a fixed placeholder list so the verifier has placeholders to report.
 * AnswerResults stands in for the modal verifier prompt: it records the listed rows, sets the
 * show-again box and clicks continue or cancel. Steps that send real keys through
 * wxUIActionSimulator poll the event loop until the expected change appears, while the others call
 * handlers directly. The configuration key "/windows/showwarningsanderrors" carries the show-again
 * choice between dialogs.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include <memory>

#include "app/DialogEditTranslation.h"
#include "app/DialogSearchTranslation.h"
#include "app/DialogVerifierResults.h"
#include "app/tests/AppTestSupport.h"
#include "core/ConfigManager.h"
#include "core/TranslationInfoMisspelling.h"
#include "core/TranslationInfos.h"
#include "formats/core/tests/TestProject.h"
#include "formats/text/Placeholder.h"
#include "ui/components/tests/SpellingFixture.h"

namespace plv {
namespace {

using core::test::u16;

std::string utf8(const std::u16string& text) {
    return vexa::String::fromU16(text).toUTF8();
}

// Test translation whose placeholders come from a plain list of C strings; getPlaceholders builds
// a CPlaceholder for each text, passing 0 for the three numeric arguments.
class CEntry : public core::test::CTestTranslation {
public:
    using CTestTranslation::CTestTranslation;
    core::PlaceholderList getPlaceholders() override {
        core::PlaceholderList list;
        for (const char* text : placeholders)
            list.push_back(vexa::makeObject<placeholders::CPlaceholder>(vexa::String(text), 0, 0, 0));
        return list;
    }
    // The placeholder list is copied separately after assign, because it is a member of this class
    // only and the dialog works on clones.
    vexa::P<core::ITranslation> clone() override {
        auto copy = vexa::makeObject<CEntry>(getProject().get());
        copy->assign(this);
        copy->placeholders = placeholders;
        return copy;
    }
    std::vector<const char*> placeholders;
};

// Yields and runs idle handling five times so queued events, CallAfter calls and update-UI work
// settle before the test checks state.
void pump() {
    for (int i = 0; i < 5; ++i) {
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

// Runs the actions of the verifier results dialog instead of showing it.
class AnswerResults : public wxExpectModalBase<CDialogVerifierResults, AnswerResults> {
public:
    // rows receives the text of every results row and must outlive the dialog call.
    AnswerResults(bool showAgain, bool goOn, std::vector<std::string>* rows)
        : showAgain(showAgain), goOn(goOn), rows(rows) {}

protected:
    // Rows are read before answering. The chosen button then gets a direct event, and the return
    // code that click set is returned, so the modal caller sees the same result as from a real
    // click.
    int OnInvoked(CDialogVerifierResults* dialog) const override {
        for (long i = 0; i < dialog->getResultsList()->GetItemCount(); ++i)
            rows->push_back(dialog->getResultsList()->GetItemText(i).ToStdString(wxConvUTF8));
        dialog->getShowAgainBox()->SetValue(showAgain);
        wxCommandEvent click(wxEVT_BUTTON, (goOn ? dialog->getContinueButton() : dialog->getCancelButton())->GetId());
        click.SetEventObject(goOn ? dialog->getContinueButton() : dialog->getCancelButton());
        (goOn ? dialog->getContinueButton() : dialog->getCancelButton())->ProcessWindowEvent(click);
        return dialog->GetReturnCode();
    }

private:
    bool showAgain;
    bool goOn;
    std::vector<std::string>* rows;
};

class EditTranslationDialogsTest : public test::ShellTest<> {
protected:
    // Each entry is reset to unmodified after setup, so later isModified checks see only the
    // dialog's work. "close" and "close2" share the default text "Close" to test duplicate
    // filling.
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped()) return;
        if (!test::GermanSpelling::available()) GTEST_SKIP() << "hunspell-de-de is not installed";
        spelling = std::make_unique<test::GermanSpelling>();
        project = vexa::makeObject<core::test::CTestProject>();
        project->setTargetLanguage(test::GermanSpelling::german());
        for (const auto& [id, translation, defaultText] :
             std::vector<std::tuple<const char*, const char*, const char*>>{{"open", "", "Open %s"},
                                                                            {"save", "Speichern", "Save"},
                                                                            {"close", "", "Close"},
                                                                            {"close2", "", "Close"},
                                                                            {"quit", "", "Quit"}}) {
            auto entry = vexa::makeObject<CEntry>(project.get());
            entry->setId(u16(id));
            entry->setTranslation(u16(translation));
            entry->setDefaultText(u16(defaultText));
            entry->setModified(false);
            project->entries.push_back(entry);
        }
        // Entry 0's default text "Open %s" gets two placeholders, so a translation without them is
        // reported.
        entry(0)->placeholders = {"%s", "%NAME%"};
        frame = new wxFrame(nullptr, wxID_ANY, wxS("frame"), wxDefaultPosition, wxSize(800, 600));
        list = new components::CTranslationList(frame, 6000, wxDefaultPosition, wxSize(800, 600));
        list->addTranslations(project.get());
        list->applyFilters();
        frame->Show();
        wxTheApp->SetTopWindow(frame);
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        if (wxTheApp) wxTheApp->ProcessIdle();
        spelling.reset();
    }

    // Every entry is a CEntry from SetUp, so the cast does not return null here.
    CEntry* entry(size_t index) { return dynamic_cast<CEntry*>(project->entries[index].get()); }
    static void click(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    // Opens the dialog on the list's row as the frame does.
    std::unique_ptr<CDialogEditTranslation> open(int row) {
        list->select(row);
        auto dialog = std::make_unique<CDialogEditTranslation>(frame, project.get(), list);
        dialog->setZoom(1.0);
        dialog->setTranslation(list->getSelectedTranslation().get());
        return dialog;
    }

    std::unique_ptr<test::GermanSpelling> spelling;
    vexa::P<core::test::CTestProject> project;
    wxFrame* frame = nullptr;
    components::CTranslationList* list = nullptr;
};

TEST_F(EditTranslationDialogsTest, TypingCtrlEnterAndPagingCommitOnlyChangedEntries) {
    // The revisit flag is set on "save" to check that paging over it keeps the flag.
    entry(1)->setRevisit(true);
    auto dialog = open(0);
    dialog->Show();
    pump();
    dialog->getEditor()->SetFocus();
    pump();
    wxUIActionSimulator simulator;
    // The pointer is moved into the editor so the simulated keys reach it.
    test::pointInto(dialog->getEditor());
    simulator.Text("Offne");
    // Simulated typing arrives asynchronously, so this waits up to 200 rounds of about 10 ms for
    // the text.
    for (int i = 0; i < 200 && dialog->getEditor()->GetText() != wxS("Offne"); ++i) {
        pump();
        wxMilliSleep(10);
    }
    ASSERT_EQ(dialog->getEditor()->GetText(), wxS("Offne"));
    std::vector<std::string> rows;
    // "Offne" is misspelt and the placeholders are missing: the translator
    // is asked, goes back and corrects it.
    wxTEST_DIALOG(
        {
            simulator.Char(WXK_RETURN, wxMOD_CONTROL);
            for (int i = 0; i < 500 && rows.empty(); ++i) {
                // Waits up to 500 rounds; AnswerResults filling rows shows that the verifier
                // prompt was shown and answered.
                pump();
                wxMilliSleep(10);
            }
        },
        AnswerResults(true, false, &rows));
    EXPECT_GE(rows.size(), size_t(1));
    // Cancelling the prompt keeps the dialog on entry 0 and writes nothing to it.
    EXPECT_EQ(dialog->getCurrentTranslation(), entry(0));
    EXPECT_TRUE(entry(0)->getTranslation().empty());

    // With corrected text containing "%s", Ctrl+Enter commits entry 0 and moves on to entry 1.
    dialog->getEditor()->SetText(wxString::FromUTF8("\xC3\x96" "ffne %s"));
    simulator.Char(WXK_RETURN, wxMOD_CONTROL);
    // The key travels through the display server: wait for it on a busy machine.
    for (int i = 0; i < 500 && dialog->getCurrentTranslation() == entry(0); ++i) {
        pump();
        wxMilliSleep(10);
    }
    EXPECT_EQ(utf8(entry(0)->getTranslation()), "\xC3\x96" "ffne %s");
    EXPECT_TRUE(entry(0)->isModified());
    ASSERT_EQ(dialog->getCurrentTranslation(), entry(1));

    // Paging over an entry without typing keeps its flags and marks.
    click(dialog->getNextButton());
    EXPECT_FALSE(entry(1)->isModified());
    EXPECT_TRUE(entry(1)->isRevisit());
    ASSERT_EQ(dialog->getCurrentTranslation(), entry(2));

    // A translation goes to the untranslated duplicate too.
    dialog->getEditor()->SetText(wxS("Schließen"));
    click(dialog->getNextButton());
    EXPECT_EQ(utf8(entry(3)->getTranslation()), "Schließen");
    // The duplicate is marked with the duplicate origin, and the modified list holds only entry 3,
    // not entry 2 itself.
    EXPECT_TRUE(entry(3)->hasInfo(nullptr, translationinfo::originDuplicate.get()));
    ASSERT_EQ(dialog->getModifiedTranslations().size(), size_t(1));
    EXPECT_EQ(dialog->getModifiedTranslations()[0].get(), entry(3));

    // Next from entry 3 to 4, then Previous back to 3, which checks both directions of paging.
    click(dialog->getNextButton());
    click(dialog->getPreviousButton());
    EXPECT_EQ(dialog->getCurrentTranslation(), entry(3));
    click(dialog->getNextButton());
    ASSERT_EQ(dialog->getCurrentTranslation(), entry(4));
    dialog->getEditor()->SetText(wxS("Beenden"));
    // Next on the last entry commits it and ends the dialog with resultOk, hiding it.
    click(dialog->getNextButton());
    EXPECT_EQ(utf8(entry(4)->getTranslation()), "Beenden");
    EXPECT_EQ(dialog->GetReturnCode(), CDialogEditTranslation::resultOk);
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(EditTranslationDialogsTest, ContinuingPastWarningsCommitsAndTheChoiceIsStored) {
    auto dialog = open(0);
    dialog->getEditor()->SetText(wxS("Hauss"));
    std::vector<std::string> rows;
    // Continuing with the box unchecked commits the misspelt word and writes false to the setting.
    wxTEST_DIALOG(click(dialog->getOkButton()), AnswerResults(false, true, &rows));
    EXPECT_EQ(utf8(entry(0)->getTranslation()), "Hauss");
    // The misspelling stays attached to the entry, matched by its kind alone.
    EXPECT_TRUE(entry(0)->hasInfo(verifier::CTranslationInfoMisspelling::kind.get(), nullptr));
    EXPECT_FALSE(vexa::get<core::CConfigManager>()->readBool(wxS("/windows/showwarningsanderrors"), true));
    EXPECT_EQ(dialog->GetReturnCode(), CDialogEditTranslation::resultOk);

    // Switched off: the next mistake passes without a question.
    auto second = open(2);
    second->getEditor()->SetText(wxS("Fenstr"));
    // With the setting off, OK commits at once, so no expected dialog is set up around this click.
    click(second->getOkButton());
    EXPECT_EQ(utf8(entry(2)->getTranslation()), "Fenstr");
}

TEST_F(EditTranslationDialogsTest, CopyButtonsZoomAndClosingTheWindow) {
    auto dialog = open(0);
    dialog->getEditor()->SetText(wxS("ab"));
    dialog->getEditor()->SetSelection(0, 1);
    // Copy text replaces the selected "a" with the default text, leaving "Open %sb".
    click(dialog->getCopyTextButton());
    EXPECT_EQ(dialog->getEditor()->GetText(), wxS("Open %sb"));
    dialog->getEditor()->SetSelection(2, 2);
    // The placeholders are appended at the end, joined by a space, and the caret stays at 2.
    click(dialog->getCopyPlaceholdersButton());
    EXPECT_EQ(dialog->getEditor()->GetText(), wxS("Open %sb%s %NAME%"));
    EXPECT_EQ(dialog->getEditor()->GetCurrentPos(), 2);

    // Zoom is an offset on the base size: with 10 points, 1.5 gives 15, an offset of 5, and 1.0
    // gives 0.
    dialog->getEditor()->StyleSetSize(wxSTC_STYLE_DEFAULT, 10);
    dialog->setZoom(1.5);
    EXPECT_EQ(dialog->getEditor()->GetZoom(), 5);
    dialog->setZoom(1.0);
    EXPECT_EQ(dialog->getEditor()->GetZoom(), 0);

    // Closed by the window's close box while modal: the loop ends, nothing is
    // written and the object stays the opener's.
    dialog->CallAfter([&dialog] { dialog->Close(); });
    EXPECT_EQ(dialog->ShowModal(), CDialogEditTranslation::resultCancel);
    EXPECT_TRUE(entry(0)->getTranslation().empty());
}

TEST_F(EditTranslationDialogsTest, SearchListsTranslatedEntriesAndAppendsTheChosenTranslation) {
    // Together with "save", this gives two translated entries for the search list.
    entry(4)->setTranslation(u"Beenden");
    CDialogSearchTranslation search(frame, project.get());
    components::CTranslationList* found = search.getTranslationList();
    EXPECT_EQ(found->getItemCount(), 2);
    search.getSearchPanel()->getSearchField()->SetValue(wxS("Been"));
    EXPECT_EQ(found->getItemCount(), 1);
    wxUpdateUIEvent update(search.getApplyButton()->GetId());
    search.getApplyButton()->ProcessWindowEvent(update);
    // The update-UI handler keeps Apply disabled while no row is selected.
    EXPECT_FALSE(update.GetEnabled());
    found->select(0);
    click(search.getApplyButton());
    EXPECT_EQ(search.getSelectedTranslationText(), wxS("Beenden"));
    EXPECT_EQ(search.GetReturnCode(), CDialogSearchTranslation::resultApply);

    // Picks the first row of the unfiltered list, which is "save", and clicks Apply, returning
    // that click's code.
    class ChooseFirst : public wxExpectModalBase<CDialogSearchTranslation, ChooseFirst> {
    protected:
        int OnInvoked(CDialogSearchTranslation* dialog) const override {
            dialog->getTranslationList()->select(0);
            wxCommandEvent event(wxEVT_BUTTON, dialog->getApplyButton()->GetId());
            event.SetEventObject(dialog->getApplyButton());
            dialog->getApplyButton()->ProcessWindowEvent(event);
            return dialog->GetReturnCode();
        }
    };
    auto dialog = open(2);
    dialog->getEditor()->SetText(wxS("x "));
    wxTEST_DIALOG(click(dialog->getSearchButton()), ChooseFirst());
    // The chosen translation is appended to the editor's text, not swapped in for it.
    EXPECT_EQ(dialog->getEditor()->GetText(), wxS("x Speichern"));
}

TEST_F(EditTranslationDialogsTest, VerifierResultsListOnlyMistakesAndStoreTheChoiceOnContinue) {
    // Each case is the show-again box, the button clicked, the expected ShowModal result, the
    // setting before and the setting expected after.
    struct Case {
        bool showAgain;
        bool goOn;
        int result;
        bool before;
        bool after;
    } cases[] = {{false, false, 16, true, true}, {false, true, 4, true, false}, {true, true, 4, false, true}};
    for (const Case& c : cases) {
        vexa::get<core::CConfigManager>()->writeBool(wxS("/windows/showwarningsanderrors"), c.before);
        CDialogVerifierResults dialog(frame, list);
        dialog.addTranslationInfo(vexa::makeObject<translationinfo::CTranslationInfoError>(vexa::String("E1"), nullptr));
        dialog.addTranslationInfo(vexa::makeObject<translationinfo::CTranslationInfoInformation>(
            vexa::String("note"), translationinfo::originImported.get()));
        dialog.addTranslationInfo(vexa::makeObject<translationinfo::CTranslationInfoWarning>(vexa::String("W1"), nullptr));
        dialog.addTranslationInfo(vexa::makeObject<translationinfo::CTranslationInfoWarning>(vexa::String("W2"), nullptr));
        std::vector<std::string> rows;
        int result = 0;
        wxTEST_DIALOG(result = dialog.ShowModal(), AnswerResults(c.showAgain, c.goOn, &rows));
        EXPECT_EQ(result, c.result);
        // Only the error and the two warnings are listed; the information entry is left out.
        EXPECT_EQ(rows, (std::vector<std::string>{"E1", "W1", "W2"}));
        EXPECT_EQ(dialog.getResultsList()->GetImageList(wxIMAGE_LIST_SMALL)->GetImageCount(), 3);
        // The default is the opposite of the expected value, so a key that was never written fails
        // the check.
        EXPECT_EQ(vexa::get<core::CConfigManager>()->readBool(wxS("/windows/showwarningsanderrors"), !c.after),
                  c.after);
    }
}

}  // namespace
}  // namespace plv
