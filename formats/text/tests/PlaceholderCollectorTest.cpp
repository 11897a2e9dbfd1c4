#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "formats/text/OrvLangPlaceholderCollector.h"
#include "formats/text/PlaceholderCollectorCPP.h"
#include "formats/text/PlaceholderCollectorList.h"
#include "framework/core/Create.h"
#include "framework/core/Errors.h"

namespace plv::placeholders {
namespace {

using Found = std::tuple<std::string, int32_t, int32_t, int32_t>;  // text, start, length, kind

std::vector<Found> describe(const core::PlaceholderList& list) {
    std::vector<Found> out;
    for (const auto& p : list) out.emplace_back(p->getText().toUTF8(), p->getStart(), p->getLength(), p->getKind());
    return out;
}

// The list an OrvLang entry uses: named fields first, then printf conversions.
vexa::P<CPlaceholderCollectorList> orvLangList() {
    auto list = vexa::makeObject<CPlaceholderCollectorList>();
    list->add(vexa::makeObject<formats::orvlang::COrvLangPlaceholderCollector>().get());
    list->add(vexa::makeObject<CPlaceholderCollectorCPP>().get());
    return list;
}

struct Case {
    const char* text;
    std::vector<Found> expected;
};

TEST(PlaceholderCollectorTest, ListMergesCollectorsAndDropsOverlaps) {
    const Case cases[] = {
        {"Copy %FILE% to %s", {{"%FILE%", 5, 6, 1}, {"%s", 15, 2, 0}}},
        {"%NAME%s", {{"%NAME%", 0, 6, 1}}},  // %s starts at the closing percent sign
        {"%1%", {{"%1%", 0, 3, 1}}},         // printf also reads %1% at 0; dropped
        {"%d%%", {{"%d%", 0, 3, 1}}},        // %d and %% both start inside %d%
        {"%s%s", {{"%s%", 0, 3, 1}}},
        {"%A%%B%", {{"%A%", 0, 3, 1}}},  // %B% begins exactly where %A% ends
        {"%s and %s", {{"%s", 0, 2, 0}, {"%s", 7, 2, 0}}},
        {"%s then %X%", {{"%X%", 8, 3, 1}, {"%s", 0, 2, 0}}},  // by collector first, not by start
        {"100% sure", {}},
        {"%.10f", {}},
        {"", {}},
    };
    auto list = orvLangList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(describe(list->collect(vexa::String::fromUTF8(c.text))), c.expected);
        EXPECT_EQ(list->getCount(), 0);
    }
}

TEST(PlaceholderCollectorTest, PrintfConversions) {
    const Case cases[] = {
        {"%s %-10s %5.2f %ld %%", {{"%s", 0, 2, 0}, {"%-10s", 3, 5, 0}, {"%5.2f", 9, 5, 0}, {"%ld", 15, 3, 0},
                                    {"%%", 19, 2, 0}}},
        {"%d%%", {{"%d", 0, 2, 0}, {"%%", 2, 2, 0}}},
        {"%.10f %lld %I64d", {}},  // two precision digits, two length letters, a foreign size
        {"100% sure", {}},
        {"\xF0\x9D\x84\x9E %s", {{"%s", 3, 2, 0}}},  // positions count UTF-16 units
    };
    auto printf = vexa::makeObject<CPlaceholderCollectorCPP>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto found = printf->collect(vexa::String::fromUTF8(c.text));
        EXPECT_EQ(describe(found), c.expected);
        EXPECT_EQ(printf->getCount(), int32_t(found.size()));
        EXPECT_EQ(describe(printf->getAll()), c.expected);
    }
}

TEST(PlaceholderCollectorTest, NamedFields) {
    auto named = vexa::makeObject<formats::orvlang::COrvLangPlaceholderCollector>();
    EXPECT_EQ(describe(named->collect(vexa::String("%FILE% of %user_1% 50%-75%"))),
              (std::vector<Found>{{"%FILE%", 0, 6, 1}, {"%user_1%", 10, 8, 1}}));
    EXPECT_EQ(describe(named->collect(vexa::String("%% %a b%"))), std::vector<Found>{});
}

TEST(PlaceholderCollectorTest, KeepsOnlyTheLastCollect) {
    CPlaceholderCollectorCPP printf;
    printf.collect(vexa::String("%s %d"));
    printf.collect(vexa::String("%u"));
    ASSERT_EQ(printf.getCount(), 1);
    EXPECT_EQ(printf.getAt(0)->getText().toUTF8(), "%u");
    EXPECT_THROW(printf.getAt(1), vexa::CInvalidArgError);
    EXPECT_THROW(printf.getAt(-1), vexa::CInvalidArgError);
    EXPECT_THROW(orvLangList()->getAt(0), vexa::CInvalidArgError);
}

// Every collector of a kind searches with the same compiled pattern; what one
// finds is its own.
TEST(PlaceholderCollectorTest, CollectorsOfOneKindShareThePatternNotTheirResults) {
    CPlaceholderCollectorCPP first;
    CPlaceholderCollectorCPP second;
    first.collect(vexa::String("%s %d"));
    second.collect(vexa::String("%u"));
    EXPECT_EQ(first.getCount(), 2);
    EXPECT_EQ(describe(second.getAll()), (std::vector<Found>{{"%u", 0, 2, 0}}));
}

// A lone surrogate (a damaged text) neither stops the search nor moves the
// positions, which still count units of the text as given.
TEST(PlaceholderCollectorTest, LoneSurrogatesKeepThePositions) {
    const std::u16string text = u"\xD800 %FILE% \xDC00%s";
    EXPECT_EQ(describe(orvLangList()->collect(vexa::String::fromU16(text))),
              (std::vector<Found>{{"%FILE%", 2, 6, 1}, {"%s", 10, 2, 0}}));
}

// Untrusted text full of percent signs and digits: every collector stays
// linear and the merge keeps its rule.
TEST(PlaceholderCollectorTest, LongHostileText) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += i % 3 ? "%1%" : "%-00000000000000.9lx%";
    auto found = orvLangList()->collect(vexa::String::fromUTF8(text));
    ASSERT_FALSE(found.empty());
    for (size_t i = 1; i < found.size(); ++i)
        if (found[i]->getKind() == found[i - 1]->getKind())
            EXPECT_GT(found[i]->getStart(), found[i - 1]->getStart() + found[i - 1]->getLength());
}

}  // namespace
}  // namespace plv::placeholders
