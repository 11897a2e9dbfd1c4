// Pictures of the kit's windows for a reviewer, written next to the test
// program: what the windows look like can only be judged by looking.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/common/AboutDialog.h"
#include "ui/common/StatusDialog.h"
#include "ui/common/Wizard.h"
#include "ui/common/tests/UiTest.h"

namespace {

class ScreenshotTest : public common::test::UiTest {
public:
    // Shows the window in the screen's corner, lets it paint and copies its
    // place on the screen.
    void capture(wxTopLevelWindow& window, const std::string& name) {
        window.Move(0, 0);
        window.Show();
        window.Raise();
        window.Refresh();
        // A running loop lets the toolkit draw on its frame clock.
        wxGUIEventLoop loop;
        wxTimer stop;
        stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(0); });
        stop.StartOnce(400);
        loop.Run();
        const wxRect rect = window.GetScreenRect();
        ASSERT_GT(rect.width, 0);
        wxBitmap shot(rect.width, rect.height, 24);
        {
            wxMemoryDC target(shot);
            wxScreenDC screen;
            target.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
        }
        const std::filesystem::path file = programFolder() / ("screenshot-" + name + ".png");
        EXPECT_TRUE(shot.ConvertToImage().SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
        EXPECT_TRUE(std::filesystem::exists(file));
        window.Hide();
        common::dialog::wx::dispatchPendingEvents();
    }
};

// One window per run of the program: under a bare X server only the first
// window a process shows reaches the screen reliably.
void showStatus(ScreenshotTest& test) {
    common::dialog::wx::CStatusDialog status(nullptr, true, true);
    status.setStatusText("Loading de-DE.orvlang ...");
    status.setRange(100);
    status.setValue(40);
    status.GetSizer()->SetMinSize(250, -1);
    status.Fit();
    test.capture(status, "status");
}

void showWizard(ScreenshotTest& test) {
    auto* wizard = new common::dialog::wx::CWizard();
    ASSERT_TRUE(wizard->Create(nullptr, wxID_ANY, "New product translation"));
    auto* first = new common::dialog::wx::CWizardPageBase(wizard);
    new wxStaticText(first, wxID_ANY, "Choose the product to translate.", wxPoint(10, 10));
    auto* second = new common::dialog::wx::CWizardPageBase(wizard);
    first->SetNext(second);
    second->SetPrev(first);
    ASSERT_TRUE(wizard->ShowPage(first, true));
    test.capture(*wizard, "wizard");
    delete wizard;
}

void showAbout(ScreenshotTest& test) {
    wxImage headerImage(480, 90);
    for (int x = 0; x < 480; ++x) headerImage.SetRGB(wxRect(x, 0, 1, 90), 30, 60 + x / 4, 160);
    const wxBitmap header(headerImage);
    common::dialog::wx::CAboutDialog about(nullptr, &header, "Copyright (c) Orvantis. All rights reserved.",
                                           "Parlavo", "1.0");
    about.SetBackgroundColour(*wxWHITE);
    about.SetSize(-1, 350);
    about.rewrap();
    about.Layout();
    test.capture(about, "about");
}

TEST_F(ScreenshotTest, OneWindow) {
    const char* which = std::getenv("PLV_SCREENSHOT");
    if (!which) GTEST_SKIP() << "run by ScreenshotTest.EveryWindow";
    const std::string name(which);
    if (name == "status") showStatus(*this);
    if (name == "wizard") showWizard(*this);
    if (name == "about") showAbout(*this);
}

TEST_F(ScreenshotTest, EveryWindow) {
    if (std::getenv("PLV_SCREENSHOT")) GTEST_SKIP();
    for (const char* name : {"about", "status", "wizard"}) {
        const std::filesystem::path file = programFolder() / (std::string("screenshot-") + name + ".png");
        std::filesystem::remove(file);
        const std::string command = std::string("PLV_SCREENSHOT=") + name + " '" +
                                    std::filesystem::read_symlink("/proc/self/exe").string() +
                                    "' --gtest_filter=ScreenshotTest.OneWindow > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << name;
        EXPECT_TRUE(std::filesystem::exists(file)) << name;
    }
}

}  // namespace
