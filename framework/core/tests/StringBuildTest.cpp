/*
 * Tests string building, tokenizing and trimming on IString. Most cases run through
 * inEveryEncoding so one expectation covers each held encoding. Editing calls return a new
 * null-terminated string that keeps the receiver's encoding unless the inserted text does not fit
 * it. Tokenizers advance a caller-owned Position and return null once it reaches the end. Trims
 * return slices of the receiver.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/tests/StringTestSupport.h"

using namespace vexa;
using namespace vexa::test;

namespace {

using Position = IString::Position;

// Wraps a returned P<IString> in a String so results can be compared and converted.
String held(const P<IString>& text) {
    return String(text);
}

TEST(StringBuild, ReplaceRangeInsertsAndCuts) {
    struct Row {
        int32_t start;
        int32_t n;
        const char16_t* text;
        const char16_t* expected;
    } rows[] = {
        {2, 2, u"X", u"abXef"},   {2, 0, u"X", u"abXcdef"},
        {2, -1, u"X", u"abX"},    {0, 0, u"\u00e9", u"\u00e9abcdef"},
        {6, 0, u"!", u"abcdef!"}, {-1, 0, u"!", u"abcdef!"},
        {1, 3, u"", u"aef"},      {4, 99, u"Z", u"abcdZ"},  // a count past the end stops there
    };
    // An n of -1 cuts to the end and a start of -1 means the end, so {2, 2, X} turns abcdef into
    // abXef while {-1, 0, !} appends.
    for (const Held& h : inEveryEncoding(u"abcdef")) {
        for (const Row& row : rows) {
            SCOPED_TRACE(h.how + std::string(" at ") + std::to_string(row.start) + " n " + std::to_string(row.n));
            String result = held(h.text->replaceRange(row.start, row.n, row.text));
            EXPECT_EQ(result.toU16(), row.expected);
            // Text that fits leaves the result in the receiver's encoding.
            EXPECT_EQ(result->getType(), h.text->getType());
            EXPECT_TRUE(result->isNullTerminated());
            EXPECT_EQ(result->length(), String(row.expected)->length());
            // The Position overload with an IString argument must give the same result.
            EXPECT_EQ(held(h.text->replaceRange(h.text->positionAt(row.start), row.n, *String(row.text))).toU16(),
                      row.expected);
        }
    }
}

TEST(StringBuild, AppendAndPrependBuildANewTerminatedString) {
    for (const Held& h : inEveryEncoding(u"ab")) {
        SCOPED_TRACE(h.how);
        String appended = held(h.text->append(u""));
        // Even appending nothing yields a new object rather than the receiver.
        EXPECT_NE(appended.get(), h.text.get());
        EXPECT_TRUE(appended->isNullTerminated());
        EXPECT_EQ(appended, String("ab"));
        EXPECT_EQ(held(h.text->append("\xe9")).toU16(), u"ab\u00e9");  // narrow text is Latin-1
        EXPECT_EQ(held(h.text->prepend(*String::fromUTF8("x"))).toU16(), u"xab");
    }
}

TEST(StringBuild, TextTheEncodingCannotHoldSwitchesToUTF8) {
    // The code page cannot hold the euro sign: the result is UTF-8, and the
    // position is taken again in the copy so that the two-byte é stays whole.
    String cp = toCPString(String::fromUTF8("\u00e9"));
    String appended = held(cp->append(u"\u20ac"));
    EXPECT_TRUE(appended->isType(CUTF8CharEncoding::typeCode));
    EXPECT_EQ(appended.toU16(), u"\u00e9\u20ac");
    // replaceRange switches to UTF-8 the same way as append.
    EXPECT_EQ(held(toCPString(String("abc"))->replaceRange(1, 1, u"\u20ac")).toU16(), u"a\u20acc");
    // Latin-1 writes "?" for what it cannot hold and stays Latin-1.
    String latin = held(String::fromLatin1Text("\xe9")->append(u"\u20ac"));
    EXPECT_TRUE(latin->isType(CLatin1CharEncoding::typeCode));
    EXPECT_EQ(latin.toU16(), u"\u00e9?");
    // UTF-16 cannot hold a lone surrogate code point.
    const uint32_t lone[] = {0xD800, 'x'};
    String wide = held(String(u"a")->append(*String::fromUTF32Text(lone, 2)));
    EXPECT_TRUE(wide->isType(CUTF8CharEncoding::typeCode));
    // Length 3 counts characters: a, the kept surrogate and x.
    EXPECT_EQ(wide->length(), 3);
    // A value beyond Unicode is no character: it is left out.
    const uint32_t beyond[] = {'y', 0x110000, 'z'};
    EXPECT_EQ(held(String::fromUTF8("x")->append(*String::fromUTF32Text(beyond, 3))).toU16(), u"xyz");
}

// Calls step until it returns null, collecting each token; the position must then be at the end,
// and the guard of 100 calls fails a tokenizer that never stops.
std::vector<std::u16string> tokens(const IString& s, auto step) {
    std::vector<std::u16string> out;
    Position p = IString::begin;
    for (int guard = 0; guard < 100; ++guard) {
        P<IString> token = step(s, p);
        if (!token) {
            EXPECT_TRUE(p.isEnd());
            return out;
        }
        out.push_back(String(token).toU16());
    }
    ADD_FAILURE() << "the tokenizer did not come to an end";
    return out;
}

using Tokens = std::vector<std::u16string>;

TEST(StringBuild, TokenizerHandsOutEveryTokenThenNull) {
    struct Row {
        const char16_t* text;
        Tokens expected;
    } rows[] = {
        {u"a,,b,", {u"a", u"", u"b", u""}},
        {u",a", {u"", u"a"}},
        {u"", {u""}},
        {u"\u00e9,\U0001F600", {u"\u00e9", u"\U0001F600"}},
    };
    // A trailing separator gives a final empty token and an empty text gives one empty token, so
    // a,,b, yields four.
    for (const Row& row : rows) {
        for (const Held& h : inEveryEncoding(row.text)) {
            SCOPED_TRACE(h.how + (": " + String(row.text).toUTF8()));
            const IString& s = *h.text;
            // A char, wide, narrow or IString separator must all split the same way.
            EXPECT_EQ(tokens(s, [](const IString& s, Position& p) { return s.nextToken(p, ','); }), row.expected);
            EXPECT_EQ(tokens(s, [](const IString& s, Position& p) { return s.nextToken(p, u","); }), row.expected);
            EXPECT_EQ(tokens(s, [](const IString& s, Position& p) { return s.nextToken(p, ","); }), row.expected);
            EXPECT_EQ(tokens(s, [](const IString& s, Position& p) { return s.nextToken(p, *String(",")); }),
                      row.expected);
        }
    }
}

TEST(StringBuild, TokenizerAtListsAndSets) {
    const char16_t* separators[] = {u", ", u",", nullptr};
    String text(u"a, b,c");
    std::vector<int32_t> members;
    auto atList = [&](const IString& s, Position& p) {
        int32_t m = -2;
        // m gets the index of the list element that ended the token, or -1 when the token ran to
        // the end; the count -1 goes with the nullptr that closes the array.
        P<IString> token = s.nextTokenAtAny(p, IString::WTextList{separators, -1}, &m);
        members.push_back(m);
        return token;
    };
    // The earlier, longer element wins the tie and the cursor moves past it.
    EXPECT_EQ(tokens(*text, atList), (Tokens{u"a", u"b", u"c"}));
    // Four entries: a ended at the comma-space element (0), b at the comma (1), c at the end, and
    // the final null call also reports -1.
    EXPECT_EQ(members, (std::vector<int32_t>{0, 1, -1, -1}));

    String words(u"oneXtwoxthree");
    EXPECT_EQ(tokens(*words,
                     [](const IString& s, Position& p) {
                         // Ignoring case, both X and x split the words.
                         return s.nextTokenAtAnyIgnoreCase(p, IString::NCharSet{"x", -1});
                     }),
              (Tokens{u"one", u"two", u"three"}));
    EXPECT_EQ(tokens(*words, [](const IString& s, Position& p) { return s.nextTokenIgnoreCase(p, u"X"); }),
              (Tokens{u"one", u"two", u"three"}));
}

TEST(StringBuild, EmptySeparatorsStillComeToAnEnd) {
    // An empty separator would match on the spot for ever: it never matches,
    // so the rest is one token.
    String text(u"abc");
    EXPECT_EQ(tokens(*text, [](const IString& s, Position& p) { return s.nextToken(p, u""); }), (Tokens{u"abc"}));
    const char* withEmpty[] = {"", "b"};
    EXPECT_EQ(tokens(*text,
                     [&](const IString& s, Position& p) {
                         // The empty element never matches, so only b splits abc.
                         return s.nextTokenAtAny(p, IString::NTextList{withEmpty, 2});
                     }),
              (Tokens{u"a", u"c"}));
    // A position beyond the text yields no token and is moved to the end.
    Position pastEnd{9, 9};
    EXPECT_FALSE(text->nextToken(pastEnd, ','));
    EXPECT_TRUE(pastEnd.isEnd());
}

TEST(StringBuild, TokensAreSlicesThatKeepTheirSourceAlive) {
    P<IString> token;
    {
        String text = String::fromUTF8("key=value");
        Position p = IString::begin;
        text->nextToken(p, '=');
        // The second token, value, is a slice that keeps the text alive after String text goes out
        // of scope.
        token = text->nextToken(p, '=');
    }
    EXPECT_EQ(String(token), String("value"));
}

TEST(StringBuild, Trims) {
    struct Row {
        const char16_t* text;
        const char16_t* both;
        const char16_t* start;
        const char16_t* end;
    } rows[] = {
        {u"xxaxbxx", u"axb", u"axbxx", u"xxaxb"},
        {u"xxx", u"", u"", u""},
        {u"", u"", u"", u""},
        {u"abc", u"abc", u"abc", u"abc"},
        {u"x\u00e9\U0001F600x", u"\u00e9\U0001F600", u"\u00e9\U0001F600x", u"x\u00e9\U0001F600"},
    };
    // xxx trims to empty from either side; the set yx holds a y the text lacks, so it trims like x
    // alone.
    for (const Row& row : rows) {
        for (const Held& h : inEveryEncoding(row.text)) {
            SCOPED_TRACE(h.how + (": " + String(row.text).toUTF8()));
            const IString& s = *h.text;
            EXPECT_EQ(held(s.trim('x')).toU16(), row.both);
            EXPECT_EQ(held(s.trimStart('x')).toU16(), row.start);
            EXPECT_EQ(held(s.trimEnd('x')).toU16(), row.end);
            EXPECT_EQ(held(s.trimAny(IString::NCharSet{"x", -1})).toU16(), row.both);
            EXPECT_EQ(held(s.trimStartAny(IString::WCharSet{u"yx", -1})).toU16(), row.start);
            const uint32_t set[] = {'x'};
            EXPECT_EQ(held(s.trimEndAny(IString::UCharSet{set, 1})).toU16(), row.end);
        }
    }
}

TEST(StringBuild, TrimResultsAreSlicesOrANewEmptyLatin1String) {
    String text = String::fromUTF8("ab");
    P<IString> same = text->trimStart(' ');
    EXPECT_NE(same.get(), text.get());  // a slice even when nothing was removed
    EXPECT_FALSE(same->isNullTerminated());
    // An all-blank or empty input gives an empty string of Latin-1 type, whatever the receiver's
    // encoding was.
    for (const char* all : {"    ", ""}) {
        P<IString> empty = String::fromUTF8(all)->trim(' ');
        EXPECT_TRUE(empty->isEmpty());
        EXPECT_TRUE(empty->isType(CLatin1CharEncoding::typeCode));
    }
    // The ignore-case variants strip both X and x; trimEndAny removes any run of set members from
    // the end.
    EXPECT_EQ(held(String("XaX")->trimIgnoreCase('x')), String("a"));
    EXPECT_EQ(held(String("abxyyx")->trimEndAny(IString::NCharSet{"xy", -1})), String("ab"));
    EXPECT_EQ(held(String("YabX")->trimAnyIgnoreCase(IString::NCharSet{"xy", -1})), String("ab"));
}

}  // namespace
