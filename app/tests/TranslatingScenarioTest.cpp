// A translator's day in one run of the main window: a German file completed
// from its English sibling, three entries translated in the edit dialog with
// a misspelling corrected from a suggestion, verification, duplicates, a
// colleague's work imported, and the file saved.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <memory>

#include "app/DialogComparison.h"
#include "app/DialogEditTranslation.h"
#include "app/FrameEditing.h"
#include "app/tests/OpeningTestSupport.h"
#include "core/TranslationFilters.h"
#include "core/TranslationInfos.h"
#include "ui/components/tests/SpellingFixture.h"

namespace {

using namespace plv::test;
using plv::CParlavoFrame;
using plv::components::CTextCtrl;
using Ranges = std::vector<std::pair<int, int>>;

// Five rounds of yielding and idle processing let queued events and repaints go through.
void pump() {
    for (int i = 0; i < 5; ++i) {
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

// Pumps until the condition holds, for input that arrives through the
// display server.
template <class Condition>
bool waitFor(Condition condition) {
    // Gives up after at most 100 rounds of pump and returns the final state of the condition.
    for (int i = 0; i < 100 && !condition(); ++i) pump();
    return condition();
}

// The byte ranges of the editor that carry the misspelling indicator.
Ranges marked(CTextCtrl* editor) {
    Ranges ranges;
    // Unmarked bytes are skipped one at a time; a marked run is recorded whole and the scan jumps
    // to its end. For "Datei speichrn", the run starts at 6 and ends at 14, giving {6, 8}.
    for (int at = 0; at < editor->GetLength();) {
        if (!editor->IndicatorValueAt(CTextCtrl::misspellingIndicator, at)) {
            ++at;
            continue;
        }
        const int end = editor->IndicatorEnd(CTextCtrl::misspellingIndicator, at);
        ranges.push_back({at, end - at});
        at = end;
    }
    return ranges;
}

// A null entry gives an empty id.
std::string idOf(plv::core::ITranslation* entry) {
    return entry ? vexa::String::fromU16(entry->getId()).toUTF8() : std::string();
}

// Sends the button event straight to the button, without going through the display server.
void click(wxButton* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// Translates the selected entry and the two after it the way a translator
// does: typing, a suggestion for the misspelt word, Ctrl+Enter to go on.
class TranslateThreeEntries : public wxExpectModalBase<plv::CDialogEditTranslation, TranslateThreeEntries> {
public:
    explicit TranslateThreeEntries(std::vector<std::string>* log) : log(log) {}

protected:
    // Simulated keys go to the focused window, so the dialog is shown, the editor focused and the
    // pointer placed in it before any typing.
    int OnInvoked(plv::CDialogEditTranslation* dialog) const override {
        CTextCtrl* editor = dialog->getEditor();
        dialog->Show();
        pump();
        editor->SetFocus();
        pump();
        plv::test::pointInto(editor);
        wxUIActionSimulator keys;

        // The id of each entry is logged before it is edited, and the waits below compare against
        // these entries.
        log->push_back(idOf(dialog->getCurrentTranslation()));
        keys.Text("Datei speichrn");
        EXPECT_TRUE(waitFor([&] { return editor->GetText() == "Datei speichrn"; })) << editor->GetText();
        // Marks are laid as the text is painted.
        editor->Refresh();
        editor->Update();
        pump();
        EXPECT_EQ(marked(editor), (Ranges{{6, 8}})) << "only the misspelt word is underlined";
        // Opening the context menu at byte 8, inside the misspelt word, fills getSuggestions. The
        // menu id idSuggestionFirst plus the suggestion's index applies that suggestion.
        std::unique_ptr<wxMenu> menu(editor->createContextMenu(8));
        const int index = editor->getSuggestions().Index("speichern");
        EXPECT_NE(index, wxNOT_FOUND);
        wxCommandEvent suggestion(wxEVT_MENU, CTextCtrl::idSuggestionFirst + index);
        editor->GetEventHandler()->ProcessEvent(suggestion);
        EXPECT_EQ(editor->GetText(), "Datei speichern");
        // The text is styled again so that the corrected word loses its mark.
        editor->styleText();
        EXPECT_TRUE(marked(editor).empty());
        // Ctrl+Enter saves and moves to the next entry; the wait lasts until the current id
        // differs from the first one logged.
        keys.Char(WXK_RETURN, wxMOD_CONTROL);
        EXPECT_TRUE(waitFor([&] { return idOf(dialog->getCurrentTranslation()) != log->front(); }));

        log->push_back(idOf(dialog->getCurrentTranslation()));
        // Typed input reaches the editor as plain keys; the sharp s is set.
        editor->SetText(wxString::FromUTF8("Datei schlie\xC3\x9F" "en"));
        editor->SetFocus();
        pump();
        keys.Char(WXK_RETURN, wxMOD_CONTROL);
        EXPECT_TRUE(waitFor([&] { return idOf(dialog->getCurrentTranslation()) != log->back(); }));

        log->push_back(idOf(dialog->getCurrentTranslation()));
        keys.Text("Neue Datei");
        EXPECT_TRUE(waitFor([&] { return editor->GetText() == "Neue Datei"; })) << editor->GetText();
        // The third entry is closed with OK instead of Ctrl+Enter, which ends the dialog.
        click(dialog->getOkButton());
        return dialog->GetReturnCode();
    }

private:
    std::vector<std::string>* log;
};

// Takes over everything the import offers, and keeps the offered rows.
class TakeOverAll : public wxExpectModalBase<plv::CDialogComparison, TakeOverAll> {
public:
    explicit TakeOverAll(std::vector<std::string>* takeOvers) : takeOvers(takeOvers) {}

protected:
    int OnInvoked(plv::CDialogComparison* dialog) const override {
        // Only rows whose status is 1 are recorded; every row is then accepted with one click.
        for (const auto& row : dialog->getList()->getRows())
            if (row->getStatus() == 1) takeOvers->push_back(idOf(row->getFirst().get()));
        click(dialog->getAcceptButton());
        return dialog->GetReturnCode();
    }

private:
    std::vector<std::string>* takeOvers;
};

class TranslatingScenarioTest : public FrameInFolderTest {};

TEST_F(TranslatingScenarioTest, ADayOfTranslatingEndsWithExactlyTheChangesOnDisk) {
    if (!GermanSpelling::available()) GTEST_SKIP() << "hunspell-de-de is not installed";
    GermanSpelling spelling;
    const std::filesystem::path file = folder / "app_de-DE.orvlang";
    // Each entry has an id, a default text and a translation. Four entries start untranslated, and
    // file.save's default differs from the English sibling's.
    writeOrvLang(file, "de-DE",
                 {{"file.open", "Open file", "Datei öffnen"},
                  {"file.save", "Save", ""},
                  {"file.close", "Close", ""},
                  {"file.new", "New file", ""},
                  {"edit.copy", "Copy", "Kopieren"},
                  {"edit.copy2", "Copy text", ""},
                  {"edit.paste", "Paste", ""}});
    setFileProperties(file, {"App", "Translator Me", "me@example.org", "my own work"});
    // The English file names the texts as they are now.
    const std::filesystem::path english = folder / "app_en-US.orvlang";
    writeOrvLang(english, "en-US",
                 {{"file.open", "", "Open file"},
                  {"file.save", "", "Save the file"},
                  {"file.close", "", "Close the file"},
                  {"file.new", "", "New file"},
                  {"edit.copy", "", "Copy"},
                  {"edit.copy2", "", "Copy"},
                  {"edit.paste", "", "Paste"}});
    // The English file's contents are kept so the test can check at the end that it was never
    // written.
    const auto englishBefore = entriesOnDisk(english);
    const std::filesystem::path colleague = folder / "colleague_de-DE.orvlang";
    writeOrvLang(colleague, "de-DE",
                 {{"file.open", "Open file", "Datei öffnen"},
                  {"file.save", "Save the file", ""},
                  {"edit.paste", "Paste", "Einfügen"}});
    setFileProperties(colleague, {"App", "Colleague", "colleague@example.org", "their work"});

    makeFrame();
    {
        RefuseDialogs none;
        ASSERT_TRUE(frame->loadFromFile(wx(file), 0));
        EXPECT_TRUE(none.shown.empty()) << "nothing to ask, no mistakes after opening";
    }
    // After opening, the default texts follow the English sibling, not the German file's own.
    auto defaults = defaultTexts(frame);
    EXPECT_EQ(defaults["file.save"], "Save the file");
    EXPECT_EQ(defaults["edit.copy2"], "Copy");

    plv::components::CTranslationList* list = frame->getTranslationList();
    int row = 0;
    while (row < list->getItemCount() && idOf(list->getTranslationAt(row).get()) != "file.save") ++row;
    ASSERT_LT(row, list->getItemCount());
    list->setSelection(row);
    frame->Raise();
    pump();
    std::vector<std::string> edited;
    wxTEST_DIALOG(command(frame, plv::idEditTranslate), TranslateThreeEntries(&edited));
    EXPECT_EQ(edited, (std::vector<std::string>{"file.save", "file.close", "file.new"}));
    EXPECT_TRUE(vexa::get<plv::CAppInfo>()->getCurrentProject()->isModified());

    wxString message;
    wxTEST_DIALOG(command(frame, plv::idToolsVerify), AnswerMessage(wxID_OK, &message));
    EXPECT_EQ(message, "No mistakes were found.");
    // Only edit.copy2 is a duplicate: its default "Copy" matches the translated edit.copy.
    wxTEST_DIALOG(command(frame, plv::idToolsTranslateDuplicates), AnswerMessage(wxID_OK, &message));
    EXPECT_EQ(message, "1 duplicates were translated.");

    std::vector<std::string> takeOvers;
    // The native file chooser cannot be answered from a test: the import
    // starts after it, with the chosen file.
    wxTEST_DIALOG(plv::frame::importFromFile(*frame, wx(colleague)), TakeOverAll(&takeOvers));
    // Only edit.paste is offered: file.open is the same in both files, and the colleague's
    // file.save has no translation.
    EXPECT_EQ(takeOvers, std::vector<std::string>{"edit.paste"});
    EXPECT_EQ(list->getItemCount(), 1) << "the imported entries are shown";

    {
        RefuseDialogs none;
        command(frame, plv::idFileSave);
        EXPECT_TRUE(none.shown.empty());
    }
    EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo [" + wx(file) + "]");
    const std::map<std::string, std::string> expected = {
        {"file.open", "Open file => Datei öffnen"},
        {"file.save", "Save the file => Datei speichern"},
        {"file.close", "Close the file => Datei schließen"},
        {"file.new", "New file => Neue Datei"},
        {"edit.copy", "Copy => Kopieren"},
        {"edit.copy2", "Copy => Kopieren"},
        {"edit.paste", "Paste => Einfügen"},
    };
    // The file on disk holds exactly the day's changes: the three edited entries, the duplicate,
    // the import and the updated default texts.
    EXPECT_EQ(entriesOnDisk(file), expected);
    vexa::P<plv::core::IProject> saved = openOnDisk(file);
    EXPECT_EQ(saved->getName(), vexa::String("App"));
    EXPECT_EQ(saved->getAuthor(), vexa::String("Translator Me"));
    EXPECT_EQ(saved->getMail(), vexa::String("me@example.org"));
    EXPECT_EQ(saved->getComment(), vexa::String("my own work"));
    EXPECT_EQ(saved->getTargetLanguage().toString(), vexa::String("de-DE"));
    // The English sibling is unchanged on disk.
    EXPECT_EQ(entriesOnDisk(english), englishBefore) << "the sibling is only read";
}

}  // namespace
