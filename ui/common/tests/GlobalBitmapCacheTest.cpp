/*
 * Checks that the shared scratch bitmap starts at 256 by 256 and afterwards only grows, each side
 * taking the larger of what it holds and what is asked. Zero or negative sides change nothing:
 * after 300 by 400, asking for -5 by 500 gives 300 by 500.
 */
#include "ui/common/GlobalBitmapCache.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>

#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/tests/GuiTest.h"

using common::skin::CGlobalBitmapCache;

namespace {

using GlobalBitmapCacheTest = wxutil::test::GuiTest;

TEST_F(GlobalBitmapCacheTest, TheScratchBitmapOnlyEverGrows) {
    vexa::CPrivateObjFactoryScope scope;
    vexa::P<CGlobalBitmapCache>& cache = vexa::get<CGlobalBitmapCache>();
    struct Case {
        wxSize asked, held;
    };
    const Case cases[] = {
        {{10, 10}, {256, 256}},  {{256, 256}, {256, 256}}, {{300, 20}, {300, 256}},
        {{20, 400}, {300, 400}}, {{0, 0}, {300, 400}},     {{-5, 500}, {300, 500}},
    };
    for (const Case& c : cases) {
        wxBitmap* bitmap = cache->getBitmap(c.asked);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetSize(), c.held);
    }
    // Within the scope, get keeps returning the same cache.
    EXPECT_EQ(vexa::get<CGlobalBitmapCache>().get(), cache.get());
}

}  // namespace
