/*
 * Tests that the main frame's tool, settings and help commands open their dialogs with the frame
 * as parent, and that a scripted services library is started, shown in the menus and called back
 * through the frame. The library is a table of lambdas that all use the global ScriptedLibrary
 * pointer. FrameServicesTest points that pointer at its own script in SetUp and clears it in
 * TearDown, so a table call outside that window would dereference null. Each lambda appends a line
 * to the script's call list, which lets tests compare the exact calls and their order. Dialogs are
 * answered through wxTEST_DIALOG with Drive or AnswerMessage, and each test destroys the frame it
 * made.
 */
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/testing.h>

#include <string>
#include <vector>

#include "app/AppInfo.h"
#include "app/DialogLanguageIds.h"
#include "app/DialogOptions.h"
#include "app/DialogProjectStatistic.h"
#include "app/ParlavoFrame.h"
#include "app/TranslationStatus.h"
#include "app/tests/ToolsTestSupport.h"
#include "app/tests/FrameTestSupport.h"
#include "core/ConfigManager.h"
#include "framework/services/tests/TempFolder.h"
#include "orv_lang/src/orv_lang_manager/LanguageManager.h"
#include "orv_lang/src/orv_lang_manager/tests/PackBuilder.h"
#include "platform/winapi/Utf16.h"
#include "ui/common/AboutDialog.h"
#include "ui/common/LanguageDialog.h"
#include "ui/common/tests/DialogTestSupport.h"
#include "wxutil/src/wxutil/WxString.h"

namespace {

using common::test::Drive;
using plv::test::AnswerMessage;

// A services library with scripted menu entries and answers that writes down
// what it is asked.
struct ScriptedLibrary {
    // One library menu entry as the frame reads it, an id and its label. In groups 0 and 2 the
    // expected menus show a separator wherever an entry with id 0 and an empty label stands.
    struct MenuEntry {
        int id;
        std::u16string text;
    };
    // Three groups, indexed 0 to 2. The placement test expects group 0 appended to menu 4, group 1
    // as menu 5 and group 2 at the front of menu 6.
    std::vector<MenuEntry> groups[3];
    // The value returned for every menu item the frame hands to the library; the refusal test sets
    // it to 7 and then to 1.
    int answer = 0;
    // Each call in the form "Name arguments", with texts converted to UTF-8.
    std::vector<std::string> calls;
};
// Shared with the capture-less lambdas below, which cannot hold a pointer of their own; it is null
// outside a FrameServicesTest.
ScriptedLibrary* library = nullptr;

// Returns null instead of indexing when no script is set or the group or index is out of range,
// for example group 3 or index 4 of a three-entry group. The count, id and text lambdas then
// answer 0 or an empty label.
const ScriptedLibrary::MenuEntry* entryAt(int group, int index) {
    if (!library || group < 0 || group > 2 || index < 0 || size_t(index) >= library->groups[group].size())
        return nullptr;
    return &library->groups[group][size_t(index)];
}

// A null text is recorded as an empty string, for example "SetProductLang " with nothing after the
// space.
void record(const std::string& call, const char16_t* text) {
    library->calls.push_back(call + " " + plv::winapi::utf8Of(text ? text : u""));
}

// Positional aggregate initializer: each lambda must stand at the place of the OrvInetFunctions
// member it fills, so inserting one shifts every member that follows.
const plv::orvinet::OrvInetFunctions scriptedFunctions = {
    [](int flags) { library->calls.push_back("Init " + std::to_string(flags)); },
    [](const char16_t* folder) { record("SetBaseFolder", folder); },
    [](HKEY, const char16_t* key) { record("SetRegistryKey", key); },
    [](HKEY, const char16_t* key) { record("SetUserRegistryKey", key); },
    [](const char16_t* path) { record("SetProductFile", path); },
    [](const char16_t* id) { record("SetProductID", id); },
    [](const char16_t* name) { record("SetProductName", name); },
    [](const char16_t* version) { record("SetProductVersion", version); },
    [](const char16_t* language) { record("SetProductLang", language); },
    [](int option, int on) {
        // Option and its on value as decimal numbers, for example "SetOption 32 1".
        library->calls.push_back("SetOption " + std::to_string(option) + " " + std::to_string(on));
    },
    [](int group) { return group >= 0 && group <= 2 ? int(library->groups[group].size()) : 0; },
    [](int group, int index) { return entryAt(group, index) ? entryAt(group, index)->id : 0; },
    [](int group, int index) -> const char16_t* {
        // Bad indexes give an empty label rather than a null pointer.
        const std::u16string text = entryAt(group, index) ? entryAt(group, index)->text : u"";
        // Copied into a new[] buffer including the terminating zero, the form that the delete[]
        // releaser later in this table frees.
        auto* copy = new char16_t[text.size() + 1];
        std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
        return copy;
    },
    [](int, int) -> HICON { return nullptr; },
    [](HWND, int id) {
        // Only the library id reaches the library, not the frame's menu id: sending 6048 records
        // "ProcessMenuItem 8".
        library->calls.push_back("ProcessMenuItem " + std::to_string(id));
        return library->answer;
    },
    [] { library->calls.push_back("ProblemReportClearFiles"); },
    [](const char16_t* path) { library->calls.push_back("ProblemReportAddFile " + plv::winapi::utf8Of(path)); },
    [](HWND) { return 0; },
    [](const char16_t*, const char16_t*, const char16_t*, const char16_t*, const char16_t*,
       const char16_t*) -> const char* { return new char[1]{}; },
    [] { return 1; },
    [](const char16_t*) -> const char16_t* { return new char16_t[1]{}; },
    [](const char16_t* text) { delete[] text; },
    [](const char* text) { delete[] text; },
    [](int flags) { library->calls.push_back("Shutdown " + std::to_string(flags)); },
};

// Base fixture that builds a parentless frame and sends it menu and update-UI events directly,
// without any menu being clicked.
class FrameToolCommandsTest : public plv::test::ShellTest<> {
protected:
    // Fetches the shared app info before constructing the frame, then calls init(); the caller
    // ends with Destroy().
    plv::CParlavoFrame* makeFrame() {
        vexa::get<plv::CAppInfo>();
        auto* frame = new plv::CParlavoFrame(nullptr);
        frame->init();
        return frame;
    }
    // Dispatched synchronously through the frame's handler chain, so any modal dialog opens inside
    // this call, where wxTEST_DIALOG can answer it.
    void send(plv::CParlavoFrame* frame, int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(frame);
        frame->ProcessWindowEvent(command);
    }
    // An update-UI pass where no handler sets the enabled state counts as enabled; only an
    // explicit disable gives false.
    bool enabled(plv::CParlavoFrame* frame, int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        return !event.GetSetEnabled() || event.GetEnabled();
    }
};

TEST_F(FrameToolCommandsTest, toolCommandsOpenTheirDialogs) {
    plv::CParlavoFrame* frame = makeFrame();
    EXPECT_TRUE(enabled(frame, plv::idToolsLanguageIds));
    EXPECT_TRUE(enabled(frame, plv::idToolsOptions));
    EXPECT_FALSE(enabled(frame, plv::idFileStatistic)) << "no project is open";

    wxTEST_DIALOG(send(frame, plv::idToolsLanguageIds),
                  Drive<plv::CDialogLanguageIds>([frame](plv::CDialogLanguageIds* dialog) {
                      EXPECT_EQ(dialog->GetParent(), frame);
                      return wxID_OK;
                  }));

    // Accepted options take the difference display over into the list.
    vexa::get<plv::core::CConfigManager>()->writeBool("show_diff", false);
    wxTEST_DIALOG(send(frame, plv::idToolsOptions),
                  Drive<plv::CDialogOptions>([](plv::CDialogOptions*) { return plv::CDialogOptions::accepted; }));
    EXPECT_FALSE(frame->getTranslationList()->isShowDiff());

    // The statistic command enables only once a project is current; 75 is the gauge value expected
    // for this test data file.
    vexa::P<plv::core::IProject> project =
        plv::test::openProjectFile(std::string(PLV_TEST_DATA) + "/statistic.pvproj");
    vexa::get<plv::CAppInfo>()->setCurrentProject(project);
    EXPECT_TRUE(enabled(frame, plv::idFileStatistic));
    wxTEST_DIALOG(send(frame, plv::idFileStatistic),
                  Drive<plv::CDialogProjectStatistic>([](plv::CDialogProjectStatistic* dialog) {
                      EXPECT_EQ(dialog->getStatusGauge()->getValue(), 75);
                      return plv::CDialogProjectStatistic::closed;
                  }));
    // Cleared so the project does not stay current on the shared app info after the test.
    vexa::get<plv::CAppInfo>()->setCurrentProject(nullptr);
    frame->Destroy();
}

// Runs the frame with the scripted library; SetUp points the global at the script before any frame
// starts the library.
class FrameServicesTest : public FrameToolCommandsTest {
protected:
    void SetUp() override {
        FrameToolCommandsTest::SetUp();
        library = &script;
    }
    // Shuts the library down if a test left it running and unhooks the script, so no later call
    // into the table reaches a destroyed fixture.
    void TearDown() override {
        if (auto services = vexa::get<plv::CAppInfo>()->getServicesManager()) services->shutdown(0);
        library = nullptr;
    }
    // The frame as start-up makes it: the library started before the menus.
    plv::CParlavoFrame* makeServicedFrame() {
        auto* frame = new plv::CParlavoFrame(nullptr);
        vexa::get<plv::CAppInfo>()->initServices(frame, scriptedFunctions);
        frame->init();
        // The start-up calls are moved aside, so script.calls then holds only what the test itself
        // provokes.
        startCalls = script.calls;
        script.calls.clear();
        return frame;
    }
    // Flattens a menu to strings: "-" for a separator, otherwise "id label" with the raw label
    // including its & marks, for example "6045 Proxy".
    static std::vector<std::string> itemsOf(wxMenu* menu) {
        std::vector<std::string> items;
        for (wxMenuItem* item : menu->GetMenuItems())
            items.push_back(item->IsSeparator() ? "-" : std::to_string(item->GetId()) + " " +
                                                            item->GetItemLabel().utf8_string());
        return items;
    }
    ScriptedLibrary script;
    // What starting the library asked of it.
    std::vector<std::string> startCalls;
};

// The configured langid reaches SetProductLang. The program folder with a trailing slash is both
// the base folder and the prefix of the product file path.
TEST_F(FrameServicesTest, libraryStartsWithTheProgramsValuesAndStopsOnce) {
    vexa::get<plv::core::CConfigManager>()->writeString("langid", "de-DE");
    plv::CParlavoFrame* frame = makeServicedFrame();
    const std::string folder = vexa::get<plv::CAppInfo>()->getProgramFolder().GetPath().utf8_string() + "/";
    EXPECT_EQ(startCalls, (std::vector<std::string>{
                              "Init 3",
                              "SetBaseFolder " + folder,
                              "SetRegistryKey Software\\Orvantis\\Orvantis Parlavo\\orv_inet",
                              "SetUserRegistryKey Software\\Orvantis\\Orvantis Parlavo\\orv_inet",
                              "SetProductFile " + folder + "product.xml",
                              "SetProductID 0064",
                              "SetProductName Orvantis Parlavo",
                              "SetProductVersion 1.8.20",
                              "SetProductLang de-DE",
                              "SetOption 4 0",
                              "SetOption 32 1",
                              "SetOption 1 1",
                              "SetOption 16 1",
                              "SetOption 64 1",
                          }));
    // Shutting down twice must reach the library once: after both calls, script.calls holds only
    // "Shutdown 0".
    vexa::P<orv_manager2::COrvInetManager> services = vexa::get<plv::CAppInfo>()->getServicesManager();
    services->shutdown(0);
    services->shutdown(0);
    EXPECT_EQ(script.calls, (std::vector<std::string>{"Shutdown 0"}));
    frame->Destroy();
}

// The expected ids are each library id plus 6040, so 3 becomes 6043 and 17 becomes 6057. Entry 120
// of group 0, entry 6 of group 1 and group 1's empty entry do not appear, while the empty entries
// of groups 0 and 2 become separators.
TEST_F(FrameServicesTest, libraryEntriesArePlacedAndNumberedInTheirMenus) {
    script.groups[0] = {{3, u"Updates"}, {0, u""}, {5, u"Proxy"}, {120, u"Out of range"}};
    script.groups[1] = {{4, u"News"}, {0, u""}, {6, u"Not offered"}, {9, u"Update"}, {11, u"Forum"}};
    script.groups[2] = {{17, u"Report a problem"}, {0, u""}, {8, u"Support \u00e4"}};
    plv::CParlavoFrame* frame = makeServicedFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    // Seven menus, with the library's own menu at index 5, between menus 4 and 6, which receive
    // the other two groups.
    ASSERT_EQ(bar->GetMenuCount(), 7u);
    EXPECT_EQ(bar->GetMenuLabel(5), "&MyOrvantis");
    EXPECT_EQ(itemsOf(bar->GetMenu(4)),
              (std::vector<std::string>{"6038 &Language", "6028 &Options...", "-", "6043 Updates", "-", "6045 Proxy"}));
    EXPECT_EQ(itemsOf(bar->GetMenu(5)), (std::vector<std::string>{"6044 News", "6049 Update", "6051 Forum"}));
    EXPECT_EQ(itemsOf(bar->GetMenu(6)), (std::vector<std::string>{"6057 Report a problem", "-",
                                                                  "6048 Support \u00e4", "-", "6039 &About"}));
    frame->Destroy();
}

// Only the problem-report entry, library id 17, clears the report files and adds the program's log
// before the library handles it; the support entry goes straight through. With the answer left at
// 0, the frame is not queued for deletion.
TEST_F(FrameServicesTest, entriesGoToTheLibraryAndTheProblemReportCarriesTheLog) {
    script.groups[2] = {{17, u"Report a problem"}, {8, u"Support"}};
    plv::CParlavoFrame* frame = makeServicedFrame();
    send(frame, 6048);
    send(frame, 6057);
    // The log as a file-system path, to match the argument recorded by ProblemReportAddFile.
    vexa::String log;
    vexa::uriToPath(log, vexa::get<plv::CAppInfo>()->getLogFileURI().get(), false);
    EXPECT_EQ(script.calls, (std::vector<std::string>{"ProcessMenuItem 8", "ProblemReportClearFiles",
                                                      "ProblemReportAddFile " + log.toUTF8(), "ProcessMenuItem 17"}));
    EXPECT_FALSE(wxPendingDelete.Member(frame));
    frame->Destroy();
}

// The frame is made top window and holds a modified project, so a close has to ask about saving.
TEST_F(FrameServicesTest, refusalOfTheLibraryClosesTheFrameThroughItsSaveQuestion) {
    script.groups[0] = {{5, u"Proxy"}};
    plv::CParlavoFrame* frame = makeServicedFrame();
    wxTheApp->SetTopWindow(frame);
    vexa::P<plv::core::IProject> project =
        plv::test::openProjectFile(std::string(PLV_TEST_DATA) + "/statistic.pvproj");
    vexa::get<plv::CAppInfo>()->setCurrentProject(project);
    project->setModified(true);

    // 7 asks the program to end; Cancel on the save question keeps it.
    script.answer = 7;
    // Cancel vetoes the close: the frame is not queued for deletion and the project stays current.
    wxTEST_DIALOG(send(frame, 6045), AnswerMessage(wxID_CANCEL));
    EXPECT_FALSE(wxPendingDelete.Member(frame));
    EXPECT_TRUE(vexa::get<plv::CAppInfo>()->getCurrentProject());

    // With answer 1 the save question is shown as well. No discards the change, drops the project
    // and queues the frame for deletion, and both requests reached the library with id 5.
    script.answer = 1;
    wxTEST_DIALOG(send(frame, 6045), AnswerMessage(wxID_NO));
    EXPECT_TRUE(wxPendingDelete.Member(frame));
    EXPECT_FALSE(vexa::get<plv::CAppInfo>()->getCurrentProject());
    EXPECT_EQ(script.calls, (std::vector<std::string>{"ProcessMenuItem 5", "ProcessMenuItem 5"}));
    // The frame is already on the pending-delete list, so it is not destroyed here.
    wxTheApp->SetTopWindow(nullptr);
}

// Two packs in a temporary folder differ only in the menu label, "&Fichier" for fr-FR and "&File"
// for en-US; the current language starts at en-US.
TEST_F(FrameToolCommandsTest, chosenInterfaceLanguageIsStoredForTheNextStart) {
    vexa::test::CTempFolder packs("ui-language");
    for (const char16_t* tag : {u"en-US", u"fr-FR"}) {
        const std::u16string name = std::u16string(u"parlavo-") + tag + u".orvlang";
        const std::u16string file = std::u16string(tag) == u"fr-FR" ? u"&Fichier" : u"&File";
        packs.put(vexa::String::fromU16(name).toUTF8(),
                  orv_lang::test::PackBuilder()
                      .lang(tag)
                      .strings({{u"plv.CParlavoFrame.menu.file", file.c_str(), u"&File"}})
                      .bytes());
    }
    auto& languages = vexa::get<orv_lang::CLanguageManager>();
    languages->addLanguagePack(packs.uriOf("").get(), vexa::String("parlavo"));
    languages->setCurrentLanguage(orv_lang::CLanguageID(vexa::String("en-US"), orv_lang::ByLanguageTag));
    auto& configuration = vexa::get<plv::core::CConfigManager>();
    configuration->writeString("langid", "en-US");
    plv::CParlavoFrame* frame = makeFrame();
    ASSERT_TRUE(enabled(frame, plv::idSettingsLanguage));

    // Builds a dialog driver that selects every list row whose language file at the same index
    // carries the tag, which assumes the rows follow the manager's file order. It answers OK even
    // when no row matched.
    auto chooseRow = [](const char* tag) {
        return [tag](common::dialog::wx::CLanguageDialog* dialog) {
            auto* list = common::test::findChild<wxListCtrl>(dialog);
            for (long row = 0; row < list->GetItemCount(); ++row)
                if (vexa::get<orv_lang::CLanguageManager>()
                        ->getLanguageFile(vexa::String("parlavo"), int32_t(row))
                        ->getLanguage()
                        .equals(orv_lang::CLanguageID(vexa::String(tag), orv_lang::ByLanguageTag)))
                    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            return wxID_OK;
        };
    };
    // Cancelled: nothing is stored. The find dialog waits while the chooser runs.
    send(frame, plv::idEditReplace);
    // The find dialog is opened first, to check that the modal chooser disables it and that it is
    // enabled again afterwards.
    ASSERT_TRUE(frame->getFindDialog());
    wxTEST_DIALOG(send(frame, plv::idSettingsLanguage),
                  Drive<common::dialog::wx::CLanguageDialog>([frame](common::dialog::wx::CLanguageDialog* dialog) {
                      EXPECT_EQ(dialog->GetParent(), frame);
                      EXPECT_FALSE(frame->getFindDialog()->IsEnabled());
                      return wxID_CANCEL;
                  }));
    EXPECT_TRUE(frame->getFindDialog()->IsEnabled());
    EXPECT_EQ(configuration->readString("langid", ""), "en-US");

    // OK on the chooser with fr-FR selected stores the tag and shows one notice, whose text is
    // captured here.
    wxString told;
    wxTEST_DIALOG(send(frame, plv::idSettingsLanguage),
                  Drive<common::dialog::wx::CLanguageDialog>(chooseRow("fr-FR")), AnswerMessage(wxID_OK, &told));
    EXPECT_EQ(told, "The new language will become active the next time the program is started.");
    EXPECT_EQ(configuration->readString("langid", ""), "fr-FR");
    // The texts on screen wait for the next start.
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(0), "&File");
    // Neither the menu bar nor the localized string switches to "&Fichier" while the program runs.
    EXPECT_EQ(vexa::localizeWx(vexa::String("plv.CParlavoFrame.menu.file"), vexa::String("&File")), "&File");
    frame->Destroy();
}

// Checks that the about dialog has the frame as parent, a height of 350, a white background and a
// static text with the product name, version and id; shown proves the driver ran.
TEST_F(FrameToolCommandsTest, aboutShowsTheProductAndVersion) {
    plv::CParlavoFrame* frame = makeFrame();
    ASSERT_TRUE(enabled(frame, plv::idHelpAbout));
    bool shown = false;
    wxTEST_DIALOG(send(frame, plv::idHelpAbout),
                  Drive<common::dialog::wx::CAboutDialog>([&](common::dialog::wx::CAboutDialog* dialog) {
                      shown = true;
                      EXPECT_EQ(dialog->GetParent(), frame);
                      EXPECT_EQ(dialog->GetSize().y, 350);
                      EXPECT_EQ(dialog->GetBackgroundColour(), *wxWHITE);
                      EXPECT_TRUE(common::test::findChild<wxStaticText>(dialog, [](wxStaticText* text) {
                          return text->GetLabel().Contains("Orvantis Parlavo, v1.8.20.41 (0064)");
                      }));
                      return wxID_OK;
                  }));
    EXPECT_TRUE(shown);
    frame->Destroy();
}

}  // namespace
