/*
 * Checks that two rectangles intersect exactly when they share a pixel, whichever one is asked.
 */
#include <gtest/gtest.h>

#include "framework/core/Rect.h"

using namespace vexa;

TEST(Rect, IntersectsWhenAPixelIsShared) {
    CRect base(10, 10, 10, 10);  // pixels 10 to 19 both ways
    struct Row {
        CRect other;
        bool expected;
    };
    // 0,0,11,11 reaches pixel 10 and touches base; 0,0,10,10 ends at 9 and misses.
    for (const Row& row :
         {Row{{19, 19, 5, 5}, true}, Row{{20, 10, 5, 5}, false}, Row{{10, 20, 5, 5}, false}, Row{{0, 0, 11, 11}, true},
          Row{{0, 0, 10, 10}, false}, Row{{12, 12, 1, 1}, true}, Row{{0, 12, 100, 1}, true}}) {
        EXPECT_EQ(base.intersects(row.other), row.expected) << row.other.x << "," << row.other.y;
        EXPECT_EQ(row.other.intersects(base), row.expected);
    }
}
