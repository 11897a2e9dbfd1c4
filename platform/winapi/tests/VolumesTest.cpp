/*
 * Tests the volume functions against the fixture's device tree and mount table. Volumes are the
 * mounted disks, shares and the root, each named by the folder where it is first mounted. These
 * tests check enumeration, the mount point holding a path, the names behind mount points and
 * devices, drive types, labels and file system types, free space, and storage descriptors. Small
 * helpers wrap each call and turn failures into text, so cases can compare one string. The last
 * test needs no fixture and runs against the machine's own root.
 */
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"
#include "platform/winapi/tests/DeviceTree.h"

namespace {

using plv::winapi::utf16Of;
using plv::winapi::utf8Of;

// Names each ended by a NUL, the list by one more.
std::u16string nameList(const std::vector<std::string>& names) {
    // Each name gets its NUL, and one more ends the list. For example, {"/", "/a/"} becomes
    // "/\0/a/\0\0".
    std::u16string list;
    for (const std::string& name : names) list += utf16Of(name) + u'\0';
    return list + u'\0';
}

class VolumesTest : public plv::winapi::test::DeviceTreeTest {
protected:
    // Collects every name until FindNextVolumeW fails. If FindFirstVolumeW finds nothing, the
    // result is an empty list.
    std::vector<std::string> volumes() {
        std::vector<std::string> names;
        std::u16string buffer(4096, u'\0');
        HANDLE find = FindFirstVolumeW(buffer.data(), DWORD(buffer.size()));
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            names.push_back(utf8Of(buffer.c_str()));
        } while (FindNextVolumeW(find, buffer.data(), DWORD(buffer.size())));
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindVolumeClose(find));
        return names;
    }
    std::string volumePathOf(const std::string& path) {
        std::u16string buffer(4096, u'\0');
        // Failure yields "<error>" so the result can be compared like any other path.
        if (!GetVolumePathNameW(utf16Of(path).c_str(), buffer.data(), DWORD(buffer.size()))) return "<error>";
        return utf8Of(buffer.c_str());
    }
    // The error code is written only when the call fails and a place for it is given.
    std::string volumeNameOf(const std::string& mountPoint, DWORD* error = nullptr) {
        std::u16string buffer(4096, u'\0');
        if (!GetVolumeNameForVolumeMountPointW(utf16Of(mountPoint).c_str(), buffer.data(), DWORD(buffer.size()))) {
            if (error) *error = GetLastError();
            return "<error>";
        }
        return utf8Of(buffer.c_str());
    }
    std::string labelOf(const std::string& root, std::string* type = nullptr) {
        std::u16string label(100, u'\0'), fileSystem(100, u'\0');
        if (!GetVolumeInformationW(utf16Of(root).c_str(), label.data(), 100, nullptr, nullptr, nullptr,
                                   fileSystem.data(), 100))
            return "<error " + std::to_string(GetLastError()) + ">";
        // The file system type is filled in only on success.
        if (type) *type = utf8Of(fileSystem.c_str());
        return utf8Of(label.c_str());
    }
};

TEST_F(VolumesTest, VolumesAreTheMountedDisksSharesAndTheRoot) {
    // Pseudo and memory file systems, app images, a file mounted over a file
    // and a disk hidden by a later mount are no volumes; the stick mounted
    // twice is one volume named by its first folder.
    EXPECT_EQ(volumes(), (std::vector<std::string>{"/", mnt("stick") + "/", mnt("net") + "/", mnt("cd") + "/"}));

    std::u16string drives(4096, u'\0');
    DWORD n = GetLogicalDriveStringsW(DWORD(drives.size()), drives.data());
    // n excludes the list's last NUL, so n + 1 units hold the whole list.
    EXPECT_EQ(drives.substr(0, n + 1), nameList({"/", mnt("stick") + "/", mnt("net") + "/", mnt("cd") + "/"}));
    // A buffer too small for the list is left alone, and the call returns the size it would need.
    EXPECT_EQ(GetLogicalDriveStringsW(3, drives.data()), n + 1);

    // With an empty mount table no volume is left, and FindFirstVolumeW fails with
    // ERROR_NO_MORE_FILES.
    writeMountTable("");
    std::u16string name(100, u'\0');
    EXPECT_EQ(FindFirstVolumeW(name.data(), 100), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    // A handle that FindFirstVolumeW never returned is refused with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(FindNextVolumeW(reinterpret_cast<HANDLE>(0x1234), name.data(), 100));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// A path's volume is the deepest mount point that holds it. Parts of the path that do not exist do
// not matter. "." and ".." are resolved first, so a path through stick's parent lands on "stick
// two".
TEST_F(VolumesTest, EveryPathLiesOnTheMountPointThatHoldsIt) {
    struct Case {
        std::string path;
        std::string volumePath;
    } cases[] = {
        {mnt("stick"), mnt("stick") + "/"},
        {mnt("stick") + "/a/b.txt", mnt("stick") + "/"},
        {mnt("stick two") + "/missing/deeper", mnt("stick two") + "/"},
        {mnt("plain") + "/x", "/"},
        {mnt("stick") + "/../stick two/./x", mnt("stick two") + "/"},
        {"/proc/self", "/proc/"},
        {"/", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(volumePathOf(c.path), c.volumePath) << c.path;

    // Links are followed into the file system they lead to.
    std::filesystem::create_symlink(mnt("stick"), mnt("plain") + "/link");
    EXPECT_EQ(volumePathOf(mnt("plain") + "/link/file"), mnt("stick") + "/");
    // A relative path starts at the current folder.
    std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(mnt("stick"));
    EXPECT_EQ(volumePathOf("notes.txt"), mnt("stick") + "/");
    std::filesystem::current_path(previous);

    // Three units cannot hold the mount point, so the call fails with ERROR_FILENAME_EXCED_RANGE.
    std::u16string tiny(3, u'\0');
    EXPECT_FALSE(GetVolumePathNameW(utf16Of(mnt("stick")).c_str(), tiny.data(), 3));
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
}

TEST_F(VolumesTest, MountPointsAndDisksNameTheirVolume) {
    struct Case {
        std::string mountPoint;
        std::string name;
        DWORD error;
    } cases[] = {
        {mnt("stick"), mnt("stick") + "/", 0},
        {mnt("stick two") + "/", mnt("stick") + "/", 0},
        {"/dev/sdb1", mnt("stick") + "/", 0},
        {"/", "/", 0},
        {mnt("plain"), "<error>", ERROR_NOT_A_REPARSE_POINT},
        {mnt("ram"), "<error>", ERROR_NOT_A_REPARSE_POINT},
        {mnt("missing"), "<error>", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        DWORD error = 0;
        EXPECT_EQ(volumeNameOf(c.mountPoint, &error), c.name) << c.mountPoint;
        EXPECT_EQ(error, c.error) << c.mountPoint;
    }

    std::u16string stick = utf16Of(mnt("stick") + "/");
    DWORD needed = 0;
    // A null buffer of size 0 only reports the size needed, with ERROR_MORE_DATA.
    EXPECT_FALSE(GetVolumePathNamesForVolumeNameW(stick.c_str(), nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
    // The buffer is filled with 'x' so the comparison proves that every unit, the NULs included,
    // was written.
    std::u16string paths(needed, u'x');
    ASSERT_TRUE(GetVolumePathNamesForVolumeNameW(stick.c_str(), paths.data(), needed, &needed));
    EXPECT_EQ(paths, nameList({mnt("stick") + "/", mnt("stick two") + "/"}));
    // A second mount point is not a volume name, so listing its paths is refused with
    // ERROR_INVALID_NAME.
    EXPECT_FALSE(
        GetVolumePathNamesForVolumeNameW(utf16Of(mnt("stick two") + "/").c_str(), paths.data(), needed, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST_F(VolumesTest, DriveTypesComeFromTheFileSystemAndItsDisk) {
    struct Case {
        std::string root;
        UINT type;
    } cases[] = {
        {"/", DRIVE_FIXED},
        {mnt("stick") + "/", DRIVE_FIXED},  // its media is not removable: only its bus
                                            // tells
        {mnt("net"), DRIVE_REMOTE},
        {mnt("ram"), DRIVE_RAMDISK},
        {mnt("cd"), DRIVE_CDROM},
        {"/proc", DRIVE_UNKNOWN},
        {mnt("plain"), DRIVE_NO_ROOT_DIR},
        {"", DRIVE_NO_ROOT_DIR},
    };
    // A folder that is not a mount point, or an empty path, gives DRIVE_NO_ROOT_DIR.
    for (const Case& c : cases) EXPECT_EQ(GetDriveTypeW(utf16Of(c.root).c_str()), c.type) << c.root;
}

TEST_F(VolumesTest, LabelsComeFromTheLabelLinksElseFromUdev) {
    std::string type;
    EXPECT_EQ(labelOf(mnt("stick"), &type), "STICK ONE");
    EXPECT_EQ(type, "vfat");
    EXPECT_EQ(labelOf(mnt("cd") + "/", &type), "Disc 1");
    EXPECT_EQ(type, "iso9660");
    // A share with no label gives an empty label, not an error.
    EXPECT_EQ(labelOf(mnt("net")), "");
    // A folder that is not a volume's root gives ERROR_INVALID_NAME, and a missing one gives
    // ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(labelOf(mnt("plain")), "<error " + std::to_string(ERROR_INVALID_NAME) + ">");
    EXPECT_EQ(labelOf(mnt("missing")), "<error " + std::to_string(ERROR_PATH_NOT_FOUND) + ">");
    std::u16string tiny(3, u'\0');
    // A null file system buffer of size 0 is accepted, while a label buffer too small gives
    // ERROR_FILENAME_EXCED_RANGE.
    EXPECT_FALSE(
        GetVolumeInformationW(utf16Of(mnt("stick")).c_str(), tiny.data(), 3, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
}

TEST_F(VolumesTest, FreeSpaceIsWhatTheFileSystemReports) {
    struct statvfs info {};
    ASSERT_EQ(::statvfs(root.c_str(), &info), 0);
    ULARGE_INTEGER caller{}, total{}, free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(utf16Of(root.string()).c_str(), &caller, &total, &free));
    // The total is the block count times the fragment size from statvfs.
    EXPECT_EQ(total.QuadPart, uint64_t(info.f_blocks) * info.f_frsize);
    // The space free to the caller can be less than the space free on the disk, never more.
    EXPECT_LE(caller.QuadPart, free.QuadPart);
    // All three outputs are optional.
    EXPECT_TRUE(GetDiskFreeSpaceExW(utf16Of(root.string()).c_str(), nullptr, nullptr, nullptr));

    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    ASSERT_TRUE(GetDiskFreeSpaceW(utf16Of(root.string()).c_str(), &sectors, &bytes, &freeClusters, &clusters));
    // Each cluster is one sector, and a sector is the file system's fragment size.
    EXPECT_EQ(sectors, 1u);
    EXPECT_EQ(bytes, info.f_frsize);

    EXPECT_FALSE(GetDiskFreeSpaceExW(utf16Of(mnt("missing")).c_str(), &caller, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(VolumesTest, StoragePropertiesDescribeTheDiskBehindAPath) {
    // The 0xEE fill makes bytes the call did not write easy to see.
    std::vector<unsigned char> buffer(1000, 0xEE);
    auto* descriptor = reinterpret_cast<STORAGE_DEVICE_DESCRIPTOR*>(buffer.data());
    // An offset of 0 means the text is absent. Any other offset points at a NUL-ended string
    // inside the buffer.
    auto text = [&](DWORD offset) {
        return offset ? std::string(reinterpret_cast<const char*>(buffer.data()) + offset) : std::string("<none>");
    };
    ASSERT_TRUE(plv::winapi::queryStorageDeviceDescriptor(utf16Of(mnt("stick") + "/a.txt").c_str(), descriptor, 1000));
    EXPECT_EQ(descriptor->BusType, BusTypeUsb);
    EXPECT_EQ(descriptor->RemovableMedia, 0);
    EXPECT_EQ(text(descriptor->VendorIdOffset), "Acme");
    EXPECT_EQ(text(descriptor->ProductIdOffset), "Stick");
    EXPECT_EQ(text(descriptor->ProductRevisionOffset), "<none>");
    // A USB disk's serial number is the USB device's.
    EXPECT_EQ(text(descriptor->SerialNumberOffset), "3431");

    ASSERT_TRUE(plv::winapi::queryStorageDeviceDescriptor(u"/etc", descriptor, 1000));
    // The root's disk has a serial number but no known bus.
    EXPECT_EQ(text(descriptor->SerialNumberOffset), "VIRT0001");
    EXPECT_EQ(descriptor->BusType, BusTypeUnknown);
    ASSERT_TRUE(plv::winapi::queryStorageDeviceDescriptor(utf16Of(mnt("cd")).c_str(), descriptor, 1000));
    EXPECT_EQ(descriptor->RemovableMedia, 1);
    // The optical disk is reported as removable media with device type 5 on a SATA bus.
    EXPECT_EQ(descriptor->DeviceType, 5);
    EXPECT_EQ(descriptor->BusType, BusTypeSata);

    // Texts that do not fit are left out; the size tells what all would take.
    ASSERT_TRUE(plv::winapi::queryStorageDeviceDescriptor(utf16Of(mnt("stick")).c_str(), descriptor,
                                                          sizeof(STORAGE_DEVICE_DESCRIPTOR) + 5));
    EXPECT_EQ(text(descriptor->VendorIdOffset), "Acme");
    EXPECT_EQ(descriptor->ProductIdOffset, 0u);
    EXPECT_EQ(descriptor->Size, sizeof(STORAGE_DEVICE_DESCRIPTOR) + 5 + 6 + 5);

    struct Refusal {
        std::u16string path;
        DWORD size;
        DWORD error;
    } refusals[] = {
        {u"relative/path", 1000, ERROR_INVALID_NAME},
        {utf16Of(mnt("net")), 1000, ERROR_NOT_SUPPORTED},
        {utf16Of(mnt("ram")), 1000, ERROR_NOT_SUPPORTED},
        {utf16Of(mnt("stick")), 8, ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Refusal& r : refusals) {
        EXPECT_FALSE(plv::winapi::queryStorageDeviceDescriptor(r.path.c_str(), descriptor, r.size)) << utf8Of(r.path);
        EXPECT_EQ(GetLastError(), r.error) << utf8Of(r.path);
    }
}

// Runs on the machine itself with no fixture. The root must name itself as a volume and have a
// drive type.
TEST(VolumesOfThisMachineTest, TheRootIsAVolume) {
    std::u16string name(4096, u'\0');
    ASSERT_TRUE(GetVolumeNameForVolumeMountPointW(u"/", name.data(), 4096));
    EXPECT_EQ(utf8Of(name.c_str()), "/");
    EXPECT_NE(GetDriveTypeW(u"/"), DRIVE_NO_ROOT_DIR);
}

}  // namespace
