/*
 * Checks the main window built by constructing a CParlavoFrame and calling init(): its menu bar
 * and command labels, toolbar order, status bar, title, minimum size, which commands are enabled
 * with no project open, the zoom step chosen from the stored percentage, and a screenshot of the
 * shown window. Every fixture test gets its frame from makeFrame() and must call Destroy() on it
 * at the end, since the frame has no parent to own it. The zoom tests go through the configuration
 * value "/view/Percent", which is written before the frame is made and read back after init().
 */
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "app/AppInfo.h"
#include "app/ParlavoFrame.h"
#include "app/tests/AppTestSupport.h"
#include "core/ConfigManager.h"

namespace {

using plv::CParlavoFrame;

class ParlavoFrameTest : public plv::test::ShellTest<> {
protected:
    // The application info is fetched once before the frame exists; the result is discarded, so
    // only the call itself matters. Construction and init() are separate steps, and every test
    // looks at the frame only after both.
    CParlavoFrame* makeFrame() {
        vexa::get<plv::CAppInfo>();
        auto* frame = new CParlavoFrame(nullptr);
        frame->init();
        return frame;
    }
};

// Percentages from 100 to 200 map to the step below them, (percent - 100) / 25 rounded down; for
// example 130 gives 30 / 25 = 1 and 175 gives 3. Anything outside that range, including 99, 201, 0
// and negatives, falls back to step 0.
TEST(ZoomStep, storedPercentagesFallToTheLowerStep) {
    const std::pair<int, int> cases[] = {{100, 0}, {124, 0}, {125, 1}, {130, 1}, {175, 3},
                                         {200, 4}, {99, 0},  {201, 0}, {0, 0},    {-125, 0}};
    for (auto [percent, index] : cases) EXPECT_EQ(CParlavoFrame::zoomItemIndex(percent), index) << percent;
}

TEST_F(ParlavoFrameTest, menuBarCarriesTheCommandTable) {
    CParlavoFrame* frame = makeFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_TRUE(bar);
    std::vector<wxString> titles;
    // The labels are collected in bar order, so a menu added, removed or moved fails the
    // comparison below.
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) titles.push_back(bar->GetMenuLabel(i));
    // No services library: no menu of its own between Settings and "?".
    EXPECT_EQ(titles, (std::vector<wxString>{"&File", "&Edit", "&View", "&Tools", "&Settings", "?"}));

    struct Item {
        int id;
        const char* label;
    };
    // Each command id is paired with its full label, including the accelerator after the tab, so a
    // changed shortcut also fails.
    const Item items[] = {
        {6005, "&Open\tCtrl+O"},     {6006, "Product Translations"}, {6007, "&Save\tCtrl+S"},
        {6008, "Save &As...\tCtrl+Shift+S"},                         {6014, "&Close"},
        {6009, "Import..."},         {6010, "Export..."},            {6015, "Compare..."},
        {6011, "S&tatistic...\tCtrl+T"},                             {6012, "&Properties...\tCtrl+P"},
        {6016, "E&xit\tCtrl+Q"},     {6019, "&Translate"},           {6020, "Search...\tCtrl+F"},
        {6021, "Replace...\tCtrl+H"}, {6031, "Show ID"},             {6032, "Refresh\tF5"},
        {6033, "100%"},              {6037, "200%"},                 {6022, "Translate duplicates"},
        {6024, "Verify translations\tF10"},                          {6025, "Language IDs"},
        {6038, "&Language"},         {6028, "&Options..."},          {6039, "&About"},
    };
    for (const Item& item : items) {
        wxMenuItem* found = bar->FindItem(item.id);
        ASSERT_TRUE(found) << item.id;
        EXPECT_EQ(found->GetItemLabel(), item.label) << item.id;
    }
    // The "?" menu starts with the separator before About when the library
    // adds no entries.
    wxMenu* help = bar->GetMenu(5);
    // Two items: the leading separator and About.
    ASSERT_EQ(help->GetMenuItemCount(), 2u);
    EXPECT_TRUE(help->FindItemByPosition(0)->IsSeparator());
    // Show ID starts checked on a fresh frame.
    EXPECT_TRUE(frame->getShowIdItem()->IsChecked());
    frame->Destroy();
}

TEST_F(ParlavoFrameTest, toolbarStatusBarAndIds) {
    CParlavoFrame* frame = makeFrame();
    wxToolBar* toolbar = frame->getToolBar();
    EXPECT_EQ(toolbar->GetId(), 6003);
    std::vector<int> ids;
    // Separators are tools too, with the id wxID_SEPARATOR, so the expected list also pins where
    // the groups break.
    for (size_t i = 0; i < toolbar->GetToolsCount(); ++i) ids.push_back(toolbar->GetToolByPos(i)->GetId());
    const int sep = wxID_SEPARATOR;
    EXPECT_EQ(ids, (std::vector<int>{6005, 6007, sep, 6011, sep, 6006, sep, 6024, sep, 6025, sep, 6028}));
    // The tooltip is looked up by the command id, here the verify command.
    EXPECT_EQ(toolbar->GetToolShortHelp(6024), "Verify translation");
    ASSERT_TRUE(frame->GetStatusBar());
    EXPECT_EQ(frame->GetStatusBar()->GetId(), 6002);
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 3);
    EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo");
    EXPECT_EQ(frame->GetMinSize(), wxSize(800, 600));
    frame->Destroy();
}

TEST_F(ParlavoFrameTest, withoutAProjectOnlyOpenExitLanguageAndAboutAreEnabled) {
    CParlavoFrame* frame = makeFrame();
    // The recursive pass runs the update-UI handlers over the menus and toolbar, so the IsEnabled
    // checks in the second loop see their result.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxMenuBar* bar = frame->GetMenuBar();
    for (int id : {6007, 6008, 6009, 6010, 6011, 6012, 6014, 6015, 6019, 6020, 6021, 6022, 6024,
                   6031, 6032}) {
        // Each id is checked by processing a hand-made update event through the frame.
        // GetSetEnabled() is true only if a handler decided the state, so the pair of checks means
        // a handler actively disabled the command.
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        EXPECT_TRUE(event.GetSetEnabled() && !event.GetEnabled()) << id;
    }
    // For these commands it is enough that no handler disabled them; the menu bar must also report
    // them enabled after the pass above.
    for (int id : {6005, 6006, 6016, 6038, 6039}) {
        wxUpdateUIEvent event(id);
        frame->ProcessWindowEvent(event);
        EXPECT_FALSE(event.GetSetEnabled() && !event.GetEnabled()) << id;
        EXPECT_TRUE(bar->IsEnabled(id)) << id;
    }
    frame->Destroy();
}

TEST_F(ParlavoFrameTest, storedZoomIsChosenAndWrittenBack) {
    // Pairs of stored percentage and expected checked zoom item: 130 lands on step 1, 250 is out
    // of range and falls back to step 0, and 200 is the last step, 4.
    const std::pair<int, int> cases[] = {{130, 1}, {250, 0}, {200, 4}};
    for (auto [stored, index] : cases) {
        // The value is written before the frame is made, so init() reads it.
        vexa::get<plv::core::CConfigManager>()->writeInt("/view/Percent", stored);
        CParlavoFrame* frame = makeFrame();
        // Exactly one of the five zoom items is checked: the one at the expected index.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(frame->getZoomItems()[i]->IsChecked(), i == index) << stored;
        // The chosen step is written back as 100 + 25 * index, so 130 becomes 125 and 250 becomes
        // 100.
        EXPECT_EQ(vexa::get<plv::core::CConfigManager>()->readInt("/view/Percent", 0), 100 + 25 * index);
        frame->Destroy();
    }
}

TEST_F(ParlavoFrameTest, logLevelShowsInTheTitle) {
    CParlavoFrame* frame = makeFrame();
    // After the log level is set to 0 and the title is rebuilt, the title carries the "(Logging)"
    // suffix.
    vexa::get<plv::CAppInfo>()->setLogLevel(0);
    frame->updateTitle();
    EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo (Logging)");
    frame->Destroy();
}

TEST_F(ParlavoFrameTest, screenshotOfTheMainWindow) {
    CParlavoFrame* frame = makeFrame();
    frame->SetSize(0, 0, 1000, 700);
    frame->Show();
    frame->Raise();
    // A nested loop runs for 500 ms so the shown window is laid out and painted before the screen
    // is copied.
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(0); });
    stop.StartOnce(500);
    loop.Run();
    const wxRect rect = frame->GetScreenRect();
    wxBitmap shot(rect.width, rect.height, 24);
    {
        // The memory DC sits in its own block because the bitmap must be released from it before
        // ConvertToImage() reads it.
        wxMemoryDC target(shot);
        wxScreenDC screen;
        target.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    // The PNG goes next to the test program; the test passes only if saving succeeds and the file
    // exists afterwards.
    const std::filesystem::path file = programFolder() / "screenshot-main-window.png";
    EXPECT_TRUE(shot.ConvertToImage().SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(std::filesystem::exists(file));
    frame->Destroy();
}

}  // namespace
