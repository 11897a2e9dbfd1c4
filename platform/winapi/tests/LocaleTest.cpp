/*
 * Tests the locale queries. GetLocaleInfoW answers ISO language and region names for known LCIDs,
 * with its own size and error rules, and GetUserDefaultLocaleName derives a name such as de-DE
 * from LANGUAGE, LC_ALL, LC_MESSAGES and LANG. The two helpers turn the lengths these calls
 * return, which count the null, into strings without the terminator, or nullopt on failure.
 * LocaleEnvironment saves the four variables in SetUp, clears them and restores them in TearDown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/winapi/WinApi.h"

namespace {

std::optional<std::u16string> localeInfo(LCID locale, LCTYPE type) {
    WCHAR buffer[32];
    int n = GetLocaleInfoW(locale, type, buffer, 32);
    if (n <= 0) return std::nullopt;
    // n counts the terminating null, so for de the call returns 3 and the string keeps 2
    // characters.
    return std::u16string(buffer, size_t(n - 1));
}

std::optional<std::u16string> userLocaleName() {
    WCHAR buffer[LOCALE_NAME_MAX_LENGTH];
    int n = GetUserDefaultLocaleName(buffer, LOCALE_NAME_MAX_LENGTH);
    if (n <= 0) return std::nullopt;
    return std::u16string(buffer, size_t(n - 1));
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment : public ::testing::Test {
protected:
    static constexpr const char* variables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (const char* name : variables)
            if (const char* value = std::getenv(name)) saved[name] = value;
        set({});
    }
    void TearDown() override {
        for (const char* name : variables) {
            auto found = saved.find(name);
            if (found == saved.end())
                unsetenv(name);
            else
                setenv(name, found->second.c_str(), 1);
        }
    }
    // Values in the order of `variables`; null leaves a variable unset.
    void set(std::initializer_list<const char*> values) {
        // Walks names and values together. Once the values run out, the remaining variables are
        // unset, so set({}) clears all four.
        const char* const* value = values.begin();
        for (const char* name : variables) {
            if (value != values.end() && *value)
                setenv(name, *value, 1);
            else
                unsetenv(name);
            // value only advances while values remain, so it never moves past end().
            if (value != values.end()) ++value;
        }
    }

    std::map<std::string, std::string> saved;
};

}  // namespace

TEST(Locale, IdsAnswerFromTheTable) {
    struct Case {
        LCID id;
        const char16_t* language;
        const char16_t* region;
    } cases[] = {
        {0x0407, u"de", u"DE"}, {0x0409, u"en", u"US"}, {0x0809, u"en", u"GB"},
        {0x0C0A, u"es", u"ES"}, {0x0422, u"uk", u"UA"}, {0x0453, u"km", u"KH"},
        {0x4809, u"en", u"SG"}, {0x380A, u"es", u"UY"}, {0x2409, u"en", u"029"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(localeInfo(c.id, LOCALE_SISO639LANGNAME), c.language);
        EXPECT_EQ(localeInfo(c.id, LOCALE_SISO3166CTRYNAME), c.region);
    }
}

TEST(Locale, FailuresAndBufferSizes) {
    WCHAR buffer[8];
    SetLastError(0);
    // A null buffer with size 0 asks for the size needed, counting the null. de needs 3, so a
    // buffer of 2 fails and a buffer of 3 succeeds.
    EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_SISO639LANGNAME, nullptr, 0), 3);  // size query
    EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_SISO639LANGNAME, buffer, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_SISO639LANGNAME, buffer, 3), 3);
    EXPECT_EQ(std::u16string(buffer), u"de");

    // An id outside the table and a null buffer with a nonzero size fail as invalid parameters. A
    // type the table does not answer, such as the abbreviated names, fails as invalid flags.
    EXPECT_EQ(GetLocaleInfoW(0x0401 + 0x7C00, LOCALE_SISO639LANGNAME, buffer, 8), 0);  // no such locale
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_SABBREVLANGNAME, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_SABBREVCTRYNAME, buffer, 8), 0);
    EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_SISO639LANGNAME, nullptr, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(LocaleEnvironment, UserLocaleFollowsTheEnvironment) {
    struct Case {
        std::initializer_list<const char*> env;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        std::optional<std::u16string> name;
    } cases[] = {
        {{nullptr, nullptr, nullptr, "de_DE.UTF-8"}, u"de-DE"},
        {{nullptr, nullptr, nullptr, "sr_RS@latin"}, u"sr-RS"},
        {{nullptr, nullptr, nullptr, "pt_br.utf8"}, u"pt-BR"},
        {{nullptr, nullptr, nullptr, "es_419.UTF-8"}, u"es-419"},
        {{nullptr, nullptr, "fr_CA.UTF-8", "de_DE.UTF-8"}, u"fr-CA"},
        {{nullptr, "it_IT", "fr_CA.UTF-8", "de_DE.UTF-8"}, u"it-IT"},
        {{"", "", "", "de_DE"}, u"de-DE"},  // empty counts as unset
        // Preferences: the first with a region stands for the locale.
        {{"de:en_GB:fr_FR", nullptr, nullptr, "de_DE.UTF-8"}, u"en-GB"},
        {{"de:en", nullptr, nullptr, "nl_NL.UTF-8"}, u"nl-NL"},
        // A language without region is a locale name of one part.
        {{nullptr, nullptr, nullptr, "de"}, u"de"},
        // Nothing to go by.
        {{nullptr, nullptr, nullptr, nullptr}, std::nullopt},
        {{nullptr, nullptr, nullptr, "C.UTF-8"}, std::nullopt},
        {{"de_DE", nullptr, nullptr, "POSIX"}, std::nullopt},  // preferences do not apply to the C locale
        {{nullptr, nullptr, nullptr, "d_DE"}, std::nullopt},
        {{nullptr, nullptr, nullptr, "de_DEU"}, std::nullopt},
        {{nullptr, nullptr, nullptr, "de-DE"}, std::nullopt},
        {{nullptr, nullptr, nullptr, "\xc3\xa4\xc3\xa4_DE"}, std::nullopt},
    };
    // set() replaces all four variables every time, so no case inherits values from the case
    // before it.
    for (const Case& c : cases) {
        set(c.env);
        std::string trace;
        // The trace lists all four values so that a failing case can be told apart from the
        // others.
        for (const char* value : c.env) trace += std::string(value ? value : "(unset)") + " ";
        SCOPED_TRACE(trace);
        EXPECT_EQ(userLocaleName(), c.name);
    }
}

TEST_F(LocaleEnvironment, UserDefaultIdsAndLongValues) {
    set({nullptr, nullptr, nullptr, "uk_UA.UTF-8"});
    // Both LOCALE_USER_DEFAULT and LOCALE_SYSTEM_DEFAULT follow the environment here and resolve
    // to uk-UA.
    EXPECT_EQ(localeInfo(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME), u"uk");
    EXPECT_EQ(localeInfo(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO3166CTRYNAME), u"UA");

    WCHAR small[5];
    EXPECT_EQ(GetUserDefaultLocaleName(small, 5), 0);  // "uk-UA" needs 6
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The size query answers 6, one more than the five-character buffer could hold.
    EXPECT_EQ(GetUserDefaultLocaleName(nullptr, 0), 6);

    set({nullptr, nullptr, nullptr, "de"});
    EXPECT_EQ(localeInfo(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME), u"de");
    // A one-part locale name has a language but no region, so the region query fails.
    EXPECT_EQ(localeInfo(LOCALE_USER_DEFAULT, LOCALE_SISO3166CTRYNAME), std::nullopt);

    // Whatever the environment holds, nothing longer than a locale name comes back.
    std::string huge(100000, 'a');
    set({nullptr, nullptr, nullptr, huge.c_str()});
    EXPECT_EQ(userLocaleName(), std::nullopt);
    set({(huge + "_DE").c_str(), nullptr, nullptr, "de_DE"});
    // The over-long preference does not make a locale name, and LANG gives de-DE.
    EXPECT_EQ(userLocaleName(), u"de-DE");
}
