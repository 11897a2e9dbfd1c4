/*
 * Tests the number parsers and printers: parseInt, parseUInt, parseInt64 and parseUInt64 accept
 * only the whole text in the given base or throw a CParseError, and reject values outside their
 * type, while parseIntOr returns a fallback instead of throwing. parseDouble accepts a restricted
 * decimal grammar and doubleToString prints the %g form, both unaffected by the process LC_NUMERIC
 * locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "framework/core/Errors.h"
#include "framework/core/Number.h"

using namespace vexa;

TEST(Number, ParseIntAcceptsTheWholeTextOnly) {
    struct Row {
        const char16_t* text;
        int32_t base;
        int32_t value;
    };
    for (const Row& row :
         {Row{u"-17", 10, -17}, Row{u"+5", 10, 5}, Row{u"ff", 16, 255}, Row{u"FF", 16, 255}, Row{u"007", 10, 7},
          Row{u"2147483647", 10, INT32_MAX}, Row{u"-2147483648", 10, INT32_MIN}, Row{u"7fffffff", 16, INT32_MAX}}) {
        EXPECT_EQ(parseInt(String(row.text), row.base), row.value) << String(row.text);
    }
    // Whitespace on either side, a lone sign, a 0x prefix and a non-ASCII digit are all refused.
    for (const char16_t* bad : {u"12a", u"", u"+", u"-", u" 5", u"5 ", u"0x10", u"\uff15"}) {
        try {
            parseInt(String(bad), 10);
            ADD_FAILURE() << String(bad);
        } catch (const CParseError& error) {
            EXPECT_EQ(error.getMessage(), String("Error parsing integer."));
            EXPECT_EQ(error.getName(), String("Parse error"));
        }
    }
}

// A value outside the result type is an error, never a silent wrap-around.
TEST(Number, OverflowIsAParseError) {
    // 4294967297 is 2^32 + 1, whose low 32 bits alone would read as 1.
    for (const char16_t* text : {u"4294967297", u"2147483648", u"-2147483649", u"99999999999999999999"})
        EXPECT_THROW(parseInt(String(text), 10), CParseError) << String(text);
    // ffffffff is above INT32_MAX, so only the unsigned parser accepts it.
    EXPECT_THROW(parseInt(String(u"ffffffff"), 16), CParseError);
    EXPECT_EQ(parseUInt(String(u"ffffffff"), 16), 0xFFFFFFFFu);
    EXPECT_THROW(parseUInt(String(u"100000000"), 16), CParseError);
    EXPECT_EQ(parseInt64(String(u"-9223372036854775808"), 10), std::numeric_limits<int64_t>::min());
    EXPECT_THROW(parseInt64(String(u"9223372036854775808"), 10), CParseError);
    EXPECT_EQ(parseUInt64(String(u"18446744073709551615"), 10), std::numeric_limits<uint64_t>::max());
    EXPECT_THROW(parseUInt64(String(u"18446744073709551616"), 10), CParseError);
}

TEST(Number, UnsignedFormsTakeNoSignAndParseIntOrFallsBack) {
    EXPECT_THROW(parseUInt(String(u"-1"), 10), CParseError);
    EXPECT_THROW(parseUInt64(String(u"+1"), 10), CParseError);
    EXPECT_EQ(parseIntOr(String(u"x"), 7, 10), 7);
    EXPECT_EQ(parseIntOr(String(u"9"), 7, 10), 9);
    // An overflowing value also takes the fallback.
    EXPECT_EQ(parseIntOr(String(u"99999999999"), 7, 10), 7);
}

TEST(Number, IsDigits) {
    EXPECT_FALSE(isDigits(String(u"")));
    EXPECT_TRUE(isDigits(String(u"0123")));
    EXPECT_FALSE(isDigits(String(u"12a")));
    EXPECT_FALSE(isDigits(String(u"-1")));
}

TEST(Number, IntegersPrintInDecimal) {
    EXPECT_EQ(intToString(-17), String("-17"));
    EXPECT_EQ(intToString(INT32_MIN), String("-2147483648"));
    EXPECT_EQ(int64ToString(std::numeric_limits<int64_t>::min()), String("-9223372036854775808"));
    EXPECT_EQ(int64ToString(0), String("0"));
}

TEST(Number, ParseDoubleGrammar) {
    struct Row {
        const char16_t* text;
        double value;
    };
    for (const Row& row :
         {Row{u"2.5", 2.5}, Row{u"0", 0}, Row{u"-2", -2}, Row{u"+2", 2}, Row{u".5", 0.5}, Row{u"5.", 5},
          Row{u"1e10", 1e10}, Row{u"1E-3", 1e-3}, Row{u"1d2", 100}, Row{u"1D+2", 100}, Row{u"1e", 1}, Row{u"-1e+", -1},
          Row{u"1e400", HUGE_VAL}, Row{u"-1e400", -HUGE_VAL}, Row{u"1e-400", 0}}) {
        EXPECT_EQ(parseDouble(String(row.text)), row.value) << String(row.text);
    }
    for (const char16_t* bad :
         {u"2.5x", u"inf", u"nan", u"0x1p3", u"1,5", u" 1", u"\t1", u"1 ", u"", u".", u"-", u"e5", u"1e5e"}) {
        try {
            parseDouble(String(bad));
            ADD_FAILURE() << String(bad);
        } catch (const CParseError& error) {
            EXPECT_EQ(error.getMessage(), String("Error parsing floating point value."));
        }
    }
}

// The process locale (which the toolkit may set) changes neither direction.
TEST(Number, DoublesIgnoreTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    // Both locales use a comma as decimal separator, so the checks below would notice if parsing
    // or printing followed the locale.
    bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    EXPECT_EQ(parseDouble(String(u"2.5")), 2.5);
    EXPECT_THROW(parseDouble(String(u"2,5")), CParseError);
    EXPECT_EQ(doubleToString(2.5), String("2.5"));
    // The locale is restored before the final check, so a missing locale fails the test without
    // leaving the process switched.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(switched) << "no German or French locale installed (scripts/test makes one)";
}

TEST(Number, DoubleToStringIsThePercentGForm) {
    struct Row {
        double value;
        const char* text;
    };
    // %g keeps six significant digits and switches to an exponent when it is below -4 or at least
    // 6: 100000 stays fixed, 1e6 becomes 1e+06, 1234567 rounds to 1.23457e+06, and 0.00001 becomes
    // 1e-05.
    for (const Row& row : {Row{2.5, "2.5"}, Row{100000, "100000"}, Row{1e6, "1e+06"}, Row{1234567, "1.23457e+06"},
                           Row{0.0001, "0.0001"}, Row{0.00001, "1e-05"}, Row{-0.5, "-0.5"}, Row{0, "0"}}) {
        EXPECT_EQ(doubleToString(row.value), String(row.text)) << row.text;
    }
}
