/*
 * Tests CFileSystemVolume against the simulated device tree that DeviceTreeTest provides: a volume
 * is built from an "osfs:" identifier or a bare root, and reports its identifier, mount points,
 * label, device location and free space. The per-URI questions (removable, remote, CD-ROM, drive
 * type, serial number) are answered from the drive that holds the URI, not from the volume they
 * are asked on. mnt(), root and scsiDevice come from the base fixture, and each test holds a
 * CPrivateObjFactoryScope for its whole run.
 */
#include "framework/win32/FileSystemVolume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Enum.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "platform/winapi/tests/DeviceTree.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

// Renders any IBase through its toString into UTF-8, so gtest can compare it and print it as a
// std::string.
std::string textOf(IBase* object) {
    String text;
    object->toString(text);
    return text.toUTF8();
}

class FileSystemVolumeTest : public plv::winapi::test::DeviceTreeTest {
protected:
    // Passes the text unchanged, so the case tables decide whether it is read as an identifier or
    // as a root.
    P<CFileSystemVolume> volumeOf(const std::string& idOrRoot) {
        return makeObject<CFileSystemVolume>(String::fromUTF8(idOrRoot));
    }
    // Gives a "file" URI with only its path set, so its text can be compared with the URIs that
    // getMountPoints yields.
    P<IURI> fileURI(const std::string& path) {
        return createURIFromComponents(String("file"), String::fromUTF8(path), String(), String(null), String(null),
                                       String(null), String(null));
    }

    CPrivateObjFactoryScope scope;
};

TEST_F(FileSystemVolumeTest, AVolumeIsMadeFromItsIdentifierOrItsRoot) {
    // The "osfs:" prefix is stripped and a slash is appended once ("osfs:/media/x/" keeps one
    // slash). A bare path stays as it is, with no slash added. The prefix is case-sensitive, so
    // "OSFS:/media/x" is taken whole as a root.
    struct Case {
        std::string made;
        std::string root;
    } cases[] = {
        {"osfs:" + mnt("stick"), mnt("stick") + "/"},
        {"osfs:/media/x/", "/media/x/"},
        {mnt("stick"), mnt("stick")},
        {"OSFS:/media/x", "OSFS:/media/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(volumeOf(c.made)->getRoot().toUTF8(), c.root) << c.made;
}

TEST_F(FileSystemVolumeTest, TheIdentifierIsTheVolumesNameElseItsRoot) {
    // "stick two" is a second mount of the stick's volume (see the mount points below), so the
    // identifier names the volume's "stick" path, not the path the volume was made from.
    EXPECT_EQ(volumeOf(mnt("stick two") + "/")->getID().toUTF8(), "osfs:" + mnt("stick") + "/");
    EXPECT_EQ(volumeOf("osfs:/")->getID().toUTF8(), "osfs:/");
    // A folder that is no mount point is named by its own root, given a trailing slash.
    EXPECT_EQ(volumeOf("osfs:" + mnt("plain"))->getID().toUTF8(), "osfs:" + mnt("plain") + "/");
    EXPECT_THROW(volumeOf("osfs:" + mnt("missing"))->getID(), CFileNotFoundError);
}

TEST_F(FileSystemVolumeTest, VolumesKnowTheirFoldersLabelAndDisk) {
    P<CFileSystemVolume> stick = volumeOf("osfs:" + mnt("stick") + "/");
    std::vector<std::string> points;
    // Mount points come back in this order, as file URIs that end in a slash. A plain folder has
    // none.
    P<IEnum> all = stick->getMountPoints();
    while (all->hasMoreElements()) points.push_back(textOf(all->nextElement().get()));
    EXPECT_EQ(points, (std::vector<std::string>{textOf(fileURI(mnt("stick") + "/").get()),
                                                textOf(fileURI(mnt("stick two") + "/").get())}));
    EXPECT_EQ(volumeOf("osfs:" + mnt("plain"))->getMountPoints()->getCount(), 0);
    EXPECT_EQ(stick->getLabel().toUTF8(), "STICK ONE");
    // A folder that is not a volume has no label to read, so asking for it throws.
    EXPECT_THROW(volumeOf("osfs:" + mnt("plain"))->getLabel(), CError);
    // The stick's disk hangs on the USB device; the root's disk on no disk drive.
    EXPECT_EQ(stick->getDeviceLocation().toUTF8(), scsiDevice);
    EXPECT_EQ(volumeOf("osfs:/")->getDeviceLocation().toUTF8(), "");
    EXPECT_EQ(volumeOf("osfs:" + mnt("plain"))->getDeviceLocation().toUTF8(), "");
    // Free space is read from the real file system that holds the fixture's root, so only bounds
    // are checked: some free space, and never more available than total.
    P<CFileSystemVolume> here = volumeOf("osfs:" + root.string());
    EXPECT_GT(here->getTotalFreeSpace(), 0u);
    EXPECT_LE(here->getAvailableFreeSpace(), here->getTotalFreeSpace());
}

TEST_F(FileSystemVolumeTest, QuestionsAboutAURIConcernTheDriveThatHoldsIt) {
    // The root volume is only the one asked; each answer below depends on the URI's drive alone.
    P<CFileSystemVolume> volume = volumeOf("osfs:/");
    struct Case {
        P<IURI> uri;
        bool removable;
        bool remote;
        bool cdRom;
        int32_t driveType;
    } cases[] = {
        {fileURI(mnt("stick") + "/a.txt"), true, false, false, DRIVE_FIXED},
        {fileURI(mnt("cd") + "/track.wav"), true, false, true, DRIVE_CDROM},
        {fileURI(mnt("plain") + "/notes.txt"), false, false, false, DRIVE_FIXED},
        {createURIFromString(String("a/b.txt")), false, false, false, 0},
        {createURIFromString(String("http://host/a.txt")), false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(textOf(c.uri.get()));
        EXPECT_EQ(volume->isRemovable(c.uri.get()), c.removable);
        EXPECT_EQ(volume->isRemote(c.uri.get()), c.remote);
        EXPECT_EQ(volume->isCDROM(c.uri.get()), c.cdRom);
        EXPECT_EQ(volume->getDriveType(c.uri.get()), c.driveType);
    }
    // The "net" mount is not remote by scheme, so this answer must come from the drive the system
    // reports.
    EXPECT_TRUE(volume->isRemote(fileURI(mnt("net") + "/a.txt").get()));
    // A server's share is remote without asking the system.
    EXPECT_TRUE(volume->isRemote(createURIFromString(String("file://server/share/x")).get()));
    EXPECT_EQ(volume->getDriveType(createURIFromString(String("file://server/share/x")).get()), 0);

    // The serial number comes back as text. A URI with no drive gives a null String, which is not
    // the same as an empty one.
    EXPECT_EQ(volume->getSerialNumber(fileURI(mnt("stick") + "/a.txt").get()).toUTF8(), "14");
    EXPECT_TRUE(volume->getSerialNumber(createURIFromString(String("a/b.txt")).get())->isNull());
}

}  // namespace
