/*
 * Checks GetAdaptersAddresses on Linux and the reading of adapter devices from sysfs.
 * GetAdaptersAddresses is called once for the size, then again to fill one caller buffer. Every
 * record and string it returns must lie in that buffer and match the kernel's interface list.
 * NetworkDeviceTest builds a sysfs of its own in a temporary folder, so readNetworkAdapterDevice
 * gets known device links and buses. getNetworkAdapterDevice is tried only on the real loopback
 * and on a null name.
 */
#include <gtest/gtest.h>
#include <net/if.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/winapi/NetworkDevice.h"
#include "platform/winapi/WinApi.h"

namespace fs = std::filesystem;
using plv::winapi::readNetworkAdapterDevice;

namespace {

std::set<std::string> interfaceNames() {
    std::set<std::string> names;
    struct if_nameindex* list = if_nameindex();
    // The list from if_nameindex ends with an entry of index 0; the null check covers a failed
    // call.
    for (const struct if_nameindex* item = list; item && item->if_index != 0; ++item) names.insert(item->if_name);
    if_freenameindex(list);
    return names;
}

TEST(Network, ListsEveryInterfaceInOneBufferOfTheSizeItAsksFor) {
    DWORD size = 0;
    ASSERT_EQ(GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_INCLUDE_PREFIX, nullptr, nullptr, &size), ERROR_BUFFER_OVERFLOW);
    // One byte short is still too small.
    std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t) + 1);
    auto* adapters = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
    DWORD shortSize = size - 1;
    EXPECT_EQ(GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, adapters, &shortSize), ERROR_BUFFER_OVERFLOW);
    // The refused call still writes back the size it needs.
    EXPECT_EQ(shortSize, size);
    ASSERT_EQ(GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_INCLUDE_PREFIX, nullptr, adapters, &size), ERROR_SUCCESS);

    const auto* begin = reinterpret_cast<const char*>(buffer.data());
    // The records and all their strings must lie inside the one buffer of size bytes.
    const auto inside = [&](const void* p) { return p >= begin && p < begin + size; };
    std::set<std::string> listed;
    const IP_ADAPTER_ADDRESSES* loopback = nullptr;
    for (const IP_ADAPTER_ADDRESSES* adapter = adapters; adapter; adapter = adapter->Next) {
        ASSERT_TRUE(inside(adapter));
        ASSERT_TRUE(inside(adapter->AdapterName) && inside(adapter->FriendlyName) && inside(adapter->Description) &&
                    inside(adapter->DnsSuffix));
        listed.insert(adapter->AdapterName);
        // IfIndex must agree with the kernel's index for the same name.
        EXPECT_EQ(adapter->IfIndex, if_nametoindex(adapter->AdapterName)) << adapter->AdapterName;
        EXPECT_EQ(adapter->Description[0], u'\0');
        EXPECT_EQ(adapter->DnsSuffix[0], u'\0');
        EXPECT_NE(adapter->FriendlyName[0], u'\0');
        EXPECT_LE(adapter->PhysicalAddressLength, MAX_ADAPTER_ADDRESS_LENGTH);
        // Kept so the loopback's type, name and flags can be checked after the walk.
        if (std::string(adapter->AdapterName) == "lo") loopback = adapter;
    }
    // Every interface the kernel knows is listed, and nothing else.
    EXPECT_EQ(listed, interfaceNames());
    ASSERT_NE(loopback, nullptr);
    EXPECT_EQ(loopback->IfType, IF_TYPE_SOFTWARE_LOOPBACK);
    EXPECT_EQ(std::u16string(loopback->FriendlyName), u"lo");
    // Its address is set for good, not leased.
    EXPECT_EQ(loopback->Flags & IP_ADAPTER_DHCP_ENABLED, 0u);
}

TEST(Network, RefusesWhatItCannotAnswer) {
    // With nowhere to write the size, the call cannot answer at all.
    EXPECT_EQ(GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
    DWORD size = 0;
    // Only AF_UNSPEC is served.
    EXPECT_EQ(GetAdaptersAddresses(AF_INET, 0, nullptr, nullptr, &size), ERROR_NOT_SUPPORTED);
    // A buffer that cannot hold the records' pointers.
    ASSERT_EQ(GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, nullptr, &size), ERROR_BUFFER_OVERFLOW);
    // Two extra elements leave room for the records even when they start one byte past the
    // vector's start.
    std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t) + 2);
    // One byte past the vector's aligned start, so the records' pointers could not be stored
    // aligned there.
    auto* misaligned = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(reinterpret_cast<char*>(buffer.data()) + 1);
    EXPECT_EQ(GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, misaligned, &size), ERROR_INVALID_PARAMETER);
}

TEST(Network, TheLoopbackIsAVirtualAdapter) {
    bool physical = true;
    // Both outputs start at values the call must overwrite.
    LONG busType = 99;
    ASSERT_TRUE(plv::winapi::getNetworkAdapterDevice("lo", &physical, &busType));
    EXPECT_FALSE(physical);
    EXPECT_EQ(busType, 0);
}

// A sysfs of the test's own: interfaces whose device links lead into a
// device tree, each device naming its bus by a link.
class NetworkDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("plv-sysfs-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "class/net");
        for (const char* bus : {"pci", "usb", "virtio", "platform", "sdio"}) fs::create_directories(root / "bus" / bus);
    }
    void TearDown() override { fs::remove_all(root); }

    // Makes a device folder under devices, links its subsystem entry to the bus folder, and
    // returns the device folder.
    fs::path device(const std::string& path, const std::string& bus) {
        fs::create_directories(root / "devices" / path);
        fs::create_symlink(root / "bus" / bus, root / "devices" / path / "subsystem");
        return root / "devices" / path;
    }
    void adapter(const std::string& name, const fs::path& device = {}) {
        fs::create_directories(root / "class/net" / name);
        // An adapter given no device gets no device link at all.
        if (!device.empty()) fs::create_symlink(device, root / "class/net" / name / "device");
    }

    fs::path root;
};

TEST_F(NetworkDeviceTest, TheBusIsTheOneTheDeviceSitsOn) {
    device("pci0000:00", "pci");
    adapter("enp3s0", device("pci0000:00/0000:03:00.0", "pci"));
    adapter("enx001122", device("pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0", "usb"));
    adapter("ens3", device("pci0000:00/0000:00:03.0/virtio0", "virtio"));
    // The virtio device's parent gets its bus link only here, after the adapter's link. Links are
    // followed when read, so this order does not matter.
    device("pci0000:00/0000:00:03.0", "pci");
    adapter("eth0", device("platform/ff540000.ethernet", "platform"));
    adapter("wlan0", device("platform/mmc0/mmc0:0001/mmc0:0001:1", "sdio"));
    adapter("br0");
    // The USB adapter gets its own bus though it sits under PCI. The virtio one gets the value of
    // the PCI device above it. The bridge, with no device link, is not physical.
    struct Case {
        const char* name;
        bool physical;
        LONG busType;
    } cases[] = {
        {"enp3s0", true, 5}, {"enx001122", true, 15}, {"ens3", true, 5},
        {"eth0", true, 0},   {"wlan0", true, -1},     {"br0", false, 0},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected answer shows that the call really wrote
        // physical.
        bool physical = !c.physical;
        LONG busType = 99;
        ASSERT_TRUE(readNetworkAdapterDevice((root / "class/net").string(), c.name, physical, busType)) << c.name;
        EXPECT_EQ(physical, c.physical) << c.name;
        EXPECT_EQ(busType, c.busType) << c.name;
    }
}

TEST_F(NetworkDeviceTest, NamesOutsideTheClassAreNoAdapters) {
    adapter("eth0");
    fs::create_directories(root / "class/outside");
    bool physical = false;
    LONG busType = 0;
    // Missing, empty and dot names, and relative ones (even one that passes through eth0), must
    // not reach the class/outside folder.
    for (const char* name : {"missing", "", ".", "..", "../outside", "eth0/../../outside"})
        EXPECT_FALSE(readNetworkAdapterDevice((root / "class/net").string(), name, physical, busType)) << name;
    // A null name is refused rather than read.
    EXPECT_FALSE(plv::winapi::getNetworkAdapterDevice(nullptr, &physical, &busType));
}

}  // namespace
