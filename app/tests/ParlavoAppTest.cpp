/*
 * Runs the application object itself through four paths. These are start-up with an exit through
 * File Exit, an error thrown inside the event loop with the crash question answered No or Yes, and
 * a file given with -OPEN that is filtered, edited by find and replace, saved and checked on disk.
 * Each test turns off the splash screen, calls OnInit, queues its steps with CallAfter so they run
 * once OnRun's loop starts, and ends with OnExit. Problem reports are read back from the services
 * library's folder under the temporary home.
 */
#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppInfo.h"
#include "app/ParlavoApp.h"
#include "app/ParlavoFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/FrameTestSupport.h"
#include "core/TranslationFilters.h"
#include "core/ConfigManager.h"
#include "framework/win32/Pathes.h"

namespace {

class ParlavoAppTest : public plv::test::ShellTest<plv::MyWxApp> {
protected:
    plv::MyWxApp& app() { return static_cast<plv::MyWxApp&>(*wxTheApp); }
    std::filesystem::path logFile() {
        vexa::String path;
        // Converts the log file's URI from CAppInfo into a filesystem path.
        vexa::uriToPath(path, vexa::get<plv::CAppInfo>()->getLogFileURI().get(), false);
        return path.toUTF8();
    }
};

TEST_F(ParlavoAppTest, startsRunsTheLoopAndCleansUpAtExit) {
    // With the splash screen off, OnInit shows the main frame directly.
    vexa::get<plv::core::CConfigManager>()->writeBool("windows/showsplash", false);
    ASSERT_TRUE(app().OnInit());
    plv::CParlavoFrame* frame = app().getMainFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo");
    const std::filesystem::path log = logFile();
    EXPECT_TRUE(std::filesystem::exists(log));
    EXPECT_TRUE(vexa::get<plv::CAppInfo>()->getServicesManager()) << "the services library starts with the frame";

    // Exit goes through the window's close path, which ends the loop.
    app().CallAfter([frame] {
        wxCommandEvent exit(wxEVT_MENU, plv::idFileExit);
        frame->ProcessWindowEvent(exit);
    });
    // OnRun returns only after the queued Exit has closed the frame; 0 is a normal end.
    EXPECT_EQ(app().OnRun(), 0);
    app().OnExit();
    // OnExit removes the log file and stops the services library.
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_FALSE(vexa::get<plv::CAppInfo>()->getServicesManager());
}

// What the services library keeps of the problem reports sent so far: each
// report's files by name and content.
std::vector<std::map<std::string, std::string>> problemReports() {
    std::vector<std::map<std::string, std::string>> reports;
    const std::filesystem::path folder = plv::test::useTemporaryHome() / "data" / "parlavo" / "problemreports";
    // No folder means no report was sent; each subfolder is one report, its files read byte for
    // byte.
    if (!std::filesystem::exists(folder)) return reports;
    for (const auto& report : std::filesystem::directory_iterator(folder)) {
        std::map<std::string, std::string> files;
        for (const auto& file : std::filesystem::directory_iterator(report.path())) {
            std::ifstream in(file.path(), std::ios::binary);
            files[file.path().filename().string()] =
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        reports.push_back(files);
    }
    return reports;
}

// Runs the program into an error that escapes its loop and answers the
// crash question; the log's text comes back.
std::string crashAndAnswer(plv::MyWxApp& app, int answer, const std::filesystem::path& log) {
    // The throw happens inside the loop that OnRun drives, as its first queued call.
    app.CallAfter([] { throw std::runtime_error("broken on purpose"); });
    int result = 0;
    wxString question;
    wxTEST_DIALOG(result = app.OnRun(), plv::test::AnswerMessage(answer, &question));
    // -1 is what OnRun must return after an error escapes the loop.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(question,
              "An error occurred and Orvantis Parlavo has to be closed.\nDo you want to send a problem report to "
              "Orvantis?");
    // The log is read after OnRun, so it holds the error line written during the run.
    std::ifstream in(log);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(ParlavoAppTest, errorEscapingTheLoopIsLoggedAndEndsTheRun) {
    vexa::get<plv::core::CConfigManager>()->writeBool("windows/showsplash", false);
    // Reports left by earlier tests in the shared home are removed, so an empty list means this
    // run sent none.
    std::filesystem::remove_all(plv::test::useTemporaryHome() / "data" / "parlavo" / "problemreports");
    ASSERT_TRUE(app().OnInit());
    const std::string text = crashAndAnswer(app(), wxID_NO, logFile());
    EXPECT_NE(text.find("[ERROR] plv: broken on purpose"), std::string::npos);
    EXPECT_TRUE(problemReports().empty()) << "No sends nothing";
    // The loop ended without closing the frame, so it is destroyed here before OnExit.
    if (wxWindow* frame = app().getMainFrame(); frame && wxTopLevelWindows.Find(frame)) frame->Destroy();
    app().OnExit();
}

TEST_F(ParlavoAppTest, crashReportCarriesTheLogWhenTheUserAgrees) {
    vexa::get<plv::core::CConfigManager>()->writeBool("windows/showsplash", false);
    std::filesystem::remove_all(plv::test::useTemporaryHome() / "data" / "parlavo" / "problemreports");
    ASSERT_TRUE(app().OnInit());
    const std::filesystem::path log = logFile();
    crashAndAnswer(app(), wxID_YES, log);
    const auto reports = problemReports();
    ASSERT_EQ(reports.size(), 1u);
    // The one report must contain a file named like the log, holding the same error line.
    ASSERT_TRUE(reports[0].count(log.filename().string()));
    EXPECT_NE(reports[0].at(log.filename().string()).find("[ERROR] plv: broken on purpose"), std::string::npos);
    if (wxWindow* frame = app().getMainFrame(); frame && wxTopLevelWindows.Find(frame)) frame->Destroy();
    app().OnExit();
}

TEST_F(ParlavoAppTest, commandLineFileIsFilteredReplacedInAndSaved) {
    vexa::get<plv::core::CConfigManager>()->writeBool("windows/showsplash", false);
    const std::filesystem::path folder = plv::test::useTemporaryHome() / "end-to-end";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "app_de-DE.orvlang";
    plv::test::writeOrvLang(file, "de-DE", plv::test::sampleEntries());

    std::string program = "parlavo", option = "-OPEN", path = file.string();
    // The arguments are -OPEN and the path, so OnInit opens that file before the loop starts.
    char* arguments[] = {program.data(), option.data(), path.data(), nullptr};
    app().argc = 3;
    app().argv.Init(3, arguments);
    ASSERT_TRUE(app().OnInit());
    plv::CParlavoFrame* frame = app().getMainFrame();
    // These steps run inside the loop, after OnInit has opened the file.
    app().CallAfter([frame, &file] {
        using namespace plv::test;
        EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo [" + wxString::FromUTF8(file.string()) + "]");
        plv::components::CFilterTreeCtrl* tree = frame->getFilterTree();
        tree->selectFilter(plv::filter::CTranslationFilterUntranslated::kind.get());
        // The untranslated filter shows 2 entries, file.close and file.new, whose targets are
        // empty in the expected result.
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Entries: 2");
        wxString message;
        command(frame, plv::idEditReplace);
        // Searched under the untranslated filter, "Datei" matches nothing, so no entry is
        // replaced.
        wxTEST_DIALOG(find(frame, wxEVT_FIND_REPLACE_ALL, "Datei", "Akte"), AnswerMessage(wxID_OK, &message));
        EXPECT_EQ(message, "0 entries have been replaced.");

        tree->selectFilter(plv::filter::CTranslationFilterAll::kind.get());
        // With all entries shown, the capture turns "Datei öffnen" into "öffnen die Datei"; 2
        // entries match.
        wxTEST_DIALOG(find(frame, wxEVT_FIND_REPLACE_ALL, "Datei (\\w+)", "$1 die Datei"),
                      AnswerMessage(wxID_OK, &message));
        EXPECT_EQ(message, "2 entries have been replaced.");
        command(frame, plv::idFileSave);
        // A title without an asterisk shows the save cleared the modified state.
        EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo [" + wxString::FromUTF8(file.string()) + "]");
        // Saved, so Exit asks nothing.
        command(frame, plv::idFileExit);
    });
    EXPECT_EQ(app().OnRun(), 0);
    // argc is reset so the command line does not carry over into later tests.
    app().argc = 1;

    const std::map<std::string, std::string> expected = {
        {"file.open", "Open file => öffnen die Datei"},
        {"file.save", "Save file => speichern die Datei"},
        {"file.close", "Close file => "},
        {"edit.copy", "Copy => Kopieren"},
        {"file.new", "New file => "},
    };
    // The file on disk must hold each id as "source => target", including the replaced texts.
    EXPECT_EQ(plv::test::entriesOnDisk(file), expected);
    app().OnExit();
}

}  // namespace
