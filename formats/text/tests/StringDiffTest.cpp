/*
 * Tests CStringDiff, which compares two texts word by word and returns parts in the order of the
 * current text, and CStringTokenizerEnum, which cuts a text at one delimiter character. diff
 * flattens the parts to text and kind. On the way it checks that each part's length counts its
 * UTF-16 units.
 */
#include "formats/text/StringDiff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Part {
    std::string text;
    int32_t kind;
    bool operator==(const Part&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Part& part) {
    return out << "{\"" << part.text << "\", " << part.kind << "}";
}

std::vector<Part> diff(const char* previous, const char* current) {
    auto d = vexa::makeObject<plv::CStringDiff>(vexa::String::fromUTF8(previous), vexa::String::fromUTF8(current));
    d->compute();
    std::vector<Part> parts;
    for (int32_t i = 0; i < d->getResultCount(); ++i) {
        auto result = d->getResultAt(i);
        EXPECT_EQ(result->getLength(), int32_t(result->getText().toU16().size()));
        parts.push_back({result->getText().toUTF8(), result->getKind()});
    }
    return parts;
}

TEST(StringDiff, PartsFollowTheCurrentTextWithRemovedWordsWhereTheyWereDropped) {
    // Kinds as the rows show: 0 for words in both texts, 1 for words only added, 2 for previous
    // words dropped, and 3 for current words standing where dropped ones were. Neighbouring words
    // of one kind merge with their inner blanks kept, and words compare case-sensitively.
    struct Case {
        const char* previous;
        const char* current;
        std::vector<Part> parts;
    } cases[] = {
        {"the quick fox", "the slow fox", {{"the", 0}, {"quick", 2}, {"slow", 3}, {"fox", 0}}},
        {"a b c", "c a b", {{"c", 1}, {"a b", 0}, {"c", 2}}},
        {"same words here", "same words here", {{"same words here", 0}}},
        {"", "all new", {{"all new", 1}}},
        {"all gone", "", {{"all gone", 2}}},
        {"", "", {}},
        {"Word", "word", {{"Word", 2}, {"word", 3}}},
        {"a  b", "a  b c", {{"a  b", 0}, {"c", 1}}},
        {"one two three four",
         "one 2 3 four five",
         {{"one", 0}, {"two three", 2}, {"2 3", 3}, {"four", 0}, {"five", 1}}},
        // Only the blank separates words: a tab or line break is part of one.
        {"a\tb c", "a\tb d", {{"a\tb", 0}, {"c", 2}, {"d", 3}}},
        {"x y", "y", {{"x", 2}, {"y", 0}}},
        // Lengths count UTF-16 units: the clef is two.
        {"\xF0\x9D\x84\x9E a", "\xF0\x9D\x84\x9E b", {{"\xF0\x9D\x84\x9E", 0}, {"a", 2}, {"b", 3}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(diff(c.previous, c.current), c.parts) << '"' << c.previous << "\" -> \"" << c.current << '"';
    }
}

TEST(StringTokenizerEnum, CutsAtEveryDelimiterAndEndsAtTheEndOfTheText) {
    // An empty text gives no token and a delimiter at the end adds none, but a delimiter at the
    // start or a doubled one gives an empty token.
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"", {}},          {"|", {""}},   {"a||b", {"a", "", "b"}},
        {"|a", {"", "a"}}, {"a|", {"a"}}, {"MODIFIED|HIDDEN", {"MODIFIED", "HIDDEN"}},
    };
    for (const auto& c : cases) {
        auto tokenizer = vexa::makeObject<plv::CStringTokenizerEnum>(vexa::String::fromUTF8(c.text), u'|');
        std::vector<std::string> tokens;
        while (tokenizer->hasMoreElements()) tokens.push_back(tokenizer->nextToken().toUTF8());
        EXPECT_EQ(tokens, c.tokens) << c.text;
    }
}

TEST(StringTokenizerEnum, MarkersRestoreTheReadPosition) {
    auto tokenizer = vexa::makeObject<plv::CStringTokenizerEnum>(vexa::String("a b c"), u' ');
    EXPECT_EQ(tokenizer->nextToken(), vexa::String("a"));
    // The marker records the read position after "a"; setMarker returns to it, and reset goes back
    // to the start.
    auto marker = tokenizer->createMarker();
    EXPECT_EQ(tokenizer->nextToken(), vexa::String("b"));
    EXPECT_EQ(tokenizer->nextToken(), vexa::String("c"));
    EXPECT_FALSE(tokenizer->hasMoreElements());
    tokenizer->setMarker(marker.get());
    EXPECT_EQ(tokenizer->nextToken(), vexa::String("b"));
    tokenizer->reset();
    EXPECT_EQ(tokenizer->nextToken(), vexa::String("a"));
}

}  // namespace
