/*
 * Checks that editDistance counts single UTF-16 code-unit edits, using a table of string pairs
 * that covers empty strings, case changes and a surrogate pair.
 */
#include "core/EditDistance.h"

#include <gtest/gtest.h>

namespace {

TEST(EditDistanceTest, CountsSingleUnitEditsExactly) {
    struct Case {
        std::u16string a, b;
        int distance;
    };
    const Case cases[] = {
        {u"flaw", u"lawn", 2},
        {u"kitten", u"sitting", 3},
        {u"Haus", u"", 4},
        {u"", u"Haus", 4},
        {u"", u"", 0},
        {u"Straße", u"straße", 1},
        {u"colour", u"color", 1},
        {u"abc", u"abc", 0},
        // A character beyond the basic plane is two units.
        {u"a\U0001F600", u"a", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plv::core::editDistance(c.a, c.b), c.distance);
        // Each pair is also checked with its arguments swapped, so the distance must be the same
        // in both directions.
        EXPECT_EQ(plv::core::editDistance(c.b, c.a), c.distance);
    }
}

}  // namespace
