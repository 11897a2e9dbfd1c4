/*
 * Tests CVolumeManager in three ways: its static text helpers on their own, its queries against
 * the fixture's device tree, and its behaviour with fake or absent system functions. Enumeration
 * results are turned into UTF-8 string vectors by textsOf, so whole lists can be compared at once.
 * Thrown CException messages are captured as text by messageOf. Mount paths come from the
 * fixture's mnt and root.
 */
#include "framework/win32/VolumeManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/Enum.h"
#include "framework/core/Errors.h"
#include "platform/winapi/tests/DeviceTree.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

// A null enumeration becomes the single entry "<null>", so a null result stays distinguishable
// from an empty list in EXPECT_EQ.
std::vector<std::string> textsOf(P<IEnum> list) {
    std::vector<std::string> texts;
    if (!list) {
        texts.push_back("<null>");
        return texts;
    }
    while (list->hasMoreElements()) texts.push_back(String(nextString(list.get())).toUTF8());
    return texts;
}

// Only CException is caught; any other exception propagates and fails the test. "<no error>" marks
// an action that threw nothing.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CException& error) {
        return error.getMessage().toUTF8();
    }
    return "<no error>";
}

String u8(const std::string& text) {
    return String::fromUTF8(text);
}

// Each test gets a fresh default-constructed manager; the tests expect it to report the fixture's
// mounts.
class VolumeManagerTest : public plv::winapi::test::DeviceTreeTest {
protected:
    CVolumeManager volumes;
};

TEST(VolumeManagerTextTest, RootsEndWithOneSeparator) {
    struct Case {
        const char16_t* path;
        const char16_t* root;
    } cases[] = {
        {u"/media/stick", u"/media/stick/"},
        {u"/media/stick/", u"/media/stick/"},
        {u"/", u"/"},
        // A backslash is part of a name here, not a separator.
        {u"/media/a\\", u"/media/a\\/"},
    };
    // A "/" is appended only when the path does not already end in one, so "/" stays "/" and
    // "/media/a\\" gains a "/".
    for (const Case& c : cases) EXPECT_EQ(CVolumeManager::withTrailingBackslash(String(c.path)), String(c.root));
}

TEST(VolumeManagerTextTest, SerialNumbersInSwappedHexBecomeText) {
    struct Case {
        const char* reported;
        const char* serial;
    } cases[] = {
        {"3431", "14"},        {"2057", "W"},                 // "W " before the blanks are stripped
        {"32313433", "1234"},  {"3132333435", "3132333435"},  // the last block runs past the end
        {"31x2", "31x2"},      {"0131", "0131"},              // a control character is no text
        {"AB-123 ", "AB-123"}, {"", ""},
    };
    // Per these cases, hex digit pairs form bytes and each two-byte block is swapped, so "3431"
    // gives "14". Input that is not even-length hex, or that decodes to a control character, comes
    // back unchanged; trailing blanks are stripped either way.
    for (const Case& c : cases)
        EXPECT_EQ(CVolumeManager::decodeSerialNumber(String(c.reported)).toUTF8(), c.serial) << c.reported;
}

TEST_F(VolumeManagerTest, DrivesAndVolumesAreTheMountedFileSystems) {
    std::vector<std::string> all = {"/", mnt("stick") + "/", mnt("net") + "/", mnt("cd") + "/"};
    EXPECT_EQ(textsOf(volumes.getVolumes()), all);
    EXPECT_EQ(textsOf(volumes.getLogicalDrives()), all);
    EXPECT_EQ(textsOf(volumes.getVolumePathNames(u8(mnt("stick") + "/"))),
              (std::vector<std::string>{mnt("stick") + "/", mnt("stick two") + "/"}));
    EXPECT_EQ(volumes.getVolumePathName(u8(mnt("stick two") + "/a/b")).toUTF8(), mnt("stick two") + "/");
    EXPECT_EQ(volumes.getVolumeNameForMountPoint(u8(mnt("stick two"))).toUTF8(), mnt("stick") + "/");
    // A plain directory is no mount point: it has no volume name, its label query throws, and its
    // path-name query throws.
    EXPECT_EQ(volumes.getVolumeNameForMountPoint(u8(mnt("plain"))).toUTF8(), "");
    EXPECT_EQ(volumes.getVolumeLabel(u8(mnt("stick"))).toUTF8(), "STICK ONE");
    EXPECT_THROW(volumes.getVolumeLabel(u8(mnt("plain"))), CError);
    EXPECT_THROW(volumes.getVolumePathNames(u8(mnt("plain") + "/")), CError);
}

TEST_F(VolumeManagerTest, DrivesAreJudgedByTheirFileSystemAndDisk) {
    struct Case {
        std::string path;
        int32_t type;
        bool cdRom;
        bool remote;
    } cases[] = {
        {"  " + mnt("cd") + "/track.wav ", DRIVE_CDROM, true, false},
        {mnt("net") + "/share/a", DRIVE_REMOTE, false, true},
        {mnt("stick"), DRIVE_FIXED, false, false},
        {"", DRIVE_NO_ROOT_DIR, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CVolumeManager::getDriveType(u8(c.path)), c.type) << c.path;
        EXPECT_EQ(CVolumeManager::isCdRom(u8(c.path)), c.cdRom) << c.path;
        EXPECT_EQ(CVolumeManager::isRemote(u8(c.path)), c.remote) << c.path;
    }
    // The stick's media is not flagged removable: its USB bus tells.
    EXPECT_TRUE(volumes.isRemovable(u8(mnt("stick") + "/a.txt")));
    EXPECT_TRUE(volumes.isRemovable(u8(mnt("cd"))));
    EXPECT_FALSE(volumes.isRemovable(String(u"/etc")));
    EXPECT_EQ(volumes.getSerialNumber(u8(mnt("stick"))).toUTF8(), "14");
    // The stick's serial is decoded text, "/etc" reports its own serial, and the CD reports an
    // empty one.
    EXPECT_EQ(volumes.getSerialNumber(String(u"/etc")).toUTF8(), "VIRT0001");
    EXPECT_EQ(volumes.getSerialNumber(u8(mnt("cd"))).toUTF8(), "");
}

TEST_F(VolumeManagerTest, StorageQueriesNameTheDriveWhenTheyFail) {
    // A path in drive-letter form is rejected as an invalid drive letter. The network mount fails
    // as not supported, and its message names the mount root.
    EXPECT_EQ(messageOf([&] { volumes.isRemovable(String(u" c:\\data")); }),
              "Error getting the storage properties for drive letter 'c' (Invalid drive letter).");
    EXPECT_EQ(
        messageOf([&] { volumes.getSerialNumber(u8(mnt("net") + "/x")); }),
        "Error getting the storage properties for drive letter '" + mnt("net") + "/' (The request is not supported.).");
}

TEST_F(VolumeManagerTest, MissingSystemFunctionsGiveTheFallBacks) {
    // With no system functions supplied, enumerations are null and name queries are empty rather
    // than throwing.
    CVolumeManager bare{VolumeFunctions()};
    EXPECT_EQ(textsOf(bare.getVolumes()), (std::vector<std::string>{"<null>"}));
    EXPECT_EQ(textsOf(bare.getVolumePathNames(String(u"/"))), (std::vector<std::string>{"<null>"}));
    EXPECT_EQ(bare.getVolumePathName(u8(mnt("stick"))).toUTF8(), "");
    EXPECT_EQ(bare.getVolumeNameForMountPoint(u8(mnt("stick"))).toUTF8(), "");
    // Caller and total start with different values, so equality after the call shows that the
    // fallback wrote both.
    uint64_t caller = 1, total = 2;
    bare.getDiskFreeSpace(u8(root.string()), &caller, &total);
    EXPECT_EQ(caller, total);
    uint64_t exact = 0;
    // A null total pointer is accepted; the real query then fills only the caller's free space.
    volumes.getDiskFreeSpace(u8(root.string()), &exact, nullptr);
    EXPECT_GT(exact, 0u);
    EXPECT_THROW(volumes.getDiskFreeSpace(u8(mnt("missing")), &exact, nullptr), CException);
}

// The mount points are asked for in two calls: how much room, then the names.
TEST(VolumeManagerProtocolTest, MountPointsAreReadWithTheRoomTheSystemAsksFor) {
    // Static so that the captureless lambda below can read it; a captureless lambda can still
    // convert to a plain function pointer.
    static DWORD answer;
    VolumeFunctions functions;
    // The fake always asks for five characters. It fails with ERROR_MORE_DATA when given no buffer
    // or a smaller one, and otherwise fills in a NUL-separated list ended by a double NUL.
    functions.getVolumePathNamesForVolumeName = [](LPCWSTR, LPWSTR names, DWORD size, DWORD* length) -> BOOL {
        if (answer != ERROR_MORE_DATA) {
            SetLastError(answer);
            // An answer of 0 succeeds without writing any names. Any other answer fails with that
            // error code.
            return answer == 0;
        }
        *length = 5;
        if (!names || size < 5) {
            SetLastError(ERROR_MORE_DATA);
            return FALSE;
        }
        std::u16string list(u"/a/\0/\0\0", 7);
        std::copy(list.begin(), list.end(), names);
        return TRUE;
    };
    CVolumeManager volumes(functions);
    answer = ERROR_MORE_DATA;
    // The list is split at its NULs into "/a/" and "/".
    EXPECT_EQ(textsOf(volumes.getVolumePathNames(String(u"v"))), (std::vector<std::string>{"/a/", "/"}));
    answer = 0;
    EXPECT_TRUE(textsOf(volumes.getVolumePathNames(String(u"v"))).empty());
    answer = ERROR_ACCESS_DENIED;
    EXPECT_THROW(volumes.getVolumePathNames(String(u"v")), CError);
}

}  // namespace
