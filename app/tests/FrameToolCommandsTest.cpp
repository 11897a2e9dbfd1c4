#include <gtest/gtest.h>

#include <wx/testing.h>

#include "app/AppInfo.h"
#include "app/DialogLanguageIds.h"
#include "app/DialogOptions.h"
#include "app/DialogProjectStatistic.h"
#include "app/ParlavoFrame.h"
#include "app/TranslationStatus.h"
#include "app/tests/ToolsTestSupport.h"
#include "core/ConfigManager.h"
#include "ui/common/tests/DialogTestSupport.h"

namespace {

using common::test::Drive;

class FrameToolCommandsTest : public plv::test::ShellTest<> {
protected:
    plv::CParlavoFrame* makeFrame() {
        vexa::get<plv::CAppInfo>();
        auto* frame = new plv::CParlavoFrame(nullptr);
        frame->init();
        return frame;
    }
    void send(plv::CParlavoFrame* frame, int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(frame);
        frame->ProcessWindowEvent(command);
    }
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

    vexa::P<plv::core::IProject> project =
        plv::test::openProjectFile(std::string(PLV_TEST_DATA) + "/statistic.pvproj");
    vexa::get<plv::CAppInfo>()->setCurrentProject(project);
    EXPECT_TRUE(enabled(frame, plv::idFileStatistic));
    wxTEST_DIALOG(send(frame, plv::idFileStatistic),
                  Drive<plv::CDialogProjectStatistic>([](plv::CDialogProjectStatistic* dialog) {
                      EXPECT_EQ(dialog->getStatusGauge()->getValue(), 75);
                      return plv::CDialogProjectStatistic::closed;
                  }));
    vexa::get<plv::CAppInfo>()->setCurrentProject(nullptr);
    frame->Destroy();
}

}  // namespace
