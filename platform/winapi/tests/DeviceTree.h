// A small machine for the volume and device functions: a mount table, a
// /sys device tree, udev's data and the label links, all in a temporary
// folder that the functions read for as long as the fixture lives.
//
// The machine has a fixed disk (vda, the root), a USB stick (sdb with one
// partition, mounted twice, labelled "STICK ONE"), an optical disc (sr0), a
// network share, a memory file system, an app image, a file mounted over a
// file, a folder whose disk is hidden by a later mount, and an empty loop
// device.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/winapi/WinApi.h"

namespace plv::winapi::test {

// SetUp builds the machine and hands its folders to setDeviceDataFoldersForTesting. TearDown hands
// over a default DeviceDataFolders before deleting the folder, so a subclass must call both base
// methods around its own work.
class DeviceTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // Named after the process id, so test processes running at the same time get separate
        // trees; a leftover with the same name is removed first.
        root = fs::temp_directory_path() / ("plv-devices-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // Made canonical, so the mount points written into the table are resolved paths.
        root = fs::canonical(root);
        for (const char* folder : {"stick", "stick two", "net", "ram", "cd", "plain", "snap", "over"})
            fs::create_directories(mnt(folder));
        // A plain file, so that the bind mount of /etc/hosts onto it mounts a file over a file.
        write(mnt("bindfile"), "");

        devices = root / "sys" / "devices";
        usbDevice = "pci0000:00/0000:00:14.0/usb1/1-2";
        // The SCSI device lies inside the USB device's folder, so walking up from sdb passes the
        // SCSI device before the USB one.
        scsiDevice = usbDevice + "/1-2:1.0/host6/target6:0:0/6:0:0:0";
        std::string sdb = scsiDevice + "/block/sdb";
        std::string vda = "pci0000:00/0000:00:02.0/virtio1/block/vda";
        std::string sr0 = "pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0/block/sr0";
        // Each device folder gets an empty uevent file. The block folder between 6:0:0:0 and sdb
        // gets none, and DevicesTest expects opening it by id to fail.
        for (std::string device :
             {std::string("pci0000:00"), std::string("pci0000:00/0000:00:14.0"),
              std::string("pci0000:00/0000:00:14.0/usb1"), usbDevice, usbDevice + "/1-2:1.0",
              usbDevice + "/1-2:1.0/host6", usbDevice + "/1-2:1.0/host6/target6:0:0", scsiDevice, sdb, sdb + "/sdb1",
              std::string("pci0000:00/0000:00:02.0"), std::string("pci0000:00/0000:00:02.0/virtio1"), vda,
              std::string("pci0000:00/0000:00:1f.2"),
              std::string("pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0"), sr0,
              std::string("virtual/block/loop0")})
            write(devices / device / "uevent", "");
        write(devices / usbDevice / "idVendor", "1234\n");
        write(devices / usbDevice / "serial", "3431\n");
        // Subsystems are links into sys/bus named after the bus. target6:0:0 has none, and
        // DevicesTest reads no class for it.
        subsystem(usbDevice, "usb");
        subsystem(scsiDevice, "scsi");
        subsystem("pci0000:00/0000:00:02.0/virtio1", "virtio");
        write(devices / scsiDevice / "vendor", "Acme    \n");
        write(devices / scsiDevice / "model", "Stick\n");
        write(devices / scsiDevice / "type", "0\n");
        // A USB stick whose media the kernel does not call removable.
        disk(sdb, "8:16", "0", "1000");
        fs::create_symlink(devices / scsiDevice, devices / sdb / "device");
        // sdb1 is a folder inside sdb with a partition file, and it is sdb1, not sdb, that the
        // mount table mounts.
        disk(sdb + "/sdb1", "8:17", "0", "900");
        write(devices / sdb / "sdb1" / "partition", "1\n");
        disk(vda, "254:0", "0", "5000");
        write(devices / vda / "serial", "VDA-1\n");
        // sr0 is the only disk marked removable, and loop0 has size 0 and no mount.
        disk(sr0, "11:0", "1", "100");
        disk("virtual/block/loop0", "7:0", "0", "0");
        // Each block device is linked by name under sys/class/block and by its dev number under
        // sys/dev/block. The number is read back from the dev file just written, so sr0 appears as
        // 11:0.
        for (auto [name, path] : {std::pair<std::string, std::string>{"sdb", sdb},
                                  {"sdb1", sdb + "/sdb1"},
                                  {"vda", vda},
                                  {"sr0", sr0},
                                  {"loop0", "virtual/block/loop0"}}) {
            link(root / "sys" / "class" / "block" / name, devices / path);
            link(root / "sys" / "dev" / "block" / readLine(devices / path / "dev"), devices / path);
        }
        // udev data files are named b plus the dev number, and the disc label keeps udev's \x20
        // escape for a space.
        write(root / "udev" / "b254:0", "S:disk/by-id/virtio-VIRT\nE:ID_SERIAL_SHORT=VIRT0001\n");
        write(root / "udev" / "b11:0", "E:ID_FS_LABEL_ENC=Disc\\x201\n");
        link(root / "disks" / "by-label" / "STICK\\x20ONE", "../../sdb1");

        writeMountTable(standardMounts());
        DeviceDataFolders folders;
        folders.mountTable = (root / "mountinfo").string();
        folders.sys = (root / "sys").string();
        folders.udev = (root / "udev").string();
        folders.disks = (root / "disks").string();
        setDeviceDataFoldersForTesting(folders);
    }

    void TearDown() override {
        setDeviceDataFoldersForTesting(DeviceDataFolders());
        std::filesystem::remove_all(root);
    }

    // A folder of the machine's "mnt" folder, as the mount table names it.
    std::string mnt(const std::string& name) { return (root / "mnt" / name).string(); }

    // Lines use the mountinfo layout: mount id, parent id, dev number, root within its file
    // system, mount point, options, a - separator, type, source and super options. The second
    // stick mount escapes its space as \040, and the bind mount's root is /etc/hosts. /over is
    // mounted twice, with the tmpfs (parent 30) over the sdc1 disk; 8:33, 7:3 and the 0:N numbers
    // have no device in the tree.
    std::string standardMounts() {
        std::string m = (root / "mnt").string();
        return "21 1 254:0 / / rw - ext4 /dev/vda rw\n"
               "22 21 0:5 / /proc rw - proc proc rw\n"
               "23 21 8:17 / " +
               m +
               "/stick rw - vfat /dev/sdb1 rw\n"
               "24 21 8:17 / " +
               m +
               "/stick\\040two rw - vfat /dev/sdb1 rw\n"
               "25 21 0:40 / " +
               m +
               "/net rw - nfs4 server:/export rw\n"
               "26 21 0:41 / " +
               m +
               "/ram rw - tmpfs tmpfs rw\n"
               "27 21 11:0 / " +
               m +
               "/cd ro - iso9660 /dev/sr0 ro\n"
               "28 21 254:0 /etc/hosts " +
               m +
               "/bindfile rw - ext4 /dev/vda rw\n"
               "29 21 7:3 / " +
               m +
               "/snap ro - squashfs /dev/loop3 ro\n"
               "30 21 8:33 / " +
               m +
               "/over rw - ext4 /dev/sdc1 rw\n"
               "31 30 0:42 / " +
               m + "/over rw - tmpfs tmpfs rw\n";
    }
    // Replaces the table, which lets a test change the mounts after SetUp.
    void writeMountTable(const std::string& table) { write(root / "mountinfo", table); }

    // usbDevice and scsiDevice are relative to devices, the same form the device functions use as
    // ids.
    std::filesystem::path root;
    std::filesystem::path devices;
    std::string usbDevice;
    std::string scsiDevice;

private:
    // Creates any missing parents and writes the content as given, adding no newline.
    static void write(const std::filesystem::path& path, const std::string& content) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    static void link(const std::filesystem::path& at, const std::filesystem::path& target) {
        std::filesystem::create_directories(at.parent_path());
        std::filesystem::create_symlink(target, at);
    }
    // Returns the first line without its newline, or an empty string if the file cannot be read.
    static std::string readLine(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::string line;
        std::getline(in, line);
        return line;
    }
    // Writes the sysfs files of a block device, each value ending in a newline, and links its
    // subsystem to sys/class/block.
    void disk(const std::string& path, const std::string& number, const std::string& removable,
              const std::string& size) {
        write(devices / path / "uevent", "");
        write(devices / path / "dev", number + "\n");
        write(devices / path / "removable", removable + "\n");
        write(devices / path / "size", size + "\n");
        link(devices / path / "subsystem", root / "sys" / "class" / "block");
    }
    void subsystem(const std::string& device, const std::string& name) {
        // The bus folder must exist for the link to resolve.
        std::filesystem::create_directories(root / "sys" / "bus" / name);
        link(devices / device / "subsystem", root / "sys" / "bus" / name);
    }
};

}  // namespace plv::winapi::test
