/*
 * Checks CLocale parsing in its strict and lenient forms, the codes and names filled from its
 * tables, equality, and the text form seen through the framework interface. In the expectations,
 * "(null)" means no locale at all, while an empty string is a locale whose text form is empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "formats/resource/Locale.h"

using parlavo::resource::CLocale;
using vexa::P;
using vexa::String;

namespace {

// The text form, or "(null)" when there is no locale.
std::string textOf(const P<CLocale>& locale) {
    return locale ? locale->toString().toUTF8() : "(null)";
}

}  // namespace

// Strict parsing accepts -, _, a space or nothing between a lowercase language and an uppercase
// country. Lenient parsing also takes "DE-de" and "de-de" as "de-DE". Both refuse an empty input,
// a doubled separator, a three-letter country, a one-letter language and a digit between the
// parts, and both turn "deu-AT" into "de-AT".
TEST(Locale, ParsesStrictlyAndLeniently) {
    struct Case {
        const char* input;
        const char* strict;
        const char* lenient;
    } cases[] = {
        {"en-US", "en-US", "en-US"},
        {"de_DE", "de-DE", "de-DE"},
        {"de DE", "de-DE", "de-DE"},
        {"deDE", "de-DE", "de-DE"},
        {"de", "de", "de"},
        {"US", "(null)", ""},  // leniently a language that the tables do not know
        {"-US", "(null)", "(null)"},
        {"DE-de", "(null)", "de-DE"},
        {"de-de", "(null)", "de-DE"},
        {"deu-AT", "de-AT", "de-AT"},
        {"ace-ID", "ace-ID", "ace-ID"},
        {"xx-YY", "", ""},
        {"", "(null)", "(null)"},
        {"de--DE", "(null)", "(null)"},
        {"de-DEU", "(null)", "(null)"},
        {"d-DE", "(null)", "(null)"},
        {"de1DE", "(null)", "(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Each input runs through both parsers under one trace, so a failure names the input.
        EXPECT_EQ(textOf(CLocale::fromString(String::fromUTF8(c.input))), c.strict);
        EXPECT_EQ(textOf(CLocale::fromStringLenient(String::fromUTF8(c.input))), c.lenient);
    }
}

TEST(Locale, FillsCodesAndNamesFromTheTables) {
    struct Case {
        const char* language;
        const char* country;
        const char* code;
        const char* code3;
        const char* languageName;
        const char* countryCode;
        const char* countryName;
    } cases[] = {
        {"en", "US", "en", "eng", "English", "US", "United States"},
        {"EN", "us", "en", "eng", "English", "US", "United States"},
        {"de", nullptr, "de", "deu", "German", "", ""},
        // A three-letter code of a language with a two-letter one is normalised.
        {"deu", "CH", "de", "deu", "German", "CH", "Switzerland"},
        // Without a two-letter code the three-letter code stands for both.
        {"ace", nullptr, "ace", "ace", "Achinese", "", ""},
        // What the tables do not know leaves its part empty.
        {"xx", "YY", "", "", "", "", ""},
        {"de", "YY", "de", "deu", "German", "", ""},
        {"germ", "DE", "", "", "", "DE", "Germany"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Letter case of the input does not matter: "EN" and "us" give the codes "en" and "US".
        P<CLocale> locale = c.country ? vexa::makeObject<CLocale>(String::fromUTF8(c.language), String(c.country))
                                      : vexa::makeObject<CLocale>(String::fromUTF8(c.language));
        // Every case is checked again on a copy made by the copy constructor, so copying keeps the
        // codes and names found.
        for (const P<CLocale>& each : {locale, vexa::makeObject<CLocale>(*locale)}) {
            EXPECT_EQ(each->getLanguageCode().toUTF8(), c.code);
            EXPECT_EQ(each->getLanguageCode3().toUTF8(), c.code3);
            EXPECT_EQ(each->getLanguageName().toUTF8(), c.languageName);
            EXPECT_EQ(each->getCountryCode().toUTF8(), c.countryCode);
            EXPECT_EQ(each->getCountryName().toUTF8(), c.countryName);
        }
    }
}

TEST(Locale, EqualsComparesTheCodes) {
    P<CLocale> german = CLocale::fromString(String("de-DE"));
    // "DEU-de" parsed leniently equals "de-DE". A locale without a country differs from one with
    // it, and null is never equal.
    EXPECT_TRUE(german->equals(CLocale::fromStringLenient(String("DEU-de")).get()));
    EXPECT_FALSE(german->equals(CLocale::fromString(String("de-AT")).get()));
    EXPECT_FALSE(german->equals(CLocale::fromString(String("de")).get()));
    EXPECT_FALSE(german->equals(nullptr));
    // Two locales the tables do not know are alike.
    EXPECT_TRUE(vexa::makeObject<CLocale>(String("xx"))->equals(vexa::makeObject<CLocale>(String("yy")).get()));
}

TEST(Locale, TextFormIsTheFrameworkText) {
    P<CLocale> locale = CLocale::fromString(String("pt-BR"));
    String text;
    // The locale is reached through IBase, so the check covers the framework's toString(String&)
    // form.
    static_cast<vexa::IBase*>(locale.get())->toString(text);
    EXPECT_EQ(text.toUTF8(), "pt-BR");
}
