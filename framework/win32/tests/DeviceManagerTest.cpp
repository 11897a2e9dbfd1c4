/*
 * Tests CDeviceManager against the fixture's device tree: following a mounted volume to its disk
 * and on to the disk's parent, reading registry properties as strings, and behaving when device
 * functions are swapped for counting or fixed-answer ones, or one of them is missing.
 */
#include "framework/win32/DeviceManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/services/MemoryBlock.h"
#include "platform/winapi/tests/DeviceTree.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

// A zeroed device record with cbSize set, since each SetupAPI record must carry its own size.
SP_DEVINFO_DATA record() {
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    return device;
}

class DeviceManagerTest : public plv::winapi::test::DeviceTreeTest {};

TEST_F(DeviceManagerTest, AVolumeLeadsToItsDiskAndWhereTheDiskSits) {
    P<CDeviceManager> devices = makeObject<CDeviceManager>(GUID_DEVINTERFACE_VOLUME);
    SP_DEVINFO_DATA volume = record(), disk = record(), holder = record();
    ASSERT_TRUE(devices->findVolumeDevice(volume, String::fromUTF8(mnt("stick") + "/")));
    ASSERT_TRUE(devices->getParentDevice(disk, volume));
    String text;
    devices->getStringProperty(text, disk, SPDRP_CLASS);
    EXPECT_EQ(text.toUTF8(), "DiskDrive");
    ASSERT_TRUE(devices->getParentDevice(holder, disk));
    devices->getStringProperty(text, holder, SPDRP_LOCATION_INFORMATION);
    EXPECT_EQ(text.toUTF8(), scsiDevice);

    P<IMemoryBlock> block = createMemoryBlock(0);
    DWORD type = 99;
    // Reading property 0 of the holder fails, and the string reader then empties the text that
    // still held the location.
    EXPECT_FALSE(devices->getRegistryProperty(block.get(), type, holder, 0));
    devices->getStringProperty(text, holder, 0);
    EXPECT_EQ(text.toUTF8(), "");

    SP_DEVINFO_DATA none = record();
    // A path where no volume is mounted is not found.
    EXPECT_FALSE(devices->findVolumeDevice(none, String(u"/no/such/volume/")));
}

// What the property reader answers, whatever is asked.
DWORD propertyType;
// Reports the size of a text holding two nul-ended strings, under the type set in propertyType. A
// missing or too small buffer fails with ERROR_INSUFFICIENT_BUFFER, as the system's reader does;
// otherwise the whole text is copied.
BOOL answerProperty(HDEVINFO, SP_DEVINFO_DATA*, DWORD, DWORD* type, BYTE* buffer, DWORD size, DWORD* required) {
    static const char16_t value[] = u"one\0two\0";
    *type = propertyType;
    *required = sizeof value;
    if (!buffer || size < sizeof value) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, value, sizeof value);
    return TRUE;
}

TEST_F(DeviceManagerTest, OnlyPlainStringsAreStringProperties) {
    DeviceFunctions functions = DeviceFunctions::ofSystem();
    functions.getDeviceRegistryProperty = answerProperty;
    P<CDeviceManager> devices = makeObject<CDeviceManager>(GUID_DEVINTERFACE_VOLUME, functions);
    SP_DEVINFO_DATA device = record();
    String text;
    propertyType = REG_MULTI_SZ;
    devices->getStringProperty(text, device, SPDRP_CLASS);
    // A multi-string is refused even though its first string could be read; the same bytes typed
    // as REG_SZ give the text up to the first nul.
    EXPECT_EQ(text.toUTF8(), "");
    propertyType = REG_SZ;
    devices->getStringProperty(text, device, SPDRP_CLASS);
    EXPECT_EQ(text.toUTF8(), "one");
}

int destroyed;
BOOL countDestroy(HDEVINFO set) {
    ++destroyed;
    return SetupDiDestroyDeviceInfoList(set);
}

TEST_F(DeviceManagerTest, WithoutAnyOneFunctionNothingIsAnswered) {
    destroyed = 0;
    DeviceFunctions functions = DeviceFunctions::ofSystem();
    functions.destroyDeviceInfoList = countDestroy;
    // A manager built and released at once destroys its device information list exactly once.
    makeObject<CDeviceManager>(GUID_DEVINTERFACE_VOLUME, functions);
    EXPECT_EQ(destroyed, 1);

    functions.getSibling = nullptr;
    {
        P<CDeviceManager> devices = makeObject<CDeviceManager>(GUID_DEVINTERFACE_VOLUME, functions);
        SP_DEVINFO_DATA device = record(), other = record();
        SP_DEVICE_INTERFACE_DATA deviceInterface{};
        deviceInterface.cbSize = sizeof deviceInterface;
        // The outputs start as "x", so the checks below show that each failing call clears them.
        String text(u"x");
        P<IMemoryBlock> block = createMemoryBlock(0);
        DWORD type = 0;
        EXPECT_FALSE(devices->findVolumeDevice(device, String::fromUTF8(mnt("stick") + "/")));
        EXPECT_FALSE(devices->getInterfaceDetail(text, device, deviceInterface));
        EXPECT_EQ(text.toUTF8(), "");
        EXPECT_FALSE(devices->getParentDevice(other, device));
        EXPECT_FALSE(devices->openDeviceInfo(device, 1));
        EXPECT_FALSE(devices->getRegistryProperty(block.get(), type, device, SPDRP_CLASS));
        text = String(u"x");
        devices->getStringProperty(text, device, SPDRP_CLASS);
        EXPECT_EQ(text.toUTF8(), "");
    }
    // Still 1: the manager without getSibling destroyed no list when it went.
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
