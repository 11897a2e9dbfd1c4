/*
 * Tests the main frame as a user meets it: opening files, commands enabled per state, the search
 * bar, find and replace, saving, Save As and export, closing with unsaved changes, typed keys and
 * a screenshot. Each test gets a fresh folder under a temporary home, holding app_de-DE.orvlang
 * with the five sample entries, two of them untranslated. makeFrame registers the formats and
 * shows a 1000 by 700 frame, and openFrame also loads the sample file. Tests that need real
 * window-system input or drawing run a nested event loop for a fixed time. TearDown destroys a
 * frame still open and runs idle processing, so pending deletions finish before the next test.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "app/tests/FrameTestSupport.h"
#include "core/ConfigManager.h"
#include "core/RecentFiles.h"
#include "core/TranslationFilters.h"
#include "formats/core/FileFormatFactory.h"
#include "ui/components/PanelTextSearch.h"
#include "ui/components/Status.h"

namespace {

using namespace plv::test;
using plv::CParlavoFrame;

// Reads the whole file as raw bytes; a missing file gives an empty string, since the stream then
// reads nothing.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keeps the errors the toolkit's log reports, which the program shows as
// message boxes.
class ErrorLog : public wxLog {
public:
    // Installs itself as the active log target on construction and puts the previous target back
    // on destruction, so capturing lasts exactly as long as the object's scope.
    ErrorLog() : previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorLog() override { wxLog::SetActiveTarget(previous); }
    wxString errors;

protected:
    // In wxWidgets a lower level is more severe, so this keeps fatal errors and errors and drops
    // warnings and informational messages.
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override {
        if (level <= wxLOG_Error) errors << text << "\n";
    }

private:
    wxLog* previous;
};

// A nested event loop ended by a one-shot timer, so paints, focus changes and injected keys are
// handled before the test looks at the window.
void runLoopFor(int milliseconds) {
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(0); });
    stop.StartOnce(milliseconds);
    loop.Run();
}

class MainWindowTest : public ShellTest<> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped()) return;
        // The static counter gives every test its own folder, files-1, files-2 and so on, so files
        // from an earlier test never mix in.
        folder = useTemporaryHome() / ("files-" + std::to_string(++counter));
        std::filesystem::create_directories(folder);
        file = folder / "app_de-DE.orvlang";
        writeOrvLang(file, "de-DE", sampleEntries());
    }
    void TearDown() override {
        // The frame may already be destroyed or queued for deletion by Exit, hence the lookup in
        // the top-level list. ProcessIdle then runs pending deletions, and write permission is
        // given back because the saving test removes it from the folder.
        if (frame && wxTopLevelWindows.Find(frame)) frame->Destroy();
        if (wxTheApp) wxTheApp->ProcessIdle();
        if (!folder.empty() && std::filesystem::exists(folder))
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add);
    }

    CParlavoFrame* makeFrame() {
        // Formats are registered before any file is opened. The fixed size and Show() give layout
        // and screenshots a known window.
        plv::formats::registerFormats();
        vexa::get<plv::CAppInfo>();
        frame = new CParlavoFrame(nullptr);
        frame->init();
        frame->SetSize(0, 0, 1000, 700);
        frame->Show();
        return frame;
    }
    CParlavoFrame* openFrame() {
        makeFrame();
        // EXPECT rather than ASSERT, so a failed load is reported and the test goes on with the
        // empty frame.
        EXPECT_TRUE(frame->loadFromFile(path(file), 0));
        return frame;
    }
    static wxString path(const std::filesystem::path& p) { return wxString::FromUTF8(p.string()); }
    wxString status(int field) { return frame->GetStatusBar()->GetStatusText(field); }
    int rows() { return frame->getTranslationList()->getItemCount(); }
    // What the edit dialog does to an entry.
    void edit(int row, const char16_t* translation) {
        vexa::P<plv::core::ITranslation> entry = frame->getTranslationList()->getTranslationAt(row);
        entry->setTranslation(translation);
        entry->setModified(true);
        // The title gains its trailing "*" once the project counts as modified.
        frame->updateTitle();
    }
    // An ASSERT inside a void helper ends only this helper, not the calling test.
    void selectFilter(vexa::IGUID* kind) { ASSERT_TRUE(frame->getFilterTree()->selectFilter(kind).IsOk()); }

    static inline int counter = 0;
    std::filesystem::path folder;
    std::filesystem::path file;
    CParlavoFrame* frame = nullptr;
};

TEST_F(MainWindowTest, openingShowsTheEntriesAndAFailedOpenKeepsWhatWasOpen) {
    openFrame();
    EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo [" + path(file) + "]");
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(status(0), "Entries: 5");
    EXPECT_EQ(status(1), "Untranslated: 2");
    EXPECT_EQ(status(2), "ID: ");
    vexa::P<plv::core::ITranslationFilter> chosen = frame->getFilterTree()->getSelectedFilter();
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(plv::filter::CTranslationFilterAll::kind.isGUIDOf(chosen->getGUID().get()));
    EXPECT_EQ(vexa::get<plv::core::CRecentFiles>()->getFile(0).GetFullPath(), path(file));

    // Rows follow the file's order, so row 3 is edit.copy, and its id appears in the third status
    // field once selected.
    frame->getTranslationList()->setSelection(3);
    EXPECT_EQ(status(2), "ID: edit.copy");

    // The file begins with a marker but the rest cannot be read, so loading fails. The message
    // must name the file, while the open file, its rows, title and recent-files entry stay, and no
    // busy state or disabled frame is left behind.
    const std::filesystem::path broken = folder / "broken_de-DE.orvlang";
    std::ofstream(broken, std::ios::binary) << "URESFILE and then nothing that makes sense";
    wxString message;
    bool opened = true;
    wxTEST_DIALOG(opened = frame->loadFromFile(path(broken), 0), AnswerMessage(wxID_OK, &message));
    EXPECT_FALSE(opened);
    EXPECT_TRUE(message.Contains(path(broken))) << message;
    EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo [" + path(file) + "]");
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(vexa::get<plv::core::CRecentFiles>()->getFile(0).GetFullPath(), path(file));
    EXPECT_FALSE(plv::components::CStatus::isBusy());
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(MainWindowTest, defaultTextsComeFromTheSiblingInTheDefaultSourceLanguage) {
    // Written as "en-US" while the configured default reads "en-us".
    writeOrvLang(folder / "app_en-US.orvlang", "en-US",
                 {{"file.open", "x", "Open a file"}, {"file.save", "x", "Save the file"}});
    // Translations of the en-US sibling become the default texts of matching ids; edit.copy,
    // absent from the sibling, keeps its own "Copy".
    openFrame();
    plv::components::CTranslationList* list = frame->getTranslationList();
    std::map<std::u16string, std::u16string> defaults;
    for (int row = 0; row < rows(); ++row)
        defaults[list->getTranslationAt(row)->getId()] = list->getTranslationAt(row)->getDefaultText();
    EXPECT_EQ(defaults[u"file.open"], u"Open a file");
    EXPECT_EQ(defaults[u"file.save"], u"Save the file");
    EXPECT_EQ(defaults[u"edit.copy"], u"Copy");
}

TEST_F(MainWindowTest, commandsFollowTheOpenProjectAndTheShownRows) {
    makeFrame();
    // Commands whose dialogs are not part of this window stay disabled.
    const int later[] = {plv::idFileProductTranslations, plv::idFileStatistic, plv::idFileProperties,
                         plv::idToolsLanguageIds, plv::idToolsOptions, plv::idSettingsLanguage, plv::idHelpAbout};
    const int needProject[] = {plv::idFileSaveAs,   plv::idFileClose,   plv::idFileExport,  plv::idEditSearch,
                               plv::idEditReplace,  plv::idViewShowId,  plv::idViewRefresh, plv::idFileImport,
                               plv::idFileCompare,  plv::idEditTranslate, plv::idToolsTranslateDuplicates,
                               plv::idToolsVerify};
    // With no project all of these are disabled, while Open, Exit and the first zoom command need
    // none.
    for (int id : needProject) EXPECT_FALSE(enabled(frame, id)) << id;
    for (int id : {plv::idFileOpen, plv::idFileExit, plv::idViewZoomFirst}) EXPECT_TRUE(enabled(frame, id)) << id;
    EXPECT_FALSE(enabled(frame, plv::idFileSave));

    ASSERT_TRUE(frame->loadFromFile(path(file), 0));
    for (int id : needProject) EXPECT_TRUE(enabled(frame, id)) << id;
    // Commands of other windows follow whether their handling is there.
    for (int id : later) EXPECT_EQ(enabled(frame, id), CParlavoFrame::isCommandAvailable(id)) << id;
    EXPECT_FALSE(enabled(frame, plv::idFileSave)) << "nothing changed yet";
    edit(0, u"Öffnen");
    EXPECT_TRUE(enabled(frame, plv::idFileSave));

    // A filter that shows nothing: Refresh has no rows to work on.
    selectFilter(plv::filter::CTranslationFilterReplaced::kind.get());
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(enabled(frame, plv::idViewRefresh));
    EXPECT_TRUE(enabled(frame, plv::idFileClose));

    // Product file flag 1 disables Save As; it is set back to 0 so the flag does not stay set on
    // the shared app info.
    vexa::get<plv::CAppInfo>()->setProductFileFlag(1);
    EXPECT_FALSE(enabled(frame, plv::idFileSaveAs));
    vexa::get<plv::CAppInfo>()->setProductFileFlag(0);
}

TEST_F(MainWindowTest, searchBarNarrowsTheRowsAndATreeFilterEndsTheSearch) {
    openFrame();
    plv::components::CPanelTextSearch* panel = frame->getSearchPanel();
    EXPECT_FALSE(panel->IsShown());
    command(frame, plv::idEditSearch);
    EXPECT_TRUE(panel->IsShown());
    // "datei" matches "Datei öffnen" and "Datei speichern" regardless of case, so two rows remain
    // and the status counts them.
    panel->getSearchField()->SetValue("datei");
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(status(0), "Entries: 2");

    // Choosing a tree filter hides the panel and empties its field; the untranslated filter then
    // shows the two entries with empty translations.
    selectFilter(plv::filter::CTranslationFilterUntranslated::kind.get());
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(panel->getSearchField()->GetValue().empty());
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(status(1), "Untranslated: 2");
    selectFilter(plv::filter::CTranslationFilterAll::kind.get());
    EXPECT_EQ(rows(), 5);
}

TEST_F(MainWindowTest, findMovesOverTheShownRowsWithoutWrapping) {
    openFrame();
    plv::components::CTranslationList* list = frame->getTranslationList();
    // Flags 0 lack wxFR_DOWN, so the search runs upward, and from no selection there is nothing
    // above. Downward it finds row 0, then row 1, and stays on row 1 because no later row matches.
    // "DATEI" with match case matches nothing and leaves the selection as it is.
    find(frame, wxEVT_FIND, "datei", "", 0);
    EXPECT_EQ(list->getSelection(), -1) << "upwards from no selection finds nothing";
    find(frame, wxEVT_FIND, "datei", "");
    EXPECT_EQ(list->getSelection(), 0);
    find(frame, wxEVT_FIND_NEXT, "datei", "");
    EXPECT_EQ(list->getSelection(), 1);
    find(frame, wxEVT_FIND_NEXT, "datei", "");
    EXPECT_EQ(list->getSelection(), 1) << "no wrap at the last match";
    find(frame, wxEVT_FIND_NEXT, "DATEI", "", wxFR_DOWN | wxFR_MATCHCASE);
    EXPECT_EQ(list->getSelection(), 1);

    // Replace on a row that does not match changes nothing and moves on.
    list->setSelection(3);
    find(frame, wxEVT_FIND_REPLACE, "speichern", "sichern", wxFR_DOWN);
    EXPECT_EQ(list->getTranslationAt(3)->getTranslation(), u"Kopieren");
    EXPECT_EQ(list->getSelection(), 3);
    list->setSelection(0);
    find(frame, wxEVT_FIND_REPLACE, "speichern", "sichern", wxFR_DOWN);
    EXPECT_EQ(list->getSelection(), 1);
    find(frame, wxEVT_FIND_REPLACE, "speichern", "sichern", wxFR_DOWN);
    EXPECT_EQ(list->getTranslationAt(1)->getTranslation(), u"Datei sichern");
    // The replacement marked the project modified, as the "*" in the title shows.
    EXPECT_TRUE(frame->GetTitle().EndsWith("*]"));

    // An invalid pattern is told, not thrown.
    wxString message;
    // "Datei (" has an unclosed group, so it is not a valid regular expression.
    wxTEST_DIALOG(find(frame, wxEVT_FIND_REPLACE_ALL, "Datei (", "x"), AnswerMessage(wxID_OK, &message));
    EXPECT_TRUE(message.Contains("not a valid search pattern")) << message;
}

TEST_F(MainWindowTest, replaceAllChangesOnlyShownRowsAndMarksThemOnce) {
    openFrame();
    plv::components::CTranslationList* list = frame->getTranslationList();
    // Under the untranslated filter the two shown rows have empty translations, so nothing is
    // replaced, the project stays unmodified and the tree keeps its selection.
    selectFilter(plv::filter::CTranslationFilterUntranslated::kind.get());
    const wxTreeItemId untranslated = frame->getFilterTree()->GetSelection();
    wxString message;
    wxTEST_DIALOG(find(frame, wxEVT_FIND_REPLACE_ALL, "Datei", "Akte"), AnswerMessage(wxID_OK, &message));
    EXPECT_EQ(message, "0 entries have been replaced.");
    EXPECT_FALSE(vexa::get<plv::CAppInfo>()->getCurrentProject()->isModified());
    EXPECT_EQ(frame->getFilterTree()->GetSelection(), untranslated) << "the tree is left alone";

    selectFilter(plv::filter::CTranslationFilterAll::kind.get());
    // The group captures the word after "Datei": "Datei öffnen" becomes "öffnen die Datei" and
    // "Datei speichern" becomes "speichern die Datei".
    wxTEST_DIALOG(find(frame, wxEVT_FIND_REPLACE_ALL, "Datei (\\w+)", "$1 die Datei"),
                  AnswerMessage(wxID_OK, &message));
    EXPECT_EQ(message, "2 entries have been replaced.");
    // The renewed "Replaced" node is the last one of "Default" and chosen.
    plv::components::CFilterTreeCtrl* tree = frame->getFilterTree();
    // After the pass the Replaced node is selected and is the last child of its parent, showing
    // the two replaced rows.
    const wxTreeItemId chosen = tree->GetSelection();
    EXPECT_TRUE(plv::filter::CTranslationFilterReplaced::kind.isGUIDOf(tree->getSelectedFilter()->getGUID().get()));
    EXPECT_EQ(tree->GetLastChild(tree->GetItemParent(chosen)), chosen);
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(list->getTranslationAt(0)->getTranslation(), u"öffnen die Datei");
    EXPECT_EQ(list->getTranslationAt(1)->getTranslation(), u"speichern die Datei");

    // A pass that leaves the texts as they are changes and marks nothing.
    wxTEST_DIALOG(find(frame, wxEVT_FIND_REPLACE_ALL, "(die)", "$1"), AnswerMessage(wxID_OK, &message));
    EXPECT_EQ(message, "0 entries have been replaced.");
    // This real change hits both rows again, yet row 0 still has one info entry: two changing
    // passes mark it once.
    wxTEST_DIALOG(find(frame, wxEVT_FIND_REPLACE_ALL, "die", "der"), AnswerMessage(wxID_OK, &message));
    EXPECT_EQ(message, "2 entries have been replaced.");
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(list->getTranslationAt(0)->getInfoCount(), 1);
}

TEST_F(MainWindowTest, savingWritesThroughTheFormatAndFailuresKeepTheOldFile) {
    openFrame();
    plv::components::CTranslationList* list = frame->getTranslationList();
    edit(2, u"Datei schließen");
    frame->updateTitle();
    EXPECT_TRUE(frame->GetTitle().EndsWith("*]"));
    // After a save the title loses its "*", and the file read back through the formats has the new
    // translation and the one still empty.
    command(frame, plv::idFileSave);
    EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo [" + path(file) + "]");
    EXPECT_EQ(entriesOnDisk(file)["file.close"], "Close file => Datei schließen");
    EXPECT_EQ(entriesOnDisk(file)["file.new"], "New file => ");
    const std::string saved = bytesOf(file);

    // A write that fails half-way (the file-size limit stands in for a full
    // disk): the old file stays whole, the user is told and offered Save As.
    edit(4, u"Neue Datei");
    // With SIGXFSZ ignored, writing past the limit fails with an error instead of ending the
    // process. The 64-byte soft limit makes the write fail part-way, and it is restored right
    // after the save.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    wxString message;
    // The failed save shows a message and then a file dialog for Save As, which is cancelled;
    // wxTEST_DIALOG expects both in this order.
    wxTEST_DIALOG(command(frame, plv::idFileSave), AnswerMessage(wxID_OK, &message),
                  wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL));
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(message.Contains("could not be saved")) << message;
    // The old bytes are intact, the project still counts as modified, and only .orvlang files
    // remain in the folder.
    EXPECT_EQ(bytesOf(file), saved);
    EXPECT_TRUE(frame->GetTitle().EndsWith("*]"));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().extension(), ".orvlang") << "a temporary file was left behind: " << entry.path();

    // A folder that cannot be written: the error, then Save As.
    const std::filesystem::path locked = ::geteuid() == 0 ? std::filesystem::path("/proc/1") : folder;
    if (::geteuid() != 0)
        std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    // The current file name is moved into the unwritable folder before saving.
    vexa::get<plv::CAppInfo>()->setCurrentFileName(path(locked / "app_de-DE.orvlang"));
    {
        // The permission error comes through the toolkit's log rather than a message box, so it is
        // captured here; the file dialog that follows is cancelled.
        ErrorLog log;
        wxTEST_DIALOG(command(frame, plv::idFileSave), wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL));
        EXPECT_TRUE(log.errors.Contains("You don't have write permissions")) << log.errors;
    }
    // Write permission is given back before the check; TearDown does the same if the test stops
    // earlier.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(bytesOf(file), saved);
}

TEST_F(MainWindowTest, saveAsAnotherFormatConvertsAndExportKeepsTheOpenState) {
    openFrame();
    vexa::P<plv::core::IFileFormat> projectFormat;
    // The last format in the list that reports FF_PROJECT_FILE is used.
    for (const auto& format : plv::core::getFileFormatFactory()->getFormatsByFlags(plv::core::FF_PROJECT_FILE))
        projectFormat = format;
    ASSERT_TRUE(projectFormat);
    edit(2, u"Schließen");

    const std::filesystem::path exported = folder / "copy.pvproj";
    // Export writes the file but leaves the open file, its name in the title and its modified
    // state as they were.
    EXPECT_TRUE(frame->exportToFile(projectFormat, path(exported)));
    EXPECT_TRUE(std::filesystem::exists(exported));
    EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo [" + path(file) + "*]");
    EXPECT_TRUE(vexa::get<plv::CAppInfo>()->getCurrentProject()->isModified());

    // Save As cancelled changes nothing.
    wxTEST_DIALOG(command(frame, plv::idFileSaveAs), wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL));
    EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo [" + path(file) + "*]");

    // Saved in another format, the converted project is the open one, under
    // its new name.
    const std::filesystem::path converted = folder / "converted.pvproj";
    // Saving to another format switches the open project: the title shows the new name without
    // "*", and the project's format is the chosen one.
    ASSERT_TRUE(frame->saveToFile(projectFormat, path(converted)));
    EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo [" + path(converted) + "]");
    EXPECT_TRUE(projectFormat->getGuid()->equals(
        vexa::get<plv::CAppInfo>()->getCurrentProject()->getFormatGuid().get()));
    EXPECT_TRUE(std::filesystem::exists(converted));
}

TEST_F(MainWindowTest, closeAndExitAskBeforeChangesAreLost) {
    openFrame();
    edit(0, u"Öffnen");
    // Cancel on the save question keeps the project and its rows.
    wxTEST_DIALOG(command(frame, plv::idFileClose), AnswerMessage(wxID_CANCEL));
    EXPECT_TRUE(vexa::get<plv::CAppInfo>()->getCurrentProject());
    EXPECT_EQ(rows(), 5);

    // Exit goes through the window's close road: Cancel keeps everything.
    command(frame, plv::idEditReplace);
    // The find dialog is opened first, to check that a cancelled exit leaves it open too.
    ASSERT_TRUE(frame->getFindDialog());
    wxTEST_DIALOG(command(frame, plv::idFileExit), AnswerMessage(wxID_CANCEL));
    EXPECT_TRUE(wxTopLevelWindows.Find(frame));
    EXPECT_TRUE(frame->getFindDialog());
    EXPECT_TRUE(vexa::get<plv::CAppInfo>()->getCurrentProject()->isModified());

    // A close request while a file is being opened or saved waits.
    {
        // While the busy status is shown, Close() is vetoed and returns false; the guard's scope
        // ends with this block.
        plv::components::CStatusGuard status(vexa::makeObject<plv::components::CStatus>(frame, false));
        status->show();
        EXPECT_FALSE(frame->Close());
    }

    // No discards the change. The project is dropped and rows and the entries count go to 0, while
    // the untranslated count keeps its last value and the file on disk is unchanged.
    wxTEST_DIALOG(command(frame, plv::idFileClose), AnswerMessage(wxID_NO));
    EXPECT_FALSE(vexa::get<plv::CAppInfo>()->getCurrentProject());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(status(0), "Entries: 0");
    EXPECT_EQ(status(1), "Untranslated: 2") << "the last count stays";
    EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo");
    EXPECT_EQ(entriesOnDisk(file)["file.open"], "Open file => Datei öffnen");

    ASSERT_TRUE(frame->loadFromFile(path(file), 0));
    edit(0, u"Öffnen");
    // Yes saves before exiting, so the frame is queued for deletion and the file holds the edit.
    // frame is then set to null, so TearDown does not destroy it a second time.
    wxTEST_DIALOG(command(frame, plv::idFileExit), AnswerMessage(wxID_YES));
    EXPECT_TRUE(wxPendingDelete.Member(frame));
    frame = nullptr;
    EXPECT_EQ(entriesOnDisk(file)["file.open"], "Open file => Öffnen");
}

TEST_F(MainWindowTest, typedSearchFiltersAndReturnStaysInTheSearchField) {
    openFrame();
    // Simulated keys go to the focused window, so the frame is raised and the field focused, and
    // the loops give the window system time for both.
    frame->Raise();
    runLoopFor(300);
    int translateCommands = 0;
    // Counts translate commands, so the test can show that Return in the search field does not
    // start one.
    frame->Bind(wxEVT_MENU, [&translateCommands](wxCommandEvent&) { ++translateCommands; }, plv::idEditTranslate);
    command(frame, plv::idEditSearch);
    wxTextCtrl* field = frame->getSearchPanel()->getSearchField();
    field->SetFocus();
    runLoopFor(200);
    pointInto(field);
    wxUIActionSimulator keys;
    keys.Text("kopie");
    // The keys travel through the display server: wait for them on a busy machine.
    for (int i = 0; i < 50 && field->GetValue() != "kopie"; ++i) runLoopFor(100);
    runLoopFor(300);
    EXPECT_EQ(field->GetValue(), "kopie");
    // "kopie" matches only "Kopieren".
    EXPECT_EQ(rows(), 1);
    // Return must leave the panel open and the filter in place, and must send no translate
    // command.
    keys.Char(WXK_RETURN);
    runLoopFor(300);
    EXPECT_EQ(translateCommands, 0);
    EXPECT_TRUE(frame->getSearchPanel()->IsShown());
    EXPECT_EQ(rows(), 1);
}

TEST_F(MainWindowTest, screenshotWithAFileOpen) {
    openFrame();
    frame->getTranslationList()->setSelection(1);
    frame->Raise();
    runLoopFor(500);
    // Copies the frame's screen area into a 24-bit bitmap.
    const wxRect rect = frame->GetScreenRect();
    wxBitmap shot(rect.width, rect.height, 24);
    {
        wxMemoryDC target(shot);
        wxScreenDC screen;
        target.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    const std::filesystem::path png = programFolder() / "screenshot-main-window-open.png";
    EXPECT_TRUE(shot.ConvertToImage().SaveFile(path(png), wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(std::filesystem::exists(png));
}

}  // namespace
