/*
 * Checks that CVersion prints its four numbers joined by dots, with negative parts keeping their
 * minus sign.
 */
#include <gtest/gtest.h>

#include "framework/core/Version.h"

using namespace vexa;

TEST(Version, PrintsItsFourParts) {
    String text;
    EXPECT_EQ(makeObject<CVersion>(1, 2, 3, 4)->toString(text), String("1.2.3.4"));
    EXPECT_EQ(makeObject<CVersion>(-1, 0, 10, -20)->toString(text), String("-1.0.10.-20"));
}
