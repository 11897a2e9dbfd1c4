/*
 * Tests how the main window opens language and project files, each test in a fresh folder of its
 * own. It covers whether sibling files with the same base name are used for default texts, when a
 * source language is asked for, how a project with an invalid language is corrected or left
 * closed, how component properties are shown and saved, and whether verification runs after
 * opening. Each test writes its files with the shared helpers, calls makeFrame and then drives
 * loadFromFile. Scripted dialog answers from wxTEST_DIALOG, RefuseDialogs and DriveProperties
 * reply to the dialogs in place of a user. Settings changed through Switch are turned on again
 * when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/tests/OpeningTestSupport.h"
#include "core/ConfigManager.h"
#include "core/RecentFiles.h"
#include "core/TranslationInfoMisspelling.h"
#include "ui/components/Status.h"
#include "ui/components/tests/SpellingFixture.h"

namespace {

using namespace plv::test;
using plv::CDialogProjectProperties;
using plv::CParlavoFrame;

// Content for a French sibling, used by several tests; when fr-FR is taken as the source language,
// the third text of each entry becomes that entry's default text.
const std::vector<Entry> frenchEntries = {
    {"file.open", "Open file", "Ouvrir le fichier"},
    {"file.save", "Save file", "Enregistrer le fichier"},
};

// Binary mode writes the text unchanged, with no newline translation; the temporary stream is
// flushed and closed at the end of the statement.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A project file holding its entries itself.
std::string projectFile(const char* target, const char* translation) {
    // Builds a minimal project whose single translation "open" has source "Open" and the given
    // target, with target_language taken from the first argument, so one template yields project
    // files in different languages.
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<project pvversion=\"7\" name=\"App\" "
                       "source_language=\"en-US\" target_language=\"") +
           target +
           "\">\n<component pluginguid=\"{DDEFCE2A-C9E8-4C6E-B604-9B6468BDCFC4}\">\n"
           "<translation id=\"open\" flags=\"\"><source>Open</source><target>" +
           translation + "</target></translation>\n</component>\n</project>\n";
}

// Sets a switch of the settings for one test; it is on again afterwards.
class Switch {
public:
    // Only the pointer is kept, so key must outlive the Switch; the tests pass string literals.
    explicit Switch(const char* key) : key(key) {}
    // Writes true on destruction whatever the value was before, so a switch that was off before
    // the test is left on.
    ~Switch() { set(true); }
    void set(bool on) { vexa::get<plv::core::CConfigManager>()->writeBool(key, on); }

private:
    const char* key;
};

// Sends the combo box event by hand so that the handlers bound to the box run as they would for a
// user's pick.
void fireSelection(wxWindow* box) {
    wxCommandEvent selected(wxEVT_COMBOBOX, box->GetId());
    selected.SetEventObject(box);
    box->ProcessWindowEvent(selected);
}

// Each test starts with a German file, app_de-DE.orvlang, holding sampleEntries; tests add
// siblings next to it before calling makeFrame.
class OpeningTest : public FrameInFolderTest {
protected:
    void SetUp() override {
        FrameInFolderTest::SetUp();
        // A skipped base SetUp leaves no folder to write into.
        if (IsSkipped()) return;
        file = folder / "app_de-DE.orvlang";
        writeOrvLang(file, "de-DE", sampleEntries());
    }
    wxString title() const { return frame->GetTitle(); }

    std::filesystem::path file;
};

// With no English sibling, the candidates are the other app_<language>-<COUNTRY> files. The dialog
// must list fr-FR and it-IT in that order. The run is done twice: once choosing French, once
// skipping.
TEST_F(OpeningTest, WithoutASiblingTheTranslatorPicksASourceLanguageOfACompleteSet) {
    struct Case {
        const char* choice;  // empty: Skip
        const char* openDefault;
    };
    // An empty choice presses Skip, so file.open keeps its own default, "Open file".
    const Case cases[] = {{"fr-FR", "Ouvrir le fichier"}, {"", "Open file"}};
    writeOrvLang(folder / "app_fr-FR.orvlang", "fr-FR", frenchEntries);
    writeOrvLang(folder / "app_it-IT.orvlang", "it-IT", {{"file.open", "Open file", "Apri file"}});
    // A name without a country and a file of another name are no candidates.
    std::filesystem::copy_file(folder / "app_fr-FR.orvlang", folder / "app_nl.orvlang");
    writeOrvLang(folder / "setup_es-ES.orvlang", "es-ES", {{"file.open", "Open file", "Abrir archivo"}});
    makeFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        std::vector<std::string> offered;
        bool opened = false;
        // loadFromFile runs inside wxTEST_DIALOG so that ChooseSourceLanguage answers the modal
        // source-language dialog and records the tags it offered.
        wxTEST_DIALOG(opened = frame->loadFromFile(wx(file), 0), ChooseSourceLanguage(c.choice, &offered));
        ASSERT_TRUE(opened);
        EXPECT_EQ(offered, (std::vector<std::string>{"fr-FR", "it-IT"}));
        const auto defaults = defaultTexts(frame);
        EXPECT_EQ(defaults.at("file.open"), c.openDefault);
        EXPECT_EQ(defaults.at("edit.copy"), "Copy") << "entries the other file lacks keep their own";
        // The status must not stay busy after the dialog, whether it was answered or skipped.
        EXPECT_FALSE(plv::components::CStatus::isBusy());
    }
}

// app_en matches the source language without a country, so it is used directly and nothing is
// asked; the French sibling is not consulted.
TEST_F(OpeningTest, ASiblingInTheSourceLanguageWithoutCountryIsTakenToo) {
    writeOrvLang(folder / "app_en.orvlang", "en", {{"file.open", "Open file", "Open a file"}});
    writeOrvLang(folder / "app_fr-FR.orvlang", "fr-FR", frenchEntries);
    makeFrame();
    // RefuseDialogs cancels and notes any dialog, so an empty list proves that none appeared.
    RefuseDialogs none;
    ASSERT_TRUE(frame->loadFromFile(wx(file), 0));
    EXPECT_TRUE(none.shown.empty());
    EXPECT_EQ(defaultTexts(frame).at("file.open"), "Open a file");
    // app_en has no file.save, so that entry keeps its own default.
    EXPECT_EQ(defaultTexts(frame).at("file.save"), "Save file");
}

// The base name contains + and brackets; of the siblings, only MY+APP (1)_fr-FR.ORVLANG, a
// case-insensitive literal match, may be offered.
TEST_F(OpeningTest, SiblingsAreFoundByTheFileNameTakenLiterally) {
    // Read as a pattern, "my+app (1)_*.orvlang" would also take "myyapp 1_…".
    const std::filesystem::path odd = folder / "my+app (1)_de-DE.orvlang";
    writeOrvLang(odd, "de-DE", sampleEntries());
    writeOrvLang(folder / "MY+APP (1)_fr-FR.ORVLANG", "fr-FR", frenchEntries);
    writeOrvLang(folder / "myyapp 1_it-IT.orvlang", "it-IT", {{"file.open", "Open file", "Apri file"}});
    makeFrame();
    std::vector<std::string> offered;
    bool opened = false;
    wxTEST_DIALOG(opened = frame->loadFromFile(wx(odd), 0), ChooseSourceLanguage("fr-FR", &offered));
    ASSERT_TRUE(opened);
    EXPECT_EQ(offered, std::vector<std::string>{"fr-FR"});
    EXPECT_EQ(defaultTexts(frame).at("file.open"), "Ouvrir le fichier");
}

// Siblings exist here (app_en-US in both formats, and app_fr-FR) but must not be consulted. The
// three cases are a product translation (second argument 1), the completion setting switched off,
// and a .pvproj project.
TEST_F(OpeningTest, NoSiblingIsLookedForWhereTheFileOrTheSettingsSaySo) {
    writeOrvLang(folder / "app_en-US.orvlang", "en-US", {{"file.open", "x", "Open a file"}});
    writeOrvLang(folder / "app_fr-FR.orvlang", "fr-FR", frenchEntries);
    const std::filesystem::path project = folder / "app_de-DE.pvproj";
    writeText(project, projectFile("de-DE", "Öffnen"));
    writeText(folder / "app_en-US.pvproj", projectFile("en-US", "Open the file"));
    struct Case {
        const char* name;
        std::filesystem::path path;
        int productFile;
        bool completion;
        const char* id;
        const char* ownDefault;
    };
    const Case cases[] = {
        {"product translation", file, 1, true, "file.open", "Open file"},
        {"completion switched off", file, 0, false, "file.open", "Open file"},
        {"project file", project, 0, true, "open", "Open"},
    };
    makeFrame();
    // The setting is turned on again after the loop, including after the case that switches it
    // off.
    Switch completion("default_source_langid_enabled");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completion.set(c.completion);
        RefuseDialogs dialogs;
        ASSERT_TRUE(frame->loadFromFile(wx(c.path), c.productFile));
        // dialogs.shown.front() is only evaluated for the failure message, that is, when the list
        // is not empty.
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
        EXPECT_EQ(defaultTexts(frame).at(c.id), c.ownDefault);
        // The first recent file must be the opened path exactly when productFile is 0.
        const bool recent = vexa::get<plv::core::CRecentFiles>()->getFile(0).GetFullPath() == wx(c.path);
        EXPECT_EQ(recent, c.productFile == 0) << "product translations stay out of the recent files";
    }
}

// A project with no valid language is opened twice. Cancelling the properties dialog must leave
// the German file that was opened before untouched. Then picking de-DE in the dialog must open the
// project with that language.
TEST_F(OpeningTest, AnInvalidLanguageIsCorrectedInThePropertiesOrTheFileStaysClosed) {
    const std::filesystem::path untitled = folder / "untitled.pvproj";
    std::filesystem::copy_file(dataFile("nolanguage.pvproj"), untitled);
    makeFrame();
    // A first file is opened so there is a previous state to compare against after the failed
    // attempt.
    ASSERT_TRUE(frame->loadFromFile(wx(file), 0));
    const wxString before = title();

    // Collects errors logged from here to the end of the test.
    KeptErrors errors;
    bool opened = true;
    // Returning false makes DriveProperties press Cancel.
    auto cancel = [](CDialogProjectProperties&) { return false; };
    wxTEST_DIALOG(opened = frame->loadFromFile(wx(untitled), 0), DriveProperties<decltype(cancel)>(cancel));
    EXPECT_FALSE(opened);
    EXPECT_TRUE(errors.text.Contains("The language of this project is not valid.")) << errors.text;
    // Cancelling must leave the title, current file, recent files, busy state and frame enablement
    // as they were before the attempt.
    EXPECT_EQ(title(), before);
    EXPECT_EQ(vexa::get<plv::CAppInfo>()->getCurrentFileName(), wx(file));
    EXPECT_NE(vexa::get<plv::core::CRecentFiles>()->getFile(0).GetFullPath(), wx(untitled));
    EXPECT_FALSE(plv::components::CStatus::isBusy());
    EXPECT_TRUE(frame->IsEnabled());

    bool hinted = false;
    auto choose = [&hinted](CDialogProjectProperties& dialog) {
        plv::CPanelProjectProperties* panel = dialog.getPanel();
        // OK without a language keeps the dialog open with its hint.
        dialog.SetReturnCode(0);
        // The return code was reset to 0 so that a code still at 0 after the click shows the
        // missing language kept the dialog open.
        wxCommandEvent click(wxEVT_BUTTON, dialog.getOkButton()->GetId());
        click.SetEventObject(dialog.getOkButton());
        dialog.getOkButton()->ProcessWindowEvent(click);
        hinted = dialog.GetReturnCode() == 0 && panel->getLanguageHint()->IsShown();
        const orv_lang::CLanguageID german(vexa::String("de-DE"), orv_lang::ByLanguageTag);
        // Language and country are set separately, each followed by its own selection event.
        panel->getLanguageBox()->selectLanguage(german);
        fireSelection(panel->getLanguageBox());
        panel->getCountryBox()->selectCountry(german);
        fireSelection(panel->getCountryBox());
        // true makes DriveProperties press OK, this time with a language set.
        return true;
    };
    wxTEST_DIALOG(opened = frame->loadFromFile(wx(untitled), 0), DriveProperties<decltype(choose)>(choose));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(hinted);
    vexa::P<plv::core::IProject> project = vexa::get<plv::CAppInfo>()->getCurrentProject();
    EXPECT_EQ(project->getTargetLanguage().toString(), vexa::String("de-DE"));
    // Correcting the language counts as a change, which the asterisk in the title also shows.
    EXPECT_TRUE(project->isModified());
    EXPECT_EQ(title(), "Orvantis Parlavo [" + wx(untitled) + "*]");
}

TEST_F(OpeningTest, AProjectFileShowsItsComponentsAndTheirPropertiesAreSaved) {
    const std::filesystem::path lang = folder / "lang";
    std::filesystem::create_directories(lang);
    const std::filesystem::path suite = folder / "suite.pvproj";
    std::filesystem::copy_file(dataFile("suite.pvproj"), suite);
    writeOrvLang(lang / "main_en-US.orvlang", "en-US", {{"main.open", "", "Open"}, {"main.save", "", "Save"}});
    writeOrvLang(lang / "main_de-DE.orvlang", "de-DE", {{"main.open", "Open", "Öffnen"}});
    writeOrvLang(lang / "help_en-US.orvlang", "en-US", {{"help.about", "", "About"}});
    writeOrvLang(lang / "help_de-DE.orvlang", "de-DE", {{"help.about", "About", "Über"}});
    // Names go into the files before opening; only help_de-DE gets an author, mail and comment,
    // which the dialog must show and keep.
    setFileProperties(lang / "main_en-US.orvlang", {"Main"});
    setFileProperties(lang / "help_en-US.orvlang", {"Help"});
    setFileProperties(lang / "help_de-DE.orvlang", {"Help", "Helper", "helper@example.org", "help texts"});
    makeFrame();
    ASSERT_TRUE(frame->loadFromFile(wx(suite), 0));
    EXPECT_EQ(frame->getTranslationList()->getItemCount(), 3);

    // The information panel's button is the same command, enabled while a
    // project is open; Cancel changes nothing.
    wxButton* button = frame->getPropertiesButton();
    // An update-UI event asks the handlers whether the button is enabled, without clicking it.
    wxUpdateUIEvent update(button->GetId());
    update.SetEventObject(button);
    button->ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetEnabled());
    EXPECT_TRUE(enabled(frame, plv::idFileProperties));
    std::vector<wxString> labels;
    // Records the tree labels, root first and then the children in order, and edits the translator
    // field before cancelling. The project must then be unmodified, with its original author.
    auto look = [&labels](CDialogProjectProperties& dialog) {
        plv::components::CProjectTreeCtrl* tree = dialog.getPanel()->getProjectTree();
        const wxTreeItemId root = tree->GetRootItem();
        labels.push_back(tree->GetItemText(root));
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(root, cookie); child.IsOk();
             child = tree->GetNextChild(root, cookie))
            labels.push_back(tree->GetItemText(child));
        EXPECT_TRUE(tree->IsShown());
        EXPECT_TRUE(tree->IsBold(root));
        EXPECT_TRUE(tree->IsExpanded(root));
        EXPECT_EQ(dialog.getPanel()->getTranslatorField()->GetValue(), "Project Lead");
        dialog.getPanel()->getTranslatorField()->SetValue("Someone Else");
        return false;
    };
    wxTEST_DIALOG(
        {
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->ProcessWindowEvent(click);
        },
        DriveProperties<decltype(look)>(look));
    EXPECT_EQ(labels, (std::vector<wxString>{"Suite", "Main", "Help"}));
    vexa::P<plv::core::IProject> project = vexa::get<plv::CAppInfo>()->getCurrentProject();
    EXPECT_FALSE(project->isModified());
    EXPECT_EQ(project->getAuthor(), vexa::String("Project Lead"));

    // Each component keeps its own properties; OK writes all of them back.
    auto edit = [](CDialogProjectProperties& dialog) {
        plv::CPanelProjectProperties* panel = dialog.getPanel();
        plv::components::CProjectTreeCtrl* tree = panel->getProjectTree();
        const wxTreeItemId root = tree->GetRootItem();
        // Help is the last child, after Main.
        const wxTreeItemId help = tree->GetLastChild(root);
        tree->SelectItem(help);
        EXPECT_EQ(panel->getTranslatorField()->GetValue(), "Helper");
        EXPECT_EQ(panel->getMailField()->GetValue(), "helper@example.org");
        panel->getTranslatorField()->SetValue("Help Writer");
        // Going back to the root shows the suite's own fields, so the edit made on Help is kept
        // per component.
        tree->SelectItem(root);
        EXPECT_EQ(panel->getTranslatorField()->GetValue(), "Project Lead");
        panel->getCommentField()->SetValue("checked");
        return true;
    };
    wxTEST_DIALOG(command(frame, plv::idFileProperties), DriveProperties<decltype(edit)>(edit));
    EXPECT_TRUE(project->isModified());
    EXPECT_EQ(title(), "Orvantis Parlavo [" + wx(suite) + "*]");

    // Saving writes the suite and the component file; reopening them from disk shows both the
    // edited and the untouched fields.
    ASSERT_TRUE(frame->saveFile());
    vexa::P<plv::core::IProject> savedSuite = openOnDisk(suite);
    EXPECT_EQ(savedSuite->getComment(), vexa::String("checked"));
    EXPECT_EQ(savedSuite->getAuthor(), vexa::String("Project Lead"));
    vexa::P<plv::core::IProject> savedHelp = openOnDisk(lang / "help_de-DE.orvlang");
    EXPECT_EQ(savedHelp->getAuthor(), vexa::String("Help Writer"));
    EXPECT_EQ(savedHelp->getMail(), vexa::String("helper@example.org"));
    EXPECT_EQ(savedHelp->getComment(), vexa::String("help texts"));
    // The component's entries survive the property save, read back as "source => target".
    EXPECT_EQ(entriesOnDisk(lang / "help_de-DE.orvlang").at("help.about"), "About => Über");
}

TEST_F(OpeningTest, VerificationAfterOpeningFollowsTheSetting) {
    // Needs an installed German dictionary; otherwise the test is skipped.
    if (!GermanSpelling::available()) GTEST_SKIP() << "hunspell-de-de is not installed";
    GermanSpelling spelling;
    // Only the second translation has a misspelling, which gives the single mistake in the message
    // and the info at index 1.
    writeOrvLang(file, "de-DE", {{"file.open", "Open file", "Datei öffnen"}, {"file.save", "Save file", "Datei speichrn"}});
    makeFrame();
    wxString message;
    // AnswerMessage presses OK on the verification result box and keeps its text.
    wxTEST_DIALOG(ASSERT_TRUE(frame->loadFromFile(wx(file), 0)), AnswerMessage(wxID_OK, &message));
    EXPECT_EQ(message, "1 mistakes in 1 translations were found.");
    auto misspelt = [] {
        vexa::P<plv::core::IProject> project = vexa::get<plv::CAppInfo>()->getCurrentProject();
        return project->getTranslationAt(1)->hasInfo(plv::verifier::CTranslationInfoMisspelling::kind.get(), nullptr);
    };
    EXPECT_TRUE(misspelt());

    // With the setting off, reopening the same file shows no box and attaches no misspelling info.
    Switch verifyAfterOpening("verifier/verify_after_opening_file");
    verifyAfterOpening.set(false);
    RefuseDialogs dialogs;
    ASSERT_TRUE(frame->loadFromFile(wx(file), 0));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(misspelt());
}

}  // namespace
