#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"
#include "platform/winapi/tests/DeviceTree.h"

namespace {

using plv::winapi::utf16Of;
using plv::winapi::utf8Of;

class DevicesTest : public plv::winapi::test::DeviceTreeTest {
protected:
    void SetUp() override {
        DeviceTreeTest::SetUp();
        set = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_VOLUME, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        ASSERT_NE(set, INVALID_HANDLE_VALUE);
    }
    void TearDown() override {
        EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
        DeviceTreeTest::TearDown();
    }

    // The device path of each volume interface, and its device.
    std::vector<std::pair<std::string, DEVINST>> interfaces() {
        std::vector<std::pair<std::string, DEVINST>> found;
        // Enumerates by index until a call fails, and that failure must be ERROR_NO_MORE_ITEMS.
        for (DWORD index = 0;; ++index) {
            SP_DEVICE_INTERFACE_DATA data{};
            data.cbSize = sizeof data;
            if (!SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_VOLUME, index, &data)) {
                EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
                return found;
            }
            DWORD required = 0;
            // This first call only reports the size needed.
            EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &required, nullptr));
            EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
            // Whole structures, rounded up plus one, hold at least the required bytes with the
            // right alignment. cbSize is the size of the fixed structure, not of the buffer.
            std::vector<SP_DEVICE_INTERFACE_DETAIL_DATA_W> detail(required / sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) +
                                                                  1);
            detail[0].cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
            SP_DEVINFO_DATA device{};
            device.cbSize = sizeof device;
            EXPECT_TRUE(SetupDiGetDeviceInterfaceDetailW(set, &data, detail.data(), required, nullptr, &device));
            found.emplace_back(utf8Of(detail[0].DevicePath), device.DevInst);
        }
    }
    std::string idOf(DEVINST node) {
        DWORD size = 0;
        if (CM_Get_Device_ID_Size(&size, node, 0) != CR_SUCCESS) return "<none>";
        std::u16string id(size + 1, u'\0');
        EXPECT_EQ(CM_Get_Device_IDW(node, id.data(), size + 1, 0), CR_SUCCESS);
        return utf8Of(id.c_str());
    }
    // On failure returns "<error>" and, if asked, the error code, so a missing property can be an
    // expected value.
    std::string property(DEVINST node, DWORD code, DWORD* error = nullptr) {
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof device;
        device.DevInst = node;
        DWORD type = 0, required = 0;
        std::vector<BYTE> buffer(1000);
        if (!SetupDiGetDeviceRegistryPropertyW(set, &device, code, &type, buffer.data(), DWORD(buffer.size()),
                                               &required)) {
            if (error) *error = GetLastError();
            return "<error>";
        }
        EXPECT_EQ(type, REG_SZ);
        return utf8Of(reinterpret_cast<const char16_t*>(buffer.data()));
    }
    // Returns 0 at the top or on failure, which ends the upward walks.
    DEVINST parentOf(DEVINST node) {
        DEVINST parent = 0;
        return CM_Get_Parent(&parent, node, 0) == CR_SUCCESS ? parent : 0;
    }

    HDEVINFO set = INVALID_HANDLE_VALUE;
};

TEST_F(DevicesTest, VolumeInterfacesAreTheBlockDevicesThatHoldAFileSystem) {
    // Not the partitioned stick itself, not the empty loop device.
    std::vector<std::string> paths;
    for (const auto& [path, node] : interfaces()) paths.push_back(path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/dev/sdb1", "/dev/sr0", "/dev/vda"}));

    GUID other = GUID_DEVINTERFACE_VOLUME;
    // One flipped bit gives a GUID with no interfaces. A cbSize of 4 is refused with
    // ERROR_INVALID_USER_BUFFER.
    other.Data1 ^= 1;
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &other, 0, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    data.cbSize = 4;
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_VOLUME, 0, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_USER_BUFFER);
}

TEST_F(DevicesTest, TheTreeLeadsFromAPartitionUpToItsBus) {
    // The first interface is /dev/sdb1, per the order checked above.
    DEVINST partition = interfaces().front().second;
    struct Step {
        std::string id;
        std::string deviceClass;
    } steps[] = {
        {scsiDevice + "/block/sdb/sdb1", "Volume"},
        {scsiDevice + "/block/sdb", "DiskDrive"},
        {scsiDevice, "scsi"},
        {usbDevice + "/1-2:1.0/host6/target6:0:0", "<error>"},
    };
    DEVINST node = partition;
    for (const Step& step : steps) {
        ASSERT_NE(node, 0u) << step.id;
        EXPECT_EQ(idOf(node), step.id);
        EXPECT_EQ(property(node, SPDRP_CLASS), step.deviceClass) << step.id;
        EXPECT_EQ(property(node, SPDRP_LOCATION_INFORMATION), step.id);
        node = parentOf(node);
    }
    DWORD error = 0;
    // Property code 0 fails with ERROR_INVALID_DATA rather than returning text.
    EXPECT_EQ(property(partition, 0, &error), "<error>");
    EXPECT_EQ(error, ERROR_INVALID_DATA);

    DEVINST top = partition;
    while (DEVINST up = parentOf(top)) top = up;
    EXPECT_EQ(idOf(top), "pci0000:00");
    DEVINST child = 0, sibling = 0;
    // The first child is 0000:00:02.0 and its next sibling is 0000:00:14.0, although 0000:00:1f.2
    // is a child too.
    ASSERT_EQ(CM_Get_Child(&child, top, 0), CR_SUCCESS);
    EXPECT_EQ(idOf(child), "pci0000:00/0000:00:02.0");
    ASSERT_EQ(CM_Get_Sibling(&sibling, child, 0), CR_SUCCESS);
    EXPECT_EQ(idOf(sibling), "pci0000:00/0000:00:14.0");
    EXPECT_EQ(CM_Get_Parent(&sibling, 0, 0), CR_INVALID_DEVNODE);
}

TEST_F(DevicesTest, DevicesAreOpenedByIdOnlyInsideTheTree) {
    // Ids are relative to sys/devices. Climbing out with .. or starting with / is a bad parameter
    // even when the target exists, while a path inside the tree that names a folder without
    // uevent, or names nothing, gives ERROR_NO_SUCH_DEVINST.
    struct Case {
        std::u16string id;
        bool opens;
        DWORD error;
    } cases[] = {
        {utf16Of(scsiDevice), true, 0},
        {u"pci0000:00/../../class/block/sdb", false, ERROR_INVALID_PARAMETER},
        {u"/pci0000:00", false, ERROR_INVALID_PARAMETER},
        {u"pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0/block", false, ERROR_NO_SUCH_DEVINST},
        {u"pci0000:00/missing", false, ERROR_NO_SUCH_DEVINST},
    };
    for (const Case& c : cases) {
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof device;
        EXPECT_EQ(bool(SetupDiOpenDeviceInfoW(set, c.id.c_str(), nullptr, 0, &device)), c.opens) << utf8Of(c.id);
        if (c.opens)
            EXPECT_EQ(idOf(device.DevInst), utf8Of(c.id));
        else
            EXPECT_EQ(GetLastError(), c.error) << utf8Of(c.id);
    }
    DWORD size = 0;
    // An unknown node number is refused, and 3 units are too small for any id here.
    EXPECT_EQ(CM_Get_Device_ID_Size(&size, 99999, 0), CR_INVALID_DEVNODE);
    std::u16string small(3, u'\0');
    EXPECT_EQ(CM_Get_Device_IDW(interfaces().front().second, small.data(), 3, 0), CR_BUFFER_SMALL);
}

}  // namespace
