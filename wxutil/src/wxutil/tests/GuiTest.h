// Tests that need the toolkit's windows and pictures: one GUI application
// object per test suite, every test skipped when there is no display.
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

namespace wxutil::test {

class GuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        wxApp::SetInstance(new wxApp);
        static int argc = 1;
        static char name[] = "parlavo_tests";
        static char* argv[] = {name, nullptr};
        initializer = new wxInitializer(argc, argv);
        // The toolkit's own messages (a picture that failed to load) go to the
        // test's output, never into a message box that nobody closes.
        if (initializer->IsOk()) delete wxLog::SetActiveTarget(new wxLogStderr);
    }
    static void TearDownTestSuite() {
        delete initializer;
        initializer = nullptr;
    }
    void SetUp() override {
        if (!initializer->IsOk()) GTEST_SKIP() << "the toolkit needs a display";
    }

    static inline wxInitializer* initializer = nullptr;
};

}  // namespace wxutil::test
