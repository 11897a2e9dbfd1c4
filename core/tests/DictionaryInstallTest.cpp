/*
 * Tests installing spell-check dictionaries into a temporary folder: a .dic file next to its affix
 * file, office extension (.oxt) packages whose manifest names the dictionary files and locales,
 * and mail add-on (.xpi) archives. The tests use the German and English dictionaries installed on
 * the system as file contents and are skipped without them. Each installation is checked by its
 * error message, the files in the dictionary folder, whether a word is found, and whether a
 * freshly made manager finds the dictionary again. The last test checks the zip reader's limit on
 * how far one entry may unpack.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/SpellCheckManager.h"
#include "core/ZipPackage.h"
#include "core/tests/SpellTestSupport.h"
#include "framework/core/Create.h"
#include "framework/core/GlobalObjFactory.h"

namespace plv::core {
namespace {

using test::TempFolder;
using vexa::P;
using Entries = std::vector<std::pair<std::string, std::string>>;

// The exact texts installDictionary throws; install() returns them for comparison.
const char* const kUnsupported = "The file format is not supported.";
const char* const kNoLanguage = "The language for this dictionary could not be detected.";
const char* const kInstalled =
    "A dictionary with the same filename is already installed. Uninstall the other dictionary first.";
const char* const kInstallError = "An error occurred while installing the dictionary.";

orv_lang::CLanguageID language(const char* tag) {
    return orv_lang::CLanguageID(vexa::String(tag), orv_lang::ByLanguageTag);
}

struct SpellingEntry {
    std::string locations;
    std::string format;
    std::string locales;
};

// A manifest in the shape office-suite extensions ship.
std::string manifest(const std::vector<SpellingEntry>& entries) {
    // The outer nodes and one "Dict<n>" node per entry, numbered from 1, each with Locations,
    // Format and Locales as single values.
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<oor:component-data xmlns:oor=\"http://openoffice.org/2001/registry\" oor:name=\"Linguistic\">\n"
        " <node oor:name=\"ServiceManager\">\n  <node oor:name=\"Dictionaries\">\n";
    int number = 0;
    for (const SpellingEntry& entry : entries) {
        xml += "   <node oor:name=\"Dict" + std::to_string(++number) + "\" oor:op=\"fuse\">\n";
        xml += "    <prop oor:name=\"Locations\" oor:type=\"oor:string-list\"><value>" + entry.locations +
               "</value></prop>\n";
        xml += "    <prop oor:name=\"Format\" oor:type=\"xs:string\"><value>" + entry.format + "</value></prop>\n";
        xml += "    <prop oor:name=\"Locales\" oor:type=\"oor:string-list\"><value>" + entry.locales +
               "</value></prop>\n   </node>\n";
    }
    return xml + "  </node>\n </node>\n</oor:component-data>\n";
}

class DictionaryInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip happens before any member is used, so the test body never runs without the
        // files.
        if (!test::haveSystemDictionaries()) GTEST_SKIP() << "hunspell-de-de and hunspell-en-us are not installed";
        // Each pair holds the .dic bytes first and the .aff bytes second.
        german = {test::readBytes(test::kSystemDictionaries / "de_DE.dic"),
                  test::readBytes(test::kSystemDictionaries / "de_DE.aff")};
        english = {test::readBytes(test::kSystemDictionaries / "en_US.dic"),
                   test::readBytes(test::kSystemDictionaries / "en_US.aff")};
    }

    // The dictionary folder does not exist until the first installation.
    test::fs::path dictionaryFolder() const { return folder / "dictionary"; }
    // A new manager that loads the folder, standing in for a program restart.
    P<CSpellCheckManager> load() {
        P<CSpellCheckManager> manager = vexa::makeObject<CSpellCheckManager>();
        manager->loadDictionaries(wxFileName::DirName(wxString::FromUTF8(dictionaryFolder().native())));
        return manager;
    }
    std::vector<std::string> installedFiles() const {
        std::vector<std::string> names;
        if (!test::fs::exists(dictionaryFolder())) return names;
        for (const auto& entry : test::fs::directory_iterator(dictionaryFolder()))
            names.push_back(entry.path().filename().string());
        // Sorted by byte value, so upper-case names such as "DE_AT.DIC" come before lower-case
        // ones.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The message of the installation's error, empty when it succeeded.
    static std::string install(CSpellCheckManager& manager, const test::fs::path& path) {
        try {
            // Success returns an empty text; only the manager's own exception is caught.
            manager.installDictionary(test::u16(path));
            return "";
        } catch (const CSpellCheckManager::CSpellCheckManagerException& error) {
            return error.getMessage().toUTF8();
        }
    }

    test::ClassicLocale locale;
    vexa::CPrivateObjFactoryScope scope;
    TempFolder folder{"install"};
    std::pair<std::string, std::string> german, english;
};

TEST_F(DictionaryInstallTest, DictionaryFilesAreCopiedWithTheirAffixFile) {
    const test::fs::path downloads = folder / "downloads";
    test::fs::create_directory(downloads);
    test::copyDictionary("de_DE", downloads, "de_DE");
    // The extension is upper-cased below, to show that ".DIC" is recognised.
    test::copyDictionary("de_AT", downloads, "DE_AT");
    test::fs::rename(downloads / "DE_AT.dic", downloads / "DE_AT.DIC");
    // The false leaves out the affix file, as the test's own comment on the en_US case says.
    test::copyDictionary("en_US", downloads, "en_US", false);
    test::copyDictionary("en_US", downloads, "English");
    test::writeBytes(downloads / "words.txt", "Haus\n");

    P<CSpellCheckManager> manager = load();
    struct Case {
        const char* file;
        std::string message;
        std::vector<std::string> installed;
    };
    // The cases run in order on one manager and build on one another; the second de_DE install
    // collides with the first. "DE_AT.DIC" is installed with an affix file named "DE_AT.aff".
    // "English.dic" carries no language in its name, and a text file is no dictionary.
    const std::vector<Case> cases = {
        {"de_DE.dic", "", {"de_DE.aff", "de_DE.dic"}},
        {"de_DE.dic", kInstalled, {"de_DE.aff", "de_DE.dic"}},
        {"DE_AT.DIC", "", {"DE_AT.DIC", "DE_AT.aff", "de_DE.aff", "de_DE.dic"}},
        // Without its affix file nothing is copied at all.
        {"en_US.dic", kInstallError, {"DE_AT.DIC", "DE_AT.aff", "de_DE.aff", "de_DE.dic"}},
        {"English.dic", kNoLanguage, {"DE_AT.DIC", "DE_AT.aff", "de_DE.aff", "de_DE.dic"}},
        {"words.txt", kUnsupported, {"DE_AT.DIC", "DE_AT.aff", "de_DE.aff", "de_DE.dic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(install(*manager, downloads / c.file), c.message);
        EXPECT_EQ(installedFiles(), c.installed);
    }
    // de_DE and DE_AT; the refused files added nothing.
    EXPECT_EQ(manager->getDictionaryCount(), 2);
    EXPECT_TRUE(manager->isWordCorrect(language("de-AT"), u"Hauses"));

    P<CSpellCheckManager> restarted = load();
    EXPECT_EQ(restarted->getDictionaryCount(), 2) << "an upper-case extension is found at the next start";
    EXPECT_TRUE(restarted->isWordCorrect(language("de-DE"), u"Hauses"));
}

TEST_F(DictionaryInstallTest, PackagesInstallTheirDictionaryUnderItsLanguage) {
    const std::string frami = "%origin%/de_DE_frami.aff %origin%/de_DE_frami.dic";
    // The frami manifest entry names both files through %origin%, and these are the paths it
    // points to inside the archive.
    const Entries framiFiles = {{"de_DE_frami/de_DE_frami.dic", german.first},
                                {"de_DE_frami/de_DE_frami.aff", german.second}};
    // Wraps the given files with the manifest.xml entry first and dictionaries.xcu last, as the
    // office extension cases need.
    auto oxt = [&](const std::vector<SpellingEntry>& entries, Entries files) {
        files.insert(files.begin(), {"META-INF/manifest.xml", "<manifest/>"});
        files.push_back({"dictionaries.xcu", manifest(entries)});
        return files;
    };
    struct Case {
        const char* name;
        const char* file;
        Entries entries;
        std::string message;
        std::vector<std::string> installed;
        const char* language;
        const char16_t* word;
    };
    // Installed files are named after the language, e.g. "de-DE.aff"; with "de-DE de-AT de-CH" the
    // first locale is used. A hyphenation entry is skipped and the format is matched without
    // regard to case, so the de-AT entry is the one installed. A missing affix file, manifest or
    // dictionary entry leaves nothing installed.
    const std::vector<Case> cases = {
        {"office extension", "de.oxt", oxt({{frami, "DICT_SPELL", "de-DE de-AT de-CH"}}, framiFiles), "",
         {"de-DE.aff", "de-DE.dic"}, "de-DE", u"Hauses"},
        {"locale without a country falls back to the file name", "de.oxt",
         oxt({{frami, "DICT_SPELL", "de"}}, framiFiles), kNoLanguage, {}, nullptr, nullptr},
        {"hyphenation entry first, format in lower case", "de.oxt",
         oxt({{"%origin%/hyph_de_DE.dic", "DICT_HYPH", "de-DE"}, {frami, "dict_spell", "de-AT"}},
             {{"hyph_de_DE.dic", "hyphenation"}, framiFiles[0], framiFiles[1]}),
         "", {"de-AT.aff", "de-AT.dic"}, "de-AT", u"Hauses"},
        {"affix file missing from the archive", "de.oxt",
         oxt({{frami, "DICT_SPELL", "de-DE"}}, {framiFiles[0]}), kInstallError, {}, nullptr, nullptr},
        {"no manifest", "de.oxt", framiFiles, kInstallError, {}, nullptr, nullptr},
        {"manifest without dictionaries", "de.oxt", {{"dictionaries.xcu", "<oor:component-data/>"}},
         kInstallError, {}, nullptr, nullptr},
        {"mail add-on", "en.xpi",
         {{"install.rdf", "<RDF/>"}, {"dictionaries/en-US.aff", english.second},
          {"dictionaries/en-US.dic", english.first}},
         "", {"en-US.aff", "en-US.dic"}, "en-US", u"house"},
        {"mail add-on without affix file", "en.xpi", {{"dictionaries/en-US.dic", english.first}}, kInstallError, {},
         nullptr, nullptr},
        // Only the last part of an entry's name is used, so nothing is
        // written outside the dictionary folder.
        {"entry names that climb out", "en.XPI",
         {{"../../en_US.dic", english.first}, {"..\\..\\en_US.aff", english.second}}, "",
         {"en-US.aff", "en-US.dic"}, "en-US", u"house"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a dictionary folder.
        test::fs::remove_all(dictionaryFolder());
        const test::fs::path package = folder / c.file;
        test::writeZip(package, c.entries);
        P<CSpellCheckManager> manager = load();
        EXPECT_EQ(install(*manager, package), c.message);
        EXPECT_EQ(installedFiles(), c.installed);
        // Two levels above the temporary folder is where the climbing entry names would land.
        EXPECT_EQ(test::fs::exists(folder.path.parent_path() / "en_US.dic"), false);
        if (!c.language) continue;
        EXPECT_EQ(manager->getDictionaryCount(), 1);
        EXPECT_TRUE(manager->getDictionaryLanguage(0).equals(language(c.language)));
        EXPECT_TRUE(manager->isWordCorrect(language(c.language), c.word));
        // The same package a second time collides with the installed files.
        EXPECT_EQ(install(*manager, package), kInstalled);
        EXPECT_TRUE(load()->isWordCorrect(language(c.language), c.word)) << "found again after a restart";
    }
}

TEST_F(DictionaryInstallTest, BrokenPackagesAndFoldersLeaveNothingBehind) {
    test::writeBytes(folder / "fake.oxt", "this is no zip archive");
    P<CSpellCheckManager> manager = load();
    // Neither an archive that is not a zip nor a missing file gets past the error.
    EXPECT_EQ(install(*manager, folder / "fake.oxt"), kInstallError);
    EXPECT_EQ(install(*manager, folder / "missing.xpi"), kInstallError);

    // A dictionary folder that cannot be written to.
    test::writeBytes(dictionaryFolder(), "a file where the folder should be");
    test::writeZip(folder / "en.xpi", {{"en-US.dic", english.first}, {"en-US.aff", english.second}});
    EXPECT_EQ(install(*manager, folder / "en.xpi"), kInstallError);
    // The failed install added nothing to the manager.
    EXPECT_EQ(manager->getDictionaryCount(), 0);
}

TEST_F(DictionaryInstallTest, AnEntryMayNotUnpackBeyondTheCap) {
    // One mebibyte of zeros (1048576 bytes) compresses to very little, so the archive is small
    // while the entry is large.
    const std::string zeros(1 << 20, '\0');
    test::writeZip(folder / "bomb.zip", {{"bomb.dic", zeros}});
    components::CZipPackage package(test::u16(folder / "bomb.zip"));
    ASSERT_TRUE(package.isOpen());
    ASSERT_EQ(package.getEntries().size(), 1u);
    std::string content;
    // With a cap of 4096 bytes the read fails and leaves content empty, rather than a cut-off
    // part.
    EXPECT_FALSE(package.read(package.getEntries()[0], 4096, content));
    EXPECT_TRUE(content.empty());
    // A cap equal to the entry's size is enough to read it whole.
    EXPECT_TRUE(package.read(package.getEntries()[0], zeros.size(), content));
    EXPECT_EQ(content, zeros);
}

}  // namespace
}  // namespace plv::core
