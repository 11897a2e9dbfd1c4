/*
 * Checks the replace and case-mapping operations of the string classes against tables of cases.
 * Each case runs over the same text held in every encoding that inEveryEncoding builds. Each
 * replace is tried with wide, string and narrow Latin-1 arguments. A result is checked either for
 * content, character length and terminator, or for being the receiver object itself when nothing
 * changes. Further tests pin the encoding a result gets when the receiver's encoding cannot hold
 * the new characters, the order given by case-insensitive comparison of wide texts, and that
 * oversized results throw std::bad_alloc.
 */
#include <gtest/gtest.h>

#include "framework/core/tests/StringTestSupport.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// Wraps a returned IString in a String so that EXPECT_EQ can compare it with String values.
String held(const P<IString>& text) {
    return String(text);
}

struct ReplaceRow {
    const char16_t* text;
    const char16_t* from;
    const char16_t* to;
    const char16_t* expected;  // null: the receiver itself comes back
};

// Matching runs left to right and restarts after each replaced occurrence. So in "aaa" the pattern
// "aa" becomes "b" and the leftover "a" stays. The surrogate-pair rows check that a character
// outside the BMP is matched and inserted as one character.
const ReplaceRow replaceRows[] = {
    {u"abcb", u"b", u"xyz", u"axyzcxyz"},
    {u"ac", u"b", u"xyz", nullptr},
    {u"aaa", u"aa", u"b", u"ba"},  // left to right, no overlap
    {u"aaa", u"a", u"", u""},
    {u"abc", u"", u"x", nullptr},  // an empty text matches nothing
    {u"\u00e9t\u00e9", u"\u00e9", u"e", u"ete"},
    {u"a\U0001F600b", u"\U0001F600", u"\u00e9\u00e9", u"a\u00e9\u00e9b"},
    {u"x", u"x", u"\U0001F600", u"\U0001F600"},
};

TEST(StringReplace, ReplaceAllEveryKindAndEncoding) {
    for (const ReplaceRow& row : replaceRows) {
        for (const Held& h : inEveryEncoding(row.text)) {
            // Latin-1 writes "?" for what it cannot hold (checked below).
            if (h.text->isType(CLatin1CharEncoding::typeCode) && !fitsLatin1(row.to)) continue;
            SCOPED_TRACE(h.how + (": " + String(row.text).toUTF8()) + " " + String(row.from).toUTF8() + " -> " +
                         String(row.to).toUTF8());
            const IString& s = *h.text;
            // Rows with a null expected text must get the very receiver back, compared by pointer.
            // All other rows must get a text equal to the expected one, with the same character
            // length and a terminator.
            auto check = [&](const P<IString>& result, const char* kind) {
                if (!row.expected) {
                    EXPECT_EQ(result.get(), &s) << kind;
                    return;
                }
                EXPECT_EQ(String(result).toU16(), row.expected) << kind;
                EXPECT_EQ(result->length(), String(row.expected)->length()) << kind;
                EXPECT_TRUE(result->isNullTerminated()) << kind;
            };
            // The same replacement is done with char16_t pointers, with IString arguments, and,
            // where possible, with Latin-1 bytes. All three must agree.
            check(s.replaceAll(row.from, row.to), "wide");
            check(s.replaceAll(*String(row.from), *String(row.to)), "string");
            // The narrow overload reads its bytes as Latin-1, so rows with characters above U+00FF
            // skip it.
            if (fitsLatin1(row.from) && fitsLatin1(row.to))
                check(s.replaceAll(latin1(row.from).c_str(), latin1(row.to).c_str()), "narrow");
        }
    }
}

TEST(StringReplace, IgnoringCaseMatchesFoldedButInsertsAsGiven) {
    for (const Held& h : inEveryEncoding(u"aAa")) {
        // Ignoring case, 'a' and 'A' both match, but the replacement is inserted exactly as given.
        // Plain replaceAll with 'A' only changes the middle character.
        EXPECT_EQ(held(h.text->replaceAllIgnoreCase(u"A", u"e")), String("eee")) << h.how;
        EXPECT_EQ(held(h.text->replaceAllIgnoreCase('a', 'X')), String("XXX")) << h.how;
        EXPECT_EQ(held(h.text->replaceAll('A', 'x')), String("axa")) << h.how;
    }
    // The narrow "\xe4" is Latin-1 for U+00E4, which matches the capital U+00C4 when case is
    // ignored.
    EXPECT_EQ(held(String(u"\u00c4rger")->replaceAllIgnoreCase("\xe4", "Ae")), String("Aerger"));
}

TEST(StringReplace, ListsAndSets) {
    const char* abA[] = {"ab", "a", nullptr};
    // A count of -1 means the list ends at its nullptr. In "aab", only "a" fits at index 0 and
    // "ab" fits at index 1, so two replacements give "--".
    EXPECT_EQ(held(String("aab")->replaceAllOf(IString::NTextList{abA, -1}, "-")), String("--"));
    const char16_t* withEmpty[] = {u"", u"b"};
    // The empty element never matches, so only "b" is replaced.
    EXPECT_EQ(held(String("abc")->replaceAllOf(IString::WTextList{withEmpty, 2}, u"_")), String("a_c"));
    for (const Held& h : inEveryEncoding(u"axbYc")) {
        SCOPED_TRACE(h.how);
        const IString& s = *h.text;
        EXPECT_EQ(held(s.replaceAllOf(IString::NCharSet{"xy", -1}, *String("-"))), String("a-bYc"));
        // The narrow set replaces only the lowercase 'x'. Ignoring case also catches 'Y'.
        EXPECT_EQ(held(s.replaceAllOfIgnoreCase(IString::WCharSet{u"xy", -1}, '-')), String("a-b-c"));
        const uint32_t set[] = {'q'};
        // No member of the set occurs, so the receiver itself comes back.
        EXPECT_EQ(s.replaceAllOf(IString::UCharSet{set, 1}, '-').get(), &s);
        String first = String::fromUTF8("b"), second = String::fromUTF8("Y");
        const IString* strings[] = {first.get(), second.get()};
        // "b" at index 2 and "Y" at index 3 are each replaced by U+00E9, giving "ax", two U+00E9
        // and then "c".
        EXPECT_EQ(held(s.replaceAllOfIgnoreCase(IString::STextList{strings, 2}, *String::fromUTF8("\u00e9"))).toU16(),
                  u"ax\u00e9\u00e9c");
    }
}

TEST(StringReplace, EncodingOfTheResult) {
    // The code page cannot hold the euro sign: UTF-8 instead.
    String cp = held(String("abc")->replaceAll(u"a", u"\u20ac"));
    EXPECT_TRUE(cp->isType(CUTF8CharEncoding::typeCode));
    EXPECT_EQ(cp.toU16(), u"\u20acbc");
    // Latin-1 writes "?" and never changes encoding.
    String latin = held(String::fromLatin1Text("abc")->replaceAll('a', 0x20AC));
    EXPECT_TRUE(latin->isType(CLatin1CharEncoding::typeCode));
    EXPECT_EQ(latin, String("?bc"));
    String wide = held(String(u"abc")->replaceAll(u"a", u"\u20ac"));
    EXPECT_TRUE(wide->isType(CUTF16CharEncoding::typeCode));
    // Bytes between matches are copied as they are, invalid ones included.
    const char bytes[] = {'a', char(0xFF), 'b', 'a'};
    // Four bytes are stored: 'a', an invalid 0xFF, 'b', 'a'.
    String damaged = String::fromUTF8Text(bytes, 4);
    String replaced = held(damaged->replaceAll('a', 'x'));
    // The byte length stays 4, which shows that the invalid byte was copied as one byte and not
    // turned into a replacement character.
    ASSERT_EQ(replaced->getByteLength(), 4);
    EXPECT_EQ(std::string(static_cast<const char*>(replaced->getData()), 4), std::string("x\xff"
                                                                                         "bx"));
    // A replacement beyond Unicode is no character: the matches are removed.
    EXPECT_EQ(held(String::fromUTF8("a-b")->replaceAll('-', 0x110000)), String("ab"));
}

TEST(StringReplace, CaseMapping) {
    for (const Held& h : inEveryEncoding(u"abc\u00e9")) {
        String upper = held(h.text->toUpperCase());
        EXPECT_EQ(upper.toU16(), u"ABC\u00c9") << h.how;
        // Case mapping keeps the receiver's encoding when every mapped character fits in it.
        EXPECT_EQ(upper->getType(), h.text->getType()) << h.how;
        EXPECT_EQ(held(upper->toLowerCase()).toU16(), u"abc\u00e9") << h.how;
    }
    String digits = String::fromUTF8("123");
    // With nothing to change, the receiver itself comes back, including for the empty string.
    EXPECT_EQ(digits->toUpperCase().get(), digits.get());
    EXPECT_EQ(String()->toLowerCase().get(), String().get());
    // The code page reads bytes it cannot write back (0x8A is U+0160) and cannot
    // write their other case either: the result keeps them, in UTF-8.
    String cp = String::fromCPText(
        "\x8a\x80"
        "A");
    String lower = held(cp->toLowerCase());
    EXPECT_EQ(lower.toU16(), u"\u0161\u20aca");
    EXPECT_TRUE(lower->isType(CUTF8CharEncoding::typeCode));
    // Latin-1 writes "?" for U+0178, the upper case of U+00FF.
    EXPECT_EQ(held(String::fromLatin1Text("\xff")->toUpperCase()), String("?"));
}

TEST(StringReplace, WideTextsComparedIgnoringCase) {
    struct Row {
        const char16_t* a;
        const char16_t* b;
        int32_t full;
        int32_t ascii;
    } rows[] = {
        {u"Stra\u00dfe", u"STRASSE", 1, 1},  // U+00DF against "S"
        {u"\u00c4B", u"\u00e4b", 0, -1},
        {u"AB", u"ab", 0, 0},
        {u"a", u"ab", -1, -1},
        {u"ab", u"a", 1, 1},
        {u"", u"", 0, 0},
        {nullptr, u"", 0, 0},
    };
    for (const Row& row : rows) {
        // The full comparison folds U+00DF against "SS" and null like the empty text. The
        // ASCII-only one folds just A to Z, so U+00C4 stays below U+00E4 and gives -1.
        EXPECT_EQ(compareWideTextIgnoreCase(row.a, row.b), row.full) << String(row.a) << " / " << String(row.b);
        EXPECT_EQ(compareWideTextIgnoreAsciiCase(row.a, row.b), row.ascii) << String(row.a) << " / " << String(row.b);
    }
}

TEST(StringReplace, ResultsTooLargeForAStringFailLikeAnAllocation) {
    // 65,536 matches replaced by 65,536 characters each would need 4 GiB.
    std::u16string xs(65536, u'x');
    std::u16string big(65536, u'y');
    String text = String::fromU16(xs);
    String replacement = String::fromU16(big);
    // The size overflow is reported as std::bad_alloc, the same exception a failed allocation
    // throws, rather than as a truncated result.
    EXPECT_THROW(text->replaceAll(*String("x"), *replacement), std::bad_alloc);
}

}  // namespace
