/*
 * Tests CFileSystemFileObject on real files. The hidden attribute follows a leading dot in the
 * name, and read-only follows the write permission bits. Setting attributes changes the
 * permissions but refuses any change that would need a rename. Further tests cover the creation
 * time, a dangling symbolic link and, through the device tree fixture, how the folder of a mounted
 * volume is named. messageOf turns a thrown CException into its text so the refusals can be
 * compared exactly.
 */
#include "framework/win32/FileObject.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/win32/tests/TempFiles.h"
#include "platform/winapi/tests/DeviceTree.h"

using namespace vexa;
using namespace vexa::win32;
namespace fs = std::filesystem;

namespace {

constexpr int32_t hidden = IFileObject::attributeHidden;
constexpr int32_t readOnly = IFileObject::attributeReadOnly;

// Returns "<no error>" when nothing is thrown; exceptions not derived from CException pass
// through.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CException& error) {
        return error.getMessage().toUTF8();
    }
    return "<no error>";
}

class FileObjectTest : public test::TempFilesTest {
protected:
    P<IFileObject> objectOf(const std::string& name) { return makeObject<CFileSystemFileObject>(uriOf(name).get()); }
    // lstat reads a link's own mode, and the mask keeps the permission and special bits.
    mode_t modeOf(const std::string& name) {
        struct stat info {};
        ::lstat(at(name).c_str(), &info);
        return info.st_mode & 07777;
    }

    CPrivateObjFactoryScope scope;
};

TEST_F(FileObjectTest, HiddenAndReadOnlyComeFromTheNameAndThePermissions) {
    put("plain.txt", "12345");
    put(".profile", "");
    put("locked.txt", "");
    put(".locked", "");
    ::chmod(at("locked.txt").c_str(), 0444);
    ::chmod(at(".locked").c_str(), 0440);
    fs::create_directories(at("folder"));
    struct Case {
        std::string name;
        int32_t attributes;
        bool folder;
        std::string shownName;
    } cases[] = {
        {"plain.txt", 0, false, "plain.txt"},
        {".profile", hidden, false, ".profile"},
        {"locked.txt", readOnly, false, "locked.txt"},
        {".locked", hidden | readOnly, false, ".locked"},
        {"folder", 0, true, "folder"},
        {"folder/", 0, true, "folder"},
    };
    // A folder named with or without its trailing slash is shown without it, has folder type and
    // reports subfolders even though it is empty.
    for (const Case& c : cases) {
        P<IFileObject> object = objectOf(c.name);
        EXPECT_EQ(object->getAttributes(), c.attributes) << c.name;
        EXPECT_EQ(object->isFolder(), c.folder) << c.name;
        EXPECT_EQ(object->hasSubFolders(), c.folder) << c.name;
        EXPECT_EQ(object->getType(), c.folder ? IFileObject::typeFolder : IFileObject::typeFile) << c.name;
        EXPECT_EQ(object->getName().toUTF8(), c.shownName) << c.name;
        EXPECT_NE(object->getIconURI(false), nullptr) << c.name;
        // Types come from the extension: text files have one, the rest none here.
        EXPECT_EQ(object->getTypeName()->isNull(), !c.name.ends_with(".txt")) << c.name;
    }
    EXPECT_EQ(objectOf("plain.txt")->getSize(), 5u);
    // A missing file fails when the object is constructed.
    EXPECT_THROW(objectOf("missing.txt"), CFileNotFoundError);
}

TEST_F(FileObjectTest, SettingAttributesChangesThePermissionsOrSaysWhyNot) {
    put(".locked", "");
    put("open.txt", "");
    ::chmod(at(".locked").c_str(), 0440);
    ::chmod(at("open.txt").c_str(), 0640);

    P<IFileObject> locked = objectOf(".locked");
    // Clearing read-only adds the owner write bit, so 0440 becomes 0640; hidden stays because of
    // the name, and a fresh object agrees.
    locked->setAttributes(hidden);
    EXPECT_EQ(locked->getAttributes(), hidden);
    EXPECT_EQ(modeOf(".locked"), mode_t(0640));
    EXPECT_EQ(objectOf(".locked")->getAttributes(), hidden);

    P<IFileObject> open = objectOf("open.txt");
    // Setting read-only removes the write bits, so 0640 becomes 0440.
    open->setAttributes(readOnly);
    EXPECT_EQ(modeOf("open.txt"), mode_t(0440));
    EXPECT_EQ(open->getAttributes(), readOnly);
    // Hiding would take a new name: refused, and nothing changes.
    EXPECT_EQ(messageOf([&] { open->setAttributes(hidden); }), "The request is not supported.");
    EXPECT_EQ(open->getAttributes(), readOnly);
    EXPECT_EQ(modeOf("open.txt"), mode_t(0440));
    // Unhiding .locked would also need a rename, so clearing both attributes is refused in the
    // same way.
    EXPECT_EQ(messageOf([&] { locked->setAttributes(0); }), "The request is not supported.");

    fs::remove(at("open.txt"));
    // Once the file is gone, setAttributes reports not found.
    EXPECT_THROW(open->setAttributes(0), CFileNotFoundError);
}

TEST_F(FileObjectTest, TheCreationTimeCannotBeSetHere) {
    put("a.txt", "");
    P<IFileObject> file = objectOf("a.txt");
    int64_t created = file->getCreationTime();
    // Moving the creation time back by 1000000 is refused and leaves it unchanged; after removal
    // the same call reports not found.
    EXPECT_EQ(messageOf([&] { file->setCreationTime(created - 1000000); }), "The request is not supported.");
    EXPECT_EQ(file->getCreationTime(), created);
    fs::remove(at("a.txt"));
    EXPECT_THROW(file->setCreationTime(0), CFileNotFoundError);
}

TEST_F(FileObjectTest, ALinkWhoseTargetIsGoneDescribesItself) {
    // The link points at a file that does not exist, yet the object is still built and is
    // described as a file under the link's own name.
    fs::create_symlink(at("gone.txt"), at("link.txt"));
    P<IFileObject> link = objectOf("link.txt");
    EXPECT_TRUE(link->isFile());
    EXPECT_EQ(link->getName().toUTF8(), "link.txt");
}

class MountedFolderTest : public plv::winapi::test::DeviceTreeTest {
protected:
    CPrivateObjFactoryScope scope;
};

TEST_F(MountedFolderTest, TheFolderOfAVolumeShowsTheVolumesLabel) {
    struct Case {
        std::string folder;
        std::string name;
    } cases[] = {
        {mnt("stick"), "STICK ONE (stick)"},
        {mnt("stick two") + "/", "STICK ONE (stick two)"},
        {mnt("net"), "net"},
        {mnt("plain"), "plain"},
    };
    for (const Case& c : cases) {
        // A file URI with an empty authority and null remaining components, built from each mount
        // folder's path.
        P<IURI> uri = createURIFromComponents(String("file"), String::fromUTF8(c.folder), String(), String(null),
                                              String(null), String(null), String(null));
        // "stick" and "stick two" both show the volume label STICK ONE followed by their own
        // folder name in parentheses. "net" and "plain" show just the folder name, and a trailing
        // slash makes no difference.
        EXPECT_EQ(makeObject<CFileSystemFileObject>(uri.get())->getName().toUTF8(), c.name) << c.folder;
    }
}

}  // namespace
