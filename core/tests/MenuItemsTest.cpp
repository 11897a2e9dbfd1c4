/*
 * Tests the helpers that append items to a wxMenu. The label and accelerator are joined with a
 * tab, an optional bitmap is attached, and the item is returned so the tests can inspect it.
 */
#include "core/MenuItems.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/menu.h>

#include "wxutil/src/wxutil/tests/GuiTest.h"

using namespace plv::core;

namespace {

using MenuItemsTest = wxutil::test::GuiTest;

TEST_F(MenuItemsTest, TheAcceleratorFollowsTheLabelAfterATab) {
    struct Case {
        const char* label;
        const char* accelerator;
        const char* text;
    };
    const Case cases[] = {
        {"&Open", "Ctrl+O", "&Open\tCtrl+O"},
        {"&Open", "", "&Open"},
        {"Take theirs", "", "Take theirs"},
    };
    wxMenu menu;
    // The pre-increment gives the items ids 101, 102 and 103. Each is checked against the item
    // FindItem returns.
    int id = 100;
    for (const Case& c : cases) {
        wxMenuItem* item = appendMenuItemWithAccelerator(&menu, ++id, c.label, c.accelerator);
        ASSERT_NE(item, nullptr);
        // An empty accelerator adds no tab, so the label is kept unchanged.
        EXPECT_EQ(item->GetItemLabel(), c.text);
        EXPECT_EQ(item->GetId(), id);
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
        EXPECT_EQ(item->GetHelp(), "");
        EXPECT_FALSE(item->GetBitmap().IsOk());
        EXPECT_EQ(menu.FindItem(id), item);
    }
}

TEST_F(MenuItemsTest, AGivenBitmapIsTheItemsImage) {
    wxMenu menu;
    wxBitmap bitmap(16, 16);
    wxMenuItem* withBitmap = appendMenuItemWithBitmap(&menu, 1, "Save", bitmap);
    EXPECT_EQ(withBitmap->GetItemLabel(), "Save");
    EXPECT_TRUE(withBitmap->GetBitmap().IsOk());
    wxMenuItem* both = appendMenuItem(&menu, 2, "Exit", "Alt+F4", &bitmap);
    EXPECT_EQ(both->GetItemLabel(), "Exit\tAlt+F4");
    EXPECT_TRUE(both->GetBitmap().IsOk());
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
    // Without a menu, nothing is appended and the result is null.
    EXPECT_EQ(appendMenuItem(nullptr, 3, "None", "", nullptr), nullptr);
}

}  // namespace
