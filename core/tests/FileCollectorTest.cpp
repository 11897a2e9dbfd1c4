/*
 * Tests CFileCollector on a scratch folder that is rebuilt for each test. Files are created with
 * touch, and collect runs one collector and turns its results into sorted paths relative to the
 * folder. The tests cover mask matching, the depth limit with its returned count, and the -1
 * result for a path that cannot be walked.
 */
#include "core/FileCollector.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "framework/core/GlobalObjFactory.h"

namespace plv::components {
namespace {

namespace fs = std::filesystem;

class FileCollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test runs apart. The folder is cleared first, in case an
        // earlier crashed run left files behind.
        folder = fs::temp_directory_path() / ("plv-collector-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void touch(const std::string& relative) {
        fs::path path = folder / relative;
        fs::create_directories(path.parent_path());
        // Every file gets one byte of content, and its parent folders are created first, so names
        // such as "one/two/b.ext" work.
        std::ofstream(path) << "x";
    }

    // The collected files as paths relative to the folder, sorted.
    std::set<std::string> collect(const wxString& mask, int depth, int* count = nullptr) {
        CFileCollector collector;
        // An empty mask skips setFileMask and leaves the collector's own default in force.
        if (!mask.empty()) collector.setFileMask(mask);
        int found = collector.execute(folder.string(), depth);
        if (count) *count = found;
        std::set<std::string> names;
        for (const wxString& path : collector.getFiles())
            names.insert(fs::relative(fs::path(path.utf8_string()), folder).string());
        return names;
    }

    // Gives the test its own object factory for the collector to use.
    vexa::CPrivateObjFactoryScope scope;
    fs::path folder;
};

TEST_F(FileCollectorTest, AMaskMatchesWholeNamesInAnyCaseWithEveryOtherCharacterLiteral) {
    // Each decoy differs from a match by one character that pattern syntax could read specially:
    // "appXde-DE.ext" for the underscore, "app 2_fr-FR.ext" for the brackets, "aab_it-IT.ext" for
    // the plus sign.
    for (const char* name : {"app_de-DE.ext", "APP_EN-US.EXT", "app_de-DE.ext.bak", "appXde-DE.ext", "app (2)_fr-FR.ext",
                             "app 2_fr-FR.ext", "a+b_it-IT.ext", "aab_it-IT.ext", "x.orvlang", "y.kv2", "orvlang",
                             "back\\slash.ext"})
        touch(name);
    struct Case {
        const char* mask;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        // A sibling mask made from a lower-cased file name finds the file of
        // every language, whatever the case of the names on the disk.
        {"app_*.ext", {"app_de-DE.ext", "APP_EN-US.EXT"}},
        // Brackets, blanks, plus signs and backslashes stand for themselves.
        {"app (2)_*.ext", {"app (2)_fr-FR.ext"}},
        {"a+b_*.ext", {"a+b_it-IT.ext"}},
        {"back\\slash.ext", {"back\\slash.ext"}},
        // Several masks; a backup copy that only contains the extension is no match.
        {"*.orvlang;*.kv2", {"x.orvlang", "y.kv2"}},
        {"*.bak", {"app_de-DE.ext.bak"}},
        {"nothing", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(collect(c.mask, 0), c.expected) << c.mask;
}

TEST_F(FileCollectorTest, EntersSubFoldersDownToTheDepthAndCountsTheFiles) {
    for (const char* name : {"top.ext", "one/a.ext", "one/two/b.ext", ".hidden.ext", ".dot/c.ext"}) touch(name);
    int count = 0;
    // Depth 0 reads only the top folder, and dot-files count like any other file.
    EXPECT_EQ(collect("*.ext", 0, &count), (std::set<std::string>{"top.ext", ".hidden.ext"}));
    EXPECT_EQ(count, 2);
    // Depth 1 goes one level down, including folders whose names start with a dot. Depth 2 reaches
    // "one/two/b.ext", which makes five files.
    EXPECT_EQ(collect("*.ext", 1, &count), (std::set<std::string>{"top.ext", ".hidden.ext", "one/a.ext", ".dot/c.ext"}));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(collect("*.ext", 2).size(), 5u);
    // Without a mask every file is taken.
    touch("one/other.txt");
    EXPECT_EQ(collect(wxString(), 1).count("one/other.txt"), 1u);
}

TEST_F(FileCollectorTest, AFolderThatCannotBeWalkedGivesMinusOne) {
    int count = 0;
    CFileCollector collector;
    collector.setFileMask("*");
    // A missing folder and a path that names a file both give -1 and collect nothing. The same
    // collector then still works on the real folder.
    EXPECT_EQ(collector.execute((folder / "missing").string(), 4), -1);
    touch("file.ext");
    EXPECT_EQ(collector.execute((folder / "file.ext").string(), 4), -1);
    EXPECT_TRUE(collector.getFiles().empty());
    EXPECT_TRUE(collect("*", 0, &count).size() == 1 && count == 1);
}

}  // namespace
}  // namespace plv::components
