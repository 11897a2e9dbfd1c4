/*
 * Tests the finder that walks a folder for translation files and groups them by the
 * language-and-country tag in their names. Each test works in a fresh temporary folder named after
 * the process id, which tear-down deletes again. Without a mask of its own, a search relies on the
 * registered file formats, so registerFormats must run before execute. A search that supplies a
 * mask needs no formats.
 */
#include "ui/components/TranslationFileFinder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/core/FileFormatFactory.h"
#include "formats/core/tests/TestProject.h"
#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {
namespace {

namespace fs = std::filesystem;

// Three distinct GUIDs for the three test formats registered below.
inline constinit core::CGuidConstant languageGuid{"A1000000-0000-4000-8000-00000000000A"};
inline constinit core::CGuidConstant otherGuid{"B1000000-0000-4000-8000-00000000000B"};
inline constinit core::CGuidConstant projectGuid{"C1000000-0000-4000-8000-00000000000C"};

class TranslationFileFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("plv-finder-" + std::to_string(::getpid()));
        // Emptied first, so files left behind by an earlier run with the same process id cannot
        // count.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string touch(const std::string& relative) {
        fs::path path = folder / relative;
        fs::create_directories(path.parent_path());
        // Every file gets one byte of content, since only names and places matter to the finder.
        std::ofstream(path) << "x";
        return path.string();
    }
    void registerFormats() {
        auto& registry = core::getFileFormatFactory();
        registry->registerFormat(vexa::makeObject<core::test::CTestFileFormat>(
            "Lang", ".lang", core::FF_OPEN | core::FF_TRANSLATION_FILE, languageGuid));
        registry->registerFormat(vexa::makeObject<core::test::CTestFileFormat>("Export", ".csv", core::FF_EXPORT, otherGuid));
        registry->registerFormat(vexa::makeObject<core::test::CTestFileFormat>(
            "Text", ".kv", core::FF_OPEN | core::FF_TRANSLATION_FILE, projectGuid));
    }
    static std::string languageText(const orv_lang::CLanguageID& language) { return language.toString().toUTF8(); }

    vexa::CPrivateObjFactoryScope scope;
    fs::path folder;
};

TEST_F(TranslationFileFinderTest, GroupsFilesByTheLanguageAndCountryInTheirNames) {
    const std::string de1 = touch("setup_de-DE.lang");
    touch("setup_fr-FR.kv");
    const std::string de2 = touch("sub/help_de-DE.kv");
    touch("readme_de.lang");       // a language without a country counts for none
    touch("setup_it-IT.csv");      // not a language-file extension
    touch("deep/er/x_es-ES.lang");  // below the depth
    registerFormats();

    // Depth 1 reaches "sub" but not "deep/er". The empty mask leaves the choice of files to the
    // registered formats.
    auto finder = vexa::makeObject<CTranslationFileFinder>(wxString(folder.string()), wxString(), 1);
    ASSERT_TRUE(finder->execute());
    // Only de-DE and fr-FR remain, in that order. de-DE has two files, so the largest count is 2.
    ASSERT_EQ(finder->getLanguageCount(), 2);
    EXPECT_EQ(finder->getMaxFileCount(), 2);
    EXPECT_EQ(languageText(finder->getLanguageAt(0)), "de-DE");
    EXPECT_EQ(languageText(finder->getLanguageAt(1)), "fr-FR");
    EXPECT_EQ(finder->getFileCount(0), 2);
    EXPECT_EQ(finder->getFileCount(1), 1);
    wxArrayString german = finder->getFilesForLanguage(finder->getLanguageAt(0));
    ASSERT_EQ(german.size(), 2u);
    // The order of files within a language is left open, so either order passes.
    EXPECT_TRUE((german[0] == de1 && german[1] == de2) || (german[0] == de2 && german[1] == de1));
    EXPECT_EQ(finder->getFilesAt(0), german);

    // Out of range: the neutral language and no files.
    EXPECT_TRUE(finder->getLanguageAt(2).isEmpty());
    EXPECT_TRUE(finder->getLanguageAt(-1).isEmpty());
    EXPECT_TRUE(finder->getFilesAt(5).empty());
    EXPECT_EQ(finder->getFileCount(5), 0);
    EXPECT_TRUE(finder->getFilesForLanguage(orv_lang::CLanguageID(vexa::String("it-IT"), orv_lang::ByLanguageTag)).empty());
}

TEST_F(TranslationFileFinderTest, FindsTheSiblingsOfAFileThroughAMaskMadeFromItsName) {
    // The frame asks for the lower-cased name with the language replaced by
    // "*"; the files on the disk keep their own case.
    touch("App (1)_de-DE.ext");
    touch("App (1)_en-US.ext");
    touch("App 1_en-GB.ext");
    // The parentheses are taken literally, so "App 1_en-GB.ext" does not match. Depth 0 searches
    // the folder alone, and no formats are needed because the mask is given.
    auto finder = vexa::makeObject<CTranslationFileFinder>(wxString(folder.string()), wxString("app (1)_*.ext"), 0);
    ASSERT_TRUE(finder->execute());
    ASSERT_EQ(finder->getLanguageCount(), 2);
    EXPECT_EQ(languageText(finder->getLanguageAt(0)), "de-DE");
    EXPECT_EQ(languageText(finder->getLanguageAt(1)), "en-US");
}

TEST_F(TranslationFileFinderTest, NoMaskToSearchWithIsFalseAndAMissingFolderFindsNothing) {
    auto withoutFormats = vexa::makeObject<CTranslationFileFinder>(wxString(folder.string()));
    // With no formats registered and no mask given, there is nothing to search with.
    EXPECT_FALSE(withoutFormats->execute());

    registerFormats();
    auto missing = vexa::makeObject<CTranslationFileFinder>(wxString((folder / "missing").string()));
    // A folder that does not exist gives a successful search with no results.
    EXPECT_TRUE(missing->execute());
    EXPECT_EQ(missing->getLanguageCount(), 0);
    EXPECT_EQ(missing->getMaxFileCount(), 0);
}

}  // namespace
}  // namespace plv::components
