/*
 * Checks the two spell checkers against dictionaries written on the spot: CwxHunspell, built from
 * an .aff and a .dic path, and CPersonalDictionary, built from a UTF-16 word-list file. Each test
 * makes its own TempFolder, writes or copies the dictionary files into it, constructs a checker
 * from their paths, and then probes isCorrect, getSuggestions and addWord. The fixture holds the
 * process locale at "C" for the whole test, and the folder names carry non-ASCII letters, so every
 * path and word conversion runs under a locale that cannot spell them. Tests that need the system
 * hunspell files skip themselves when those files are absent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PersonalDictionary.h"
#include "core/tests/SpellTestSupport.h"
#include "core/wxHunspell.h"
#include "framework/core/Create.h"

namespace plv::components {
namespace {

using test::TempFolder;
using vexa::P;

class SpellCheckers : public ::testing::Test {
protected:
    // Set to "C" when the fixture is built and restored when it is destroyed, so each test body
    // sees the same locale whatever the environment had.
    test::ClassicLocale locale;
};

// Membership only, by linear search: the position of the word in the suggestion list is not
// checked.
bool contains(const std::vector<std::u16string>& list, const std::u16string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

TEST_F(SpellCheckers, RealDictionariesAnswerAndSuggest) {
    // Only the two .dic files are looked for; a missing .aff would surface later as a construction
    // or lookup failure instead of a skip.
    if (!test::haveSystemDictionaries()) GTEST_SKIP() << "hunspell-de-de and hunspell-en-us are not installed";
    TempFolder folder("hunspell");
    // The copy keeps the name de_DE but lives under the non-ASCII temp path, which is the point of
    // copying rather than opening the system file directly.
    test::copyDictionary("de_DE", folder.path, "de_DE");
    // Backslashes, as a path typed on another system has them, reach the
    // library as slashes.
    const std::u16string base = test::u16(folder.path);
    P<CwxHunspell> german = vexa::makeObject<CwxHunspell>(base + u"\\de_DE.aff", base + u"\\de_DE.dic");
    // The copied German dictionary is expected to declare UTF-8, so these words pass through
    // without any single-byte conversion.
    EXPECT_EQ(german->getDictionaryEncoding(), "UTF-8");
    for (const char16_t* word : {u"Haus", u"Straße", u"Übersetzung", u"schön"}) EXPECT_TRUE(german->isCorrect(word));
    // The empty word is expected to be misspelt, not accepted as a vacuous match.
    for (const char16_t* word : {u"Hauss", u"Ubersetzung", u"schoen", u""}) EXPECT_FALSE(german->isCorrect(word));
    EXPECT_TRUE(contains(german->getSuggestions(u"Übersetzng"), u"Übersetzung"));
    // The test expects a Hunspell checker to refuse addWord, and the word to stay misspelt
    // afterwards.
    EXPECT_FALSE(german->addWord(u"Hauss"));
    EXPECT_FALSE(german->isCorrect(u"Hauss"));

    // English is opened straight from the system folder with slash paths, so this part does not
    // exercise the non-ASCII folder.
    P<CwxHunspell> english = vexa::makeObject<CwxHunspell>(u"/usr/share/hunspell/en_US.aff",
                                                           u"/usr/share/hunspell/en_US.dic");
    EXPECT_TRUE(english->isCorrect(u"house"));
    EXPECT_FALSE(english->isCorrect(u"hous"));
    EXPECT_TRUE(contains(english->getSuggestions(u"hous"), u"house"));
}

TEST_F(SpellCheckers, DeclaredEncodingsConvertWords) {
    TempFolder folder("encodings");
    // One row per declared encoding: the .aff carries only a SET line, and the .dic holds the
    // row's words as raw bytes in that encoding.
    struct Case {
        const char* name;
        std::string declared;
        std::string words;  // the .dic's words, in the declared encoding
        std::string expectedEncoding;
        std::u16string known;
        std::u16string unknown;
        // When false, the row checks lookup only; the UTF-8 row sets it.
        bool suggests = true;
    };
    const std::vector<Case> cases = {
        {"ISO-8859-1", "ISO8859-1", "Stra\xDF" "e\nM\xE4" "dchen\n", "ISO8859-1", u"Mädchen", u"Madchen"},
        {"windows-1251 by its other name", "microsoft-cp1251", "\xEC\xE8\xF0\n\xE4\xEE\xEC\n", "cp1251", u"мир",
         u"мор"},
        {"other name in capitals", "MICROSOFT-CP1251", "\xEC\xE8\xF0\n\xE4\xEE\xEC\n", "cp1251", u"дом", u"дым"},
        {"utf-8 in lower case goes through a converter", "utf-8", "Haus\n\xC3\x96l\n", "utf-8", u"Öl", u"Ol", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lines = c.words;
        // The first line of a .dic gives the number of entries; each word ends in '\n', so two
        // words give a count of 2 and the file starts "2\n".
        const size_t count = size_t(std::count(lines.begin(), lines.end(), '\n'));
        // The same two files are overwritten on every row and a fresh checker is built, so no row
        // sees an earlier row's dictionary.
        test::writeBytes(folder / "x.aff", "SET " + c.declared + "\n");
        test::writeBytes(folder / "x.dic", std::to_string(count) + "\n" + lines);
        P<CwxHunspell> checker =
            vexa::makeObject<CwxHunspell>(test::u16(folder / "x.aff"), test::u16(folder / "x.dic"));
        // The expected name can differ from the declared one, as the rows show: "microsoft-cp1251"
        // and "MICROSOFT-CP1251" are both reported as "cp1251", while "utf-8" stays in lower case.
        EXPECT_EQ(checker->getDictionaryEncoding(), c.expectedEncoding);
        EXPECT_TRUE(checker->isCorrect(c.known));
        EXPECT_FALSE(checker->isCorrect(c.unknown));
        if (c.suggests) EXPECT_TRUE(contains(checker->getSuggestions(c.unknown), c.known));
    }
    // A word the dictionary's encoding cannot write is misspelt, never
    // passed on as an empty or mangled text.
    test::writeBytes(folder / "x.aff", "SET ISO8859-1\n");
    // A one-word ISO8859-1 dictionary is enough: the known word proves conversion works before the
    // unwritable word is tried.
    test::writeBytes(folder / "x.dic", "1\nStra\xDF" "e\n");
    P<CwxHunspell> latin1 = vexa::makeObject<CwxHunspell>(test::u16(folder / "x.aff"), test::u16(folder / "x.dic"));
    EXPECT_TRUE(latin1->isCorrect(u"Straße"));
    EXPECT_FALSE(latin1->isCorrect(u"Привет"));
    EXPECT_TRUE(latin1->getSuggestions(u"Привет").empty());
}

// UTF-16LE with the byte-order mark and CR LF after every line.
std::string pvdictBytes(const std::vector<std::u16string>& words, bool mark = true, const char16_t* end = u"\r\n") {
    // U+FEFF is the byte-order mark; leaving it out mimics a file written by hand.
    std::u16string text = mark ? u"\uFEFF" : u"";
    for (const std::u16string& word : words) text += word + end;
    // Each char16_t unit becomes two bytes in the host's own order, which gives UTF-16LE on a
    // little-endian host.
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

TEST_F(SpellCheckers, PersonalDictionaryLooksUpAndSuggests) {
    TempFolder folder("personal");
    // "household" is there to be excluded by length, and "a" to give a one-letter word a
    // neighbour.
    test::writeBytes(folder / "de-de.pvdict", pvdictBytes({u"house", u"mouse", u"household", u"haus", u"a"}));
    P<CPersonalDictionary> dictionary = vexa::makeObject<CPersonalDictionary>(test::u16(folder / "de-de.pvdict"));

    struct Check {
        std::u16string word;
        bool correct;
    };
    // Lookup is exact and case-sensitive: "haus" is stored but "Haus" is not, and the empty word
    // and punctuation are never correct.
    for (const Check& check : std::vector<Check>{{u"house", true},
                                                 {u"haus", true},
                                                 {u"Haus", false},
                                                 {u"hous", false},
                                                 {u"", false},
                                                 {u"...", false}}) {
        SCOPED_TRACE(vexa::wideToUTF8StdString(check.word));
        EXPECT_EQ(dictionary->isCorrect(check.word), check.correct);
    }

    struct Suggest {
        std::u16string word;
        std::vector<std::u16string> expected;
    };
    // The whole vector is compared, so the order getSuggestions returns is checked too, not only
    // which words appear.
    for (const Suggest& suggest : std::vector<Suggest>{
             // n = 4: at most 6 units and a distance of 3; "household" is too long.
             {u"hous", {u"house", u"haus", u"mouse"}},
             // n = 1: at most 3 units and a distance of 1.
             {u"b", {u"a"}},
         }) {
        SCOPED_TRACE(vexa::wideToUTF8StdString(suggest.word));
        EXPECT_EQ(dictionary->getSuggestions(suggest.word), suggest.expected);
    }
}

TEST_F(SpellCheckers, PersonalDictionaryStoresWordsSafely) {
    TempFolder folder("store");
    const test::fs::path file = folder / "de-de.pvdict";
    // Written by hand elsewhere: no byte-order mark, LF line ends.
    test::writeBytes(file, pvdictBytes({u"zebra", u"Ähre"}, false, u"\n"));
    P<CPersonalDictionary> dictionary = vexa::makeObject<CPersonalDictionary>(test::u16(file));
    EXPECT_TRUE(dictionary->isCorrect(u"zebra"));
    EXPECT_TRUE(dictionary->isCorrect(u"Ähre"));

    // A duplicate is refused before any write, so the file keeps its hand-written form byte for
    // byte.
    EXPECT_FALSE(dictionary->addWord(u"zebra")) << "already stored";
    EXPECT_EQ(test::readBytes(file), pvdictBytes({u"zebra", u"Ähre"}, false, u"\n")) << "left untouched";
    // A line break inside a word would turn into two entries on reload, so such words and the
    // empty word are refused and not kept in memory.
    for (const char16_t* refused : {u"", u"two\nwords", u"two\rwords"}) {
        EXPECT_FALSE(dictionary->addWord(refused));
        EXPECT_FALSE(dictionary->isCorrect(refused));
    }

    // A successful add rewrites the whole file in the default form, with the mark and CR LF. It is
    // sorted by code unit: 'A' (0x41) before 'z' (0x7A) before 'Ä' (0xC4).
    EXPECT_TRUE(dictionary->addWord(u"Apple"));
    EXPECT_TRUE(dictionary->isCorrect(u"Apple"));
    EXPECT_EQ(test::readBytes(file), pvdictBytes({u"Apple", u"zebra", u"Ähre"})) << "sorted by UTF-16 units";
    EXPECT_EQ(folder.files(), std::vector<std::string>{"de-de.pvdict"}) << "no temporary file left";

    // A file that cannot be written: the word is refused, not kept in memory
    // as if it had been stored.
    P<CPersonalDictionary> lost =
        vexa::makeObject<CPersonalDictionary>(test::u16(folder / "missing-folder" / "de-de.pvdict"));
    // The parent folder does not exist, so the write fails, and addWord reports false.
    EXPECT_FALSE(lost->addWord(u"Wort"));
    EXPECT_FALSE(lost->isCorrect(u"Wort"));

    // A fresh object reads the rewritten file, proving the sorted, marked, CR LF form loads back.
    P<CPersonalDictionary> reloaded = vexa::makeObject<CPersonalDictionary>(test::u16(file));
    for (const char16_t* word : {u"Apple", u"zebra", u"Ähre"}) EXPECT_TRUE(reloaded->isCorrect(word));
}

}  // namespace
}  // namespace plv::components
