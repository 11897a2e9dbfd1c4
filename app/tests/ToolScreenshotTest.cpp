// Pictures of the tool dialogs for a reviewer, written next to the test
// program: how a dialog looks can only be judged by looking.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/DialogOptions.h"
#include "app/DialogProjectStatistic.h"
#include "app/tests/ToolsTestSupport.h"

namespace {

class ToolScreenshotTest : public plv::test::ShellTest<> {};

// One window per run of the program: under a bare X server only the first
// window a process shows reaches the screen reliably.
TEST_F(ToolScreenshotTest, OneWindow) {
    const char* which = std::getenv("PLV_TOOL_SCREENSHOT");
    if (!which) GTEST_SKIP() << "run by ToolScreenshotTest.EveryWindow";
    const std::string name(which);
    const std::filesystem::path file = programFolder() / ("screenshot-" + name + ".png");
    if (name == "statistic") {
        vexa::P<plv::core::IProject> project =
            plv::test::openProjectFile(std::string(PLV_TEST_DATA) + "/statistic.pvproj");
        plv::CDialogProjectStatistic dialog(nullptr, project.get());
        EXPECT_TRUE(plv::test::captureWindow(dialog, file));
    } else if (name == "options") {
        plv::CDialogOptions dialog(nullptr, plv::CDialogOptions::pageGeneral);
        EXPECT_TRUE(plv::test::captureWindow(dialog, file));
    }
}

TEST_F(ToolScreenshotTest, EveryWindow) {
    if (std::getenv("PLV_TOOL_SCREENSHOT")) GTEST_SKIP();
    for (const char* name : {"statistic", "options"}) {
        const std::filesystem::path file = programFolder() / (std::string("screenshot-") + name + ".png");
        std::filesystem::remove(file);
        const std::string command = std::string("PLV_TOOL_SCREENSHOT=") + name + " '" +
                                    std::filesystem::read_symlink("/proc/self/exe").string() +
                                    "' --gtest_filter=ToolScreenshotTest.OneWindow > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << name;
        EXPECT_TRUE(std::filesystem::exists(file)) << name;
    }
}

}  // namespace
