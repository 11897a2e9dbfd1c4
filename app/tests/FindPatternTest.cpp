/*
 * Checks CFindPattern, which matches regular expressions and takes wxFindReplaceDialog's wxFR_
 * flags. The cases cover case-insensitive matching of non-ASCII letters, whole-word matching,
 * characters outside the basic plane, and $-sequences in replacements. An invalid pattern must
 * match nothing and leave text unchanged.
 */
#include <gtest/gtest.h>

#include <wx/fdrepdlg.h>

#include "app/FindPattern.h"
#include "framework/core/String.h"

namespace {

using plv::CFindPattern;

TEST(FindPattern, findTextIsARegularExpressionOverTheWholeText) {
    struct Case {
        const char16_t* pattern;
        int flags;
        const char16_t* subject;
        bool matches;
    };
    // Without wxFR_MATCHCASE case is ignored, umlauts included. wxFR_WHOLEWORD needs word
    // boundaries, so "abc" inside "xabcx" fails while "x abc x" matches.
    const Case cases[] = {
        {u"a.c", 0, u"abc", true},
        {u"a.c", wxFR_WHOLEWORD, u"xabcx", false},
        {u"a.c", wxFR_WHOLEWORD, u"x abc x", true},
        {u"DATEI", 0, u"Datei öffnen", true},
        {u"DATEI", wxFR_MATCHCASE, u"Datei öffnen", false},
        {u"ÖFFNEN", 0, u"Datei öffnen", true},
        {u"\\w+n$", wxFR_WHOLEWORD, u"Datei öffnen", true},
        {u"😀 x", 0, u"a😀 x", true},
        {u"a\\.c", 0, u"abc", false},
    };
    for (const Case& c : cases) {
        CFindPattern pattern(c.pattern, c.flags);
        ASSERT_TRUE(pattern.isValid());
        EXPECT_EQ(pattern.matches(c.subject), c.matches) << vexa::String::fromU16(c.pattern).toUTF8();
    }
}

TEST(FindPattern, replacementFormatTakesGroupsAndDollarSequences) {
    struct Case {
        const char16_t* pattern;
        const char16_t* replacement;
        const char16_t* subject;
        const char16_t* expected;
    };
    // $1 takes a group, $& the whole match, $$ a dollar sign, and $` and $' the text before and
    // after the match. An unmatched group gives nothing, "$x" and a lone "$" stay literal, and no
    // match returns the subject as it was.
    const Case cases[] = {
        {u"(\\w+)", u"[$1]", u"ab cd", u"[ab] [cd]"},
        {u"Datei (\\w+)", u"$1 die Datei", u"Datei öffnen", u"öffnen die Datei"},
        {u"b", u"<$&>", u"abcb", u"a<b>c<b>"},
        {u"b", u"$$", u"abc", u"a$c"},
        {u"b", u"[$`|$']", u"abc", u"a[a|c]c"},
        {u"(a)|(z)", u"$2", u"a", u""},
        {u"b", u"$x$", u"b", u"$x$"},
        {u"x", u"y", u"abc", u"abc"},
        // Positions after characters outside the basic plane stay right.
        {u"o", u"0", u"😀o😀o", u"😀0😀0"},
    };
    for (const Case& c : cases) {
        CFindPattern pattern(c.pattern, wxFR_MATCHCASE);
        EXPECT_EQ(pattern.replace(c.subject, c.replacement), c.expected)
            << vexa::String::fromU16(c.pattern).toUTF8();
    }
}

TEST(FindPattern, invalidPatternMatchesNothingAndChangesNothing) {
    // Each text is an unclosed group, an unclosed class, a quantifier with nothing before it or a
    // trailing backslash.
    for (const char16_t* text : {u"(", u"a[", u"*x", u"\\"}) {
        CFindPattern pattern(text, 0);
        EXPECT_FALSE(pattern.isValid());
        EXPECT_FALSE(pattern.matches(u"(a[*x\\"));
        EXPECT_EQ(pattern.replace(u"(abc", u"z"), u"(abc");
    }
}

TEST(FindPattern, knowsWhatItWasMadeFor) {
    // isFor compares both the pattern text and the flags it was built with.
    CFindPattern pattern(u"abc", wxFR_WHOLEWORD);
    EXPECT_TRUE(pattern.isFor(u"abc", wxFR_WHOLEWORD));
    EXPECT_FALSE(pattern.isFor(u"abc", 0));
    EXPECT_FALSE(pattern.isFor(u"abd", wxFR_WHOLEWORD));
}

}  // namespace
