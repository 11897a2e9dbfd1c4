/*
 * Checks the filters that judge a pair of entries, one from each side of a comparison, and the
 * adapter that turns an ordinary filter tree into a tree of compare filters. New, Changes and
 * Missing each answer matches(first, second) on CFakeTranslation entries made by makeEntry and
 * then edited field by field, with null standing for a row absent on that side.
 * CTranslationCompareFilterOR copies the wrapped tree's label, icon, GUID and children when it is
 * built. A pair is accepted when the wrapped filters accept either side. Its own flag word,
 * including the include-hidden bit, is spread through the adapter subtree and never written back
 * to the wrapped filters. Every test opens a CPrivateObjFactoryScope before it makes any object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/TranslationCompareFilters.h"
#include "core/TranslationFilterFolder.h"
#include "core/TranslationFilters.h"
#include "core/tests/FakeTranslation.h"
#include "framework/core/GlobalObjFactory.h"

using namespace plv;
using namespace plv::filter;
using test::CFakeTranslation;
using test::makeEntry;
using vexa::P;

namespace {

// Shorthand for the bit that lets hidden entries through a filter.
constexpr uint32_t includeHidden = core::ITranslationFilter::includeHidden;

// A translated entry that differs from the translated() entry only in being hidden, so any change
// in the result comes from visibility alone.
P<CFakeTranslation> hiddenEntry() {
    P<CFakeTranslation> entry = makeEntry(u"a", u"A", u"Ä");
    entry->visible = false;
    return entry;
}

}  // namespace

TEST(TranslationCompareFilters, LabelsAndKinds) {
    vexa::CPrivateObjFactoryScope scope;
    struct Row {
        P<ITranslationCompareFilter> filter;
        const char* label;
        const core::CGuidConstant& kind;
    };
    // Each concrete filter is paired with the label and kind constant it is expected to report.
    const Row rows[] = {
        {vexa::makeObject<CTranslationCompareFilterNew>(), "New", CTranslationCompareFilterNew::kind},
        {vexa::makeObject<CTranslationCompareFilterChanges>(), "Changes", CTranslationCompareFilterChanges::kind},
        {vexa::makeObject<CTranslationCompareFilterMissing>(), "Missing", CTranslationCompareFilterMissing::kind},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.filter->getLabel().utf8_string(), row.label);
        // The GUID is compared with equals against the kind constant's object, not by pointer.
        EXPECT_TRUE(row.filter->getGUID()->equals(row.kind.get()));
        EXPECT_EQ(row.filter->getChildCount(), 0);
        EXPECT_EQ(row.filter->getFlags(), 0u);
    }
    // The base class has no kind of its own and returns a null GUID.
    EXPECT_TRUE(vexa::makeObject<CTranslationCompareFilterBase>()->getGUID().isNull());
}

TEST(TranslationCompareFilters, RowsAcceptedByNewChangesMissing) {
    vexa::CPrivateObjFactoryScope scope;
    struct Case {
        const char* row;
        // Factories rather than entries, so every row and every filter call gets fresh objects;
        // none yields null, a row missing on that side.
        std::function<P<CFakeTranslation>()> first, second;
        bool isNew, changes, missing;
    };
    auto none = [] { return P<CFakeTranslation>(); };
    auto untranslated = [] { return makeEntry(u"a", u"A"); };
    auto translated = [] { return makeEntry(u"a", u"A", u"Ä"); };
    // Builds a factory for a translated entry with a single field changed, so each row differs
    // from translated() in exactly one place.
    auto edit = [](std::function<void(CFakeTranslation&)> change) {
        return [change] {
            P<CFakeTranslation> entry = makeEntry(u"a", u"A", u"Ä");
            change(*entry);
            return entry;
        };
    };
    // The rows show that a lone visible second side is both New and Missing, and a lone visible
    // first side is only Missing. An untranslated first with a translated second counts as New and
    // as a change. Changes reacts to translation, revisit, comment (case-sensitive), default text
    // and id, but not to modified. A hidden side is ignored unless the other side is visible.
    const Case cases[] = {
        {"only second", none, translated, true, false, true},
        {"only second, hidden", none, hiddenEntry, true, false, false},
        {"only first", translated, none, false, false, true},
        {"only first, hidden", hiddenEntry, none, false, false, false},
        {"neither", none, none, false, false, false},
        {"translated only in second", untranslated, translated, true, true, false},
        {"translated on both sides", translated, edit([](auto& e) { e.translation = u"B"; }), false, true, false},
        {"equal", translated, translated, false, false, false},
        {"revisit differs", translated, edit([](auto& e) { e.revisit = true; }), false, true, false},
        {"comment case differs", edit([](auto& e) { e.comment = u"note"; }), edit([](auto& e) { e.comment = u"Note"; }),
         false, true, false},
        {"default text differs", translated, edit([](auto& e) { e.defaultText = u"B"; }), false, true, false},
        {"id differs", translated, edit([](auto& e) { e.id = u"b"; }), false, true, false},
        {"modified only differs", translated, edit([](auto& e) { e.modified = true; }), false, false, false},
        {"first hidden", hiddenEntry, edit([](auto& e) { e.translation = u"B"; }), false, true, false},
        {"both hidden", hiddenEntry, edit([](auto& e) {
             e.visible = false;
             e.translation = u"B";
         }),
         false, false, false},
    };
    // One object per kind serves every row, with its flag word still 0 throughout the table.
    P<ITranslationCompareFilter> isNew = vexa::makeObject<CTranslationCompareFilterNew>();
    P<ITranslationCompareFilter> changes = vexa::makeObject<CTranslationCompareFilterChanges>();
    P<ITranslationCompareFilter> missing = vexa::makeObject<CTranslationCompareFilterMissing>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        P<CFakeTranslation> first = c.first();
        P<CFakeTranslation> second = c.second();
        EXPECT_EQ(isNew->matches(first, second), c.isNew);
        EXPECT_EQ(changes->matches(first, second), c.changes);
        EXPECT_EQ(missing->matches(first, second), c.missing);
    }

    // With the bit set, a lone hidden entry counts as Missing, and two hidden entries that differ
    // count as Changes, unlike the "only first, hidden" and "both hidden" rows above.
    missing->addFlags(includeHidden);
    EXPECT_TRUE(missing->matches(hiddenEntry(), nullptr));
    changes->addFlags(includeHidden);
    P<CFakeTranslation> otherHidden = hiddenEntry();
    otherHidden->translation = u"B";
    EXPECT_TRUE(changes->matches(hiddenEntry(), otherHidden));
}

TEST(TranslationCompareFilters, AdapterMirrorsTheWrappedTree) {
    vexa::CPrivateObjFactoryScope scope;
    // Wrapped tree: folder "Default" holding All, which holds Translated.
    P<core::ITranslationFilter> folder = vexa::makeObject<CTranslationFilterFolder>(wxString("Default"), nullptr);
    P<core::ITranslationFilter> all = vexa::makeObject<CTranslationFilterAll>();
    P<core::ITranslationFilter> translated = vexa::makeObject<CTranslationFilterTranslated>();
    folder->addChild(all);
    all->addChild(translated);

    // The adapter copies the folder's label, icon and GUID and makes one adapter child for each
    // wrapped child, recursively.
    P<CTranslationCompareFilterOR> adapter = vexa::makeObject<CTranslationCompareFilterOR>(folder);
    EXPECT_EQ(adapter->getLabel(), "Default");
    EXPECT_EQ(adapter->getIcon(), folder->getIcon());
    EXPECT_EQ(adapter->getGUID(), folder->getGUID());
    ASSERT_EQ(adapter->getChildCount(), 1);
    P<ITranslationCompareFilter> allAdapter = adapter->getChild(0);
    EXPECT_EQ(allAdapter->getLabel(), "All");
    ASSERT_EQ(allAdapter->getChildCount(), 1);
    P<ITranslationCompareFilter> translatedAdapter = allAdapter->getChild(0);
    EXPECT_EQ(translatedAdapter->getChildCount(), 0);

    // Later changes of the wrapped tree are not seen.
    folder->setLabel("Renamed");
    folder->addChild(vexa::makeObject<CTranslationFilterModified>());
    // Label and child list were copied at construction, so the rename and the new child above do
    // not show.
    EXPECT_EQ(adapter->getLabel(), "Default");
    EXPECT_EQ(adapter->getChildCount(), 1);

    P<CFakeTranslation> untranslated = makeEntry(u"a", u"A");
    P<CFakeTranslation> done = makeEntry(u"a", u"A", u"Ä");
    EXPECT_FALSE(adapter->matches(untranslated, done));  // a folder accepts nothing
    // All accepts when either side has a visible entry; with null on both sides there is nothing
    // to accept.
    EXPECT_TRUE(allAdapter->matches(untranslated, nullptr));
    EXPECT_TRUE(allAdapter->matches(nullptr, untranslated));
    EXPECT_FALSE(allAdapter->matches(nullptr, nullptr));
    // Translated rejects the pair when neither side is translated, and accepts it when one side
    // is: one accepting side is enough.
    EXPECT_FALSE(translatedAdapter->matches(untranslated, nullptr));
    EXPECT_TRUE(translatedAdapter->matches(untranslated, done));
    // Without the include-hidden bit, a lone hidden row is turned away even by All.
    EXPECT_FALSE(allAdapter->matches(hiddenEntry(), nullptr));
}

// The comparison's "include hidden" reaches the adapter subtree and lets
// hidden rows through the wrapped filters, but the wrapped filters are the
// main window's own: their flag words stay as they were.
TEST(TranslationCompareFilters, AdapterFlagsStayInTheAdapterTree) {
    vexa::CPrivateObjFactoryScope scope;
    P<core::ITranslationFilter> folder = vexa::makeObject<CTranslationFilterFolder>(wxString("Default"), nullptr);
    P<core::ITranslationFilter> all = vexa::makeObject<CTranslationFilterAll>();
    P<core::ITranslationFilter> translated = vexa::makeObject<CTranslationFilterTranslated>();
    folder->addChild(all);
    all->addChild(translated);
    // Flag 4 on the wrapped Translated shows later that the adapter neither reads nor overwrites
    // the wrapped flag word.
    translated->setFlags(4);
    P<CTranslationCompareFilterOR> adapter = vexa::makeObject<CTranslationCompareFilterOR>(folder);
    P<ITranslationCompareFilter> allAdapter = adapter->getChild(0);
    P<ITranslationCompareFilter> translatedAdapter = allAdapter->getChild(0);
    P<CFakeTranslation> hidden = hiddenEntry();

    // Setting the bit on the top adapter reaches every adapter below it, as the three checks that
    // follow show.
    adapter->addFlags(includeHidden);
    EXPECT_EQ(adapter->getFlags(), includeHidden);
    EXPECT_EQ(allAdapter->getFlags(), includeHidden);
    EXPECT_EQ(translatedAdapter->getFlags(), includeHidden);
    EXPECT_TRUE(allAdapter->matches(hidden, nullptr));
    EXPECT_TRUE(translatedAdapter->matches(nullptr, hidden));  // its wrapped parent All is asked too
    EXPECT_FALSE(adapter->matches(hidden, nullptr));           // a folder still accepts nothing
    // The wrapped filters keep their own words, 0 and 4, and still reject the hidden entry when
    // asked directly.
    EXPECT_EQ(all->getFlags(), 0u);
    EXPECT_EQ(translated->getFlags(), 4u);
    EXPECT_FALSE(all->matches(hidden));
    EXPECT_FALSE(translated->matches(hidden));

    // Removing the bit at the top clears it down the adapter subtree again.
    adapter->removeFlags(includeHidden);
    EXPECT_FALSE(translatedAdapter->matches(hidden, nullptr));

    // The other way round: a hidden-including main window does not make the
    // comparison show hidden rows.
    all->setFlags(includeHidden);
    translated->setFlags(includeHidden);
    // The wrapped filters now include hidden rows, but the adapter judges with its own word, which
    // no longer has the bit.
    EXPECT_FALSE(translatedAdapter->matches(hidden, nullptr));
    EXPECT_EQ(translated->getFlags(), includeHidden);

    // setFlags replaces the word down the adapter subtree: 2 takes the place of the earlier value,
    // not ORed with it.
    adapter->setFlags(2);
    EXPECT_EQ(translatedAdapter->getFlags(), 2u);
    EXPECT_EQ(translated->getFlags(), includeHidden);
}
