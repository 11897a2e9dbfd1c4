/*
 * Tests the configuration manager against a per-test registry folder: values read with a default,
 * values written and cached until save, colours, window geometry and the interface language. A
 * manager reads each stored value once and keeps it for the run, writes nothing to the registry
 * before save, and on save writes only values that were read or written. A missing user value is
 * taken from the machine's key. StateFrame lets tests set the maximised and minimised state that a
 * headless display cannot produce, and LanguageTest fixes the locale environment so that the
 * system language is known.
 */
#include "core/ConfigManager.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/frame.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/tests/GuiTest.h"
#include "wxutil/src/wxutil/tests/RegistryTestFolder.h"

using plv::core::CConfigManager;
using vexa::P;
using wxutil::test::RegistryTestFolder;

namespace {

// Every check reads or writes the current user's key unless it names another.
const HKEY user = HKEY_CURRENT_USER;

// A frame whose window state the test decides, since a display without a
// window manager never maximises or minimises anything.
class StateFrame : public wxFrame {
public:
    StateFrame() : wxFrame(nullptr, wxID_ANY, "test") {}
    // The overrides report and record the flags only, so restoreWindow and storeWindow see exactly
    // the state the test chose.
    bool IsMaximized() const override { return maximized; }
    bool IsIconized() const override { return iconized; }
    void Maximize(bool maximize) override { maximized = maximize; }
    bool maximized = false;
    bool iconized = false;
};

class ConfigManagerTest : public wxutil::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        // A fresh registry folder for each test, so no test sees another's values; TearDown resets
        // it.
        registry.emplace();
        // Set in every test before the first manager is made.
        wxTheApp->SetVendorName("Orvantis");
        wxTheApp->SetAppName("Orvantis Parlavo");
    }
    void TearDown() override { registry.reset(); }

    // A new manager each call, so a test can make one that starts with no cached values.
    P<CConfigManager> manager() { return vexa::makeObject<CConfigManager>(); }

    std::optional<RegistryTestFolder> registry;
};

TEST_F(ConfigManagerTest, AMissingKeyGivesTheDefaultOfEachReadAndIsNotSaved) {
    P<CConfigManager> config = manager();
    // Two reads of the same missing key with different defaults each return their own default, so
    // a default is never cached as a value.
    EXPECT_TRUE(config->readBool("show_diff", true));
    EXPECT_FALSE(config->readBool("show_diff", false));
    EXPECT_EQ(config->readInt("/view/Percent", 100), 100);
    EXPECT_EQ(config->readInt("/view/Percent", 125), 125);
    EXPECT_EQ(config->readString("/translator/name", "a"), "a");
    EXPECT_EQ(config->readString("/translator/name", "b"), "b");
    EXPECT_EQ(config->readColour("/edit/highlight.new.bg", wxColour(150, 255, 150)), wxColour(150, 255, 150));
    config->save();
    // Key names map onto the registry: "show_diff" is a value in the root key, "/view/Percent" the
    // value Percent under key view.
    EXPECT_FALSE(RegistryTestFolder::hasValue(user, u"", u"show_diff"));
    EXPECT_FALSE(RegistryTestFolder::hasValue(user, u"view", u"Percent"));
    EXPECT_FALSE(RegistryTestFolder::hasValue(user, u"translator", u"name"));
    EXPECT_FALSE(RegistryTestFolder::hasValue(user, u"edit", u"highlight.new.bg"));
}

TEST_F(ConfigManagerTest, WrittenValuesAreReadBackAndReachTheRegistryOnlyBySave) {
    P<CConfigManager> config = manager();
    config->writeBool("show_diff", false);
    config->writeInt("/view/Percent", 150);
    config->writeString("/translator/mail", "t@example.org");
    EXPECT_FALSE(config->readBool("show_diff", true));
    EXPECT_EQ(config->readInt("/view/Percent", 100), 150);
    EXPECT_EQ(config->readString("/translator/mail", ""), "t@example.org");
    // Not yet in the registry: writes wait for save.
    EXPECT_FALSE(RegistryTestFolder::hasValue(user, u"", u"show_diff"));

    config->save();
    // A bool is stored as a DWORD, false as 0.
    EXPECT_EQ(RegistryTestFolder::getDword(user, u"", u"show_diff"), 0);
    EXPECT_EQ(RegistryTestFolder::getDword(user, u"view", u"Percent"), 150);
    EXPECT_EQ(RegistryTestFolder::getString(user, u"translator", u"mail"), u"t@example.org");
    // The save lasts beyond the process.
    registryResetForTesting();
    EXPECT_EQ(RegistryTestFolder::getDword(user, u"view", u"Percent"), 150);
}

TEST_F(ConfigManagerTest, AStoredValueIsReadOnceAndKeptForTheRun) {
    RegistryTestFolder::putDword(user, u"view", u"ShowId", 0);
    RegistryTestFolder::putString(user, u"", u"default_source_langid", u"de-DE");
    P<CConfigManager> config = manager();
    EXPECT_FALSE(config->readBool("/view/ShowId", true));
    EXPECT_EQ(config->readString("default_source_langid", "en-us"), "de-DE");

    RegistryTestFolder::putDword(user, u"view", u"ShowId", 1);
    RegistryTestFolder::putString(user, u"", u"default_source_langid", u"fr-FR");
    // The registry now holds 1 and "fr-FR", but the cached first reads still win.
    EXPECT_FALSE(config->readBool("/view/ShowId", true));
    EXPECT_EQ(config->readString("default_source_langid", "en-us"), "de-DE");
    // Written back as it was read, over the change behind the program's back.
    config->save();
    // Save writes the cached 0 over the 1 put there from outside.
    EXPECT_EQ(RegistryTestFolder::getDword(user, u"view", u"ShowId"), 0);
}

TEST_F(ConfigManagerTest, TheMachineFillsInWhatTheUserLacks) {
    RegistryTestFolder::putDword(HKEY_LOCAL_MACHINE, u"spellcheck", u"enabled", 0);
    // The user key has no value here, so the machine's 0 is used instead of the default true.
    EXPECT_FALSE(manager()->readBool("/spellcheck/enabled", true));
}

// Hex text is saved back as rgb(...), and colour names are matched without regard to case and
// saved lower-cased. Each case uses a new manager, so it reads the newly stored text.
TEST_F(ConfigManagerTest, ColoursAreReadInEveryFormAndWrittenBackByName) {
    struct Case {
        std::u16string stored;
        wxColour read;
        std::optional<std::u16string> saved;
    };
    const Case cases[] = {
        {u"rgb(10, 20, 30)", wxColour(10, 20, 30), u"rgb(10, 20, 30)"},
        {u"#0A141E", wxColour(10, 20, 30), u"rgb(10, 20, 30)"},
        {u"RED", wxColour(255, 0, 0), u"red"},
        {u"Red", wxColour(255, 0, 0), u"red"},
        // A text the toolkit cannot read gives the caller's default and stays
        // as the user wrote it.
        {u"not a colour", wxColour(100, 100, 100), u"not a colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vexa::String::fromU16(c.stored).toUTF8());
        RegistryTestFolder::putString(user, u"edit", u"highlight.placeholder.fg", c.stored);
        P<CConfigManager> config = manager();
        wxColour read = config->readColour("/edit/highlight.placeholder.fg", wxColour(100, 100, 100));
        EXPECT_EQ(read, c.read);
        EXPECT_TRUE(config->save());
        EXPECT_EQ(RegistryTestFolder::getString(user, u"edit", u"highlight.placeholder.fg"), c.saved);
        // A colour that was only read with a default is not invented on save.
        EXPECT_FALSE(RegistryTestFolder::hasValue(user, u"edit", u"highlight.new.bg"));
    }
}

TEST_F(ConfigManagerTest, AFirstStartRestoresTheDefaultGeometryWithoutStoringIt) {
    P<CConfigManager> config = manager();
    StateFrame frame;
    config->restoreWindow("windows/mainwindow", &frame);
    // With nothing stored, the main window gets a built-in 800x600 and is not maximised.
    EXPECT_EQ(frame.GetSize(), wxSize(800, 600));
    EXPECT_FALSE(frame.maximized);
    // The built-in sizes of other windows can be read without being stored.
    EXPECT_EQ(config->readInt("windows/compare.width", -1), 700);
    EXPECT_EQ(config->readInt("windows/edittranslation.height", -1), 500);

    config->save();
    // Save writes none of those defaults, so the windows key is not created at all.
    EXPECT_FALSE(RegistryTestFolder::hasKey(user, u"windows"));

    // Only storing the window makes its geometry real values; the other windows' defaults still
    // stay out.
    config->storeWindow("windows/mainwindow", &frame);
    config->save();
    EXPECT_EQ(RegistryTestFolder::getDword(user, u"windows", u"mainwindow.width"), 800);
    EXPECT_EQ(RegistryTestFolder::getDword(user, u"windows", u"mainwindow.height"), 600);
    EXPECT_EQ(RegistryTestFolder::getDword(user, u"windows", u"mainwindow.maximized"), 0);
    EXPECT_FALSE(RegistryTestFolder::hasValue(user, u"windows", u"compare.width"));
}

TEST_F(ConfigManagerTest, StoredGeometryIsRestoredAndWrittenBack) {
    RegistryTestFolder::putDword(user, u"windows", u"compare.width", 640);
    RegistryTestFolder::putDword(user, u"windows", u"compare.height", 480);
    RegistryTestFolder::putDword(user, u"windows", u"compare.maximized", 1);
    P<CConfigManager> config = manager();
    StateFrame frame;
    config->restoreWindow("windows/compare", &frame);
    EXPECT_EQ(frame.GetSize(), wxSize(640, 480));
    // The stored maximised flag reaches the frame through Maximize.
    EXPECT_TRUE(frame.maximized);
    registryResetForTesting();
    config->save();
    // Values read during the restore are written back on save.
    EXPECT_EQ(RegistryTestFolder::getDword(user, u"windows", u"compare.width"), 640);
    EXPECT_EQ(RegistryTestFolder::getDword(user, u"windows", u"compare.maximized"), 1);
    EXPECT_FALSE(RegistryTestFolder::hasValue(user, u"windows", u"mainwindow.width"));
}

TEST_F(ConfigManagerTest, StoringAWindowKeepsTheLastNormalSize) {
    struct Case {
        const char* name;
        bool maximized, iconized;
        int width, height;
        bool storedMaximized;
    };
    // Maximised or minimised, the frame's own size is not the one to restore.
    const Case cases[] = {
        {"normal", false, false, 500, 400, false},
        {"maximised", true, false, 800, 600, true},
        {"minimised", false, true, 800, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<CConfigManager> config = manager();
        StateFrame frame;
        frame.SetSize(500, 400);
        frame.maximized = c.maximized;
        frame.iconized = c.iconized;
        config->storeWindow("windows/mainwindow", &frame);
        EXPECT_EQ(config->readInt("windows/mainwindow.width", -1), c.width);
        EXPECT_EQ(config->readInt("windows/mainwindow.height", -1), c.height);
        // The default is the opposite of the expected value, so a missing flag fails the check.
        EXPECT_EQ(config->readBool("windows/mainwindow.maximized", !c.storedMaximized), c.storedMaximized);
    }
}

TEST_F(ConfigManagerTest, RestoringKeepsTheWindowOnTheScreen) {
    P<CConfigManager> config = manager();
    StateFrame frame;
    frame.SetSize(300, 200);

    // An unknown window with no built-in geometry leaves the frame as it was.
    config->restoreWindow("windows/unknown", &frame);
    EXPECT_EQ(frame.GetSize(), wxSize(300, 200));
    EXPECT_FALSE(frame.maximized);

    config->writeInt("windows/huge.width", 100000);
    config->writeInt("windows/huge.height", 100000);
    // 100000 by 100000 is clipped to the client area of the first display.
    config->restoreWindow("windows/huge", &frame);
    EXPECT_LE(frame.GetSize().x, wxDisplay(0u).GetClientArea().width);
    EXPECT_LE(frame.GetSize().y, wxDisplay(0u).GetClientArea().height);

    frame.SetSize(300, 200);
    config->writeInt("windows/broken.width", 0);
    config->writeInt("windows/broken.height", -20);
    // Zero or negative sizes are ignored and the frame keeps 300x200.
    config->restoreWindow("windows/broken", &frame);
    EXPECT_EQ(frame.GetSize(), wxSize(300, 200));
}

class LanguageTest : public ConfigManagerTest {
protected:
    void SetUp() override {
        ConfigManagerTest::SetUp();
        // Saves and clears every variable that can name a locale, then sets only LC_ALL, so the
        // system language is German.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    }
    void TearDown() override {
        // Restores each saved value, or removes the variable when it was unset before.
        for (const auto& [name, value] : saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        ConfigManagerTest::TearDown();
    }

    vexa::CPrivateObjFactoryScope scope;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(LanguageTest, TheInterfaceLanguageIsTheStoredTextOrTheSystemLanguage) {
    struct Case {
        std::optional<std::u16string> stored;
        std::u16string expected;
        bool valid;
    };
    const Case cases[] = {
        {std::nullopt, u"de-DE", true},
        {u"fr-FR", u"fr-FR", true},
        {u"FR-fr", u"fr-FR", true},
        {u"de", u"", false},
    };
    for (const Case& c : cases) {
        if (c.stored) RegistryTestFolder::putString(user, u"", u"langid", *c.stored);
        P<CConfigManager> config = manager();
        orv_lang::CLanguageID language = config->getLanguageID();
        EXPECT_EQ(language.isValid(), c.valid);
        if (c.valid) EXPECT_EQ(language.toString().toU16(), c.expected);
    }
}

TEST_F(ConfigManagerTest, TheManagerIsOneSingletonPerProcess) {
    vexa::CPrivateObjFactoryScope scope;
    // Within one factory scope, two lookups return the same object.
    EXPECT_EQ(vexa::get<CConfigManager>().get(), vexa::get<CConfigManager>().get());
}

}  // namespace
