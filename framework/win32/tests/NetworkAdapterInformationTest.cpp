/*
 * Builds adapter records in the platform's IP_ADAPTER_ADDRESSES layout and checks what the adapter
 * information object reads from them and from the registry's device class entries. Adapter keeps
 * the strings the record points into, so a record is valid only while its Adapter lives; read()
 * wraps a fresh record each time. The fixture resets the registry before and after each test so
 * class entries written by classEntry stay within one test, and it holds a private object factory
 * scope for the test's lifetime.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/services/ValueStoreManager.h"
#include "framework/win32/NetworkAdapterInformation.h"
#include "framework/win32/RegistryValueStore.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

constexpr const char16_t* deviceClass =
    u"SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}";

// An adapter entry as the platform lists it, with texts the record points to.
struct Adapter {
    std::string name;
    std::u16string description, friendlyName, dnsSuffix;
    std::vector<BYTE> address;
    DWORD flags = 0;

    // The entry points into this object's own strings, so it must not outlive it; the address
    // bytes are copied and their count stored as the length.
    IP_ADAPTER_ADDRESSES record() {
        IP_ADAPTER_ADDRESSES entry{};
        entry.Length = sizeof(entry);
        entry.AdapterName = name.data();
        entry.Description = description.data();
        entry.FriendlyName = friendlyName.data();
        entry.DnsSuffix = dnsSuffix.data();
        std::copy(address.begin(), address.end(), entry.PhysicalAddress);
        entry.PhysicalAddressLength = DWORD(address.size());
        entry.Flags = flags;
        // Every record is given the Ethernet type.
        entry.IfType = IF_TYPE_ETHERNET_CSMACD;
        return entry;
    }
    P<CNetworkAdapterInformation> read() { return makeObject<CNetworkAdapterInformation>(record()); }
};

// The machine's registry lives in a folder of the test's own, loaded afresh.
class NetworkAdapterInformationTest : public test::TempFilesTest {
protected:
    void SetUp() override {
        TempFilesTest::SetUp();
        // Resetting on both sides keeps registry values written by one test from being seen by the
        // next.
        registryResetForTesting();
    }
    void TearDown() override {
        registryResetForTesting();
        TempFilesTest::TearDown();
    }

    // One adapter instance of the device class; absent values are not written.
    void classEntry(const std::u16string& key, const std::u16string& instanceId, std::optional<int32_t> characteristics,
                    std::optional<std::u16string> busType) {
        // The key is the class path plus the instance subkey, as in the class path followed by
        // \0001.
        P<IValueStore> entry = makeObject<CRegistryValueStore>(
            HKEY_LOCAL_MACHINE, String::fromU16(std::u16string(deviceClass) + u"\\" + key),
            EValueStoreFlags::READ | EValueStoreFlags::WRITE);
        entry->setString("NetCfgInstanceId", String::fromU16(instanceId));
        if (characteristics) entry->setInt("Characteristics", *characteristics);
        if (busType) entry->setString("BusType", String::fromU16(*busType));
    }

    CPrivateObjFactoryScope scope;
};

constexpr const char* guid = "{A1B2C3D4-0000-1111-2222-333344445555}";

TEST_F(NetworkAdapterInformationTest, NamesFallBackToTheAdaptersName) {
    // An empty description and friendly name fall back to the adapter's name, here the GUID.
    Adapter adapter{guid, u"", u"", u"corp.example"};
    P<CNetworkAdapterInformation> info = adapter.read();
    EXPECT_EQ(info->getDescription(), String(guid));
    EXPECT_EQ(info->getFriendlyName(), String(guid));
    EXPECT_EQ(info->getDnsSuffix(), String("corp.example"));

    Adapter named{guid, u"Intel(R) Ethernet Connection I219-V", u"Ethernet"};
    EXPECT_EQ(named.read()->getDescription(), String(u"Intel(R) Ethernet Connection I219-V"));
    EXPECT_EQ(named.read()->getFriendlyName(), String(u"Ethernet"));
}

TEST_F(NetworkAdapterInformationTest, TheHardwareAddressAndDhcpComeFromTheEntry) {
    // Six address bytes read as upper-case hex pairs joined by hyphens.
    Adapter wired{guid, u"", u"", u"", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, IP_ADAPTER_DHCP_ENABLED};
    P<CNetworkAdapterInformation> info = wired.read();
    String text;
    EXPECT_EQ(info->getMacAddress()->toString(text), String("00-1A-2B-3C-4D-5E"));
    EXPECT_TRUE(info->isDhcpEnabled());

    // Without address bytes the MAC reads as all zeros; the flags set here leave DHCP off.
    Adapter tunnel{guid};
    tunnel.flags = 0x1 | 0x2 | 0x8;
    info = tunnel.read();
    EXPECT_EQ(info->getMacAddress()->toString(text), String("00-00-00-00-00-00"));
    EXPECT_FALSE(info->isDhcpEnabled());
}

TEST_F(NetworkAdapterInformationTest, TheDeviceClassEntryTellsWhetherTheAdapterIsHardwareAndItsBus) {
    // Each case gives Characteristics and BusType for one instance. A numeric BusType is the bus;
    // a non-numeric or empty one gives -1, and case 0002 with no BusType gives 0.
    struct Case {
        const char16_t* key;
        std::optional<int32_t> characteristics;
        std::optional<std::u16string> busType;
        bool physical;
        int32_t expectedBus;
    } cases[] = {
        {u"0001", 0x84, u"5", true, 5},
        {u"0002", 0x1, std::nullopt, false, 0},
        {u"0003", 0x84, u"PCI", true, -1},
        {u"0004", std::nullopt, u"15", true, 15},  // no characteristics read as -1: every bit set
        {u"0005", 0x4, u"", true, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own adapter GUID, differing in the last digit, so entries left by
        // earlier cases do not match it.
        const std::string name = "{00000000-0000-0000-0000-00000000000" + std::to_string(++n) + "}";
        // Other adapters come first in the class.
        classEntry(u"0000", u"{FFFFFFFF-0000-0000-0000-000000000000}", 0x84, u"5");
        classEntry(c.key, String::fromUTF8(name).toU16(), c.characteristics, c.busType);
        P<CNetworkAdapterInformation> info = Adapter{name}.read();
        EXPECT_EQ(info->isPhysical(), c.physical) << name;
        EXPECT_EQ(info->isVirtual(), !c.physical) << name;
        EXPECT_EQ(info->getBusType(), c.expectedBus) << name;
    }
}

TEST_F(NetworkAdapterInformationTest, TheInstanceIdMatchesInAnyCase) {
    // The registry holds the id in lower case while the adapter name is upper case.
    classEntry(u"0007", u"{a1b2c3d4-0000-1111-2222-333344445555}", 0x1, u"5");
    P<CNetworkAdapterInformation> info = Adapter{guid}.read();
    EXPECT_TRUE(info->isVirtual());
    EXPECT_EQ(info->getBusType(), 5);
}

TEST_F(NetworkAdapterInformationTest, WithoutAClassEntryTheSystemsDeviceAnswers) {
    classEntry(u"0000", u"{FFFFFFFF-0000-0000-0000-000000000000}", 0x84, u"5");
    // Neither in the registry nor known to the system.
    P<CNetworkAdapterInformation> unknown = Adapter{guid}.read();
    EXPECT_FALSE(unknown->isPhysical());
    EXPECT_EQ(unknown->getBusType(), -1);
    // The loopback interface is virtual and on no bus.
    P<CNetworkAdapterInformation> loopback = Adapter{"lo"}.read();
    EXPECT_FALSE(loopback->isPhysical());
    EXPECT_EQ(loopback->getBusType(), 0);
    // An empty name would begin every instance id: it names none.
    Adapter nameless{""};
    P<CNetworkAdapterInformation> info = makeObject<CNetworkAdapterInformation>(nameless.record());
    EXPECT_FALSE(info->isPhysical());
    EXPECT_EQ(info->getBusType(), -1);
}

}  // namespace
