/*
 * Tests the text filter, which decides whether a translation entry contains a search text. Each
 * case builds a filter with textFilter, which sets the search text and every field and matching
 * switch from an Options value, then asks matches about a fake entry. The cases cover whole-word
 * and case rules on the default text, the choice of searched fields, a filter that was never
 * configured, and hidden or null entries with and without the includeHidden flag. Every test opens
 * a private object factory scope before it makes any object.
 */
#include <gtest/gtest.h>

#include "core/TranslationFilterText.h"
#include "core/tests/FakeTranslation.h"
#include "framework/core/GlobalObjFactory.h"

using namespace plv;
using filter::CTranslationFilterText;
using test::CFakeTranslation;
using test::makeEntry;
using vexa::P;

namespace {

// The defaults search only the default text, ignore case and allow substrings, so a case changes
// just the switches it needs. Brace initialisation fills members in declaration order, so {false,
// true, true, true} means translation, identifier and comment but not the default text.
struct Options {
    bool defaultText = true, translation = false, id = false, comment = false;
    bool matchCase = false, wholeWord = false;
};

// Every option is set explicitly, so a filter made here never depends on the settings of a fresh
// filter, which NewFilterAndVisibility shows matches nothing.
P<CTranslationFilterText> textFilter(const wxString& text, const Options& options) {
    P<CTranslationFilterText> filter = vexa::makeObject<CTranslationFilterText>();
    filter->setSearchText(text);
    filter->setSearchDefaultText(options.defaultText);
    filter->setSearchTranslation(options.translation);
    filter->setSearchId(options.id);
    filter->setSearchComment(options.comment);
    filter->setMatchCase(options.matchCase);
    filter->setMatchWholeWord(options.wholeWord);
    return filter;
}

// The text goes into the default-text field, the only field that the default Options search.
P<CFakeTranslation> withDefaultText(const std::u16string& text) { return makeEntry(u"id", text); }

}  // namespace

TEST(TranslationFilterText, WholeWordAndCase) {
    vexa::CPrivateObjFactoryScope scope;
    struct Case {
        const char* search;
        std::u16string field;
        bool matchCase, wholeWord, expected;
    };
    // Each row gives the search, the field, matchCase, wholeWord and the expected answer. The rows
    // show that space, full stop, brackets, hyphen and equals sign delimit a whole word but "!",
    // "?", "/" and tab do not, and that ignoring case folds sharp s against double S, accented
    // capitals and characters outside the basic plane.
    const Case cases[] = {
        {"cat", u"the cat.", false, true, true},
        {"cat", u"(cat)", false, true, true},
        {"cat", u"cat", false, true, true},
        {"cat", u"cat!", false, true, false},  // "!" is no separator
        {"cat", u"cat?", false, true, false},
        {"cat", u"cat/dog", false, true, false},
        {"cat", u"cat\tdog", false, true, false},
        {"cat", u"a-cat=b", false, true, true},
        {"cat", u"concatenate", false, true, false},
        {"cat", u"concatenate", false, false, true},
        // A later occurrence that stands as a word counts, even when the
        // first lies inside another word.
        {"cat", u"concatenate cat", false, true, true},
        {"cat", u"concatenate cats", false, true, false},
        {"CAT", u"the cat.", false, false, true},
        {"CAT", u"the cat.", true, false, false},
        {"cat", u"THE CAT", false, true, true},
        {"Straße", u"STRASSE straße", false, false, true},
        {"émile", u"ÉMILE", false, false, true},
        {"émile", u"ÉMILE", true, false, false},
        {"\xF0\x90\x90\xA8", u"\U00010400x", false, false, true},  // Deseret small and capital long I
        {"cat", u"", false, false, false},
        {"cat", u"bobCat", false, false, true},  // at the very end
        {"cats", u"bobcat", false, false, false},
        {"ss", u"\u017Fs", false, false, true},  // a long s is an S in upper case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " in " + vexa::String::fromU16(c.field).toUTF8());
        Options options;
        options.matchCase = c.matchCase;
        options.wholeWord = c.wholeWord;
        // The search is written as UTF-8 bytes and converted here, so rows such as "Straße" reach
        // the filter as the intended characters.
        P<CTranslationFilterText> filter = textFilter(wxString::FromUTF8(c.search), options);
        EXPECT_EQ(filter->matches(withDefaultText(c.field)), c.expected);
    }
}

TEST(TranslationFilterText, SearchesOnlyTheChosenFields) {
    vexa::CPrivateObjFactoryScope scope;
    P<CFakeTranslation> entry = makeEntry(u"menu.file", u"Open file", u"Datei öffnen");
    entry->comment = u"toolbar button";
    struct Case {
        const char* search;
        Options options;
        bool expected;
    };
    const Case cases[] = {
        {"open", {true, false, false, false}, true},
        {"open", {false, true, true, true}, false},
        {"datei", {false, true, false, false}, true},
        {"datei", {true, false, false, false}, false},
        {"menu", {false, false, true, false}, true},
        {"button", {false, false, false, true}, true},
        {"button", {true, true, true, false}, false},
        {"file", {false, false, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(textFilter(c.search, c.options)->matches(entry), c.expected);
    }
}

TEST(TranslationFilterText, NewFilterAndVisibility) {
    vexa::CPrivateObjFactoryScope scope;
    // Only the search text is set, without textFilter: such a filter matches nothing, has no label
    // and no icon, but still reports its kind GUID.
    P<CTranslationFilterText> fresh = vexa::makeObject<CTranslationFilterText>();
    fresh->setSearchText("Title");
    EXPECT_FALSE(fresh->matches(makeEntry()));
    EXPECT_TRUE(fresh->getLabel().empty());
    EXPECT_EQ(fresh->getIcon(), nullptr);
    EXPECT_TRUE(fresh->getGUID()->equals(CTranslationFilterText::kind.get()));

    // {} gives the default Options, so "Title" is looked for in the default text; the last
    // expectation shows that the entry from makeEntry() matches once hidden entries are allowed.
    P<CTranslationFilterText> filter = textFilter("Title", {});
    P<CFakeTranslation> hidden = makeEntry();
    hidden->visible = false;
    // A hidden entry is rejected although its text matches, and a null entry is rejected as well;
    // adding includeHidden lifts only the first restriction.
    EXPECT_FALSE(filter->matches(hidden));
    EXPECT_FALSE(filter->matches(nullptr));
    filter->addFlags(core::ITranslationFilter::includeHidden);
    EXPECT_TRUE(filter->matches(hidden));
}
