/*
 * Exercises the regular-expression wrapper, which builds expressions from UTF-16 or UTF-8 patterns
 * and matches them against wide or narrow subjects. matchAll hands back every group of every match
 * as IMatch objects that the caller releases. match followed by hasNextMatch and nextMatch walks
 * results one at a time. Offsets come in the subject's own units.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/RegExp.h"

using namespace regex;

namespace {

// Deleter for the unique_ptr: an expression is freed through its own release call, never by
// delete.
struct Released {
    void operator()(IRegEx* expression) const { expression->release(); }
};
using Expression = std::unique_ptr<IRegEx, Released>;

Expression compiled(const std::u16string& pattern, uint32_t flags = 0) {
    return Expression(pcre::createRegEx(pattern, flags));
}

// "index:start:length:text" per group, joined by " ".
template <class Subject>
std::string groupsOf(IRegEx* expression, const Subject& subject) {
    // Each group is released right after it is read, because matchAll leaves them for the caller
    // to free.
    std::vector<IMatch*> groups;
    bool found = expression->matchAll(subject, groups);
    std::string text;
    for (IMatch* group : groups) {
        std::string utf8;
        if (!text.empty()) text += " ";
        // An optional group that took no part has start -1 and length 0, as in the (a)?(b) row.
        text += std::to_string(group->getIndex()) + ":" + std::to_string(group->getStart()) + ":" +
                std::to_string(group->getLength()) + ":" + group->getUTF8Text(utf8);
        group->release();
    }
    EXPECT_EQ(found, !groups.empty());
    return text;
}

}  // namespace

TEST(RegExp, MatchesAndGroups) {
    struct Row {
        const char16_t* pattern;
        const char16_t* subject;
        const char* groups;
    };
    for (const Row& row : {
             // In a=1, bc=22 the second match starts at 5, after a=1, comma and space; in the last
             // row ü is lower case, so only Änderung at 5 matches.
             Row{u"\\w{2}-\\w{2}", u"de-DE", "0:0:5:de-DE"},
             Row{u"(\\w+)=(\\d+)", u"a=1, bc=22", "0:0:3:a=1 1:0:1:a 2:2:1:1 0:5:5:bc=22 1:5:2:bc 2:8:2:22"},
             Row{u"(a)?(b)", u"b", "0:0:1:b 1:-1:0: 2:0:1:b"},
             Row{u"x", u"abc", ""},
             Row{u"\\p{Lu}\\w*", u"über Änderung", "0:5:8:Änderung"},
         }) {
        EXPECT_EQ(groupsOf(compiled(row.pattern).get(), std::u16string(row.subject)), row.groups)
            << std::string(row.pattern, row.pattern + std::char_traits<char16_t>::length(row.pattern));
    }
}

// Offsets count UTF-16 units for a wide subject and bytes for a UTF-8 one.
TEST(RegExp, OffsetsFollowTheSubjectsForm) {
    Expression expression = compiled(u"b+");
    // ä is one UTF-16 unit and U+1F600 a surrogate pair, so bb starts at 3.
    EXPECT_EQ(groupsOf(expression.get(), std::u16string(u"\u00e4\U0001F600bb")), "0:3:2:bb");
    // The same text in UTF-8 puts six bytes before bb, so the start is 6.
    EXPECT_EQ(groupsOf(expression.get(), std::string("\xc3\xa4\xf0\x9f\x98\x80"
                                                     "bb")),
              "0:6:2:bb");
    // A lone surrogate keeps its one unit.
    EXPECT_EQ(groupsOf(expression.get(), std::u16string(u"\xd800xbb")), "0:2:2:bb");
}

// An empty match is a match, also at the start; after it the search moves on
// by one character, but an empty capture does not skip the next match.
TEST(RegExp, EmptyMatchesAndEmptyCaptures) {
    // x* matches empty at 0, 1 and also at 2, the end of the subject.
    EXPECT_EQ(groupsOf(compiled(u"x*").get(), std::u16string(u"ab")), "0:0:0: 0:1:0: 0:2:0:");
    EXPECT_EQ(groupsOf(compiled(u"^").get(), std::u16string(u"ab")), "0:0:0:");
    EXPECT_EQ(groupsOf(compiled(u"()a").get(), std::u16string(u"aa")), "0:0:1:a 1:0:0: 0:1:1:a 1:1:0:");
    EXPECT_EQ(groupsOf(compiled(u"a(b*)").get(), std::u16string(u"aaa")),
              "0:0:1:a 1:1:0: 0:1:1:a 1:2:0: 0:2:1:a 1:3:0:");
    // The capture reaches past the match itself; there is no match at 2 because one a cannot
    // satisfy the lookahead.
    EXPECT_EQ(groupsOf(compiled(u"(?=(aa))a").get(), std::u16string(u"aaa")), "0:0:1:a 1:0:2:aa 0:1:1:a 1:1:2:aa");
    // After the empty match at 0 the search steps over the whole surrogate pair, never stopping
    // inside it.
    EXPECT_EQ(groupsOf(compiled(u"").get(), std::u16string(u"\U0001F600")), "0:0:0: 0:2:0:");
}

// nextMatch hands out a group the caller must release; its clone is a separate object that stays
// readable afterwards.
TEST(RegExp, MatchLoopHandsOutOwnedCopies) {
    Expression expression = compiled(u"\\d");
    ASSERT_TRUE(expression->match(std::u16string(u"1a2")));
    std::vector<std::u16string> seen;
    while (expression->hasNextMatch()) {
        IMatch* group = expression->nextMatch();
        IMatch* copy = group->clone();
        group->release();
        std::u16string text;
        seen.push_back(copy->getText(text));
        copy->release();
    }
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"1", u"2"}));
    // Once the matches are used up nextMatch returns null.
    EXPECT_EQ(expression->nextMatch(), nullptr);
    EXPECT_FALSE(expression->match(std::u16string(u"abc")));
}

// A narrow subject is checked once; invalid UTF-8 has no match.
TEST(RegExp, InvalidUtf8SubjectsDoNotMatch) {
    Expression expression = compiled(u".");
    // Each subject is rejected as a whole, so even the leading a of the first one is not matched.
    for (const char* bad : {"a\xff", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82"}) {
        std::vector<IMatch*> groups;
        EXPECT_FALSE(expression->matchAll(std::string(bad), groups)) << bad;
        EXPECT_TRUE(groups.empty());
    }
    EXPECT_TRUE(expression->match(std::string("\xe2\x82\xac")));
}

TEST(RegExp, CompileErrorsAndOptions) {
    // An unbalanced group fails to compile; the error stays non-zero and nothing matches until a
    // new compile on the same object clears it, here with caseless letting A match a.
    Expression broken = compiled(u"(a");
    EXPECT_NE(broken->getError(), 0);
    EXPECT_FALSE(broken->match(std::u16string(u"a")));
    EXPECT_TRUE(broken->compile(std::string("A"), options::caseless));
    EXPECT_EQ(broken->getError(), 0);
    EXPECT_TRUE(broken->match(std::u16string(u"a")));

    pcre::CRegEx expression;
    // Options that only matching knows, and contradicting newline bits, fail as
    // the 8-bit library always failed them; bit 7 is dropped.
    EXPECT_FALSE(expression.compile(std::string("a"), 0x00000400));
    EXPECT_EQ(expression.getError(), 17);
    EXPECT_FALSE(expression.compile(std::string("a"), 0x00600000));
    EXPECT_EQ(expression.getError(), 56);
    EXPECT_TRUE(expression.compile(std::string("a"), 0x80 | 0x40000000));

    // Each compile replaces the previous pattern; with multiline, ^ matches after the newline at
    // offset 2.
    EXPECT_TRUE(expression.compile(std::string("^b"), options::multiline));
    EXPECT_EQ(groupsOf(&expression, std::string("a\nb")), "0:2:1:b");
    EXPECT_TRUE(expression.compile(std::string("a.b"), options::dotAll));
    EXPECT_EQ(groupsOf(&expression, std::string("a\nb")), "0:0:3:a\nb");
    EXPECT_TRUE(expression.compile(std::string("a b # comment"), options::extended));
    EXPECT_EQ(groupsOf(&expression, std::string("ab")), "0:0:2:ab");
    EXPECT_TRUE(expression.compile(std::string("a+"), options::ungreedy));
    // Ungreedy makes a+ take one a per match, giving two matches.
    EXPECT_EQ(groupsOf(&expression, std::string("aa")), "0:0:1:a 0:1:1:a");
    EXPECT_TRUE(expression.compile(std::string("^\\w$"), 0));
    EXPECT_EQ(groupsOf(&expression, std::string("\xc3\xa9")), "0:0:2:\xc3\xa9");  // Unicode properties are on
    // A narrow pattern is UTF-8.
    EXPECT_TRUE(expression.compile(std::string("\xc3\xa9+"), 0));
    // Offsets count UTF-16 units of the wide subject, start 1 length 2, while the text comes back
    // as UTF-8.
    EXPECT_EQ(groupsOf(&expression, std::u16string(u"x\u00e9\u00e9")), "0:1:2:\xc3\xa9\xc3\xa9");
}

TEST(RegExp, AtMostTenGroupsPerMatch) {
    // Eleven captures plus group 0 make twelve, but only indices 0 to 9 are reported, so (j) and
    // (k) are dropped.
    Expression expression = compiled(u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)");
    std::vector<IMatch*> groups;
    ASSERT_TRUE(expression->matchAll(std::u16string(u"abcdefghijk"), groups));
    EXPECT_EQ(groups.size(), 10u);
    EXPECT_EQ(groups.back()->getIndex(), 9);
    for (IMatch* group : groups) group->release();
}
