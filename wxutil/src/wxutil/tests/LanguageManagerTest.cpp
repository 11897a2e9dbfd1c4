/*
 * Checks the bridge that feeds the program's translated texts to the toolkit. It covers lookups
 * through translate and CLanguageManager, the locale the toolkit is switched to for each language,
 * the locale names derived from language IDs, and the binary message catalog built from text
 * pairs. The BridgeTest fixture starts the toolkit's base once per suite and gives each test a
 * temporary folder for language packs written with PackBuilder. Languages change either through
 * the bridge's setCurrentlanguageID or through the language manager's setCurrentLanguage. Each
 * test then reads the texts back through the toolkit's own calls.
 */
#include "wxutil/src/wxutil/LanguageManager.h"

#include <gtest/gtest.h>

#include <wx/init.h>
#include <wx/stockitem.h>
#include <wx/translation.h>

#include <string>

#include "framework/services/StringLocalizer.h"
#include "framework/services/tests/TempFolder.h"
#include "orv_lang/src/orv_lang_manager/tests/PackBuilder.h"
#include "wxutil/src/wxutil/TranslationsLoader.h"
#include "wxutil/src/wxutil/WxString.h"

using namespace wxutil;
using orv_lang::CLanguageID;
using orv_lang::test::Entry;
using orv_lang::test::PackBuilder;
using vexa::P;
using vexa::String;

namespace {

// Turns a null result into the visible text "(null)", so a missing lookup shows up in the failure
// message instead of building a string from a null pointer.
std::u16string textOf(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string(u"(null)");
}

std::string utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

// Goes through the toolkit's own translation lookup, where the catalogs the bridge installs are
// consulted, and returns the answer as UTF-8 for comparison.
std::string toolkitText(const char* original) {
    return utf8(wxGetTranslation(wxString::FromUTF8(original)));
}

const CLanguageID german(String("de-DE"), orv_lang::ByLanguageTag);
const CLanguageID french(String("fr-FR"), orv_lang::ByLanguageTag);

// The bridge needs the toolkit's base only: no display, no application object.
class BridgeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "wxutil_tests";
        static char* argv[] = {name, nullptr};
        initializer = new wxInitializer(argc, argv);
    }
    static void TearDownTestSuite() {
        delete initializer;
        initializer = nullptr;
    }
    void SetUp() override {
        if (!initializer->IsOk()) GTEST_SKIP() << "the toolkit did not start";
    }

    // Builds one pack for the given tag and entries and stores it under the given file name in the
    // test's pack folder.
    void putPack(const char* file, const char16_t* tag, const std::vector<Entry>& entries) {
        packs.put(file, PackBuilder().lang(tag).strings(entries).bytes());
    }

    // Shared by every test of the suite; SetUp skips each test when its IsOk reports failure.
    static wxInitializer* initializer;
    vexa::CPrivateObjFactoryScope scope;
    vexa::test::CTempFolder packs{"bridge-packs"};
};

wxInitializer* BridgeTest::initializer = nullptr;

}  // namespace

TEST_F(BridgeTest, ATextIsLookedUpOncePerLanguageAndItsPointerStaysValid) {
    P<vexa::IStringLocalizer> localizer = vexa::get<vexa::IStringLocalizer>();
    P<CLanguageManager> bridge = vexa::get<CLanguageManager>();
    // Before any language is chosen, the original text comes back.
    EXPECT_EQ(textOf(bridge->getString(String("Cancel"))), u"Cancel");

    localizer->set(String("id:Cancel"), String(u"Abbrechen"));
    // Setting a localized string alone does not change what translate returns: the first pointer
    // still carries the original, and a second call hands back the very same pointer.
    const char16_t* first = translate("Cancel");
    EXPECT_EQ(textOf(first), u"Cancel");
    EXPECT_EQ(translate("Cancel"), first);

    // Only a language change makes the bridge look the text up again, and the earlier pointer must
    // keep pointing at the old text afterwards.
    bridge->setCurrentlanguageID(german);
    const char16_t* afterChange = translate("Cancel");
    EXPECT_EQ(textOf(afterChange), u"Abbrechen");
    EXPECT_EQ(textOf(first), u"Cancel");

    // The code page is Windows-1252, whatever the process locale.
    localizer->set(String("id:Caf\xE9"), String(u"Kaffee"));
    EXPECT_EQ(textOf(translate("Caf\xE9")), u"Kaffee");
    // The literal is split because a hex escape takes every following hex digit, and "de" would
    // otherwise become part of the escape.
    EXPECT_EQ(textOf(translate("M\xFC"
                               "de")),
              u"M\u00FCde");
}

TEST_F(BridgeTest, TheToolkitsOwnTextsFollowTheUILanguage) {
    // German maps "&Help" to an empty text, so the original stays in force. The en-US pack maps
    // "Cancel" to the German word, yet English gets the original, as the rows below expect.
    putPack("wxwidgets-de-DE.orvlang", u"de-DE",
            {{u"id:Cancel", u"Abbrechen", u"Cancel"},
             {u"id:&Cancel", u"&Abbrechen", u"&Cancel"},
             {u"id:&Help", u"", u"&Help"}});
    putPack("wxwidgets-fr-FR.orvlang", u"fr-FR", {{u"id:Cancel", u"Annuler", u"Cancel"}});
    putPack("wxwidgets-en-US.orvlang", u"en-US", {{u"id:Cancel", u"Abbrechen", u"Cancel"}});
    P<orv_lang::CLanguageManager> languages = vexa::get<orv_lang::CLanguageManager>();
    languages->addLanguagePack(packs.uriOf("").get(), String("wxwidgets"));
    // Wires the toolkit to the bridge once the packs are registered; the assertion stops the test
    // if that fails.
    ASSERT_TRUE(IniWXLanguageManager::_init());

    struct Row {
        const CLanguageID& language;
        const char* cancel;
        const char* stockCancel;
        const char* help;
    };
    // French lacks "&Cancel" and keeps the German text of it, as every other
    // text of the program does.
    const Row rows[] = {
        {german, "Abbrechen", "&Abbrechen", "&Help"},
        {french, "Annuler", "&Abbrechen", "&Help"},
        {orv_lang::kLanguageEnUS(), "Cancel", "&Abbrechen", "&Help"},
        {german, "Abbrechen", "&Abbrechen", "&Help"},
    };
    // The last row returns to German after the others, so switching back must restore both texts
    // and locale. Each row also checks that an unknown text passes through unchanged and that the
    // toolkit's locale carries the name toolkitLocaleName derives for that language.
    for (const Row& row : rows) {
        languages->setCurrentLanguage(row.language);
        SCOPED_TRACE(row.language.toString().toUTF8());
        EXPECT_EQ(toolkitText("Cancel"), row.cancel);
        EXPECT_EQ(utf8(wxGetStockLabel(wxID_CANCEL)), row.stockCancel);
        EXPECT_EQ(toolkitText("&Help"), row.help);
        EXPECT_EQ(toolkitText("Not in any pack"), "Not in any pack");
        ASSERT_NE(wxGetLocale(), nullptr);
        const wxLanguageInfo* inForce = wxLocale::GetLanguageInfo(wxGetLocale()->GetLanguage());
        ASSERT_NE(inForce, nullptr);
        EXPECT_EQ(utf8(inForce->CanonicalName), utf8(toolkitLocaleName(row.language)));
    }
}

TEST_F(BridgeTest, ALanguageTheToolkitDoesNotKnowGetsTheLocaleOfTheDefaultLanguage) {
    // The toolkit may have no description of the default language on a given system, so the test
    // skips rather than fails.
    const wxLanguageInfo* fallback = wxLocale::GetLanguageInfo(wxLANGUAGE_DEFAULT);
    if (!fallback) GTEST_SKIP() << "the toolkit has no description of the default language here";
    const wxString fallbackName = fallback->CanonicalName;
    P<CLanguageManager> bridge = vexa::get<CLanguageManager>();
    // The toolkit has no locale for "tlh", so the bridge falls back to the default language's
    // locale.
    bridge->setCurrentlanguageID(CLanguageID(String("tlh"), orv_lang::ByISO639_2));
    ASSERT_NE(wxGetLocale(), nullptr);
    const wxLanguageInfo* inForce = wxLocale::GetLanguageInfo(wxGetLocale()->GetLanguage());
    ASSERT_NE(inForce, nullptr);
    EXPECT_EQ(utf8(inForce->CanonicalName), utf8(fallbackName));
}

TEST_F(BridgeTest, TheLocaleAnswersWithTheBridgesTexts) {
    vexa::get<vexa::IStringLocalizer>()->set(String("id:&OK"), String(u"&Gut"));
    P<CLanguageManager> bridge = vexa::get<CLanguageManager>();
    bridge->setCurrentlanguageID(german);
    // The locale in force must be the bridge's own CLocale; the cast yields null when any other
    // locale is installed.
    auto* locale = dynamic_cast<CLocale*>(wxGetLocale());
    ASSERT_NE(locale, nullptr);
    // The domain argument makes no difference, and the call without a domain returns the same
    // pointer that translate hands out.
    EXPECT_EQ(textOf(locale->GetString("&OK", "any domain")), u"&Gut");
    EXPECT_EQ(locale->GetString("&OK"), translate("&OK"));
}

TEST_F(BridgeTest, TheBridgeIsWiredOnce) {
    // A second _init reports false instead of wiring again.
    EXPECT_TRUE(IniWXLanguageManager::_init());
    EXPECT_FALSE(IniWXLanguageManager::_init());
    EXPECT_EQ(textOf(translate("Cancel")), u"Cancel");
    vexa::get<vexa::IStringLocalizer>()->set(String("id:Cancel"), String(u"Abbrechen"));
    // After the localizer changes, translate keeps the old text until the language manager
    // switches language, which reaches the bridge through the manager.
    EXPECT_EQ(textOf(translate("Cancel")), u"Cancel");
    vexa::get<orv_lang::CLanguageManager>()->setCurrentLanguage(german);
    EXPECT_EQ(textOf(translate("Cancel")), u"Abbrechen");
}

TEST(ToolkitLocaleName, IsTheTagWithAnUnderscoreAndAnUpperCaseCountry) {
    struct Row {
        CLanguageID language;
        const char* name;
    };
    const Row rows[] = {
        {german, "de_DE"},
        {CLanguageID(String("ace-id"), orv_lang::ByLanguageTag), "ace_ID"},
        {CLanguageID(String("de"), orv_lang::ByISO639_1), "de"},
        {CLanguageID(String("DE"), orv_lang::ByISO3166), "DE"},
        {orv_lang::kLanguageNeutral(), ""},
    };
    // A tag becomes the language, an underscore and the upper-case region, so "ace-id" gives
    // "ace_ID". IDs given by an ISO 639-1 or ISO 3166 code pass through as they are, and the
    // neutral language gives an empty name.
    for (const Row& row : rows) EXPECT_EQ(utf8(toolkitLocaleName(row.language)), row.name);
}

TEST(MessageCatalog, HoldsTheTextsByTheirOriginalsInOrder) {
    // The pair with the empty original is dropped and the catalog's own header entry takes the
    // empty original. Three entries remain, sorted by original: "", "a", "b".
    std::string catalog = buildMessageCatalog({{"b", "B"}, {"", "ignored"}, {"a", "\xC3\xA4"}});
    // Reads a little-endian 32-bit word at a byte offset of the catalog.
    auto u32 = [&](size_t at) {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= uint32_t(uint8_t(catalog[at + size_t(i)])) << (8 * i);
        return value;
    };
    // Each table holds 8 bytes per entry, a length and then an offset; for a table at offset T,
    // entry 1 has its length at T+8 and its offset at T+12.
    auto text = [&](size_t table, size_t index) {
        return catalog.substr(u32(table + 8 * index + 4), u32(table + 8 * index));
    };
    // The size check guards the header reads at offsets 0, 8, 12 and 16.
    ASSERT_GE(catalog.size(), 28u);
    // The first word is the catalog's magic number, which also fixes the byte order u32 assumes.
    EXPECT_EQ(u32(0), 0x950412deu);
    ASSERT_EQ(u32(8), 3u);
    const size_t originals = u32(12), translations = u32(16);
    EXPECT_EQ(text(originals, 0), "");
    EXPECT_EQ(text(translations, 0), "Content-Type: text/plain; charset=UTF-8\n");
    EXPECT_EQ(text(originals, 1), "a");
    EXPECT_EQ(text(translations, 1), "\xC3\xA4");
    EXPECT_EQ(text(originals, 2), "b");
    EXPECT_EQ(text(translations, 2), "B");
}
