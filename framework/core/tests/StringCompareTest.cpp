/*
 * Tests ordering and matching on IString: compare, regionMatches, startsWith, endsWith and
 * collate, with and without case. Each compare row runs over every encoding of the receiver and
 * passes the text wide, narrow, as an IString in every encoding and at a Position, so all argument
 * forms must agree.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "framework/core/tests/StringTestSupport.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// start is where the receiver is read from, -1 meaning its end; n caps how many characters are
// compared, -1 for no cap; expected is -1, 0 or 1.
struct CompareRow {
    std::u16string receiver;
    std::u16string text;
    int32_t start;
    int32_t n;
    int32_t expected;
};

// For abX against abY with n 2 only ab is compared, so they are equal; abc against ab is 1 because
// the receiver goes on.
const CompareRow compareRows[] = {
    {u"abc", u"abd", 0, -1, -1},
    {u"abc", u"abc", 0, -1, 0},
    {u"abc", u"ab", 0, -1, 1},
    {u"abc", u"abcd", 0, -1, -1},
    {u"abX", u"abY", 0, 2, 0},
    {u"ab", u"ab", 0, 5, 0},  // both run out together
    {u"abc", u"bc", 1, -1, 0},
    {u"abc", u"", 3, -1, 0},
    {u"abc", u"", -1, -1, 0},  // from the end: an empty rest
    {u"", u"a", 0, -1, -1},
    {u"\u00e9", u"z", 0, -1, 1},
    // Code points, not UTF-16 units: U+1F600 orders after U+FFFD.
    {u"\U0001F600", u"\ufffd", 0, -1, 1},
    {u"a\U0001F600b", u"\U0001F600b", 1, -1, 0},
};

TEST(StringCompare, CompareEveryKindAndEncoding) {
    for (const CompareRow& row : compareRows) {
        for (const Held& held : inEveryEncoding(row.receiver)) {
            SCOPED_TRACE(held.how + (": " + String::fromU16(row.receiver).toUTF8()) + " vs " +
                         String::fromU16(row.text).toUTF8());
            const IString& s = *held.text;
            EXPECT_EQ(s.compare(row.text.c_str(), row.start, row.n), row.expected) << "wide";
            for (const Held& arg : inEveryEncoding(row.text))
                EXPECT_EQ(s.compare(*arg.text, row.start, row.n), row.expected) << arg.how;
            // Narrow text is read as Latin-1, so only texts that fit it are tried that way.
            if (fitsLatin1(row.text))
                EXPECT_EQ(s.compare(latin1(row.text).c_str(), row.start, row.n), row.expected) << "narrow";
            EXPECT_EQ(s.compare(row.text.c_str(), s.positionAt(row.start), row.n), row.expected) << "position";
            // regionMatches is true exactly where compare gives 0.
            EXPECT_EQ(s.regionMatches(row.text.c_str(), row.start, row.n), row.expected == 0);
            EXPECT_EQ(s.regionMatches(*String::fromU16(row.text), row.start, row.n), row.expected == 0);
        }
    }
}

TEST(StringCompare, IgnoringCaseFoldsBothSides) {
    String upper(u"\u00c4BC");
    EXPECT_EQ(upper->compareIgnoreCase("\xe4"
                                       "bc",
                                       0),
              0);  // narrow text is Latin-1
    EXPECT_EQ(upper->compare("\xe4"
                             "bc",
                             0),
              -1);
    EXPECT_EQ(String("ABC")->compareIgnoreCase(u"abd", 0), -1);
    // Upper and lower sigma fold to the same character.
    EXPECT_EQ(String::fromUTF8("\u03a3X")->compareIgnoreCase(*String::fromUTF8("\u03c3x"), 0), 0);
    EXPECT_TRUE(String("xABC")->regionMatchesIgnoreCase("abc", 1));
    EXPECT_TRUE(String("ABC")->startsWithIgnoreCase(u"ab"));
    EXPECT_TRUE(String("ABC")->endsWithIgnoreCase(*String::fromUTF8("bC")));
}

TEST(StringCompare, RegionMatchesAtAPlace) {
    struct Row {
        const char16_t* text;
        int32_t start;
        int32_t n;
        bool expected;
    } rows[] = {
        {u"bc", 1, -1, true}, {u"b", 1, -1, false},  // the receiver goes on
        {u"b", 1, 1, true},   {u"abcd", 0, -1, false}, {u"bcx", 1, 2, true}, {u"", -1, -1, true}, {u"x", -1, -1, false},
    };
    // With n -1 the rest of the receiver must equal the text, so b at 1 fails where bc succeeds,
    // but n 1 limits it to b.
    for (const Held& held : inEveryEncoding(u"abc"))
        for (const Row& row : rows)
            EXPECT_EQ(held.text->regionMatches(row.text, row.start, row.n), row.expected)
                << held.how << " " << String(row.text) << " at " << row.start;
}

TEST(StringCompare, StartsAndEndsWith) {
    for (const Held& held : inEveryEncoding(u"a\u00e9\U0001F600z")) {
        SCOPED_TRACE(held.how);
        const IString& s = *held.text;
        // An empty prefix matches at every position, including the end given as -1.
        for (int32_t i : {0, 1, 2, 3, 4, -1}) EXPECT_TRUE(s.startsWith(u"", i)) << i;
        EXPECT_TRUE(s.startsWith(u"a\u00e9"));
        EXPECT_TRUE(s.startsWith(u"\U0001F600z", 2));
        EXPECT_FALSE(s.startsWith(u"z", IString::end));
        EXPECT_FALSE(s.startsWith(u"a\u00e9\U0001F600zz"));
        EXPECT_TRUE(s.endsWith(u"\U0001F600z"));
        EXPECT_TRUE(s.endsWith(""));
        EXPECT_TRUE(s.endsWith(*String::fromUTF8("a\u00e9\U0001F600z")));
        EXPECT_FALSE(s.endsWith(u"xa\u00e9\U0001F600z"));  // longer than the receiver
        EXPECT_FALSE(s.endsWith("y"));
    }
}

TEST(StringCompare, PositionsOutsideTheStringReadNothing) {
    String text = String::fromUTF8("abc");
    const IString::Position pastEnd{10, 10};
    // From a position past the end the receiver reads as empty: it equals empty text and orders
    // before a.
    EXPECT_EQ(text->compare(u"", pastEnd), 0);
    EXPECT_EQ(text->compare(u"a", pastEnd), -1);
    EXPECT_FALSE(text->startsWith("a", pastEnd));
    EXPECT_FALSE(text->regionMatches("a", 7));
    // A negative Position also reads as empty here.
    EXPECT_EQ(text->compare(u"a", IString::Position{-4, -4}), -1);
}

TEST(StringCompare, CollateFollowsTheLocaleAndReadsNarrowTextInTheCodePage) {
    // The current LC_COLLATE name is copied into a std::string because the next setlocale call may
    // overwrite the returned buffer; it is put back at the end.
    const char* saved = std::setlocale(LC_COLLATE, nullptr);
    std::string restore = saved ? saved : "C";
    std::setlocale(LC_COLLATE, "C");
    EXPECT_LT(String("abc")->collate(u"abd"), 0);
    EXPECT_GT(String("b")->collate("a"), 0);
    EXPECT_EQ(String(u"abc")->collate(*String::fromUTF8("abc")), 0);
    EXPECT_EQ(String("ABC")->collateIgnoreCase(u"abc"), 0);
    EXPECT_EQ(String("ABC")->collateIgnoreCase("abc"), 0);
    // Byte 0x80 is the euro sign in the code page but U+0080 when read as Latin-1.
    String euro(u"\u20ac");
    EXPECT_EQ(euro->collate("\x80"), 0);
    EXPECT_NE(euro->compare("\x80", 0), 0);
    std::setlocale(LC_COLLATE, restore.c_str());
}

}  // namespace
