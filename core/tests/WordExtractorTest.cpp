/*
 * Checks that CWordExtractor splits a text into words and reports each word's start and length,
 * counted in UTF-16 units or UTF-8 bytes according to its constructor flag. A fake entry set
 * through setTranslation supplies placeholder texts that must not come out as words. wordsOf
 * drives the setText, nextWord and getWord cycle for the table of cases. The second test covers
 * the state left after nextWord returns false, lookups with getWordAt and the reset done by
 * setText.
 */
#include "core/WordExtractor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tests/FakeTranslation.h"
#include "formats/text/Placeholder.h"
#include "framework/core/CharEncoding.h"
#include "framework/core/Create.h"

namespace plv::components {
namespace {

using vexa::P;

// Defaulted equality compares text, start and length together, so one EXPECT_EQ on two vectors
// checks words and positions at once.
struct Word {
    std::u16string text;
    int32_t start;
    int32_t length;
    bool operator==(const Word&) const = default;
};

// gtest finds this overload and prints a failing Word as text@start+length, with the UTF-16 text
// converted to UTF-8 for the stream.
void PrintTo(const Word& word, std::ostream* out) {
    *out << vexa::wideToUTF8StdString(word.text) << "@" << word.start << "+" << word.length;
}

// An entry whose placeholders are the given texts.
class CEntryWithPlaceholders : public test::CFakeTranslation {
public:
    explicit CEntryWithPlaceholders(std::vector<std::u16string> texts) : texts(std::move(texts)) {}
    // Builds a new list on each call, one placeholder per configured text, passing the text's
    // UTF-16 length.
    core::PlaceholderList getPlaceholders() override {
        core::PlaceholderList list;
        for (const std::u16string& text : texts)
            list.push_back(vexa::makeObject<placeholders::CPlaceholder>(vexa::String::fromU16(text), 0,
                                                                         int32_t(text.size()), 0));
        return list;
    }
    std::vector<std::u16string> texts;
};

// setText comes first so each call starts from a fresh text; start and length are read after each
// successful nextWord, while they describe that word.
std::vector<Word> wordsOf(CWordExtractor& extractor, const std::u16string& text) {
    extractor.setText(text);
    std::vector<Word> words;
    while (extractor.nextWord())
        words.push_back({extractor.getWord(), extractor.getWordStart(), extractor.getWordLength()});
    return words;
}

TEST(WordExtractor, SplitsWordsAndCountsPositionsInEitherUnit) {
    struct Case {
        const char* name;
        bool utf8;
        std::vector<std::u16string> placeholders;
        std::u16string text;
        std::vector<Word> words;
    };
    // In UTF-8 the ö of wörld takes two bytes, so that word is 6 long and 42 starts at 14 rather
    // than 13; every later start moves by the same one byte.
    const std::vector<Case> cases = {
        {"UTF-16 units", false, {}, u"Hello, wörld 42 times",
         {{u"Hello", 0, 5}, {u"wörld", 7, 5}, {u"42", 13, 2}, {u"times", 16, 5}}},
        {"UTF-8 bytes", true, {}, u"Hello, wörld 42 times",
         {{u"Hello", 0, 5}, {u"wörld", 7, 6}, {u"42", 14, 2}, {u"times", 17, 5}}},
        {"dash and apostrophe split, underscore joins", false, {}, u"e-mail don't file_name2",
         {{u"e", 0, 1}, {u"mail", 2, 4}, {u"don", 7, 3}, {u"t", 11, 1}, {u"file_name2", 13, 10}}},
        {"placeholder masked", false, {u"%s"}, u"Delete %s files", {{u"Delete", 0, 6}, {u"files", 10, 5}}},
        {"placeholder masked at both places", false, {u"%s"}, u"%s of %s", {{u"of", 3, 2}}},
        {"line ends", false, {}, u"one\r\ntwo\rthree", {{u"one", 0, 3}, {u"two", 5, 3}, {u"three", 9, 5}}},
        {"empty text", false, {}, u"", {}},
        // A placeholder of non-ASCII letters is masked byte for byte, so the
        // words after it keep their true byte positions.
        {"non-ASCII placeholder, UTF-8 bytes", true, {u"%DATEIGRÖSSE%"}, u"%DATEIGRÖSSE% frei",
         {{u"frei", 15, 4}}},
        {"non-ASCII placeholder, UTF-16 units", false, {u"%DATEIGRÖSSE%"}, u"%DATEIGRÖSSE% frei",
         {{u"frei", 14, 4}}},
    };
    // Each case gets a new extractor and entry so nothing found in one case carries into the next;
    // SCOPED_TRACE names the failing case in the output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<CWordExtractor> extractor = vexa::makeObject<CWordExtractor>(c.utf8);
        P<CEntryWithPlaceholders> entry = vexa::makeObject<CEntryWithPlaceholders>(c.placeholders);
        // The local P keeps the entry referenced until the end of the iteration, after wordsOf has
        // run.
        extractor->setTranslation(entry.get());
        EXPECT_EQ(wordsOf(*extractor, c.text), c.words);
    }
}

TEST(WordExtractor, CurrentWordAndWordAtPosition) {
    P<CWordExtractor> extractor = vexa::makeObject<CWordExtractor>(false);
    extractor->setText(u"alpha beta");
    EXPECT_EQ(extractor->getWordAt(2), u"") << "nothing found yet";
    EXPECT_EQ(extractor->getWord(), u"");

    // Drains every word so that the following checks see the state after nextWord has returned
    // false.
    while (extractor->nextWord()) {
    }
    EXPECT_EQ(extractor->getWord(), u"beta") << "a false nextWord keeps the last word";
    EXPECT_EQ(extractor->getWordStart(), 6);

    // alpha covers positions 0 to 4, so 5 is the position right after it; the successful lookup
    // also makes alpha the current word, as the start of 0 shows.
    EXPECT_EQ(extractor->getWordAt(5), u"alpha") << "the position right after a word belongs to it";
    EXPECT_EQ(extractor->getWordStart(), 0);
    // 42 lies past the end of the 10-unit text, so nothing is found.
    EXPECT_EQ(extractor->getWordAt(42), u"");
    EXPECT_EQ(extractor->getWord(), u"alpha") << "a miss leaves the current word";

    // setText on its own must reset the current word and its start and length, and it must drop
    // the earlier words from getWordAt.
    extractor->setText(u"gamma");
    EXPECT_EQ(extractor->getWord(), u"");
    EXPECT_EQ(extractor->getWordStart(), 0);
    EXPECT_EQ(extractor->getWordLength(), 0);
    EXPECT_EQ(extractor->getWordAt(1), u"") << "setText forgets the words found before";
}

}  // namespace
}  // namespace plv::components
