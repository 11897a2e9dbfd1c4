// The settings and the recent files share one store: what each saves survives
// the other's saving, reaches the next run, and a store that cannot be
// written is reported.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/ConfigManager.h"
#include "core/RecentFiles.h"
#include "framework/core/Create.h"
#include "wxutil/src/wxutil/RegistryConfig.h"
#include "wxutil/src/wxutil/tests/GuiTest.h"
#include "wxutil/src/wxutil/tests/RegistryTestFolder.h"

using plv::core::CConfigManager;
using plv::core::CRecentFiles;
using vexa::P;
using wxutil::test::RegistryTestFolder;

namespace {

class SettingsStoreTest : public wxutil::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        registry.emplace();
        wxTheApp->SetVendorName("Orvantis");
        wxTheApp->SetAppName("Orvantis Parlavo");
    }
    void TearDown() override { registry.reset(); }

    // One run of the program: the settings and the recent files as start-up
    // opens them.
    struct Run {
        P<CConfigManager> config = vexa::makeObject<CConfigManager>();
        P<CRecentFiles> recent = vexa::makeObject<CRecentFiles>();
        Run() {
            wxutil::CRegistryConfig application;
            recent->load(application, 5, 6141);
        }
    };

    std::optional<RegistryTestFolder> registry;
};

TEST_F(SettingsStoreTest, WhatOneRunSavesTheNextReads) {
    {
        Run first;
        first.config->writeString("/translator/name", "Ana");
        first.config->writeBool("/spellcheck/enabled", false);
        first.recent->addFile(wxFileName("/p/a.orvlang"));
        // Saved after the Options dialog, then the recent files at exit, then
        // the settings again: no save undoes another's values.
        EXPECT_TRUE(first.config->save());
        first.config->writeInt("/view/Percent", 150);
        EXPECT_TRUE(first.recent->save());
        EXPECT_TRUE(first.config->save());
    }
    // The next process loads the store from its file.
    registryResetForTesting();
    Run second;
    EXPECT_EQ(second.config->readString("/translator/name", ""), "Ana");
    EXPECT_FALSE(second.config->readBool("/spellcheck/enabled", true));
    EXPECT_EQ(second.config->readInt("/view/Percent", 100), 150);
    ASSERT_EQ(second.recent->getCount(), 1);
    EXPECT_EQ(second.recent->getFile(0).GetFullPath(), "/p/a.orvlang");
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsReported) {
    // The user's registry folder lies below a plain file: nothing can be made there.
    std::filesystem::path blocker =
        std::filesystem::temp_directory_path() / ("plv-blocker-" + std::to_string(::getpid()));
    std::ofstream(blocker) << "x";
    ::setenv("PARLAVO_REGISTRY_USER", (blocker / "registry").c_str(), 1);
    registryResetForTesting();
    {
        Run run;
        run.config->writeString("/translator/name", "Ana");
        EXPECT_FALSE(run.config->save());
        run.recent->addFile(wxFileName("/p/a.orvlang"));
        EXPECT_FALSE(run.recent->save());
        // Reading still works, from the cache and the defaults.
        EXPECT_EQ(run.config->readString("/translator/name", ""), "Ana");
    }
    std::filesystem::remove(blocker);
}

}  // namespace
