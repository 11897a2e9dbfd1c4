/*
 * Tests the skin manager's flag lookup and bitmap cache against a skin folder made per process
 * under the system temporary folder. writeFlags saves blank PNGs whose width equals the length of
 * their file stem, so flagWidth tells which file getFlagBitmap picked, or returns -1 when it
 * returns null. The lookup cases show the order in which flag names are tried for a language. The
 * cache case shows that a found bitmap is kept even after its file is deleted, while a missing one
 * is looked for again on the next call.
 */
#include "ui/common/SkinManager.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/Create.h"
#include "wxutil/src/wxutil/tests/GuiTest.h"

using common::dialog::wx::CSkinManager;
using orv_lang::CLanguageID;
using vexa::P;
using vexa::String;

namespace {

namespace fs = std::filesystem;

class CommonSkinManagerTest : public wxutil::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        // PNG saving in writeFlags needs the handler; it is added only when not yet registered.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
        folder = fs::temp_directory_path() / ("plv-common-skin-" + std::to_string(::getpid()));
        fs::create_directories(folder / "flags");
        skins = vexa::makeObject<CSkinManager>();
        skins->setSkinFolder(wxFileName::DirName(folder.string()));
    }
    // The manager is released before its folder is removed, so no bitmap it holds outlives the
    // files.
    void TearDown() override {
        skins = nullptr;
        fs::remove_all(folder);
    }

    // Each flag is as wide as its name is long, so a test can tell them apart.
    void writeFlags(const std::vector<std::string>& stems) {
        for (const std::string& stem : stems) {
            wxImage image(int(stem.size()), 11);
            ASSERT_TRUE(image.SaveFile((folder / "flags" / (stem + ".png")).string(), wxBITMAP_TYPE_PNG));
        }
    }
    // Width of the chosen flag, which writeFlags made equal to the stem length; -1 when no flag
    // was found.
    int flagWidth(const CLanguageID& language) {
        wxBitmap* flag = skins->getFlagBitmap(language);
        return flag ? flag->GetWidth() : -1;
    }

    fs::path folder;
    P<CSkinManager> skins;
};

TEST_F(CommonSkinManagerTest, TheMostSpecificFlagWins) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        CLanguageID language;
        std::string expected;
    };
    const CLanguageID germanGermany(String("de-DE"), orv_lang::ByLanguageTag);
    const CLanguageID swissGerman(String("gsw"), orv_lang::ByISO639_2);
    // The cases go from the longest name down: "de-DE" beats "DE", "DE" beats "de", "de" beats
    // "deu", and "unknown" is the last resort. An empty id goes straight to "unknown", and with no
    // files at all the result is null.
    const Case cases[] = {
        {"language and country", {"de-DE", "DE", "de", "deu", "unknown"}, germanGermany, "de-DE"},
        {"country", {"DE", "de", "unknown"}, germanGermany, "DE"},
        {"two-letter code", {"de", "deu", "unknown"}, germanGermany, "de"},
        {"three-letter code", {"deu", "unknown"}, germanGermany, "deu"},
        {"three letters only", {"gsw", "unknown"}, swissGerman, "gsw"},
        {"nothing but unknown", {"unknown"}, swissGerman, "unknown"},
        {"empty id", {"de", "DE", "unknown"}, CLanguageID(), "unknown"},
        {"no flag at all", {}, germanGermany, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder and a fresh manager for every case, so neither files nor cached bitmaps
        // carry over from the case before.
        fs::remove_all(folder / "flags");
        fs::create_directories(folder / "flags");
        skins = vexa::makeObject<CSkinManager>();
        skins->setSkinFolder(wxFileName::DirName(folder.string()));
        writeFlags(c.files);
        EXPECT_EQ(flagWidth(c.language), c.expected.empty() ? -1 : int(c.expected.size()));
    }
}

TEST_F(CommonSkinManagerTest, BitmapsAreCachedAndMissingOnesLookedForAgain) {
    // Asked before the file exists, the result is null; the later call still finds the file, so a
    // miss is not remembered.
    EXPECT_EQ(skins->getBitmap("flags/fr.png"), nullptr);
    writeFlags({"fr"});
    wxBitmap* flag = skins->getBitmap("flags/fr.png");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->IsOk());
    fs::remove(folder / "flags" / "fr.png");
    // After the file is deleted, the same pointer comes back, served from the cache.
    EXPECT_EQ(skins->getBitmap("flags/fr.png"), flag);
}

}  // namespace
