/*
 * Checks how display records become display objects. DEVMODEW fields are copied into
 * CDisplaySetting. CDisplayInformation takes its name from a DISPLAY_DEVICEW record and its
 * settings from the device's modes, keeping one empty current setting when the modes cannot be
 * read. The last test runs against the real display and is skipped when DISPLAY is unset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/Array.h"
#include "framework/win32/DisplayInformation.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

// Builds a record attached to the desktop. copy truncates at the field size and adds no
// terminator, so the zeroed record supplies one when the text is shorter.
DISPLAY_DEVICEW device(const std::u16string& name, const std::u16string& description) {
    DISPLAY_DEVICEW record{};
    record.cb = sizeof(record);
    name.copy(record.DeviceName, std::size(record.DeviceName));
    description.copy(record.DeviceString, std::size(record.DeviceString));
    record.StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
    return record;
}

std::vector<int32_t> rectOf(IDisplayInformation& info) {
    // Starts every field at -1 so anything getCurrentRect leaves unset shows up in the result.
    CRect rect(-1, -1, -1, -1);
    info.getCurrentRect(rect);
    return {rect.x, rect.y, rect.width, rect.height};
}

TEST(DisplaySetting, TakesTheModesFieldsWhetherOrNotTheyAreFlagged) {
    // dmFields stays zero, so none of these fields is flagged, yet each one is read back.
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = 2560;
    mode.dmPelsHeight = 1440;
    mode.dmPosition = POINTL{-2560, 120};
    mode.dmDisplayFrequency = 144;
    mode.dmBitsPerPel = 32;
    mode.dmLogPixels = 120;
    P<CDisplaySetting> setting = makeObject<CDisplaySetting>(mode);
    int32_t a = 0, b = 0;
    setting->getSize(a, b);
    EXPECT_EQ((std::pair{a, b}), (std::pair{2560, 1440}));
    setting->getPosition(a, b);
    EXPECT_EQ((std::pair{a, b}), (std::pair{-2560, 120}));
    EXPECT_EQ(setting->getFrequency(), 144);
    EXPECT_EQ(setting->getBitsPerPixel(), 32);
    EXPECT_EQ(setting->getLogPixels(), 120);
}

TEST(DisplayInformation, ADeviceWhoseModesCannotBeReadHasOnlyAnEmptyCurrentMode) {
    P<CDisplayInformation> info =
        makeObject<CDisplayInformation>(device(u"\\\\.\\DISPLAY42", u"  Generic Monitor (HDMI-1)  "));
    // Leading and trailing spaces are trimmed from the description. This device's modes cannot be
    // read, so it has no settings, and its current rect and bit depth are 0.
    EXPECT_EQ(info->getName(), String(u"Generic Monitor (HDMI-1)"));
    EXPECT_EQ(info->getSettings()->getCount(), 0);
    ASSERT_TRUE(info->getCurrentSetting());
    EXPECT_EQ(rectOf(*info), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(info->getCurrentSetting()->getBitsPerPixel(), 0);
}

TEST(DisplayInformation, ANameThatFillsItsFieldIsReadNoFurther) {
    DISPLAY_DEVICEW record = device(u"\\\\.\\DISPLAY42", u"");
    // Both text fields are filled to their last element with no terminator; the name stops at the
    // description field's 128 elements.
    std::fill(std::begin(record.DeviceString), std::end(record.DeviceString), u'M');
    std::fill(std::begin(record.DeviceName), std::end(record.DeviceName), u'D');
    EXPECT_EQ(makeObject<CDisplayInformation>(record)->getName(), String::fromU16(std::u16string(128, u'M')));
}

TEST(DisplayInformation, OfTheDisplaysDevices) {
    // Needs a running display, so it is skipped without DISPLAY.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    DISPLAY_DEVICEW record{};
    record.cb = sizeof(record);
    ASSERT_TRUE(EnumDisplayDevicesW(nullptr, 0, &record, EDD_GET_DEVICE_INTERFACE_NAME));
    P<CDisplayInformation> info = makeObject<CDisplayInformation>(record);
    // Only the mode in use is known here.
    ASSERT_EQ(info->getSettings()->getCount(), 1);
    auto* only = interfaceCast<IDisplaySetting>(info->getSettings()->get(0));
    int32_t width = 0, height = 0, currentWidth = 0, currentHeight = 0;
    only->getSize(width, height);
    info->getCurrentSetting()->getSize(currentWidth, currentHeight);
    EXPECT_GT(width, 0);
    EXPECT_EQ(width, currentWidth);
    EXPECT_EQ(height, currentHeight);
    EXPECT_EQ(rectOf(*info)[2], width);
    EXPECT_GE(info->getCurrentSetting()->getBitsPerPixel(), 8);
    EXPECT_GT(info->getCurrentSetting()->getLogPixels(), 0);
}

}  // namespace
