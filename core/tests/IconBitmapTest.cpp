/*
 * Tests how framework icons become toolkit bitmaps, icons and menu images. twoRowIcon builds a
 * real Windows icon from a 32-bit top-down colour bitmap and an all-zero mask. The tests check
 * pixel colours and alpha, a cast error for icons that are not Windows icons, and menu items with
 * or without an image.
 */
#include "core/IconBitmap.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/menu.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/MenuItems.h"
#include "framework/core/Exception.h"
#include "framework/win32/Icons.h"
#include "wxutil/src/wxutil/tests/GuiTest.h"

namespace {

using IconBitmapTest = wxutil::test::GuiTest;

// A 4 x 2 icon: the top row opaque red, the bottom row half-transparent blue.
vexa::P<vexa::win32::IWin32Icon> twoRowIcon() {
    // Blue, green, red, alpha per pixel; a negative height stores the top row first.
    std::vector<uint32_t> pixels = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000,
                                    0x800000FF, 0x800000FF, 0x800000FF, 0x800000FF};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &info, 0, &bits, nullptr, 0);
    // Copies 8 pixels of 4 bytes each, 32 bytes, into the section's memory.
    std::memcpy(bits, pixels.data(), pixels.size() * 4);
    // A monochrome mask of two rows, each padded to a 16-bit word. All bits are zero, so the
    // colour bitmap's alpha alone decides transparency.
    std::vector<uint16_t> maskRows(2, 0);
    HBITMAP mask = CreateBitmap(4, 2, 1, 1, maskRows.data());
    ICONINFO iconInfo{TRUE, 0, 0, mask, colour};
    HICON handle = CreateIconIndirect(&iconInfo);
    // CreateIconIndirect copies both bitmaps, so they are deleted here and the icon handle stays
    // valid.
    DeleteObject(colour);
    DeleteObject(mask);
    return vexa::win32::createIconFromHandle(handle, true);
}

// An icon that is no Windows icon.
class CPlainIcon : public vexa::CObject, public virtual vexa::IIcon {
public:
    // Only the size is given. There is no Windows handle behind it, which is why converting it
    // must fail.
    vexa::IconSize getSize() override { return {16, 16}; }
};

TEST_F(IconBitmapTest, TheIconsPictureAndTransparencyBecomeTheBitmaps) {
    auto icon = twoRowIcon();
    wxBitmap bitmap = bitmapFromIcon(icon.get());
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(4, 2));
    wxImage image = bitmap.ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    // In memory, 0xFFFF0000 reads blue 0, green 0, red 0xFF, alpha 0xFF. Likewise 0x800000FF at
    // (3,1) gives blue 0xFF with alpha 0x80.
    EXPECT_EQ(image.GetRed(0, 0), 0xFF);
    EXPECT_EQ(image.GetBlue(0, 0), 0);
    EXPECT_EQ(image.GetAlpha(0, 0), 0xFF);
    EXPECT_EQ(image.GetBlue(3, 1), 0xFF);
    EXPECT_EQ(image.GetAlpha(3, 1), 0x80);

    wxIcon toolkitIcon = wxIconFromIcon(icon.get());
    ASSERT_TRUE(toolkitIcon.IsOk());
    EXPECT_EQ(toolkitIcon.GetWidth(), 4);
    // The framework icon still owns a working handle afterwards.
    EXPECT_TRUE(bitmapFromIcon(icon.get()).IsOk());
}

TEST_F(IconBitmapTest, AnIconThatIsNoWindowsIconIsACastError) {
    vexa::P<CPlainIcon> plain = vexa::makeObject<CPlainIcon>();
    EXPECT_THROW(bitmapFromIcon(plain.get()), vexa::CCastError);
    EXPECT_THROW(wxIconFromIcon(plain.get()), vexa::CCastError);
}

TEST_F(IconBitmapTest, MenuItemsTakeTheIconsPictureOrNone) {
    wxMenu menu;
    auto icon = twoRowIcon();
    wxMenuItem* withIcon = plv::core::appendMenuItemWithImage(&menu, 1, "News", icon.get());
    EXPECT_EQ(withIcon->GetItemLabel(), "News");
    EXPECT_TRUE(withIcon->GetBitmap().IsOk());
    wxMenuItem* without = plv::core::appendMenuItemWithImage(&menu, 2, "Links", nullptr);
    EXPECT_FALSE(without->GetBitmap().IsOk());
}

}  // namespace
