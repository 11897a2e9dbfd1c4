/*
 * Answers GetAdaptersAddresses from the kernel's interface list. getifaddrs gives each interface's
 * link-layer entry (index, hardware type and address), the sysfs folder /sys/class/net adds the
 * alias and wireless hints, and a netlink address dump tells which interfaces hold a leased IPv4
 * address. listInterfaces gathers these into Interface records sorted by index, and
 * GetAdaptersAddresses lays them out in the caller's single buffer after sizing it.
 * readNetworkAdapterDevice separately follows an interface's sysfs device link to tell whether it
 * is physical and which bus carries it. Only AF_UNSPEC is served, and the records carry no address
 * lists.
 */
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/winapi/NetworkDevice.h"
#include "platform/winapi/Utf16.h"

namespace plv::winapi {

namespace {

namespace fs = std::filesystem;

constexpr const char* netClassFolder = "/sys/class/net";

// The system's bus-type numbers of the buses Linux names.
struct BusNumber {
    const char* subsystem;
    LONG busType;
};
// A subsystem missing from this table leaves the bus type at -1 in readNetworkAdapterDevice.
constexpr BusNumber busNumbers[] = {
    {"platform", 0}, {"pci", 5}, {"pcmcia", 8}, {"usb", 15}, {"acpi", 17},
};

// The subsystem link points into the subsystem's folder, so its last component is the bus name; a
// link ending in bus/pci gives "pci". An unreadable link gives an empty name, which matches no
// table entry.
std::string subsystemOf(const fs::path& device) {
    std::error_code error;
    const fs::path link = fs::read_symlink(device / "subsystem", error);
    return error ? std::string() : link.filename().string();
}

// Refuses every name that could reach outside the class folder once joined to it: empty, ".", ".."
// or anything holding a slash.
bool isSafeName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// One adapter as listInterfaces gathers it. The address holds at most MAX_ADAPTER_ADDRESS_LENGTH
// bytes, and friendlyName, type and dhcp are filled in only after the sort.
struct Interface {
    std::string name;
    DWORD index = 0;
    unsigned short hardwareType = 0;
    std::vector<BYTE> address;
    std::u16string friendlyName;
    DWORD type = IF_TYPE_OTHER;
    bool dhcp = false;
};

// Only the first line is kept, without its newline. A missing or unreadable file gives an empty
// string, which listInterfaces treats as having no alias.
std::string readLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Every hardware type not listed falls to IF_TYPE_OTHER. A sysfs check that fails makes fs::exists
// return false, so the adapter counts as not wireless.
DWORD typeOf(const Interface& adapter) {
    const fs::path folder = fs::path(netClassFolder) / adapter.name;
    std::error_code error;
    switch (adapter.hardwareType) {
        case ARPHRD_ETHER:
            // Wireless adapters present themselves as Ethernet to the kernel.
            return fs::exists(folder / "wireless", error) || fs::exists(folder / "phy80211", error)
                       ? IF_TYPE_IEEE80211
                       : IF_TYPE_ETHERNET_CSMACD;
        case ARPHRD_IEEE80211:
        case ARPHRD_IEEE80211_PRISM:
        case ARPHRD_IEEE80211_RADIOTAP:
            return IF_TYPE_IEEE80211;
        case ARPHRD_LOOPBACK:
            return IF_TYPE_SOFTWARE_LOOPBACK;
        case ARPHRD_PPP:
            return IF_TYPE_PPP;
        case ARPHRD_TUNNEL:
        case ARPHRD_TUNNEL6:
        case ARPHRD_SIT:
        case ARPHRD_IPGRE:
            return IF_TYPE_TUNNEL;
        default:
            return IF_TYPE_OTHER;
    }
}

// The interfaces with an IPv4 address that has a lease time: the kernel marks
// addresses without one (set by hand or by a static configuration) permanent.
std::set<DWORD> interfacesWithLeasedAddresses() {
    std::set<DWORD> leased;
    const int channel = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (channel < 0) return leased;
    struct {
        nlmsghdr header;
        ifaddrmsg message;
    } request{};
    request.header.nlmsg_len = sizeof(request);
    request.header.nlmsg_type = RTM_GETADDR;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = 1;
    request.message.ifa_family = AF_INET;
    if (send(channel, &request, sizeof(request), 0) < 0) {
        close(channel);
        return leased;
    }
    // A dump may come in several datagrams, so reading goes on until NLMSG_DONE or an error
    // message ends it.
    std::vector<char> buffer(32768);
    for (bool done = false; !done;) {
        const ssize_t received = recv(channel, buffer.data(), buffer.size(), 0);
        // A failed or empty read ends the dump early. The interfaces found so far still count as
        // leased, and the rest count as not leased.
        if (received <= 0) break;
        auto length = static_cast<unsigned int>(received);
        for (auto* message = reinterpret_cast<nlmsghdr*>(buffer.data()); NLMSG_OK(message, length);
             message = NLMSG_NEXT(message, length)) {
            if (message->nlmsg_type == NLMSG_DONE || message->nlmsg_type == NLMSG_ERROR) {
                done = true;
                break;
            }
            // A message too short to hold an ifaddrmsg is skipped rather than read past its end.
            if (message->nlmsg_type != RTM_NEWADDR || message->nlmsg_len < NLMSG_LENGTH(sizeof(ifaddrmsg))) continue;
            const auto* address = static_cast<const ifaddrmsg*>(NLMSG_DATA(message));
            if (address->ifa_family == AF_INET && (address->ifa_flags & IFA_F_PERMANENT) == 0)
                leased.insert(address->ifa_index);
        }
    }
    close(channel);
    return leased;
}

std::vector<Interface> listInterfaces() {
    std::vector<Interface> adapters;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return adapters;
    // Every interface has one link-layer entry, up or down.
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Entries of the other families, which are the IPv4 and IPv6 addresses, are skipped. Only
        // AF_PACKET entries carry the hardware address.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || !entry->ifa_name) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        Interface adapter;
        adapter.name = entry->ifa_name;
        adapter.index = static_cast<DWORD>(link->sll_ifindex);
        adapter.hardwareType = link->sll_hatype;
        // A longer hardware address is cut to this length, so the copy into PhysicalAddress in
        // GetAdaptersAddresses stays inside that field.
        const std::size_t length = std::min<std::size_t>(link->sll_halen, MAX_ADAPTER_ADDRESS_LENGTH);
        adapter.address.assign(link->sll_addr, link->sll_addr + length);
        adapters.push_back(std::move(adapter));
    }
    freeifaddrs(list);
    // The sort puts the linked list built by GetAdaptersAddresses in interface-index order,
    // whatever order getifaddrs used.
    std::sort(adapters.begin(), adapters.end(),
              [](const Interface& a, const Interface& b) { return a.index < b.index; });
    const std::set<DWORD> leased = interfacesWithLeasedAddresses();
    for (Interface& adapter : adapters) {
        const std::string alias = readLine(fs::path(netClassFolder) / adapter.name / "ifalias");
        // An interface with no alias keeps its kernel name as its friendly name, for example
        // "eth0".
        adapter.friendlyName = utf16Of(alias.empty() ? adapter.name : alias);
        adapter.type = typeOf(adapter);
        adapter.dhcp = leased.count(adapter.index) != 0;
    }
    return adapters;
}

// Rounds size up to a multiple of unit: roundUp(41, 8) = (41 + 7) / 8 * 8 = 48, while 48 stays 48.
std::size_t roundUp(std::size_t size, std::size_t unit) {
    return (size + unit - 1) / unit * unit;
}

}  // namespace

// Returns false only for an unsafe name or a missing folder. Every interface that exists gets
// true, with the two outputs set.
bool readNetworkAdapterDevice(const std::string& classRoot, const std::string& name, bool& physical, LONG& busType) {
    if (!isSafeName(name)) return false;
    const fs::path folder = fs::path(classRoot) / name;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return false;
    // canonical resolves the device symlink to the device's real sysfs folder. The folder's
    // parents are the buses above it.
    fs::path device = fs::canonical(folder / "device", error);
    if (error) {
        // Bridges, tunnels, loopback and the like have no device: virtual
        // adapters, which the system lists without a bus type.
        physical = false;
        busType = 0;
        return true;
    }
    physical = true;
    // The value -1 stays when the deciding subsystem is not in busNumbers or cannot be read.
    busType = -1;
    // A virtio device is carried by another bus (PCI in most machines): that
    // bus is the one the adapter sits on.
    for (int level = 0; level < 8 && !device.empty(); ++level, device = device.parent_path()) {
        const std::string subsystem = subsystemOf(device);
        if (subsystem == "virtio") continue;
        for (const BusNumber& bus : busNumbers)
            if (subsystem == bus.subsystem) busType = bus.busType;
        break;
    }
    return true;
}

bool getNetworkAdapterDevice(const char* adapterName, bool* physical, LONG* busType) {
    if (!adapterName || !physical || !busType) return false;
    return readNetworkAdapterDevice(netClassFolder, adapterName, *physical, *busType);
}

}  // namespace plv::winapi

using namespace plv::winapi;

// Uses two calls. With a null or short buffer it stores the needed size in *size and returns
// ERROR_BUFFER_OVERFLOW; the caller then calls again with a buffer of that size.
DWORD GetAdaptersAddresses(DWORD family, DWORD, void*, IP_ADAPTER_ADDRESSES* adapters, DWORD* size) {
    if (!size) return ERROR_INVALID_PARAMETER;
    if (family != AF_UNSPEC) return ERROR_NOT_SUPPORTED;
    const std::vector<Interface> interfaces = listInterfaces();
    if (interfaces.empty()) return ERROR_NO_DATA;

    // The records first, then the wide texts, then the narrow names, all in
    // the caller's one buffer. The description and the DNS suffix share one
    // empty text per adapter.
    std::size_t needed = interfaces.size() * sizeof(IP_ADAPTER_ADDRESSES);
    // Each adapter adds two terminators: one ends its friendly name and one is the empty text it
    // shares. For example, "eth0" takes (4 + 2) * 2 = 12 bytes.
    for (const Interface& adapter : interfaces) needed += (adapter.friendlyName.size() + 1 + 1) * sizeof(WCHAR);
    for (const Interface& adapter : interfaces) needed += adapter.name.size() + 1;
    needed = roundUp(needed, alignof(IP_ADAPTER_ADDRESSES));
    if (needed > UINT32_MAX) return ERROR_NOT_ENOUGH_MEMORY;
    if (!adapters || *size < needed) {
        *size = static_cast<DWORD>(needed);
        return ERROR_BUFFER_OVERFLOW;
    }
    // Records are written in place, so a misaligned buffer is refused, and only after the size
    // check has passed.
    if (reinterpret_cast<std::uintptr_t>(adapters) % alignof(IP_ADAPTER_ADDRESSES) != 0) return ERROR_INVALID_PARAMETER;

    auto* wide = reinterpret_cast<WCHAR*>(adapters + interfaces.size());
    auto* narrow = reinterpret_cast<char*>(wide);
    // Narrow names begin after all the wide texts, skipping the same (size + 2) units per adapter
    // that were counted in needed.
    for (const Interface& adapter : interfaces) narrow += (adapter.friendlyName.size() + 2) * sizeof(WCHAR);
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        const Interface& adapter = interfaces[i];
        IP_ADAPTER_ADDRESSES& record = adapters[i];
        std::memset(&record, 0, sizeof(record));
        record.Length = sizeof(IP_ADAPTER_ADDRESSES);
        record.IfIndex = adapter.index;
        // The records chain in array order, and the last record's Next is null.
        record.Next = i + 1 < interfaces.size() ? &adapters[i + 1] : nullptr;

        record.Description = wide;
        record.DnsSuffix = wide;
        *wide++ = u'\0';
        record.FriendlyName = wide;
        // copy returns the count of units written, which moves wide to where the terminator goes.
        wide += adapter.friendlyName.copy(wide, adapter.friendlyName.size());
        *wide++ = u'\0';

        record.AdapterName = narrow;
        narrow += adapter.name.copy(narrow, adapter.name.size());
        *narrow++ = '\0';

        std::copy(adapter.address.begin(), adapter.address.end(), record.PhysicalAddress);
        record.PhysicalAddressLength = static_cast<DWORD>(adapter.address.size());
        record.Flags = adapter.dhcp ? IP_ADAPTER_DHCP_ENABLED : 0;
        record.IfType = adapter.type;
    }
    return ERROR_SUCCESS;
}
