/*
 * Tests the application info object: the folder names it builds from the temporary home and the
 * program's folder, the configured dictionary folder, the log file's place, permissions and
 * uniqueness, and the log level and open-project record. Each test runs in its own private object
 * factory from the shared shell fixture, so configuration writes and info objects do not carry
 * over between tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include <wx/stdpaths.h>

#include "app/AppInfo.h"
#include "app/tests/AppTestSupport.h"
#include "core/ConfigManager.h"
#include "framework/win32/Pathes.h"
#include "wxutil/src/wxutil/WxString.h"

namespace {

using plv::CAppInfo;

class AppInfoTest : public plv::test::ShellTest<> {};

TEST_F(AppInfoTest, foldersFollowTheUserAndProgramFolders) {
    // useTemporaryHome only hands back the folder the fixture has already set up, so fetching the
    // info object first changes nothing.
    vexa::P<CAppInfo> info = vexa::get<CAppInfo>();
    const std::filesystem::path home = plv::test::useTemporaryHome();
    // The XDG data home joined with the application name the fixture sets.
    const wxString data = wxString((home / "data" / "Orvantis Parlavo").string());
    const wxString program = wxString(programFolder().string());
    struct Row {
        wxFileName folder;
        wxString expected;
    };
    const Row rows[] = {
        {info->getUserDataFolder(), data},
        {info->getProductsFolder(), data + "/products"},
        {info->getBoxShotsFolder(), data + "/products/boxshots"},
        {info->getDictionaryFolder(), data + "/dictionary"},
        {info->getProgramFolder(), program},
        {info->getDefaultSkinFolder(), program + "/skins/default"},
        {info->getCommonSkinFolder(), program + "/skins/common"},
        {info->getLanguageFolder(), program + "/lang"},
    };
    // Compares only the folder part of each file name.
    for (const Row& row : rows) EXPECT_EQ(row.folder.GetPath(), row.expected);
    // Names only: nothing is created.
    EXPECT_FALSE(wxFileName::DirExists(data + "/products"));
    // Reading with a default of true and getting false shows that a fresh configuration holds
    // false for this key, rather than lacking it.
    EXPECT_FALSE(vexa::get<plv::core::CConfigManager>()->readBool("/spellcheck/spell_check_default_text", true));
}

TEST_F(AppInfoTest, configuredDictionaryFolderOnlyWhenItExists) {
    const std::filesystem::path mine = plv::test::useTemporaryHome() / "mydicts";
    std::filesystem::create_directories(mine);
    const std::pair<wxString, bool> cases[] = {{wxString(mine.string()), true}, {"/no/such/folder", false}};
    for (const auto& [configured, taken] : cases) {
        // A fresh factory for each case, so the info object is built again after the configured
        // path has been written.
        vexa::CPrivateObjFactoryScope inner;
        vexa::get<plv::core::CConfigManager>()->writeString("/spellcheck/dictionary_path", configured);
        vexa::P<CAppInfo> info = vexa::get<CAppInfo>();
        // The configured folder is taken only when it exists; the missing one falls back to the
        // default folder ending in /dictionary.
        EXPECT_EQ(info->getDictionaryFolder().GetPath() == configured, taken) << configured;
        if (!taken) EXPECT_TRUE(info->getDictionaryFolder().GetPath().EndsWith("/dictionary"));
    }
}

TEST_F(AppInfoTest, logFileIsPrivateAndNew) {
    vexa::P<CAppInfo> info = vexa::get<CAppInfo>();
    vexa::String path;
    vexa::uriToPath(path, info->getLogFileURI().get(), false);
    const std::filesystem::path file(path.toUTF8());
    // The log lies one folder below the temporary TMPDIR. lstat then shows a regular file, not a
    // link, readable and writable by its owner only.
    EXPECT_EQ(file.parent_path().parent_path(), plv::test::useTemporaryHome() / "tmp");
    EXPECT_TRUE(file.filename().string().starts_with("plv"));
    EXPECT_EQ(file.extension(), ".log");
    struct stat status {};
    ASSERT_EQ(::lstat(file.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A message logged through the log manager must land in that same file, in the format checked
    // below.
    vexa::get<vexa::ILogManager>()->info(vexa::String("plv"), vexa::String("written to the log"));
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[INFO] plv: written to the log"), std::string::npos);

    {
        // Another factory gets a log file with a different name.
        vexa::CPrivateObjFactoryScope other;
        vexa::String second;
        vexa::uriToPath(second, vexa::get<CAppInfo>()->getLogFileURI().get(), false);
        EXPECT_NE(second, path);
    }
}

TEST_F(AppInfoTest, logLevelAndOpenProjectRecord) {
    vexa::P<CAppInfo> info = vexa::get<CAppInfo>();
    // The level starts at 1.
    EXPECT_EQ(info->getLogLevel(), 1);
    info->setLogLevel(0);
    EXPECT_EQ(info->getLogLevel(), 0);
    info->setProductFileFlag(1);
    info->setCurrentFileName("/work/de.lng");
    // Clearing the project empties the file name and the project but leaves the product file flag
    // at 1.
    info->clearCurrentProject();
    EXPECT_EQ(info->getProductFileFlag(), 1);
    EXPECT_TRUE(info->getCurrentFileName().empty());
    EXPECT_FALSE(info->getCurrentProject());
    EXPECT_FALSE(info->isExtendedMode());
    // After shutdown the info object no longer holds a configuration.
    info->shutdown();
    EXPECT_EQ(info->getConfig(), nullptr);
}

}  // namespace
