#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/AppInfo.h"
#include "app/ParlavoApp.h"
#include "app/ParlavoFrame.h"
#include "app/tests/AppTestSupport.h"
#include "core/ConfigManager.h"
#include "framework/win32/Pathes.h"

namespace {

class ParlavoAppTest : public plv::test::ShellTest<plv::MyWxApp> {
protected:
    plv::MyWxApp& app() { return static_cast<plv::MyWxApp&>(*wxTheApp); }
    std::filesystem::path logFile() {
        vexa::String path;
        vexa::uriToPath(path, vexa::get<plv::CAppInfo>()->getLogFileURI().get(), false);
        return path.toUTF8();
    }
};

TEST_F(ParlavoAppTest, startsRunsTheLoopAndCleansUpAtExit) {
    vexa::get<plv::core::CConfigManager>()->writeBool("windows/showsplash", false);
    ASSERT_TRUE(app().OnInit());
    plv::CParlavoFrame* frame = app().getMainFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo");
    const std::filesystem::path log = logFile();
    EXPECT_TRUE(std::filesystem::exists(log));

    // Exit goes through the window's close path, which ends the loop.
    app().CallAfter([frame] {
        wxCommandEvent exit(wxEVT_MENU, plv::idFileExit);
        frame->ProcessWindowEvent(exit);
    });
    EXPECT_EQ(app().OnRun(), 0);
    app().OnExit();
    EXPECT_FALSE(std::filesystem::exists(log));
}

TEST_F(ParlavoAppTest, errorEscapingTheLoopIsLoggedAndEndsTheRun) {
    vexa::get<plv::core::CConfigManager>()->writeBool("windows/showsplash", false);
    ASSERT_TRUE(app().OnInit());
    const std::filesystem::path log = logFile();
    app().CallAfter([] { throw std::runtime_error("broken on purpose"); });
    int result = 0;
    wxTEST_DIALOG(result = app().OnRun(), wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ(result, -1);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[ERROR] plv: broken on purpose"), std::string::npos);
    if (wxWindow* frame = app().getMainFrame(); frame && wxTopLevelWindows.Find(frame)) frame->Destroy();
    app().OnExit();
}

}  // namespace
