/*
 * Tests CStringFormat, which takes a printf-style format and then receives arguments one at a time
 * through doInt, doDouble, doChar or doString, each filling the next field. A * width or precision
 * consumes an integer argument before the field's own value. getResult gives the text only after
 * every field has its argument. Malformed formats and mismatched arguments throw CInvalidArgError
 * naming the method that found them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/StringFormat.h"

using namespace vexa;

namespace {

// One argument to push; kind picks which of i, d or s is read.
struct Arg {
    enum Kind { signedInt, unsignedInt, floating, character, text } kind;
    int64_t i = 0;
    double d = 0;
    const char16_t* s = nullptr;

    // doInt's second argument tells whether the value is signed.
    void pushTo(CStringFormat& f) const {
        switch (kind) {
            case signedInt:
                f.doInt(i, true);
                break;
            case unsignedInt:
                f.doInt(i, false);
                break;
            case floating:
                f.doDouble(d);
                break;
            case character:
                f.doChar(unsigned(i));
                break;
            case text:
                f.doString(String(s));
                break;
        }
    }
};

// I, U, D, C and S build arguments of each kind; C feeds doChar, yet under %d it prints its code,
// 65 for A.
Arg I(int64_t v) {
    return Arg{Arg::signedInt, v};
}
// An unsigned 32-bit argument, zero-extended.
Arg U(uint32_t v) {
    // Zero extension makes 0xFFFFFFFF print as 4294967295 under %d rather than -1.
    return Arg{Arg::unsignedInt, int64_t(v)};
}
Arg D(double v) {
    return Arg{Arg::floating, 0, v};
}
Arg C(unsigned v) {
    return Arg{Arg::character, int64_t(v)};
}
Arg S(const char16_t* v) {
    return Arg{Arg::text, 0, 0, v};
}

// Pushes the arguments in order, so they must line up with the fields and any * widths.
std::u16string formatted(const char16_t* format, const std::vector<Arg>& args) {
    CStringFormat f{String(format)};
    for (const Arg& a : args) a.pushTo(f);
    return f.getResult().toU16();
}

struct Row {
    const char16_t* format;
    std::vector<Arg> args;
    const char16_t* expected;
};

TEST(StringFormat, Fields) {
    const double inf = std::numeric_limits<double>::infinity();
    // %X of -42 gives sixteen hex digits, so integers are formatted at 64 bits; %*s accepts a
    // character as its width; %.0e of 15 rounds 1.5e1 to 2e+01; %08f of minus infinity pads with
    // spaces, not zeros.
    const Row rows[] = {
        {u"100%%", {}, u"100%"},
        {u"a%%b%%%d", {I(1)}, u"a%b%1"},
        {u"no fields", {}, u"no fields"},
        {u"%d.%d.%d.%d", {I(1), I(2), I(3), I(4)}, u"1.2.3.4"},
        // Integers are formatted by the formatter itself.
        {u"%*d", {I(5), I(42)}, u"   42"},
        {u"%*d|", {I(-5), I(42)}, u"42|"},  // a negative width is 0, not left alignment
        {u"%.0d", {I(0)}, u""},
        {u"%5.3d", {I(7)}, u"  007"},
        {u"%08X", {U(0xBEEF)}, u"0000BEEF"},
        {u"%X", {I(-42)}, u"FFFFFFFFFFFFFFD6"},
        {u"%x %o", {I(255), I(8)}, u"ff 10"},
        {u"%#x %#o %#X", {I(0), I(8), I(255)}, u"0x0 010 0XFF"},
        {u"%#06x", {I(255)}, u"0x00ff"},
        {u"%5d", {I(-42)}, u"   -42"},  // the sign is not counted in the width
        {u"%05d", {I(-42)}, u"-00042"},
        {u"%+05d", {I(42)}, u"+00042"},
        {u"% d|%-5d|", {I(42), I(42)}, u" 42|42   |"},
        {u"%u", {I(-1)}, u"-1"},
        {u"%d", {U(0xFFFFFFFF)}, u"4294967295"},
        {u"%lld %I64d %hu %lu %hhd %zd", {I(1), I(2), I(3), I(4), I(5), I(6)}, u"1 2 3 4 5 6"},
        {u"%d", {C('A')}, u"65"},
        {u"%*s", {C(4), S(u"ab")}, u"  ab"},
        // Strings: cut to the precision and then never filled.
        {u"%-05s", {S(u"ab")}, u"ab000"},
        {u"%05s", {S(u"ab")}, u"000ab"},
        {u"%10.3s", {S(u"abcdef")}, u"abc"},
        {u"%5s|%-5s|", {S(u"ab"), S(u"ab")}, u"   ab|ab   |"},
        {u"%.2s", {S(u"\u00e9\u20acx")}, u"\u00e9\u20ac"},
        {u"%.*s", {I(1), S(u"xyz")}, u"x"},
        // Characters below 0x80 as the C library prints them; others as strings.
        {u"%c%C", {C('a'), C('b')}, u"ab"},
        {u"%3c|%-3c|%03c", {C('a'), C('a'), C('a')}, u"  a|a  |  a"},
        {u"%c", {C(0xE9)}, u"\u00e9"},
        {u"%03c", {C(0x20AC)}, u"00\u20ac"},
        {u"%c", {I('z')}, u"z"},
        // Floating point, never in the process locale.
        {u"%f", {D(3.14159)}, u"3.141590"},
        {u"%.2f", {D(-3.14159)}, u"-3.14"},
        {u"% 08.2f", {D(-3.14159)}, u"-0003.14"},
        {u"%-+8.1f|", {D(2.25)}, u"+2.2    |"},
        {u"%010.3E", {D(-1.5e10)}, u"-1.500E+10"},
        {u"%#.3g", {D(100.0)}, u"100."},
        {u"%#g", {D(1.5)}, u"1.50000"},
        {u"%.0e", {D(15.0)}, u"2e+01"},
        {u"%g %g %g", {D(0.0001), D(1e-5), D(123456789.0)}, u"0.0001 1e-05 1.23457e+08"},
        {u"%e", {D(0.0)}, u"0.000000e+00"},
        {u"%#.0f %#.0e", {D(3.0), D(2.0)}, u"3. 2.e+00"},
        {u"%G|%08f", {D(inf), D(-inf)}, u"INF|    -inf"},
        {u"%.1f", {I(3)}, u"3.0"},
        {u"%.1f", {U(0xFFFFFFFF)}, u"4294967295.0"},
        {u"%g", {D(100000.0)}, u"100000"},
        {u"%g", {D(1000000.0)}, u"1e+06"},
    };
    // Streaming the format names the failing row in the test output.
    for (const Row& row : rows) EXPECT_EQ(formatted(row.format, row.args), row.expected) << String(row.format);
}

// Tries locale names until setlocale accepts one; in such a locale the C library would write 1,5,
// so the dot shows the formatter ignores it.
TEST(StringFormat, NumbersIgnoreTheProcessLocale) {
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    std::string restore = saved ? saved : "C";
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    EXPECT_EQ(formatted(u"%.1f %g %e", {D(1.5), D(2.5), D(0.5)}), u"1.5 2.5 5.000000e-01");
    // Restored before the final check so later tests run in the saved locale either way.
    std::setlocale(LC_NUMERIC, restore.c_str());
    EXPECT_TRUE(switched) << "no German or French locale installed (scripts/test makes one)";
}

// The argument text of the error raised while formatting, and its method.
std::pair<std::string, std::string> failure(const char16_t* format, const std::vector<Arg>& args) {
    try {
        formatted(format, args);
    } catch (const CInvalidArgError& e) {
        return {e.getArgument().toUTF8(), e.getMethod().toUTF8()};
    }
    return {"(no error)", ""};
}

TEST(StringFormat, Errors) {
    using Expected = std::pair<std::string, std::string>;
    // Errors found while scanning the format name goToNextFormatField; argument mismatches name
    // the push method that received the argument.
    const std::string scan = "CStringFormat::goToNextFormatField";
    struct ErrorRow {
        const char16_t* format;
        std::vector<Arg> args;
        Expected expected;
    } rows[] = {
        {u"%", {}, {"invalid format string in '%'", scan}},
        {u"abc%", {}, {"invalid format string in 'abc%'", scan}},
        {u"%q", {}, {"invalid format string in '%q'", scan}},
        {u"%a", {}, {"invalid format string in '%a'", scan}},
        {u"%p", {}, {"invalid format string in '%p'", scan}},
        {u"%n", {}, {"invalid format string in '%n'", scan}},
        {u"%I32d", {}, {"invalid format string in '%I32d'", scan}},
        {u"%d %q", {I(1)}, {"invalid format string in '%d %q'", scan}},
        {u"%------d", {}, {"too many field flags specified in '%------d'", scan}},
        {u"%s",
         {C('a')},
         {"argument does not match the field's format specification for '%s'", "CStringFormat::doChar"}},
        {u"%d",
         {S(u"x")},
         {"argument does not match the field's format specification for '%d'", "CStringFormat::doString"}},
        {u"%d",
         {I(1), I(2)},
         {"argument does not match the field's format specification for '%d'", "CStringFormat::doInt"}},
        {u"%s",
         {D(1)},
         {"argument does not match the field's format specification for '%s'", "CStringFormat::doDouble"}},
        {u"%*d", {D(1)}, {"expected integer value (field width) in '%*d'", "CStringFormat::doDouble"}},
        {u"%.*s", {S(u"x")}, {"expected integer value (field precision) in '%.*s'", "CStringFormat::doString"}},
        // A width that no buffer could hold is refused, not overflowed.
        {u"%*d", {I(INT_MAX), I(1)}, {"field width or precision too large in '%*d'", "CStringFormat::doInt"}},
        {u"%.*f", {I(0x7FFFFFF0), D(1)}, {"field width or precision too large in '%.*f'", "CStringFormat::doInt"}},
        {u"%99999999999d", {}, {"field width or precision too large in '%99999999999d'", scan}},
    };
    // %d with two integers fails in doInt because the second has no field left; %*d with a double
    // fails because the width needs an integer.
    for (const ErrorRow& row : rows) EXPECT_EQ(failure(row.format, row.args), row.expected) << String(row.format);
    // Five flags pass while six, as in %------d, are too many.
    EXPECT_EQ(formatted(u"%-----d", {I(1)}), u"1");  // five flags are allowed
}

TEST(StringFormat, ErrorTextsNameTheFormatter) {
    try {
        // The constructor already scans to the first field, so a bad format throws before FAIL is
        // reached.
        CStringFormat f{String("%q")};
        FAIL();
    } catch (const CInvalidArgError& e) {
        EXPECT_EQ(e.getMessage().toUTF8(),
                  "An invalid argument was passed to method 'CStringFormat::goToNextFormatField' of 'unknown object': "
                  "invalid format string in '%q'");
    }
}

TEST(StringFormat, TheTextIsTakenOnlyWhenComplete) {
    // Only one of two fields has an argument, so getResult must throw.
    CStringFormat missing{String("%d and %d")};
    missing.doInt(1, true);
    try {
        missing.getResult();
        FAIL();
    } catch (const CInvalidObjectStateError& e) {
        EXPECT_EQ(e.getText().toUTF8(), "CStringFormat: not all parameters have been pushed in yet.");
    }
    CStringFormat pendingWidth{String("%*d")};
    // The 3 fills the * width, but the field's own value is still missing.
    pendingWidth.doInt(3, true);
    EXPECT_THROW(pendingWidth.getResult(), CInvalidObjectStateError);
    CStringFormat chained{String("%s-%s")};
    // pushString returns the formatter, so pushes can be chained before getResult.
    EXPECT_EQ(chained.pushString(String("a")).pushString(String(u"b")).getResult(), String("a-b"));
    String out;
    // toString takes an output String and returns the finished text.
    EXPECT_EQ(CStringFormat(String("x")).toString(out), String("x"));
}

}  // namespace
