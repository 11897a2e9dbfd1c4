/*
 * Checks CRegistryConfig, a toolkit configuration object backed by the registry below the
 * application key, against a registry that RegistryTestFolder places in a folder of the test's
 * own. Values are written and read through the configuration, then cross-checked by reading or
 * planting them directly with the folder's helpers in both the user and the machine hive. The
 * tests cover how keys map to subkeys and values, typed storage, fallback to the machine hive,
 * enumeration, deletion, renaming, and persistence through Flush or destruction. They also check
 * how the root key is built from vendor and application name.
 */
#include "wxutil/src/wxutil/RegistryConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "wxutil/src/wxutil/tests/RegistryTestFolder.h"

using wxutil::CRegistryConfig;
using wxutil::test::RegistryTestFolder;

namespace {

std::string utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

class RegistryConfigTest : public ::testing::Test {
protected:
    // With wxCONFIG_USE_GLOBAL_FILE, reads fall back to the machine hive; a style of 0 reads the
    // user hive only, as the fallback test shows.
    std::unique_ptr<CRegistryConfig> open(long style = wxCONFIG_USE_GLOBAL_FILE) {
        return std::make_unique<CRegistryConfig>("Orvantis Parlavo", "Orvantis", "", "", style);
    }
    using Walk = bool (CRegistryConfig::*)(wxString&, long&) const;
    // Walks the toolkit's enumeration: the first call fills the name and the index cookie, and
    // each next call continues from that cookie until it returns false.
    std::vector<std::string> namesOf(const CRegistryConfig& config, Walk first, Walk next) {
        std::vector<std::string> names;
        wxString name;
        long index = 0;
        for (bool more = (config.*first)(name, index); more; more = (config.*next)(name, index))
            names.push_back(utf8(name));
        return names;
    }
    std::vector<std::string> groups(const CRegistryConfig& config) {
        return namesOf(config, &CRegistryConfig::GetFirstGroup, &CRegistryConfig::GetNextGroup);
    }
    std::vector<std::string> entries(const CRegistryConfig& config) {
        return namesOf(config, &CRegistryConfig::GetFirstEntry, &CRegistryConfig::GetNextEntry);
    }

    RegistryTestFolder registry;
};

TEST_F(RegistryConfigTest, KeysNameASubKeyAndAValueOfTheApplicationKey) {
    struct Case {
        const char* key;
        std::u16string subKey;
        std::u16string value;
    };
    // A leading slash is optional, "." and ".." are resolved, and the remaining separators become
    // backslashes, so "/a/b/../c/./d" gives subkey a\c and value d.
    const Case cases[] = {
        {"/view/ShowId", u"view", u"ShowId"},
        {"view/Percent", u"view", u"Percent"},
        {"langid", u"", u"langid"},
        {"/langid2", u"", u"langid2"},
        {"windows/mainwindow.width", u"windows", u"mainwindow.width"},
        {"/a/b/../c/./d", u"a\\c", u"d"},
    };
    auto config = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(config->Write(c.key, 7L));
        EXPECT_EQ(RegistryTestFolder::getDword(HKEY_CURRENT_USER, c.subKey, c.value), 7);
        // Writing by a path never moves the current path, which stays empty at the root.
        EXPECT_EQ(config->GetPath(), "");
    }
}

TEST_F(RegistryConfigTest, TypedValuesAreStoredAsTheRegistryHoldsThemAndReadBack) {
    auto config = open();
    ASSERT_TRUE(config->Write("/translator/name", wxString::FromUTF8("Zoë Ünal")));
    ASSERT_TRUE(config->Write("/view/ShowId", true));
    ASSERT_TRUE(config->Write("/view/Percent", 150));
    ASSERT_TRUE(config->Write("/view/Negative", -5));
    wxMemoryBuffer blob;
    blob.AppendData("\x00\x01\xff", 3);
    ASSERT_TRUE(config->Write("/data/blob", blob));

    // Another reader of the registry sees the same store at once.
    EXPECT_EQ(RegistryTestFolder::getString(HKEY_CURRENT_USER, u"translator", u"name"), u"Zoë Ünal");
    // A bool is stored as DWORD 1, and a negative number as a DWORD that reads back signed.
    EXPECT_EQ(RegistryTestFolder::getDword(HKEY_CURRENT_USER, u"view", u"ShowId"), 1);
    EXPECT_EQ(RegistryTestFolder::getDword(HKEY_CURRENT_USER, u"view", u"Percent"), 150);
    EXPECT_EQ(RegistryTestFolder::getDword(HKEY_CURRENT_USER, u"view", u"Negative"), -5);

    // A second configuration reads what the first wrote. The entry type follows the stored
    // registry type, and a missing value is Type_Unknown.
    auto again = open();
    EXPECT_EQ(utf8(again->Read("/translator/name", "")), "Zoë Ünal");
    EXPECT_TRUE(again->ReadBool("/view/ShowId", false));
    EXPECT_EQ(again->ReadLong("/view/Percent", 0), 150);
    EXPECT_EQ(again->ReadLong("/view/Negative", 0), -5);
    wxMemoryBuffer read;
    ASSERT_TRUE(again->Read("/data/blob", &read));
    EXPECT_EQ(std::string(static_cast<const char*>(read.GetData()), read.GetDataLen()), std::string("\x00\x01\xff", 3));
    EXPECT_EQ(again->GetEntryType("/translator/name"), wxConfigBase::Type_String);
    EXPECT_EQ(again->GetEntryType("/view/Percent"), wxConfigBase::Type_Integer);
    EXPECT_EQ(again->GetEntryType("/view/missing"), wxConfigBase::Type_Unknown);
}

TEST_F(RegistryConfigTest, NumbersAndTextsAreReadAcrossTheirStoredTypes) {
    RegistryTestFolder::putString(HKEY_CURRENT_USER, u"", u"textNumber", u"42");
    RegistryTestFolder::putString(HKEY_CURRENT_USER, u"", u"text", u"forty-two");
    RegistryTestFolder::putDword(HKEY_CURRENT_USER, u"", u"number", 0xFFFFFFFF);
    auto config = open();
    // A text holding a number reads as a long and a text without one does not; a DWORD of all ones
    // reads as -1, both as a long and as text.
    long number = 0;
    EXPECT_TRUE(config->Read("textNumber", &number));
    EXPECT_EQ(number, 42);
    EXPECT_FALSE(config->Read("text", &number));
    EXPECT_TRUE(config->Read("number", &number));
    EXPECT_EQ(number, -1);
    EXPECT_EQ(config->Read("number", ""), "-1");
    EXPECT_FALSE(config->Read("missing", &number));
    EXPECT_EQ(config->Read("missing", "fallback"), "fallback");
}

TEST_F(RegistryConfigTest, MissingValuesFallBackToTheMachineWhichIsNeverWritten) {
    RegistryTestFolder::putString(HKEY_LOCAL_MACHINE, u"edit", u"colour", u"red");
    RegistryTestFolder::putString(HKEY_LOCAL_MACHINE, u"edit", u"both", u"machine");
    RegistryTestFolder::putString(HKEY_CURRENT_USER, u"edit", u"both", u"user");

    auto config = open();
    // The user hive wins where both hold a value, as "both" shows.
    EXPECT_EQ(config->Read("/edit/colour", ""), "red");
    EXPECT_EQ(config->Read("/edit/both", ""), "user");
    EXPECT_TRUE(config->HasEntry("/edit/colour"));
    EXPECT_TRUE(config->HasGroup("/edit"));

    // Writes go to the user hive only, and the machine value stays as it was.
    ASSERT_TRUE(config->Write("/edit/colour", "blue"));
    EXPECT_EQ(RegistryTestFolder::getString(HKEY_LOCAL_MACHINE, u"edit", u"colour"), u"red");
    EXPECT_EQ(RegistryTestFolder::getString(HKEY_CURRENT_USER, u"edit", u"colour"), u"blue");

    // Without wxCONFIG_USE_GLOBAL_FILE, a value planted only in the machine hive is invisible.
    auto userOnly = open(0);
    EXPECT_EQ(userOnly->Read("/edit/missing", "none"), "none");
    RegistryTestFolder::putString(HKEY_LOCAL_MACHINE, u"edit", u"machineOnly", u"x");
    EXPECT_FALSE(userOnly->HasEntry("/edit/machineOnly"));
}

TEST_F(RegistryConfigTest, GroupsAndEntriesListTheUsersThenTheMachinesOnce) {
    RegistryTestFolder::putDword(HKEY_CURRENT_USER, u"view", u"ShowId", 1);
    RegistryTestFolder::putDword(HKEY_CURRENT_USER, u"windows", u"x", 1);
    RegistryTestFolder::putDword(HKEY_CURRENT_USER, u"windows\\inner", u"y", 1);
    RegistryTestFolder::putString(HKEY_CURRENT_USER, u"", u"langid", u"de-DE");
    RegistryTestFolder::putDword(HKEY_LOCAL_MACHINE, u"VIEW", u"Percent", 100);
    RegistryTestFolder::putDword(HKEY_LOCAL_MACHINE, u"machine", u"z", 1);
    RegistryTestFolder::putString(HKEY_LOCAL_MACHINE, u"", u"LANGID", u"fr-FR");
    RegistryTestFolder::putString(HKEY_LOCAL_MACHINE, u"", u"vendor", u"x");

    // Names compare without case: the machine's "VIEW" and "LANGID" merge with the user's "view"
    // and "langid". The user's names come first and each name appears once.
    auto config = open();
    EXPECT_EQ(groups(*config), (std::vector<std::string>{"view", "windows", "machine"}));
    EXPECT_EQ(entries(*config), (std::vector<std::string>{"langid", "vendor"}));
    EXPECT_EQ(config->GetNumberOfGroups(), 3u);
    // Recursive counts: groups view, windows, windows\inner and machine make 4; entries ShowId,
    // Percent, x, y, z, langid and vendor make 7.
    EXPECT_EQ(config->GetNumberOfGroups(true), 4u);
    EXPECT_EQ(config->GetNumberOfEntries(true), 7u);

    // SetPath accepts a relative path, resolves "..", and reports the root as an empty path.
    config->SetPath("view");
    EXPECT_EQ(config->GetPath(), "/view");
    EXPECT_EQ(entries(*config), (std::vector<std::string>{"ShowId", "Percent"}));
    config->SetPath("../windows/inner");
    EXPECT_EQ(config->GetPath(), "/windows/inner");
    EXPECT_EQ(config->ReadLong("y", 0), 1);
    config->SetPath("/");
    EXPECT_EQ(config->GetPath(), "");
}

TEST_F(RegistryConfigTest, DeletingTheLastEntryOfAGroupCanTakeTheGroupAlong) {
    RegistryTestFolder::putString(HKEY_CURRENT_USER, u"recentfiles", u"file1", u"/a");
    RegistryTestFolder::putString(HKEY_CURRENT_USER, u"recentfiles", u"file2", u"/b");
    auto config = open();

    // With the second argument true, the group goes only once it is empty; removing file1 leaves
    // file2, so the key stays.
    EXPECT_TRUE(config->DeleteEntry("/recentfiles/file1", true));
    EXPECT_TRUE(RegistryTestFolder::hasKey(HKEY_CURRENT_USER, u"recentfiles"));
    // A missing entry gives false.
    EXPECT_FALSE(config->DeleteEntry("/recentfiles/file3", true));
    // With false, the now empty group's key remains.
    EXPECT_TRUE(config->DeleteEntry("/recentfiles/file2", false));
    EXPECT_TRUE(RegistryTestFolder::hasKey(HKEY_CURRENT_USER, u"recentfiles"));
    // Even with its last value gone already, an empty group goes on request.
    EXPECT_FALSE(config->DeleteEntry("/recentfiles/file2", true));
    EXPECT_FALSE(RegistryTestFolder::hasKey(HKEY_CURRENT_USER, u"recentfiles"));
}

TEST_F(RegistryConfigTest, GroupsAndEverythingCanBeDeletedWhileTheMachineStays) {
    RegistryTestFolder::putDword(HKEY_CURRENT_USER, u"view\\deep", u"x", 1);
    RegistryTestFolder::putDword(HKEY_CURRENT_USER, u"edit", u"y", 1);
    RegistryTestFolder::putDword(HKEY_LOCAL_MACHINE, u"edit", u"z", 1);
    auto config = open();
    EXPECT_TRUE(config->DeleteGroup("/view"));
    EXPECT_FALSE(RegistryTestFolder::hasKey(HKEY_CURRENT_USER, u"view"));
    // Deleting a group that does not exist still reports success.
    EXPECT_TRUE(config->DeleteGroup("/nothing"));
    // DeleteAll removes the application key of the user hive, while the machine hive keeps its
    // values.
    EXPECT_TRUE(config->DeleteAll());
    EXPECT_FALSE(RegistryTestFolder::hasKey(HKEY_CURRENT_USER, u""));
    EXPECT_TRUE(RegistryTestFolder::hasValue(HKEY_LOCAL_MACHINE, u"edit", u"z"));
}

TEST_F(RegistryConfigTest, EntriesAndGroupsAreRenamedWithTheirContent) {
    RegistryTestFolder::putString(HKEY_CURRENT_USER, u"", u"old", u"value");
    RegistryTestFolder::putString(HKEY_CURRENT_USER, u"", u"taken", u"other");
    RegistryTestFolder::putDword(HKEY_CURRENT_USER, u"group\\inner", u"n", 3);
    auto config = open();

    // A rename moves the value and removes the old name.
    EXPECT_TRUE(config->RenameEntry("old", "new"));
    EXPECT_EQ(config->Read("new", ""), "value");
    EXPECT_FALSE(config->HasEntry("old"));
    // A rename onto an existing name, or from a missing one, fails.
    EXPECT_FALSE(config->RenameEntry("new", "taken"));
    EXPECT_FALSE(config->RenameEntry("absent", "whatever"));

    // Renaming a group carries its subkeys and values along.
    EXPECT_TRUE(config->RenameGroup("group", "moved"));
    EXPECT_EQ(config->ReadLong("/moved/inner/n", 0), 3);
    EXPECT_FALSE(config->HasGroup("/group"));
    EXPECT_FALSE(config->RenameGroup("absent", "other"));
}

TEST_F(RegistryConfigTest, WritesSurviveAGroupDeletedByAnotherConfiguration) {
    auto writer = open();
    ASSERT_TRUE(writer->Write("/recentfiles/file1", "/a"));
    auto other = open();
    ASSERT_TRUE(other->DeleteGroup("/recentfiles"));
    // The writer's configuration was opened before the other one deleted the group, yet its next
    // write succeeds and the value is there again.
    EXPECT_TRUE(writer->Write("/recentfiles/file1", "/b"));
    EXPECT_EQ(RegistryTestFolder::getString(HKEY_CURRENT_USER, u"recentfiles", u"file1"), u"/b");
}

TEST_F(RegistryConfigTest, ValuesReachTheFileByFlushOrWhenTheConfigurationCloses) {
    // registryResetForTesting forgets what was not saved, as a process that
    // ends abruptly would.
    auto flushed = open();
    ASSERT_TRUE(flushed->Write("/a/first", 1));
    ASSERT_TRUE(flushed->Flush());
    registryResetForTesting();
    EXPECT_EQ(RegistryTestFolder::getDword(HKEY_CURRENT_USER, u"a", u"first"), 1);
    {
        // Destroying the configuration at the end of this block saves its writes without a Flush.
        auto closed = open();
        ASSERT_TRUE(closed->Write("/b/second", 2));
    }
    registryResetForTesting();
    EXPECT_EQ(RegistryTestFolder::getDword(HKEY_CURRENT_USER, u"b", u"second"), 2);
}

TEST_F(RegistryConfigTest, TheKeyLeavesOutAMissingVendor) {
    // An empty vendor leaves only the application name below Software; with a vendor, vendor and
    // name form two levels.
    CRegistryConfig config("Solo", "", "", "", 0);
    EXPECT_EQ(config.getRootKey(), u"Software\\Solo");
    EXPECT_EQ(open()->getRootKey(), u"Software\\Orvantis\\Orvantis Parlavo");
}

}  // namespace
