/*
 * Tests CRecentFiles, the list of recent files kept as values file1, file2 and so on under the
 * recentfiles registry key. SetUp creates a test registry folder, and TearDown drops it. listOf
 * stores the given paths as file1 to fileN, and loaded reads them back through load with a limit
 * of 5 entries and a first menu id of 6141. The tests cover loading, adding, removing, saving and
 * filling a menu.
 */
#include "core/RecentFiles.h"

#include <gtest/gtest.h>

#include <wx/menu.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/core/Create.h"
#include "framework/core/String.h"
#include "wxutil/src/wxutil/RegistryConfig.h"
#include "wxutil/src/wxutil/tests/GuiTest.h"
#include "wxutil/src/wxutil/tests/RegistryTestFolder.h"

using plv::core::CRecentFiles;
using vexa::P;
using wxutil::test::RegistryTestFolder;

namespace {

const HKEY user = HKEY_CURRENT_USER;

// Collects the full paths as UTF-8 in list order, where index 0 is the most recent file.
std::vector<std::string> pathsOf(const CRecentFiles& files) {
    std::vector<std::string> paths;
    for (int i = 0; i < files.getCount(); ++i) paths.push_back(std::string(files.getFile(i).GetFullPath().utf8_str()));
    return paths;
}

class RecentFilesTest : public wxutil::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The test registry exists only for tests that actually run.
        if (!IsSkipped()) registry.emplace();
    }
    void TearDown() override { registry.reset(); }

    P<CRecentFiles> loaded() {
        wxutil::CRegistryConfig application("Orvantis Parlavo", "Orvantis");
        P<CRecentFiles> files = vexa::makeObject<CRecentFiles>();
        // 5 is the most entries kept, as the full-list cases show. 6141 is the id of the first
        // menu item.
        files->load(application, 5, 6141);
        return files;
    }
    P<CRecentFiles> listOf(const std::vector<const char*>& paths) {
        // Slots are numbered from 1, so paths[0] becomes file1.
        for (size_t i = 0; i < paths.size(); ++i)
            RegistryTestFolder::putString(user, u"recentfiles",
                                          u"file" + vexa::String::fromUTF8(std::to_string(i + 1)).toU16(),
                                          vexa::String::fromUTF8(paths[i]).toU16());
        return loaded();
    }

    std::optional<RegistryTestFolder> registry;
};

TEST_F(RecentFilesTest, LoadingSkipsGapsAndRepeatedPaths) {
    RegistryTestFolder::putString(user, u"recentfiles", u"file1", u"/p/A.orvlang");
    RegistryTestFolder::putString(user, u"recentfiles", u"file2", u"");
    RegistryTestFolder::putString(user, u"recentfiles", u"file3", u"/p/B.kivra");
    RegistryTestFolder::putString(user, u"recentfiles", u"file4", u"/p/A.orvlang");
    // The empty file2 is skipped, and file4 repeats file1 and is dropped. /p/beyond.xml, stored
    // past the fifth slot, is not loaded either.
    RegistryTestFolder::putString(user, u"recentfiles", u"file6", u"/p/beyond.xml");
    P<CRecentFiles> files = loaded();
    EXPECT_EQ(pathsOf(*files), (std::vector<std::string>{"/p/A.orvlang", "/p/B.kivra"}));
    // Indexes outside the list give an invalid file name instead of an error.
    EXPECT_FALSE(files->getFile(2).IsOk());
    EXPECT_FALSE(files->getFile(-1).IsOk());
}

TEST_F(RecentFilesTest, AddingPutsTheFileInFrontOfAFullList) {
    struct Case {
        const char* added;
        std::vector<std::string> expected;
    };
    // A new /F goes to the front, and /E falls off the end. The existing /C moves to the front, so
    // /E stays. /A, already first, leaves the order unchanged. /c differs from /C in case and
    // counts as a new file.
    const Case cases[] = {
        {"/F", {"/F", "/A", "/B", "/C", "/D"}},
        {"/C", {"/C", "/A", "/B", "/D", "/E"}},
        {"/A", {"/A", "/B", "/C", "/D", "/E"}},
        {"/c", {"/c", "/A", "/B", "/C", "/D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        P<CRecentFiles> files = listOf({"/A", "/B", "/C", "/D", "/E"});
        files->addFile(wxFileName(c.added));
        EXPECT_EQ(pathsOf(*files), c.expected);
    }
}

TEST_F(RecentFilesTest, RemovingDropsOnlyTheExactPath) {
    P<CRecentFiles> files = listOf({"/A", "/B"});
    // Paths are compared with case, so /a removes nothing, and an unknown path is ignored.
    files->removeFile(wxFileName("/a"));
    files->removeFile(wxFileName("/X"));
    EXPECT_EQ(pathsOf(*files), (std::vector<std::string>{"/A", "/B"}));
    files->removeFile(wxFileName("/A"));
    EXPECT_EQ(pathsOf(*files), (std::vector<std::string>{"/B"}));
}

TEST_F(RecentFilesTest, SavingWritesTheListAndDeletesTheRest) {
    P<CRecentFiles> files = listOf({"/A", "/B", "/C", "/D", "/E"});
    files->removeFile(wxFileName("/B"));
    files->removeFile(wxFileName("/D"));
    files->removeFile(wxFileName("/E"));
    files->addFile(wxFileName("/N"));
    // The list is now /N, /A, /C. Saving writes file1 to file3 and deletes file4 and file5, which
    // are left over from the five loaded entries.
    files->save();
    EXPECT_EQ(RegistryTestFolder::getString(user, u"recentfiles", u"file1"), u"/N");
    EXPECT_EQ(RegistryTestFolder::getString(user, u"recentfiles", u"file2"), u"/A");
    EXPECT_EQ(RegistryTestFolder::getString(user, u"recentfiles", u"file3"), u"/C");
    EXPECT_FALSE(RegistryTestFolder::hasValue(user, u"recentfiles", u"file4"));
    EXPECT_FALSE(RegistryTestFolder::hasValue(user, u"recentfiles", u"file5"));

    // Resets the registry so that the next load reads the saved store, as a new process would.
    registryResetForTesting();
    EXPECT_EQ(pathsOf(*loaded()), (std::vector<std::string>{"/N", "/A", "/C"}));
}

TEST_F(RecentFilesTest, SavingAnEmptyListRemovesTheSubKey) {
    P<CRecentFiles> files = listOf({"/A", "/B"});
    files->removeFile(wxFileName("/A"));
    files->removeFile(wxFileName("/B"));
    files->save();
    // An empty list removes the recentfiles sub-key but leaves the key above it.
    EXPECT_FALSE(RegistryTestFolder::hasKey(user, u"recentfiles"));
    EXPECT_TRUE(RegistryTestFolder::hasKey(user, u""));
}

TEST_F(RecentFilesTest, TheMenuHoldsOneItemPerFileWithItsAccelerator) {
    P<CRecentFiles> files = listOf({"/p/first.orvlang", "/p/R&D.kivra"});
    wxMenu menu;
    menu.Append(1, "old");
    menu.AppendSeparator();
    // The item and separator already in the menu are replaced, which leaves only the two file
    // items.
    files->fillMenu(&menu);
    // A null menu is accepted and changes nothing.
    files->fillMenu(nullptr);
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(menu.FindItemByPosition(0)->GetId(), 6141);
    // The label is the full path, a tab and Ctrl+ followed by the position counted from 1.
    EXPECT_EQ(menu.FindItemByPosition(0)->GetItemLabel(), "/p/first.orvlang\tCtrl+1");
    // Item ids follow each other from 6141.
    EXPECT_EQ(menu.FindItemByPosition(1)->GetId(), 6142);
    // The ampersand is shown, not taken for a mnemonic.
    EXPECT_EQ(menu.FindItemByPosition(1)->GetItemLabelText(), "/p/R&D.kivra");
}

}  // namespace
