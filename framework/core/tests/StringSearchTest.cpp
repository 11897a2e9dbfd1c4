/*
 * Tests the find, findLast, first-of, last-of and count operations of the string classes. Each
 * table row runs over every encoding from inEveryEncoding, with wide, IString and Latin-1 narrow
 * arguments. Results are Position values that hold a character index and a byte offset. indexOf
 * turns a result into an index, or -1 for the end position, after checking its byte offset against
 * positionAt in the receiver's own encoding. Other tests pin tie-breaking in lists, set membership
 * by code point, non-overlapping counts, argument lists that stay unchanged, and starts outside
 * the string.
 */
#include <gtest/gtest.h>

#include "framework/core/tests/StringTestSupport.h"

using namespace vexa;
using namespace vexa::test;

namespace {

using Position = IString::Position;

// A search result as a character index (-1: not found), after checking that
// its byte offset is the one the receiver gives that index.
int32_t indexOf(const IString& s, Position p) {
    if (p.isEnd()) return -1;
    // In multi-byte encodings such as UTF-8 the byte offset differs from the index. This check
    // catches results whose two parts disagree.
    EXPECT_EQ(p, s.positionAt(p.characterIndex)) << "byte offset of index " << p.characterIndex;
    return p.characterIndex;
}

struct FindRow {
    std::u16string receiver;
    std::u16string text;
    int32_t start;
    int32_t first;  // find
    // findLast finds the last occurrence that starts at or before this limit. A limit of -1 means
    // no limit.
    int32_t last;   // findLast with the start as limit
};

// A start of -1 makes find report nothing and leaves findLast unbounded. An empty text is found at
// the start itself, or at the length (3 in "abc") when findLast has no limit.
const FindRow findRows[] = {
    {u"aaa", u"aa", 0, 0, 0},
    {u"aaa", u"aa", -1, -1, 1},  // overlapping occurrences are seen backwards
    {u"abcabc", u"ca", 0, 2, -1},
    {u"abcabc", u"abc", 2, 3, 0},
    {u"abcabc", u"abc", 3, 3, 3},  // a limit equal to the occurrence finds it
    {u"abc", u"", 2, 2, 2},
    {u"abc", u"", -1, -1, 3},
    {u"abc", u"x", 0, -1, -1},
    {u"ab", u"abc", 0, -1, -1},
    {u"xyz", u"z", 2, 2, 2},
    {u"a\U0001F600b\U0001F600b", u"\U0001F600b", 0, 1, -1},
    {u"a\U0001F600b\U0001F600b", u"\U0001F600b", -1, -1, 3},
    {u"\u00e9t\u00e9", u"\u00e9", 1, 2, 0},
};

TEST(StringSearch, FindAndFindLastByText) {
    for (const FindRow& row : findRows) {
        for (const Held& held : inEveryEncoding(row.receiver)) {
            SCOPED_TRACE(held.how + (": " + String::fromU16(row.receiver).toUTF8()) + " / " +
                         String::fromU16(row.text).toUTF8() + " from " + std::to_string(row.start));
            const IString& s = *held.text;
            EXPECT_EQ(indexOf(s, s.find(row.text.c_str(), row.start)), row.first) << "wide";
            // Passing the start as a Position taken from positionAt must give the same result as
            // the integer start.
            EXPECT_EQ(indexOf(s, s.find(row.text.c_str(), s.positionAt(row.start))), row.first) << "position";
            EXPECT_EQ(indexOf(s, s.findLast(row.text.c_str(), row.start)), row.last) << "wide";
            // The searched text is also passed as an IString in each encoding, so every pairing of
            // receiver and argument encodings is covered.
            for (const Held& arg : inEveryEncoding(row.text)) {
                EXPECT_EQ(indexOf(s, s.find(*arg.text, row.start)), row.first) << arg.how;
                EXPECT_EQ(indexOf(s, s.findLast(*arg.text, row.start)), row.last) << arg.how;
            }
            if (fitsLatin1(row.text)) {
                EXPECT_EQ(indexOf(s, s.find(latin1(row.text).c_str(), row.start)), row.first) << "narrow";
                EXPECT_EQ(indexOf(s, s.findLast(latin1(row.text).c_str(), row.start)), row.last) << "narrow";
            }
        }
    }
}

TEST(StringSearch, IgnoringCase) {
    for (const Held& held : inEveryEncoding(u"xA\u00c4b\u00c4B")) {
        SCOPED_TRACE(held.how);
        const IString& s = *held.text;
        EXPECT_EQ(indexOf(s, s.findIgnoreCase(u"\u00e4b")), 2);
        EXPECT_EQ(indexOf(s, s.findIgnoreCase("\xe4"
                                              "b",
                                              3)),
                  4);  // narrow text is Latin-1
        EXPECT_EQ(indexOf(s, s.findLastIgnoreCase(*String::fromUTF8("\u00e4B"))), 4);
        EXPECT_EQ(indexOf(s, s.findIgnoreCase('a')), 1);
        EXPECT_EQ(indexOf(s, s.findLastIgnoreCase(0xE4)), 4);
        EXPECT_EQ(s.countIgnoreCase(u"\u00e4b"), 2);
        EXPECT_EQ(s.countIgnoreCase('B'), 2);
        EXPECT_EQ(indexOf(s, s.find(u"\u00e4b")), -1);
    }
}

TEST(StringSearch, FindAndFindLastByCharacter) {
    struct Row {
        int32_t c;
        int32_t start;
        int32_t first;
        int32_t last;
    } rows[] = {
        {'b', 0, 1, -1}, {'b', 2, 4, 1},   {'b', 1, 1, 1},   {'b', -1, -1, 4},
        {'a', 0, 0, 0},  {'x', 0, -1, -1}, {'c', 10, -1, 5},  // a limit past the end is no limit
    };
    // The code page cannot be read backwards: findLast walks forward there.
    for (const Held& held : inEveryEncoding(u"abcabc")) {
        const IString& s = *held.text;
        for (const Row& row : rows) {
            SCOPED_TRACE(held.how + std::string(" ") + char(row.c) + " from " + std::to_string(row.start));
            // find is called only with starts inside the text or at its end. The row with start 10
            // checks findLast alone.
            if (row.start <= s.length()) EXPECT_EQ(indexOf(s, s.find(row.c, row.start)), row.first);
            EXPECT_EQ(indexOf(s, s.findLast(row.c, row.start)), row.last);
        }
    }
}

TEST(StringSearch, FirstAndLastOfTextLists) {
    const char16_t* bAb[] = {u"b", u"ab", nullptr};
    const char16_t* abA[] = {u"ab", u"a", nullptr};
    const char16_t* none[] = {u"q", u"r"};
    for (const Held& held : inEveryEncoding(u"xab")) {
        SCOPED_TRACE(held.how);
        const IString& s = *held.text;
        // m starts at -2, a value that no expectation accepts, so a call that failed to write it
        // would show.
        int32_t m = -2;
        EXPECT_EQ(indexOf(s, s.findFirstOf(IString::WTextList{bAb, -1}, 0, &m)), 1);
        EXPECT_EQ(m, 1);
        // On a tie the earlier element wins.
        EXPECT_EQ(indexOf(s, s.findFirstOf(IString::WTextList{abA, -1}, 0, &m)), 1);
        EXPECT_EQ(m, 0);
        // With no limit, "ab" and "a" both start at index 1, and element 0 wins the tie.
        EXPECT_EQ(indexOf(s, s.findLastOf(IString::WTextList{abA, 2}, -1, &m)), 1);
        EXPECT_EQ(m, 0);
        EXPECT_EQ(indexOf(s, s.findFirstOf(IString::WTextList{none, 2}, 0, &m)), -1);
        EXPECT_EQ(m, -1);

        const char* narrow[] = {"B", "x"};
        // Searching from index 1 while ignoring case, "B" matches the 'b' at index 2. The "x" at
        // index 0 lies before the start.
        EXPECT_EQ(indexOf(s, s.findFirstOfIgnoreCase(IString::NTextList{narrow, 2}, 1, &m)), 2);
        EXPECT_EQ(m, 0);
        String first = String::fromUTF8("q"), second = String::fromUTF8("a");
        const IString* strings[] = {first.get(), second.get()};
        EXPECT_EQ(indexOf(s, s.findLastOf(IString::STextList{strings, 2}, -1, &m)), 1);
        EXPECT_EQ(m, 1);
    }
    String text = String::fromUTF8("abcab");
    const char* abB[] = {"ab", "b", nullptr};
    int32_t m = -2;
    // In "abcab" the last start is 4, where only "b" fits (element 1). With limit 3, "ab" at index
    // 3 is found instead.
    EXPECT_EQ(indexOf(*text, text->findLastOf(IString::NTextList{abB, -1}, -1, &m)), 4);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(indexOf(*text, text->findLastOf(IString::NTextList{abB, -1}, 3, &m)), 3);
    EXPECT_EQ(m, 0);
    // An empty element matches at the start itself.
    const char* withEmpty[] = {"c", ""};
    EXPECT_EQ(indexOf(*text, text->findFirstOf(IString::NTextList{withEmpty, 2}, 1, &m)), 1);
    EXPECT_EQ(m, 1);
}

TEST(StringSearch, FirstAndLastOfCharacterSets) {
    for (const Held& held : inEveryEncoding(u"..y.x.\U0001F600")) {
        SCOPED_TRACE(held.how);
        const IString& s = *held.text;
        int32_t m = -2;
        // The set "xyx" is read up to its terminator. 'y' at index 2 is found first and is member
        // 1.
        EXPECT_EQ(indexOf(s, s.findFirstOf(IString::NCharSet{"xyx", -1}, 0, &m)), 2);
        EXPECT_EQ(m, 1);
        EXPECT_EQ(indexOf(s, s.findLastOf(IString::NCharSet{"xyx", 3}, -1, &m)), 4);
        EXPECT_EQ(m, 0);  // the first equal member
        EXPECT_EQ(indexOf(s, s.findLastOf(IString::NCharSet{"xyx", 3}, 3, &m)), 2);
        EXPECT_EQ(indexOf(s, s.findFirstOf(IString::WCharSet{u"\U0001F600", -1}, 0, &m)), 6);
        EXPECT_EQ(m, 0);  // a surrogate pair is one member
        const uint32_t wide[] = {'Y', 0x1F600};
        // Ignoring case, member 'Y' matches the 'y' at index 2.
        EXPECT_EQ(indexOf(s, s.findFirstOfIgnoreCase(IString::UCharSet{wide, 2}, 0, &m)), 2);
        EXPECT_EQ(m, 0);
        EXPECT_EQ(indexOf(s, s.findLastOf(IString::UCharSet{wide, 2}, -1, &m)), 6);
        EXPECT_EQ(m, 1);
        // An empty set matches nothing and leaves m at -1.
        EXPECT_EQ(indexOf(s, s.findFirstOf(IString::NCharSet{"", 0}, 0, &m)), -1);
        EXPECT_EQ(m, -1);
    }
}

TEST(StringSearch, Counting) {
    const char* anComma[] = {", ", ",", nullptr};
    const char* withEmpty[] = {"", "a"};
    for (const Held& held : inEveryEncoding(u"banana, b,a")) {
        SCOPED_TRACE(held.how);
        const IString& s = *held.text;
        EXPECT_EQ(s.count(u"an"), 2);
        EXPECT_EQ(s.count("ana"), 1);  // occurrences do not overlap
        EXPECT_EQ(s.count('a'), 4);
        EXPECT_EQ(s.count(*String::fromUTF8("x")), 0);
        // In "banana, b,a", ", " occurs at index 6 and a lone "," at index 9, which gives 2.
        EXPECT_EQ(s.countOf(IString::NTextList{anComma, -1}), 2);
        EXPECT_EQ(s.countOf(IString::NCharSet{"aa", -1}), 4);  // each character counts once
        // Ignoring case, the set counts the four 'a' and the two 'b', which gives 6.
        EXPECT_EQ(s.countOfIgnoreCase(IString::WCharSet{u"AB", -1}), 6);
        // An empty text would match everywhere without moving on: it counts nothing.
        EXPECT_EQ(s.count(u""), 0);
        // The empty element is skipped and only the four 'a' are counted.
        EXPECT_EQ(s.countOf(IString::NTextList{withEmpty, 2}), 4);
    }
    // Non-overlapping matches: "aaaa" holds two "aa", not three.
    EXPECT_EQ(String("aaaa")->count("aa"), 2);
}

TEST(StringSearch, ListsAndSetsCountedByTheOperationStayUntouched) {
    // A count of -1 is counted on each use and never written back, so shared
    // argument lists can be read by several threads at once.
    static const char* const items[] = {"b", nullptr};
    const IString::NTextList list{items, -1};
    const IString::NCharSet set{"b", -1};
    String text("abc");
    EXPECT_EQ(text->countOf(list), 1);
    EXPECT_EQ(text->countOf(set), 1);
    EXPECT_EQ(list.count, -1);
    EXPECT_EQ(set.count, -1);
}

TEST(StringSearch, NarrowArgumentsAreLatin1) {
    for (const Held& held : inEveryEncoding(u"caf\u00e9")) {
        // The narrow "\xe9" is read as Latin-1 U+00E9, the fourth character.
        EXPECT_EQ(indexOf(*held.text, held.text->find("\xe9")), 3) << held.how;
        EXPECT_TRUE(held.text->endsWith("f\xe9")) << held.how;
    }
}

TEST(StringSearch, StartsOutsideTheStringFindNothing) {
    String text = String::fromUTF8("abc");
    // These starts have an index past the length, a byte offset past the data, a negative index,
    // and the end marker.
    for (Position start : {Position{7, 7}, Position{1, 9}, Position{-3, 0}, IString::end}) {
        EXPECT_TRUE(text->find(u"a", start).isEnd());
        EXPECT_TRUE(text->find('a', start).isEnd());
        EXPECT_TRUE(text->findFirstOf(IString::NCharSet{"abc", -1}, start).isEnd());
    }
    // Even the empty text is not found from a start beyond the length.
    EXPECT_TRUE(text->find("", 9).isEnd());
    // A limit whose byte offset lies far past the data still finds the 'a' at index 0.
    EXPECT_EQ(text->findLast('a', Position{0, 99}).characterIndex, 0);
}

}  // namespace
