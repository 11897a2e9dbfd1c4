/*
 * Tests the language, country, language-country, codec, format and quote combo boxes and the flag
 * image list. Before each test, the fixture writes small red PNG flags into a temporary skin
 * folder and points the skin manager at it, so flag lookups find files. The tests check that row 0
 * is a placeholder, that the rest are sorted, that refilling adds no doubles, and which parts of
 * an id must match for a selection. A failed match falls back to the placeholder.
 */
#include <wx/image.h>

#include <string>

#include "formats/text/StringCodecs.h"
#include "framework/core/Create.h"
#include "framework/services/tests/TempFolder.h"
#include "ui/common/SkinManager.h"
#include "ui/components/FormatComboBoxes.h"
#include "ui/components/LanguageComboBoxes.h"
#include "ui/components/tests/ComponentTest.h"

namespace plv::components {
namespace {

using orv_lang::CLanguageID;

// Both helpers build ids from a plain string: tag parses a language tag, country a country code.
CLanguageID tag(const char* text) { return CLanguageID(vexa::String(text), orv_lang::ByLanguageTag); }
CLanguageID country(const char* code) { return CLanguageID(vexa::String(code), orv_lang::ByISO3166); }
// Returns the item text as UTF-8, so the checks compare std::string values.
std::string label(const wxItemContainerImmutable& list, int item) { return list.GetString(item).utf8_string(); }

class ComboBoxesTest : public test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        // When the base test was skipped, no skin folder is set up.
        if (IsSkipped()) return;
        std::filesystem::create_directories(skins.at("flags"));
        // The flag test later deletes unknown.png before asking for a language that has no flag
        // file of its own.
        for (const char* flag : {"de-DE", "FR", "unknown"}) {
            wxImage image(16, 11);
            image.SetRGB(wxRect(0, 0, 16, 11), 200, 10, 10);
            ASSERT_TRUE(image.SaveFile(skins.at(std::string("flags/") + flag + ".png").string(), wxBITMAP_TYPE_PNG));
        }
        vexa::get<common::dialog::wx::CSkinManager>()->setSkinFolder(
            wxFileName::DirName(wxString::FromUTF8(skins.at("").string())));
    }

    vexa::test::CTempFolder skins{"combo-skins"};
};

TEST_F(ComboBoxesTest, LanguageListIsSortedAndSelectsByLanguageAlone) {
    auto* list = new CComboBoxLanguage(frame, wxID_ANY);
    EXPECT_TRUE(list->HasFlag(wxCB_READONLY));
    // One more than the languages: the placeholder at row 0, which carries no client object.
    ASSERT_EQ(list->GetCount(), CLanguageID::getAllLanguages().size() + 1);
    EXPECT_EQ(label(*list, 0), "<Please Select>");
    EXPECT_EQ(list->GetClientObject(0), nullptr);
    // Starting at 2 compares each pair from row 1 on, so the placeholder is left out of the order
    // check.
    for (unsigned int i = 2; i < list->GetCount(); ++i)
        ASSERT_LE(list->GetString(i - 1).ToStdWstring(), list->GetString(i).ToStdWstring()) << i;
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_TRUE(list->getSelectedLanguage().isEmpty());

    list->selectLanguage(tag("de-AT"));
    EXPECT_EQ(list->GetStringSelection(), "German");
    // Selecting by de-AT lands on German, and reading it back gives just the language code: the
    // region is dropped.
    EXPECT_TRUE(list->getSelectedLanguage().equals(CLanguageID(vexa::String("de"), orv_lang::ByISO639_1)));

    list->selectLanguage(CLanguageID());
    EXPECT_EQ(list->GetSelection(), 0);
    // Selecting German first shows that the country-only id below resets an existing choice, not
    // just an empty one.
    list->selectLanguage(tag("de-DE"));
    list->selectLanguage(country("DE"));  // a country only: no language to match
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_TRUE(list->getSelectedLanguage().isEmpty());
}

TEST_F(ComboBoxesTest, CountryListMatchesOnCountryAndRefillsWithoutDoubles) {
    auto* list = new CComboBoxCountry(frame, wxID_ANY);
    // Before fillCountries the list holds only the placeholder.
    EXPECT_EQ(list->GetCount(), 1u);
    // Filling twice still gives one row per country plus the placeholder.
    list->fillCountries();
    list->fillCountries();
    size_t countries = CLanguageID::getAllCountries().size();
    ASSERT_EQ(list->GetCount(), countries + 1);
    for (unsigned int i = 2; i < list->GetCount(); ++i)
        ASSERT_LE(list->GetString(i - 1).ToStdWstring(), list->GetString(i).ToStdWstring()) << i;
    // Every country row has a flag bitmap; the placeholder row is not checked.
    for (unsigned int i = 1; i < list->GetCount(); ++i) ASSERT_TRUE(list->GetItemBitmap(i).IsOk()) << i;

    // "de-DE" names a language and a country; only the country counts.
    list->selectCountry(tag("de-DE"));
    EXPECT_EQ(list->GetStringSelection(), "Germany");
    EXPECT_TRUE(list->getSelectedCountry().equalsCountry(country("DE")));
    EXPECT_FALSE(list->getSelectedCountry().hasLanguageName());
    // A language-only id has no country to match, so the selection falls back to the placeholder
    // and reads back empty.
    list->selectCountry(CLanguageID(vexa::String("de"), orv_lang::ByISO639_1));
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_TRUE(list->getSelectedCountry().isEmpty());

    // Clear keeps the placeholder and selects it.
    list->Clear();
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(list->GetSelection(), 0);
}

TEST_F(ComboBoxesTest, PairListSortsByLanguageThenCountryAndMatchesBoth) {
    auto* list = new CComboBoxLanguageCountry(frame, wxID_ANY);
    for (const char* pair : {"fr-FR", "de-DE", "de-AT", "de-CH"}) list->addLanguage(tag(pair));
    EXPECT_EQ(label(*list, 2), "German - Germany");  // appended as added until fill
    // fill sorts by language, then country; calling it twice leaves the four pairs once each.
    list->fill();
    list->fill();
    ASSERT_EQ(list->GetCount(), 5u);
    EXPECT_EQ(label(*list, 1), "French - France");
    EXPECT_EQ(label(*list, 2), "German - Austria");
    EXPECT_EQ(label(*list, 3), "German - Germany");
    EXPECT_EQ(label(*list, 4), "German - Switzerland");
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_TRUE(list->getSelectedLanguage().isEmpty());
    for (unsigned int i = 1; i < list->GetCount(); ++i) EXPECT_TRUE(list->GetItemBitmap(i).IsOk()) << i;

    list->selectLanguage(tag("de-CH"));
    EXPECT_EQ(list->GetSelection(), 4);
    EXPECT_TRUE(list->getSelectedLanguage().equals(tag("de-CH")));
    // French exists but with France, not Belgium; both parts must match, so nothing is selected.
    list->selectLanguage(tag("fr-BE"));
    EXPECT_EQ(list->GetSelection(), 0);
}

TEST_F(ComboBoxesTest, FlagIndexesAreKeptAndMissingFlagsAskedAgain) {
    CwxImageFlagList flags(16, 16, true, 1);
    // Asking again for the same id returns the same index and adds no second image.
    int german = flags.getFlagIndex(tag("de-DE"));
    EXPECT_GE(german, 0);
    EXPECT_EQ(flags.getFlagIndex(tag("de-DE")), german);
    EXPECT_EQ(flags.GetImageCount(), 1);

    std::filesystem::remove(skins.at("flags/unknown.png"));
    // No file for Italy and no unknown.png: the lookup gives -1.
    EXPECT_EQ(flags.getFlagIndex(tag("it-IT")), -1);
    wxImage image(16, 16);
    ASSERT_TRUE(image.SaveFile(skins.at("flags/IT.png").string(), wxBITMAP_TYPE_PNG));
    // The skin manager keeps what it found missing; a fresh one sees the new file.
    vexa::get<common::dialog::wx::CSkinManager>() = vexa::makeObject<common::dialog::wx::CSkinManager>();
    vexa::get<common::dialog::wx::CSkinManager>()->setSkinFolder(
        wxFileName::DirName(wxString::FromUTF8(skins.at("").string())));
    // The new image gets index 1, so the failed lookup above added nothing to the list.
    EXPECT_EQ(flags.getFlagIndex(tag("it-IT")), 1);
}

TEST_F(ComboBoxesTest, EscapeListSelectsCodecsByExactIdentifier) {
    auto* list = new CComboBoxEscape(frame, wxID_ANY);
    // Four codecs, with the first selected by default.
    ASSERT_EQ(list->GetCount(), 4u);
    EXPECT_EQ(list->GetSelection(), 0);
    auto none = vexa::makeObject<stringcodecs::CStringCodecNone>();
    auto xml = vexa::makeObject<stringcodecs::CStringCodecXml>();
    EXPECT_EQ(list->GetString(3), none->getName());  // no empty " ()" after it
    // A codec with a description is shown as "name (description)".
    EXPECT_EQ(list->GetString(2), xml->getName() + " (" + xml->getDescription() + ")");

    EXPECT_TRUE(list->selectCodec(xml->getId()));
    EXPECT_EQ(list->GetSelection(), 2);
    EXPECT_EQ(list->getSelectedCodec()->getId(), xml->getId());
    // Flips the id's case so it differs from the stored id only in case; the lookup must fail and
    // fall back to row 0.
    wxString otherCase = xml->getId().Upper() == xml->getId() ? xml->getId().Lower() : xml->getId().Upper();
    EXPECT_FALSE(list->selectCodec(otherCase));
    EXPECT_EQ(list->GetSelection(), 0);
}

TEST_F(ComboBoxesTest, FormatAndQuoteListsAnswerTheValueOfTheChosenItem) {
    auto* formats = new CComboBoxFormat(frame, wxID_ANY);
    // With nothing selected the value is empty.
    EXPECT_EQ(formats->getSelectedValue(), "");
    formats->addFormat("key=value", "%key%=%value%");
    formats->addFormat("key: value", "%key%: %value%");
    formats->SetSelection(1);
    EXPECT_EQ(formats->getSelectedValue(), "%key%: %value%");

    auto* quotes = new CComboBoxQuotes(frame, wxID_ANY);
    // Label and value of each quote item, in list order.
    const char* expected[][2] = {{"None", ""}, {"Simple (')", "'"}, {"Double (\")", "\""}};
    ASSERT_EQ(quotes->GetCount(), 3u);
    EXPECT_EQ(quotes->GetSelection(), 0);
    for (int i = 0; i < 3; ++i) {
        quotes->SetSelection(i);
        EXPECT_EQ(quotes->GetStringSelection(), expected[i][0]);
        EXPECT_EQ(quotes->getSelectedValue(), expected[i][1]);
    }
}

}  // namespace
}  // namespace plv::components
