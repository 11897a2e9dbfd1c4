/*
 * Tests CLanguageID: its language and country tables, construction from text by each source kind,
 * and construction from Windows locale ids and primary/sub-language pairs. It also checks the
 * getLCID lookup against a brute-force search over candidate ids, comparisons, combining a
 * language with a country, and detection in file names. The constants and the user default taken
 * from the locale environment variables are covered too. Helpers print null codes as "(null)", and
 * check tag, validity and emptiness together.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "orv_lang/src/orv_lang_manager/LanguageID.h"

using namespace orv_lang;
using vexa::String;

namespace {

// A null code prints as "(null)", so an absent code can be told apart from an empty one.
std::string utf8(const char16_t* text) {
    return text ? String::fromU16(text).toUTF8() : "(null)";
}

std::string tag(const CLanguageID& id) {
    return id.toString().toUTF8();
}

// What a test expects of an ID: its tag, and whether it is valid and empty.
struct Expect {
    const char* tag;
    bool valid;
    bool empty;
};

void check(const CLanguageID& id, const Expect& expected) {
    EXPECT_EQ(tag(id), expected.tag);
    EXPECT_EQ(id.isValid(), expected.valid);
    EXPECT_EQ(id.isEmpty(), expected.empty);
}

// Built once on the first call and shared across tests.
const CLanguageID& german() {
    static const CLanguageID id(u"de", ByISO639_1);
    return id;
}
const CLanguageID& germany() {
    static const CLanguageID id(u"DE", ByISO3166);
    return id;
}

}  // namespace

TEST(LanguageID, TablesHaveTheirRowsInOrder) {
    std::vector<CLanguageID> languages = CLanguageID::getAllLanguages();
    ASSERT_EQ(languages.size(), 485u);
    EXPECT_EQ(utf8(languages.front().getLanguageCode()), "aar");
    // The three-letter code of that row is its second one.
    EXPECT_EQ(utf8(languages[12].getLanguageName()), "Albanian");  // alb/sqi
    EXPECT_EQ(utf8(languages[12].getLanguageCode3()), "sqi");
    EXPECT_EQ(utf8(languages.back().getLanguageCode()), "zza");
    int withCode2 = 0;
    for (const CLanguageID& id : languages) {
        EXPECT_TRUE(id.isValid());
        EXPECT_FALSE(id.hasCountryName());
        EXPECT_TRUE(id.hasLanguageCode());
        // 184 of the 485 rows have a two-letter code.
        withCode2 += id.hasLanguageCode2();
        // Every row is found again by each of its keys.
        EXPECT_TRUE(CLanguageID(id.getLanguageName(), ByLanguageName).equals(id)) << utf8(id.getLanguageName());
        EXPECT_TRUE(CLanguageID(id.getLanguageCode3(), ByISO639_2).equals(id)) << utf8(id.getLanguageName());
    }
    EXPECT_EQ(withCode2, 184);

    std::vector<CLanguageID> countries = CLanguageID::getAllCountries();
    ASSERT_EQ(countries.size(), 247u);
    EXPECT_EQ(utf8(countries.front().getCountryCode()), "AF");
    EXPECT_EQ(utf8(countries[245].getCountryCode()), "ZM");
    EXPECT_EQ(utf8(countries[244].getCountryCode()), "YU");
    EXPECT_EQ(utf8(countries[243].getCountryCode()), "YE");
    for (const CLanguageID& id : countries) {
        EXPECT_TRUE(id.isValid());
        EXPECT_FALSE(id.hasLanguageName());
        EXPECT_TRUE(CLanguageID(id.getCountryName(), ByCountryName).equals(id)) << utf8(id.getCountryName());
    }
    // Names come out as stored in the table, capitals and punctuation included.
    EXPECT_EQ(utf8(CLanguageID(u"CI", ByISO3166).getCountryName()), "C\xc3\xb4te D'Ivoire");
    EXPECT_EQ(utf8(CLanguageID(u"KP", ByISO3166).getCountryName()), "Korea, Democratic People'S Republic Of");
    EXPECT_EQ(utf8(CLanguageID(u"VI", ByISO3166).getCountryName()), "Virgin Islands, U.S.");
    EXPECT_EQ(utf8(CLanguageID(u"MF", ByISO3166).getCountryName()), "Saint Martin");
    EXPECT_EQ(utf8(CLanguageID(u"nl", ByISO639_1).getLanguageName()), "Dutch; Flemish");
}

TEST(LanguageID, ConstructionFromText) {
    // Names and codes match ignoring case, except ByISO3166, which takes only upper-case country
    // codes. ByISO639_1 takes only two letters. ByISO639_2 takes the full ger/deu field or its
    // second code alone, and the range qaa-qtz gives qtz. ByLanguageName needs the whole name. A
    // tag must have exactly a language and a country: parts are normalised, a three-letter
    // language shows as its two-letter code when it has one, and extra dashes are dropped. An
    // unknown country keeps the language but makes the ID invalid; an unknown language or a failed
    // lookup leaves an empty, invalid ID.
    struct Case {
        const char16_t* text;
        ELanguageIDSource mode;
        Expect expected;
    } cases[] = {
        {u"", ByLanguageTag, {"", false, true}},
        {u"", ByISO639_1, {"", false, true}},
        {u"German", ByLanguageName, {"de", true, false}},
        {u"dutch; flemish", ByLanguageName, {"nl", true, false}},
        {u"Dutch", ByLanguageName, {"", false, true}},
        {u"de", ByISO639_1, {"de", true, false}},
        {u"DE", ByISO639_1, {"de", true, false}},
        {u"deu", ByISO639_1, {"", false, true}},
        {u"ger/deu", ByISO639_2, {"de", true, false}},
        {u"GER/DEU", ByISO639_2, {"de", true, false}},
        {u"deu", ByISO639_2, {"de", true, false}},  // the code getLanguageCode hands out
        {u"ger", ByISO639_2, {"", false, true}},
        {u"eng", ByISO639_2, {"en", true, false}},
        {u"qaa-qtz", ByISO639_2, {"qtz", true, false}},
        {u"germany", ByCountryName, {"DE", true, false}},
        {u"c\u00f4te d'ivoire", ByCountryName, {"CI", true, false}},
        {u"DE", ByISO3166, {"DE", true, false}},
        {u"de", ByISO3166, {"", false, true}},
        {u"de-DE", ByLanguageTag, {"de-DE", true, false}},
        {u"DE-de", ByLanguageTag, {"de-DE", true, false}},
        {u"deu-DE", ByLanguageTag, {"de-DE", true, false}},
        {u"-de--DE-", ByLanguageTag, {"de-DE", true, false}},
        {u"ace-ID", ByLanguageTag, {"ace-ID", true, false}},
        {u"de", ByLanguageTag, {"", false, true}},
        {u"ger-DE", ByLanguageTag, {"", false, true}},
        {u"de-DE-x", ByLanguageTag, {"", false, true}},
        {u"de-XX", ByLanguageTag, {"de", false, false}},  // keeps its language, invalid
        {u"xx-DE", ByLanguageTag, {"", false, true}},
        {u"de-DE", ByLCID, {"", false, true}},
        {u"de-DE", ELanguageIDSource(9), {"", false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text) + " mode " + std::to_string(c.mode));
        check(CLanguageID(c.text, c.mode), c.expected);
    }
}

// 1031 is 0x0407: primary 7 plus sub-language 1 times 1024, the same split ByLangID takes below.
TEST(LanguageID, ConstructionFromLocaleIds) {
    struct Case {
        int32_t lcid;
        Expect expected;
    } cases[] = {
        {1031, {"de-DE", true, false}},
        {0x0809, {"en-GB", true, false}},
        {0x0C0A, {"es-ES", true, false}},
        {0x0453, {"km-KH", true, false}},
        {0x4809, {"en-SG", true, false}},
        {0x2409, {"en", false, false}},  // English (Caribbean): a region the country table lacks
        {999, {"", false, true}},
        {-1, {"", false, true}},
        // An id no locale has names no language at all.
        {5000, {"", false, true}},
        {0x7FFF, {"", false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lcid);
        check(CLanguageID(c.lcid, ByLCID), c.expected);
    }
    // A number with a text-source mode gives an empty ID.
    check(CLanguageID(1031, ByLanguageTag), {"", false, true});

    // (7, 1) is 7 + 1 * 1024 = 1031, and (9, 2) is 9 + 2048 = 2057 = 0x0809, the locale ids of the
    // cases above.
    check(CLanguageID(7, 1, ByLangID), {"de-DE", true, false});
    check(CLanguageID(9, 2, ByLangID), {"en-GB", true, false});
    // A pair with ByLCID, which takes a single id, gives an empty ID.
    check(CLanguageID(7, 1, ByLCID), {"", false, true});
    // Numbers from files: a negative sub-language, and values whose product
    // does not fit, give nothing (and no overflow).
    check(CLanguageID(1023, -1, ByLangID), {"", false, true});
    check(CLanguageID(INT_MAX, INT_MAX, ByLangID), {"", false, true});
    check(CLanguageID(INT_MIN, INT_MIN, ByLangID), {"", false, true});
}

TEST(LanguageID, LocaleIdsFoundOnDemand) {
    CLanguageID fromId(1031, ByLCID);
    EXPECT_EQ(fromId.getLCID(), 1031);
    EXPECT_EQ(fromId.getPrimaryLanguage(), 7);
    EXPECT_EQ(fromId.getSubLanguage(), 1);

    // getLCID works back from the tag: de-CH is 7 + 2 * 1024 = 2055, and km-KH is 83 + 1024 =
    // 1107. de-AF has no locale that pairs the two, so it gets -1.
    struct Case {
        CLanguageID id;
        int32_t lcid;
    } cases[] = {
        {CLanguageID(u"de-DE", ByLanguageTag), 1031},
        {CLanguageID(u"de-CH", ByLanguageTag), 2055},
        {CLanguageID(u"en-US", ByLanguageTag), 1033},
        {CLanguageID(u"es-ES", ByLanguageTag), 1034},  // the lowest sub-language of the primary wins
        {CLanguageID(u"km-KH", ByLanguageTag), 1107},
        {CLanguageID(u"de-AF", ByLanguageTag), -1},
        {german(), -1},  // every German locale has a country
        {germany(), -1},
        {CLanguageID(u"ace", ByISO639_2), -1},
        {CLanguageID(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tag(c.id));
        EXPECT_EQ(c.id.getLCID(), c.lcid);
        EXPECT_EQ(c.id.getLCID(), c.lcid);  // the cached or repeated answer is the same
    }
    // A language without a locale id reports primary 1023 and sub -1, the pair that ByLangID turns
    // into an empty ID.
    EXPECT_EQ(german().getPrimaryLanguage(), 1023);
    EXPECT_EQ(german().getSubLanguage(), -1);
}

// getLCID answers what trying every candidate id (primary 1-101, sub 1-20) in
// order gives: the highest fitting primary with its lowest fitting sub.
TEST(LanguageID, LocaleIdsMatchTheCandidateSearch) {
    // 2020 candidates: primary p with sub s gives id p + s * 1024, at index (p - 1) * 20 + s - 1.
    std::vector<CLanguageID> candidates;
    std::vector<int32_t> ids;
    for (int32_t primary = 1; primary <= 101; ++primary)
        for (int32_t sub = 1; sub <= 20; ++sub) {
            ids.push_back(primary + sub * 1024);
            candidates.emplace_back(ids.back(), ByLCID);
        }
    auto search = [&](const CLanguageID& id) {
        int32_t found = -1;
        for (size_t i = 0; i < candidates.size(); ++i) {
            const CLanguageID& candidate = candidates[i];
            if (candidate.isEmpty()) continue;  // no locale
            // A country fits when neither names one, or when both name the same one.
            bool countryFits = !candidate.hasCountryName() ? !id.hasCountryName() : candidate.equalsCountry(id);
            if (candidate.equalsLanguage(id) && countryFits) {
                found = ids[i];
                // ids[i] >> 10 is the sub, since primaries stay below 1024. For primary 7, sub 1
                // sits at index 120; i becomes 139, and the loop's ++ reaches 140, which is
                // primary 8, sub 1. Later primaries overwrite found.
                i += 20 - (ids[i] >> 10);  // on to the next primary
            }
        }
        return found;
    };

    // Checks every language row, every candidate, the neutral ID and a country-only ID.
    std::vector<CLanguageID> ids_to_check = CLanguageID::getAllLanguages();
    for (const CLanguageID& candidate : candidates) ids_to_check.push_back(candidate);
    ids_to_check.push_back(CLanguageID());
    ids_to_check.push_back(germany());
    int found = 0;
    for (const CLanguageID& id : ids_to_check) {
        SCOPED_TRACE(tag(id));
        int32_t expected = search(id);
        EXPECT_EQ(id.getLCID(), expected);
        found += expected >= 0;
    }
    // More than 150 of them must have a locale id, so the comparison covers more than -1 answers.
    EXPECT_GT(found, 150);
}

TEST(LanguageID, NeutralEmptyAndComparisons) {
    CLanguageID neutral;
    check(neutral, {"", true, true});
    EXPECT_TRUE(neutral.equals(CLanguageID()));
    EXPECT_TRUE(neutral.equals(kLanguageNeutral()));
    EXPECT_FALSE(neutral.equals(german()));
    EXPECT_EQ(neutral.compare(german()), 1);
    EXPECT_EQ(neutral.compare(CLanguageID()), 0);

    // equalsLanguage and equalsCountry each look at one half; equals needs both.
    CLanguageID germanInGermany(u"de-DE", ByLanguageTag);
    EXPECT_TRUE(germanInGermany.equalsLanguage(german()));
    EXPECT_FALSE(germanInGermany.equals(german()));
    EXPECT_TRUE(germanInGermany.equalsCountry(germany()));
    EXPECT_FALSE(german().equalsLanguage(germany()));
    // Validity takes no part.
    EXPECT_TRUE(CLanguageID(u"de-XX", ByLanguageTag).equals(german()));
    EXPECT_EQ(germanInGermany.getLanguageName(), german().getLanguageName());  // one row, one pointer
}

TEST(LanguageID, CodesAndTags) {
    EXPECT_EQ(utf8(german().getLanguageCode3()), "deu");
    EXPECT_EQ(utf8(german().getLanguageCode()), "deu");
    EXPECT_EQ(utf8(german().getLanguageCode2()), "de");
    EXPECT_EQ(utf8(german().getLanguageName()), "German");
    // An absent country code is a null pointer, printed "(null)", while a missing two-letter
    // language code below comes out empty.
    EXPECT_EQ(utf8(german().getCountryCode()), "(null)");
    CLanguageID reserved(u"qaa-qtz", ByISO639_2);
    EXPECT_EQ(utf8(reserved.getLanguageCode3()), "qtz");
    EXPECT_EQ(utf8(reserved.getLanguageName()), "Reserved for local use");
    CLanguageID achinese(u"Achinese", ByLanguageName);
    EXPECT_FALSE(achinese.hasLanguageCode2());
    EXPECT_EQ(utf8(achinese.getLanguageCode2()), "");
    EXPECT_TRUE(achinese.hasLanguageCode());

    EXPECT_EQ(tag(CLanguageID(u"de-DE", ByLanguageTag)), "de-DE");
    // Combining Achinese with Indonesia puts its three-letter code in the tag, as it has no
    // two-letter one.
    EXPECT_EQ(tag(CLanguageID(achinese, CLanguageID(u"ID", ByISO3166), ByLanguageTag)), "ace-ID");
    // The tag of a country-only ID is the country code; that of a language-only ID is the language
    // code.
    EXPECT_EQ(tag(germany()), "DE");
    EXPECT_EQ(tag(achinese), "ace");
    EXPECT_EQ(tag(CLanguageID()), "");

    EXPECT_FALSE(german().hasCountry());
    EXPECT_FALSE(german().hasCountryName());
    EXPECT_TRUE(germany().hasCountryNameText());
}

TEST(LanguageID, Combine) {
    check(CLanguageID(german(), germany(), ByLanguageTag), {"de-DE", true, false});
    // An invalid country keeps the pointers of both and makes the result invalid.
    CLanguageID invalidCountry(u"fr-XX", ByLanguageTag);
    CLanguageID combined(german(), invalidCountry, ByLanguageTag);
    check(combined, {"de", false, false});
    CLanguageID withCountry(u"de-XX", ByLanguageTag);
    // The invalid first input keeps the result invalid, though its country is replaced by France.
    check(CLanguageID(withCountry, CLanguageID(u"fr-FR", ByLanguageTag), ByLanguageTag), {"de-FR", false, false});
    // ByLCID as the mode gives an empty ID.
    check(CLanguageID(german(), germany(), ByLCID), {"", false, true});

    CLanguageID self = german();
    // With self as both target and language source, the result still takes its language from self.
    self.combine(self, germany(), ByLanguageTag);
    check(self, {"de-DE", true, false});
}

TEST(LanguageID, FromFileName) {
    struct Case {
        const char16_t* name;
        Expect expected;
    } cases[] = {
        {u"Setup_de-DE.txt", {"de-DE", true, false}},
        {u"readme_DE.txt", {"DE", true, false}},  // an upper-case country code outranks the language
        {u"readme_de.txt", {"de", true, false}},
        {u"readme_eng.txt", {"en", true, false}},
        {u"readme_deu.txt", {"de", true, false}},
        {u"readme_ger.txt", {"", true, true}},
        {u"readme.txt", {"", true, true}},
        {u"", {"", true, true}},
        {u"de-DE.dic", {"de-DE", true, false}},
        {u"de-de.pvdict", {"de-DE", true, false}},
        {u"de-DE-frami.dic", {"", true, true}},
        {u"uk-UA", {"uk-UA", true, false}},
        {u"\u00dcbersicht_fr.txt", {"fr", true, false}},  // letters beyond ASCII separate tokens
        // "de-XX" settles the tag slot with an invalid ID, so France wins.
        {u"Setup_de-XX_fr-FR.txt", {"FR", true, false}},
    };
    // A name with no language leaves the ID valid and empty, unlike a failed constructor. Neither
    // ger nor a tag followed by a further dash part (de-DE-frami) is taken. A three-letter code
    // such as eng or deu gives its two-letter form, and a lower-case country after a language
    // (de-de) is read as a tag.
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.name));
        check(CLanguageID::fromFileName(c.name), c.expected);
    }
}

TEST(LanguageID, FromLongFileNames) {
    // Names from outside can be of any length; the detection stays linear.
    std::u16string dashes(200000, u'-');
    std::u16string pairs;
    for (int i = 0; i < 100000; ++i) pairs += u"xq-";
    check(CLanguageID::fromFileName(String::fromU16(dashes + u"de-DE.txt")), {"de-DE", true, false});
    // 100000 pairs of xq- (300000 units) hold no code, and a final de is still found.
    check(CLanguageID::fromFileName(String::fromU16(pairs + u"txt")), {"", true, true});
    check(CLanguageID::fromFileName(String::fromU16(pairs + u"de")), {"de", true, false});
    // 300000 letters with no separator form one token and no code.
    check(CLanguageID::fromFileName(String::fromU16(std::u16string(300000, u'x'))), {"", true, true});
}

TEST(LanguageID, Constants) {
    check(kLanguageDeDE(), {"de-DE", true, false});
    check(kLanguageEnGB(), {"en-GB", true, false});
    check(kLanguageEnUS(), {"en-US", true, false});
    check(kLanguageEsES(), {"es-ES", true, false});
    check(kLanguageUkUA(), {"uk-UA", true, false});
    check(kLanguageNeutral(), {"", true, true});
    // Each constant is one object, returned by reference on every call.
    EXPECT_EQ(&kLanguageEnUS(), &kLanguageEnUS());
}

TEST(LanguageID, UserDefaultFromTheEnvironment) {
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved;
    // All four are saved and unset, so LANG, set below, is the only one present.
    for (const char* name : names) {
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        unsetenv(name);
    }
    // The underscore splits language and country, and the encoding after the dot is dropped:
    // de_AT.UTF-8 gives de-AT.
    setenv("LANG", "de_AT.UTF-8", 1);
    check(CLanguageID::getUserDefault(), {"de-AT", true, false});
    setenv("LANG", "de.UTF-8", 1);  // one part
    check(CLanguageID::getUserDefault(), {"", false, true});
    setenv("LANG", "C", 1);
    check(CLanguageID::getUserDefault(), {"", false, true});
    unsetenv("LANG");
    // Only variables that had a value are restored; the rest stay unset.
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
}
