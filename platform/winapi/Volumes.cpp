/*
 * Answers the Windows drive and volume queries from the Linux mount table, sysfs and udev data.
 * readMounts parses mountinfo into the visible mounts. readVolumes keeps those that are disks,
 * network shares, zfs or the root, and groups mounts of one file system into a Volume named after
 * its first folder. Each exported function either looks a path up in those lists or goes from a
 * mount to its block device folder in sysfs to find the label, drive type, bus or serial. Nothing
 * is cached: every call rereads the files, whose locations come from getDeviceDataFolders. Volume
 * walks keep their names in a handle table.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winapi/HandleTable.h"
#include "platform/winapi/SysFiles.h"
#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"

namespace plv::winapi {

namespace {

// Guards testFolders. getDeviceDataFolders copies them under this lock, so each caller gets one
// consistent set.
std::mutex foldersMutex;
// An empty field means the system's usual location; only setDeviceDataFoldersForTesting fills it.
DeviceDataFolders testFolders;

}  // namespace

void setDeviceDataFoldersForTesting(const DeviceDataFolders& folders) {
    std::lock_guard<std::mutex> lock(foldersMutex);
    testFolders = folders;
}

// Each empty field gets its default on its own, so a test can override only sys and still read
// /proc/self/mountinfo.
DeviceDataFolders getDeviceDataFolders() {
    std::lock_guard<std::mutex> lock(foldersMutex);
    DeviceDataFolders folders = testFolders;
    if (folders.mountTable.empty()) folders.mountTable = "/proc/self/mountinfo";
    if (folders.sys.empty()) folders.sys = "/sys";
    if (folders.udev.empty()) folders.udev = "/run/udev/data";
    if (folders.disks.empty()) folders.disks = "/dev/disk";
    return folders;
}

}  // namespace plv::winapi

using plv::winapi::canonicalPath;
using plv::winapi::lastSegment;
using plv::winapi::parentPath;
using plv::winapi::pathExists;
using plv::winapi::readFirstLine;
using plv::winapi::utf16Of;
using plv::winapi::utf8Of;

namespace {

// One line of the mount table.
struct Mount {
    // Taken as written from the table; it finds the block device under /sys/dev/block and is part
    // of the key that groups mounts.
    std::string device;  // major:minor
    std::string root;    // the folder of the file system that is shown
    std::string folder;  // where it is shown, without a trailing "/" (but "/")
    std::string type;
    // The field after the type, for example a /dev/ node or the server path of a network share.
    std::string source;
};

// One file system shown at one or more folders.
struct Volume {
    std::string name;  // its first folder, with a trailing "/"
    Mount mount;
    // Every folder where the file system is shown, each with a trailing slash, in table order; the
    // first one equals name.
    std::vector<std::string> folders;
};

// Kernel and virtual file systems: never volumes, and their drive type is DRIVE_UNKNOWN.
constexpr std::string_view pseudoTypes[] = {"proc",        "sysfs",      "devtmpfs",        "devpts",      "cgroup",
                                            "cgroup2",     "securityfs", "debugfs",         "tracefs",     "mqueue",
                                            "bpf",         "pstore",     "configfs",        "fusectl",     "autofs",
                                            "binfmt_misc", "efivarfs",   "hugetlbfs",       "nsfs",        "rpc_pipefs",
                                            "selinuxfs",   "devfs",      "fuse.gvfsd-fuse", "fuse.portal", "nfsd"};
constexpr std::string_view memoryTypes[] = {"tmpfs", "ramfs"};
// Matched by exact type string; any type not in these lists is treated as local.
constexpr std::string_view networkTypes[] = {"nfs",    "nfs4",  "cifs",       "smb3",        "smbfs",
                                             "ncpfs",  "afs",   "9p",         "ceph",        "glusterfs",
                                             "lustre", "davfs", "fuse.sshfs", "fuse.davfs2", "fuse.glusterfs"};

template <size_t n>
bool isOneOf(const std::string& type, const std::string_view (&types)[n]) {
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

bool isPseudo(const Mount& m) {
    return isOneOf(m.type, pseudoTypes);
}
bool isMemory(const Mount& m) {
    return isOneOf(m.type, memoryTypes);
}
bool isNetwork(const Mount& m) {
    return isOneOf(m.type, networkTypes);
}

// The table escapes blanks, tabs, line breaks and backslashes as \ooo.
std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash starts an escape only when three octal digits follow it. For example, \040
        // becomes 0*64 + 4*8 + 0 = 32, a blank; any other backslash is copied as it is.
        if (text[i] == '\\' && i + 3 < text.size() &&
            std::all_of(text.begin() + long(i) + 1, text.begin() + long(i) + 4,
                        [](char c) { return c >= '0' && c <= '7'; })) {
            out += char((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Drops trailing slashes but keeps a lone "/", so "/mnt//" becomes "/mnt" and "/" stays "/".
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Adds one slash unless the path already ends in one; an empty path stays empty.
std::string asFolder(const std::string& path) {
    return path.empty() || path.back() == '/' ? path : path + "/";
}

// The mounts that can be seen: of two mounts at one folder only the later one is.
std::vector<Mount> readMounts() {
    // A table that cannot be opened yields no lines, so the result is an empty list rather than an
    // error.
    std::ifstream table(plv::winapi::getDeviceDataFolders().mountTable);
    std::vector<Mount> all;
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::vector<std::string> parts;
        for (std::string part; fields >> part;) parts.push_back(part);
        // Optional fields sit between the mount folder and the lone "-", so type and source are
        // found relative to the separator, not by position.
        auto dash = std::find(parts.begin(), parts.end(), "-");
        // Skips lines with fewer than five fields, no separator, or fewer than two fields after
        // it.
        if (parts.size() < 5 || dash == parts.end() || parts.end() - dash < 3) continue;
        Mount mount;
        mount.device = parts[2];
        mount.root = unescape(parts[3]);
        mount.folder = withoutTrailingSlashes(unescape(parts[4]));
        mount.type = dash[1];
        mount.source = unescape(dash[2]);
        // Only absolute folders are kept, because mountFolderOf compares them against absolute
        // resolved paths.
        if (mount.folder.empty() || mount.folder[0] != '/') continue;
        all.push_back(mount);
    }
    // Records each folder's last index and keeps a mount only at that index. Table order is kept,
    // and a mount stacked later over the same folder hides the earlier one.
    std::map<std::string, size_t> last;
    for (size_t i = 0; i < all.size(); ++i) last[all[i].folder] = i;
    std::vector<Mount> visible;
    for (size_t i = 0; i < all.size(); ++i)
        if (last[all[i].folder] == i) visible.push_back(all[i]);
    return visible;
}

bool isFolder(const std::string& path) {
    // Cached attributes only: a network server that does not answer must not
    // hold up a look at the mount table.
    struct statx info {};
    // Any failure, including a missing path, counts as not a folder.
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT, STATX_TYPE, &info) != 0) return false;
    return S_ISDIR(info.stx_mode);
}

bool isVolume(const Mount& m) {
    // Memory file systems, pseudo file systems and squashfs images are never volumes.
    if (isPseudo(m) || isMemory(m) || m.type == "squashfs") return false;
    // Otherwise a mount needs a /dev/ source, a network type, zfs, or to be the root mount.
    if (!(m.source.rfind("/dev/", 0) == 0 || isNetwork(m) || m.type == "zfs" || m.folder == "/")) return false;
    // A single file can be mounted over another; that is no volume.
    return m.root == "/" || isNetwork(m) || isFolder(m.folder);
}

// Mounts with the same device, root and source are one file system shown in several places. For
// example, one root mounted at /mnt/a and then at /mnt/b gives one volume named "/mnt/a/" that
// lists both folders.
std::vector<Volume> readVolumes(const std::vector<Mount>& mounts) {
    std::vector<Volume> volumes;
    std::map<std::string, size_t> byFileSystem;
    for (const Mount& m : mounts) {
        if (!isVolume(m)) continue;
        std::string key = m.device + '\t' + m.root + '\t' + m.source;
        auto found = byFileSystem.find(key);
        if (found == byFileSystem.end()) {
            byFileSystem[key] = volumes.size();
            volumes.push_back(Volume{asFolder(m.folder), m, {asFolder(m.folder)}});
        } else {
            volumes[found->second].folders.push_back(asFolder(m.folder));
        }
    }
    return volumes;
}

std::vector<Volume> readVolumes() {
    return readVolumes(readMounts());
}

// Returns the first mount whose folder equals the given one after trailing slashes are dropped;
// readMounts has already left only one mount per folder.
const Mount* mountAt(const std::vector<Mount>& mounts, const std::string& folder) {
    std::string wanted = withoutTrailingSlashes(folder);
    for (const Mount& m : mounts)
        if (m.folder == wanted) return &m;
    return nullptr;
}

// The block device's folder below /sys/devices, or "" when no disk carries
// the file system.
std::string blockFolderOf(const Mount& m) {
    std::string sys = plv::winapi::getDeviceDataFolders().sys;
    // A device number with major 0 is anonymous and is not looked up under /dev/block; the source
    // is tried instead.
    if (m.device.rfind("0:", 0) != 0) {
        std::string folder = canonicalPath(sys + "/dev/block/" + m.device);
        if (!folder.empty()) return folder;
    }
    // File systems that span disks give an anonymous number; their source
    // still names one of the disks.
    if (m.source.rfind("/dev/", 0) == 0) {
        // When the source is a link it is followed to its node, whose last segment names the
        // folder under /sys/class/block.
        std::string node = canonicalPath(m.source);
        std::string name = lastSegment(node.empty() ? m.source : node);
        return canonicalPath(sys + "/class/block/" + name);
    }
    return {};
}

// A partition's folder holds a partition file and sits inside its disk's folder, so its parent is
// the disk; a whole disk is returned as it is.
std::string diskFolderOf(const std::string& blockFolder) {
    return pathExists(blockFolder + "/partition") ? parentPath(blockFolder) : blockFolder;
}

// The path made absolute, its links followed as far as it exists, and "."
// and ".." taken away.
std::string resolvedPath(const std::string& path) {
    std::string absolute = path;
    // A relative path is joined to the working folder, or to / when the working folder cannot be
    // read.
    if (absolute.empty() || absolute[0] != '/') {
        char* here = ::getcwd(nullptr, 0);
        absolute = std::string(here ? here : "/") + "/" + path;
        std::free(here);
    }
    std::vector<std::string> parts;
    std::istringstream in(absolute);
    // A ".." above the root is dropped, so "/../a" gives the single part a.
    for (std::string part; std::getline(in, part, '/');) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    // Tries the longest prefix first, then shorter ones down to n = 0, the root. For /a/b/c where
    // only /a exists, /a is resolved and b/c is appended to it unresolved.
    for (size_t n = parts.size() + 1; n-- > 0;) {
        std::string prefix;
        for (size_t i = 0; i < n; ++i) prefix += "/" + parts[i];
        std::string real = canonicalPath(prefix.empty() ? "/" : prefix);
        if (real.empty()) continue;
        for (size_t i = n; i < parts.size(); ++i) real += (real == "/" ? "" : "/") + parts[i];
        return real;
    }
    return "/";
}

// Picks the longest mount folder that equals the path or is an ancestor of it. Testing m.folder +
// "/" keeps /mnt/ab from matching /mnt/a, and on equal length the later mount wins through >=.
std::string mountFolderOf(const std::vector<Mount>& mounts, const std::string& path) {
    std::string resolved = resolvedPath(path);
    std::string best;
    for (const Mount& m : mounts) {
        bool holds = m.folder == "/" || resolved == m.folder || resolved.rfind(m.folder + "/", 0) == 0;
        if (holds && m.folder.size() >= best.size()) best = m.folder;
    }
    // Gives "/" when no mount matched, for example when the table is empty.
    return best.empty() ? std::string("/") : best;
}

BOOL fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

// Unlike copyPathOut, this fails with ERROR_FILENAME_EXCED_RANGE and reports no needed size when
// the text and its NUL do not fit.
BOOL copyOut(const std::string& text, LPWSTR buffer, DWORD size) {
    std::u16string wide = utf16Of(text);
    if (!buffer || wide.size() + 1 > size) return fail(ERROR_FILENAME_EXCED_RANGE);
    std::copy(wide.begin(), wide.end(), buffer);
    buffer[wide.size()] = u'\0';
    return TRUE;
}

// A null pointer gives an empty string, which the callers treat as a missing path.
std::string pathOf(LPCWSTR text) {
    if (!text) return {};
    std::u16string_view view(text);
    return utf8Of(view);
}

// udev writes what it knows of a device into one file per device, as
// "E:NAME=value" lines.
std::string udevProperty(const std::string& device, const std::string& name) {
    // The file name is b followed by major:minor. A missing file reads as no lines and gives an
    // empty result.
    std::ifstream in(plv::winapi::getDeviceDataFolders().udev + "/b" + device);
    std::string line;
    std::string prefix = "E:" + name + "=";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return {};
}

// udev escapes characters that no file name may hold as \xHH.
std::string decodeHexEscapes(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs an x and two hex digits after the backslash. For example, \x20 becomes 32, a
        // blank; anything else is copied as it is.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            out += char(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Looks in by-label first. Entries are sorted, so when two labels link to the same device the
// alphabetically first one wins. Otherwise it falls back to udev's encoded label and then its raw
// label.
std::string labelOf(const Mount& m) {
    std::string block = blockFolderOf(m);
    if (block.empty()) return {};
    std::string name = lastSegment(block);
    std::string byLabel = plv::winapi::getDeviceDataFolders().disks + "/by-label";
    std::vector<std::string> entries;
    if (DIR* dir = ::opendir(byLabel.c_str())) {
        while (dirent* entry = ::readdir(dir)) entries.push_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries) {
        if (entry == "." || entry == "..") continue;
        char target[PATH_MAX];
        ssize_t n = ::readlink((byLabel + "/" + entry).c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = '\0';
        // Link targets are compared by last segment only, for example ../../sda1 against a block
        // folder named sda1.
        if (lastSegment(target) == name) return decodeHexEscapes(entry);
    }
    std::string device = readFirstLine(block + "/dev");
    // The block folder's dev file gives major:minor; when it is empty, the mount's own device
    // number is used.
    std::string encoded = udevProperty(device.empty() ? m.device : device, "ID_FS_LABEL_ENC");
    if (!encoded.empty()) return decodeHexEscapes(encoded);
    return udevProperty(device.empty() ? m.device : device, "ID_FS_LABEL");
}

// Tests the type lists first, then disc file systems, then the sysfs disk: disks named sr are
// CDROM and a removable flag of 1 is removable. A mount with no block device counts as fixed.
UINT driveTypeOf(const Mount& m) {
    if (isPseudo(m)) return DRIVE_UNKNOWN;
    if (isMemory(m)) return DRIVE_RAMDISK;
    if (isNetwork(m)) return DRIVE_REMOTE;
    if (m.type == "iso9660" || m.type == "udf") return DRIVE_CDROM;
    std::string block = blockFolderOf(m);
    if (block.empty()) return DRIVE_FIXED;
    std::string disk = diskFolderOf(block);
    if (lastSegment(disk).rfind("sr", 0) == 0) return DRIVE_CDROM;
    if (readFirstLine(disk + "/removable") == "1") return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

// The bus the disk hangs on, from the chain of devices above it.
DWORD busTypeOf(const std::string& disk) {
    // Only the part after /devices/ is split, so folder names above it cannot match; each test
    // looks for a segment that starts with the prefix.
    size_t devices = disk.find("/devices/");
    std::string chain = devices == std::string::npos ? disk : disk.substr(devices + 9);
    std::vector<std::string> parts;
    std::istringstream in(chain);
    for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
    auto any = [&](const char* prefix) {
        return std::any_of(parts.begin(), parts.end(), [&](const std::string& p) { return p.rfind(prefix, 0) == 0; });
    };
    // The first match wins, so a chain holding both usb and host segments counts as USB, and host
    // is tested last.
    if (any("usb")) return BusTypeUsb;
    if (any("firewire")) return BusType1394;
    if (any("mmc")) return readFirstLine(disk + "/device/type") == "SD" ? BusTypeSd : BusTypeMmc;
    if (any("nvme")) return BusTypeNvme;
    if (any("ata")) return BusTypeSata;
    if (any("rport-")) return BusTypeFibre;
    // Loop devices are recognised by the disk's own name, not the chain, and before the generic
    // host test.
    if (lastSegment(disk).rfind("loop", 0) == 0) return BusTypeFileBackedVirtual;
    if (any("host")) return BusTypeScsi;
    return BusTypeUnknown;
}

// Tries udev's short serial first, then the disk's own serial files, then the nearest ancestor
// folder that holds idVendor.
std::string serialOf(const std::string& disk) {
    std::string device = readFirstLine(disk + "/dev");
    if (!device.empty()) {
        std::string serial = udevProperty(device, "ID_SERIAL_SHORT");
        if (!serial.empty()) return serial;
    }
    for (const char* file : {"/serial", "/device/serial"}) {
        std::string serial = readFirstLine(disk + file);
        if (!serial.empty()) return serial;
    }
    // A USB disk's serial number belongs to the USB device above it.
    std::string sysDevices = plv::winapi::getDeviceDataFolders().sys + "/devices";
    // Climbs parent folders while still below <sys>/devices; the first folder with idVendor
    // decides, even when its serial file is empty.
    for (std::string folder = canonicalPath(disk); folder.size() > sysDevices.size(); folder = parentPath(folder))
        if (pathExists(folder + "/idVendor")) return readFirstLine(folder + "/serial");
    return {};
}

// ---- the volume walk -----------------------------------------------------------

struct VolumeFind {
    std::vector<std::string> names;
    // Index of the next name to hand out. It moves only after a successful copy, so a call with a
    // buffer that is too small can be retried.
    size_t next = 0;
};
// A function-local static, so the table is built on first use.
plv::winapi::HandleTable<VolumeFind>& finds() {
    static plv::winapi::HandleTable<VolumeFind> table;
    return table;
}

}  // namespace

// Each volume name, for example "/" and "/home/", ends with a NUL and the whole list with one
// more. When it does not fit, the length needed including the final NUL is returned; otherwise the
// length without it.
DWORD GetLogicalDriveStringsW(DWORD bufferLength, WCHAR* buffer) {
    std::u16string all;
    for (const Volume& volume : readVolumes()) all += utf16Of(volume.name) + u'\0';
    if (!buffer || all.size() + 1 > bufferLength) return DWORD(all.size() + 1);
    std::copy(all.begin(), all.end(), buffer);
    buffer[all.size()] = u'\0';
    return DWORD(all.size());
}

UINT GetDriveTypeW(LPCWSTR rootPathName) {
    std::vector<Mount> mounts = readMounts();
    // A null root means the mount that holds the working folder.
    std::string root = rootPathName ? pathOf(rootPathName) : mountFolderOf(mounts, ".");
    const Mount* m = root.empty() ? nullptr : mountAt(mounts, root);
    // The root must match a mount folder exactly; a path inside a mount gives DRIVE_NO_ROOT_DIR.
    return m ? driveTypeOf(*m) : DRIVE_NO_ROOT_DIR;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR directoryName, ULARGE_INTEGER* freeBytesAvailableToCaller,
                         ULARGE_INTEGER* totalNumberOfBytes, ULARGE_INTEGER* totalNumberOfFreeBytes) {
    // Any path on the file system works here, not only a root, because statvfs accepts any file.
    std::string path = directoryName ? pathOf(directoryName) : std::string(".");
    struct statvfs info {};
    if (path.empty() || ::statvfs(path.c_str(), &info) != 0) {
        setLastErrorFromErrno(path.empty() ? ENOENT : errno);
        return FALSE;
    }
    // f_frsize is the unit of the block counts, and f_bsize is used when it is 0. For example,
    // 4096-byte blocks with 1000 available give 4096000 bytes.
    uint64_t block = info.f_frsize ? info.f_frsize : info.f_bsize;
    if (freeBytesAvailableToCaller) freeBytesAvailableToCaller->QuadPart = uint64_t(info.f_bavail) * block;
    if (totalNumberOfBytes) totalNumberOfBytes->QuadPart = uint64_t(info.f_blocks) * block;
    if (totalNumberOfFreeBytes) totalNumberOfFreeBytes->QuadPart = uint64_t(info.f_bfree) * block;
    return TRUE;
}

BOOL GetDiskFreeSpaceW(LPCWSTR rootPathName, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                       DWORD* numberOfFreeClusters, DWORD* totalNumberOfClusters) {
    std::string path = rootPathName ? pathOf(rootPathName) : std::string(".");
    struct statvfs info {};
    if (path.empty() || ::statvfs(path.c_str(), &info) != 0) {
        setLastErrorFromErrno(path.empty() ? ENOENT : errno);
        return FALSE;
    }
    // Each cluster is one block, so counts above 32 bits are clipped to 0xFFFFFFFF instead of
    // wrapping around.
    auto capped = [](uint64_t n) { return DWORD(std::min<uint64_t>(n, 0xFFFFFFFF)); };
    if (sectorsPerCluster) *sectorsPerCluster = 1;
    if (bytesPerSector) *bytesPerSector = capped(info.f_frsize ? info.f_frsize : info.f_bsize);
    if (numberOfFreeClusters) *numberOfFreeClusters = capped(info.f_bavail);
    if (totalNumberOfClusters) *totalNumberOfClusters = capped(info.f_blocks);
    return TRUE;
}

BOOL GetVolumeInformationW(LPCWSTR rootPathName, LPWSTR volumeNameBuffer, DWORD volumeNameSize,
                           DWORD* volumeSerialNumber, DWORD* maximumComponentLength, DWORD* fileSystemFlags,
                           LPWSTR fileSystemNameBuffer, DWORD fileSystemNameSize) {
    std::vector<Mount> mounts = readMounts();
    std::string root = rootPathName ? pathOf(rootPathName) : mountFolderOf(mounts, ".");
    const Mount* m = root.empty() ? nullptr : mountAt(mounts, root);
    // A root that exists but is not a mount folder gives ERROR_INVALID_NAME; one that does not
    // exist gives ERROR_PATH_NOT_FOUND.
    if (!m) return fail(root.empty() || !pathExists(root) ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME);
    if (volumeSerialNumber) *volumeSerialNumber = 0;
    if (maximumComponentLength) *maximumComponentLength = 0;
    if (fileSystemFlags) *fileSystemFlags = 0;
    // Serial, length and flags have already been written as 0 when a later copy fails.
    if (volumeNameBuffer && !copyOut(labelOf(*m), volumeNameBuffer, volumeNameSize)) return FALSE;
    if (fileSystemNameBuffer && !copyOut(m->type, fileSystemNameBuffer, fileSystemNameSize)) return FALSE;
    return TRUE;
}

BOOL GetVolumeNameForVolumeMountPointW(LPCWSTR volumeMountPoint, LPWSTR volumeName, DWORD bufferLength) {
    if (!volumeMountPoint) return fail(ERROR_INVALID_PARAMETER);
    std::string path = withoutTrailingSlashes(pathOf(volumeMountPoint));
    if (path.empty()) return fail(ERROR_PATH_NOT_FOUND);
    std::vector<Volume> volumes = readVolumes();
    if (path.rfind("/dev/", 0) == 0) {
        // A disk device: the volume whose file system it carries.
        std::string sys = plv::winapi::getDeviceDataFolders().sys;
        // The device's dev file gives major:minor, which also matches volumes whose mount names
        // the same device by another path.
        std::string device = readFirstLine(sys + "/class/block/" + lastSegment(path) + "/dev");
        for (const Volume& volume : volumes)
            if (volume.mount.source == path || (!device.empty() && volume.mount.device == device))
                return copyOut(volume.name, volumeName, bufferLength);
        return fail(pathExists(path) || !device.empty() ? ERROR_NOT_A_REPARSE_POINT : ERROR_PATH_NOT_FOUND);
    }
    // Otherwise the path must equal one of a volume's folders; a folder that exists but is not a
    // mount gives ERROR_NOT_A_REPARSE_POINT.
    for (const Volume& volume : volumes)
        for (const std::string& folder : volume.folders)
            if (withoutTrailingSlashes(folder) == path) return copyOut(volume.name, volumeName, bufferLength);
    return fail(pathExists(path) ? ERROR_NOT_A_REPARSE_POINT : ERROR_PATH_NOT_FOUND);
}

BOOL GetVolumePathNameW(LPCWSTR fileName, LPWSTR volumePathName, DWORD bufferLength) {
    std::string path = pathOf(fileName);
    if (path.empty()) return fail(ERROR_INVALID_PARAMETER);
    // A relative path is resolved against the working folder. The mount folder is returned with a
    // trailing slash, so "/home/a/f" under a /home mount gives "/home/".
    return copyOut(asFolder(mountFolderOf(readMounts(), path)), volumePathName, bufferLength);
}

BOOL GetVolumePathNamesForVolumeNameW(LPCWSTR volumeName, LPWSTR volumePathNames, DWORD bufferLength,
                                      DWORD* returnLength) {
    std::string name = pathOf(volumeName);
    for (const Volume& volume : readVolumes()) {
        if (volume.name != name) continue;
        std::u16string all;
        for (const std::string& folder : volume.folders) all += utf16Of(folder) + u'\0';
        // Each folder ends with a NUL and the list ends with a second one; returnLength gets this
        // count even when the buffer is too small.
        all += u'\0';
        if (returnLength) *returnLength = DWORD(all.size());
        // Here the needed count includes the final NUL, and a buffer of exactly that size
        // succeeds.
        if (!volumePathNames || all.size() > bufferLength) return fail(ERROR_MORE_DATA);
        std::copy(all.begin(), all.end(), volumePathNames);
        return TRUE;
    }
    // Only an exact name as produced by readVolumes matches, trailing slash included.
    return fail(ERROR_INVALID_NAME);
}

// Names are read once here, so mounts added later are not seen by this walk.
HANDLE FindFirstVolumeW(LPWSTR volumeName, DWORD bufferLength) {
    auto found = std::make_unique<VolumeFind>();
    for (const Volume& volume : readVolumes()) found->names.push_back(volume.name);
    HANDLE find = finds().add(std::move(found));
    // FindNextVolumeW hands out the first name. On failure the error is saved, the handle is
    // closed, and the error is set again.
    if (!FindNextVolumeW(find, volumeName, bufferLength)) {
        DWORD code = GetLastError();
        FindVolumeClose(find);
        SetLastError(code);
        return INVALID_HANDLE_VALUE;
    }
    return find;
}

BOOL FindNextVolumeW(HANDLE findVolume, LPWSTR volumeName, DWORD bufferLength) {
    VolumeFind* find = finds().find(findVolume);
    if (!find) return fail(ERROR_INVALID_HANDLE);
    if (find->next >= find->names.size()) return fail(ERROR_NO_MORE_FILES);
    if (!copyOut(find->names[find->next], volumeName, bufferLength)) return FALSE;
    ++find->next;
    return TRUE;
}

BOOL FindVolumeClose(HANDLE findVolume) {
    return finds().take(findVolume) ? TRUE : fail(ERROR_INVALID_HANDLE);
}

namespace plv::winapi {

// Fills a storage descriptor for the disk under the mount that holds the path: the fixed part
// first, then vendor, model, revision and serial packed after it as NUL-terminated narrow strings.
BOOL queryStorageDeviceDescriptor(LPCWSTR path, STORAGE_DEVICE_DESCRIPTOR* descriptor, DWORD size) {
    std::string wanted = pathOf(path);
    if (wanted.empty() || wanted[0] != '/') return fail(ERROR_INVALID_NAME);
    std::vector<Mount> mounts = readMounts();
    const Mount* m = mountAt(mounts, mountFolderOf(mounts, wanted));
    std::string block = m ? blockFolderOf(*m) : std::string();
    if (block.empty()) return fail(ERROR_NOT_SUPPORTED);
    constexpr DWORD fixed = sizeof(STORAGE_DEVICE_DESCRIPTOR);
    // Only the fixed part must fit; the strings are optional. Because of the order of the checks,
    // a path with no block device gives ERROR_NOT_SUPPORTED even when no buffer is passed.
    if (!descriptor || size < fixed) return fail(ERROR_INSUFFICIENT_BUFFER);
    std::string disk = diskFolderOf(block);
    auto* bytes = reinterpret_cast<BYTE*>(descriptor);
    // Zeroing all size bytes leaves the offset at 0 for any string that is empty or does not fit,
    // and supplies the NUL after each packed string.
    std::memset(bytes, 0, size);
    descriptor->Version = fixed;
    std::string scsiType = readFirstLine(disk + "/device/type");
    bool optical = lastSegment(disk).rfind("sr", 0) == 0;
    // Optical sr disks get 5; other disks take the number read from device/type, which is 0 when
    // it is missing or not a number.
    descriptor->DeviceType = BYTE(optical ? 5 : std::atoi(scsiType.c_str()));
    descriptor->RemovableMedia = readFirstLine(disk + "/removable") == "1";
    descriptor->BusType = busTypeOf(disk);
    DWORD at = fixed;
    // at keeps growing even when a string does not fit, so Size ends up as the bytes the whole
    // descriptor needs. For example, the fixed part plus vendor ATA (3+1) plus model X (1+1) gives
    // fixed + 6, whatever size allowed.
    auto put = [&](DWORD& offset, const std::string& text) {
        if (text.empty()) return;
        std::u16string wide = utf16Of(text);
        // Reserves two bytes per UTF-16 unit plus one, then trims to the length actually written.
        std::string narrow(wide.size() * 2 + 1, '\0');
        int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), narrow.data(), int(narrow.size()),
                                    nullptr, nullptr);
        narrow.resize(size_t(n > 0 ? n : 0));
        if (at + narrow.size() + 1 > size) {
            at += DWORD(narrow.size() + 1);
            return;
        }
        std::memcpy(bytes + at, narrow.data(), narrow.size());
        offset = at;
        at += DWORD(narrow.size() + 1);
    };
    put(descriptor->VendorIdOffset, readFirstLine(disk + "/device/vendor"));
    put(descriptor->ProductIdOffset, readFirstLine(disk + "/device/model"));
    put(descriptor->ProductRevisionOffset, readFirstLine(disk + "/device/rev"));
    put(descriptor->SerialNumberOffset, serialOf(disk));
    descriptor->Size = at;
    return TRUE;
}

}  // namespace plv::winapi
