/*
 * Tests CFileSystem as the handler of file URIs. It covers which URIs and volume IDs are accepted,
 * file objects and information, folder cursors with wildcard filters, copying with progress
 * callbacks, deleting files, folders and trees, creating chains of folders and moving items to the
 * trash. A second fixture, built on the device tree test, swaps the mount table to check volume
 * lookup by kind, ID and URI and the order in which volume listeners hear of arrivals and
 * removals. Most tests work in the temporary folder "data", and errors are checked by type and by
 * parts of their messages.
 */
#include "framework/win32/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/Enum.h"
#include "framework/core/Errors.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/System.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/win32/DiskStream.h"
#include "framework/win32/FileSystemVolume.h"
#include "framework/win32/tests/TempFiles.h"
#include "platform/winapi/tests/DeviceTree.h"

using namespace vexa;
using namespace vexa::win32;
namespace fs = std::filesystem;

namespace {

class FileSystemTest : public test::TempFilesTest {
protected:
    // Sorted, so comparisons do not depend on the order the directory yields.
    std::vector<std::string> namesIn(const fs::path& path) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Catches only Error, so any other exception propagates and fails the test; returns "<no
    // error>" when nothing is thrown.
    template <class Error>
    std::string messageOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const Error& error) {
            return error.getMessage().toUTF8();
        }
        return "<no error>";
    }

    CPrivateObjFactoryScope scope;
    P<CFileSystem> files = makeObject<CFileSystem>();
};

// Records each done value and the last total. It answers true for the first answersTrue calls and
// false after that, which tells copyFile to stop: with 0 the first call already stops, with 2 the
// third call does.
class CProgress : public CObject, public virtual IFileProgressListener {
public:
    explicit CProgress(int32_t answersTrue) : left(answersTrue) {}
    bool onProgress(uint64_t done, uint64_t total) override {
        calls.push_back(done);
        this->total = total;
        return left-- > 0;
    }
    std::vector<uint64_t> calls;
    uint64_t total = 0;
    int32_t left;
};

std::string textOf(IURI* uri) {
    String text;
    uri->toString(text);
    return text.toUTF8();
}

}  // namespace

TEST_F(FileSystemTest, ServesFileURIsAndOsfsVolumes) {
    EXPECT_TRUE(files->supportsURI(uriOf("a").get()));
    // The scheme is matched without regard to case. A bare path without a scheme is not supported
    // here, unlike in the disk stream factory.
    EXPECT_TRUE(files->supportsURI(createURIFromString(String("FILE:///a")).get()));
    EXPECT_FALSE(files->supportsURI(createURIFromString(String("http://h/a")).get()));
    EXPECT_FALSE(files->supportsURI(createURIFromString(String("/a/b")).get()));
    // The volume ID prefix is case-sensitive, and an unknown prefix throws an invalid-volume
    // error.
    EXPECT_TRUE(files->supportsVolumeID(String("osfs:sda1")));
    EXPECT_FALSE(files->supportsVolumeID(String("OSFS:sda1")));
    EXPECT_THROW(files->getVolumeByID(String("usb:1")), CInvalidVolumeIDError);
    EXPECT_FALSE(files->isShellURI(uriOf("a").get()));

    // Item-id URIs are the file system's too; the desktop has no path for a plain folder cursor.
    P<IURI> shell = createURIFromString(String("shellid:/"));
    EXPECT_TRUE(files->supportsURI(shell.get()));
    EXPECT_TRUE(files->isShellURI(shell.get()));
    // shellid URIs are supported and recognised as shell URIs, yet a cursor on shellid:/ throws.
    EXPECT_THROW(files->getFolderCursor(shell.get(), String()), CError);
    EXPECT_THROW(files->getPathElements(uriOf("a").get()), CError) << "a missing item has no elements";
    EXPECT_THROW(files->getPathElements(createURIFromString(String("http://h/a")).get()), CURITypeNotSupportedError);
    EXPECT_THROW(files->getFolderCursor(createURIFromString(String("http://h/a/")).get(), String()),
                 CURITypeNotSupportedError);
    // A file URI gets an icon even for a missing item; getNullObject gives null.
    EXPECT_NE(files->getIcon(uriOf("a").get()), nullptr);
    EXPECT_EQ(files->getNullObject(uriOf("a").get()), nullptr);
}

TEST_F(FileSystemTest, ReadOnlyFilesAreDeletedAndInformationIsGiven) {
    put("locked.txt", "locked");
    ::chmod(at("locked.txt").c_str(), 0444);
    // deleteFile removes a file even though it lacks write permission.
    EXPECT_TRUE(files->deleteFile(uriOf("locked.txt").get(), false));
    EXPECT_FALSE(fs::exists(at("locked.txt")));

    put("notes.txt", "12345");
    P<IFileInformation> information = files->getFileInformation(uriOf("notes.txt").get());
    EXPECT_EQ(information->getFileSize(), 5u);
    EXPECT_FALSE(information->hasFileVersion());
    EXPECT_THROW(files->getFileInformation(uriOf("missing.txt").get()), CFileNotFoundError);
}

TEST_F(FileSystemTest, DescribesFilesAndFolders) {
    put("a.txt", "12345");
    P<IFileObject> file = files->getFileObject(uriOf("a.txt").get());
    EXPECT_TRUE(file->isFile());
    EXPECT_EQ(file->getType(), IFileObject::typeFile);
    EXPECT_EQ(file->getSize(), 5u);
    EXPECT_EQ(file->getName().toUTF8(), "a.txt");
    // Microseconds since 1900: now is some 3.9e15 of them.
    int64_t now = (int64_t(std::time(nullptr)) + 2208988800LL) * 1000000;
    // The test allows 120e6 microseconds, two minutes, of drift, and the creation time may be at
    // most one second later than the last write.
    EXPECT_NEAR(double(file->getLastWriteTime()), double(now), 120e6);
    EXPECT_LE(file->getCreationTime(), file->getLastWriteTime() + 1000000);

    P<IFileObject> folder = files->getFileObject(uriOf("").get());
    EXPECT_TRUE(folder->isFolder());
    // uriOf("") names the temporary folder itself, whose name is "data".
    EXPECT_EQ(folder->getName().toUTF8(), "data");
    EXPECT_THROW(files->getFileObject(uriOf("missing.txt").get()), CFileNotFoundError);
    EXPECT_THROW(files->getFileObject(createURIFromString(String("shellid:x")).get()), CURIFormatError);
}

TEST_F(FileSystemTest, CursorsWalkAFolder) {
    put("b.TXT", "b");
    put("a.txt", "a");
    put("c.dat", "c");
    fs::create_directories(at("sub"));
    put("sub/inner.txt", "i");

    std::vector<std::string> seen;
    P<IFileObjectCursor> cursor = files->getFolderCursor(uriOf("").get(), String());
    while (cursor->moveNext()) seen.push_back(textOf(cursor->getURI().get()).substr(textOf(uriOf("").get()).size()));
    // Items come sorted by name, the upper-case b.TXT still between a.txt and c.dat.
    EXPECT_EQ(seen, (std::vector<std::string>{"a.txt", "b.TXT", "c.dat", "sub/"}));

    seen.clear();
    // "*.txt" also matches b.TXT, so filters ignore case.
    P<IFileObjectCursor> texts = files->getFolderCursor(uriOf("").get(), String("*.txt"));
    while (texts->moveNext()) seen.push_back(texts->getName().toUTF8());
    EXPECT_EQ(seen, (std::vector<std::string>{"a.txt", "b.TXT"}));

    // A folder named without its final "/" still lists its own items.
    P<IURI> bare = createURIFromString(String::fromUTF8("file://" + at("sub").string()));
    // "?" stands for exactly one character.
    P<IFileObjectCursor> inner = files->getFolderCursor(bare.get(), String(u"?nner.*"));
    ASSERT_TRUE(inner->moveNext());
    EXPECT_EQ(textOf(inner->getURI().get()), textOf(uriOf("sub/inner.txt").get()));
    EXPECT_FALSE(inner->moveNext());

    P<IFileObjectCursor> walk = files->getFolderCursor(uriOf("").get(), String());
    ASSERT_TRUE(walk->moveNext());
    // The first item, a.txt, is a file, so asking it for a folder cursor throws.
    EXPECT_THROW(walk->getFolderCursor(), CError);
    // Advances until the cursor reaches a folder, here sub.
    while (walk->moveNext() && !walk->isFolder()) {
    }
    ASSERT_TRUE(walk->isFolder());
    P<IFileObjectCursor> nested = walk->getFolderCursor();
    ASSERT_TRUE(nested->moveNext());
    EXPECT_EQ(nested->getName().toUTF8(), "inner.txt");
    EXPECT_EQ(nested->getSize(), 1u);

    // A missing folder gives an empty cursor instead of an error.
    EXPECT_FALSE(files->getFolderCursor(uriOf("missing/").get(), String())->moveNext());
}

TEST_F(FileSystemTest, CopiesWholeOrNotAtAll) {
    put("source.txt", "source content");
    ::chmod(at("source.txt").c_str(), 0640);
    // The copy keeps the content and the 0640 permissions.
    files->copyFile(uriOf("source.txt").get(), uriOf("copy.txt").get(), false, nullptr);
    EXPECT_EQ(contentOf("copy.txt"), "source content");
    EXPECT_EQ(fs::status(at("copy.txt")).permissions(), fs::status(at("source.txt")).permissions());

    put("old.txt", "old");
    // Without overwrite, an existing target is refused with "The file exists." and left unchanged.
    EXPECT_NE(messageOf<CFileError>([&] {
                  files->copyFile(uriOf("source.txt").get(), uriOf("old.txt").get(), false, nullptr);
              }).find("The file exists."),
              std::string::npos);
    EXPECT_EQ(contentOf("old.txt"), "old");
    files->copyFile(uriOf("source.txt").get(), uriOf("old.txt").get(), true, nullptr);
    EXPECT_EQ(contentOf("old.txt"), "source content");

    // No leftover temporary files remain in the folder.
    EXPECT_EQ(namesIn(folder / "data"), (std::vector<std::string>{"copy.txt", "old.txt", "source.txt"}));
}

TEST_F(FileSystemTest, AStoppedCopyLeavesTheTargetAsItWas) {
    put("big.bin", std::string(300000, 'b'));
    put("target.bin", "previous");
    auto atOnce = makeObject<CProgress>(0);
    // The first callback, with done 0, already says stop, so new.bin is never created and only
    // that one call happens.
    files->copyFile(uriOf("big.bin").get(), uriOf("new.bin").get(), false, atOnce.get());
    EXPECT_FALSE(fs::exists(at("new.bin")));
    EXPECT_EQ(atOnce->calls, (std::vector<uint64_t>{0}));

    auto midway = makeObject<CProgress>(2);
    // The third callback stops the copy. target.bin keeps "previous", the total of 300000 was
    // reported, and no partial file is left beside it.
    files->copyFile(uriOf("big.bin").get(), uriOf("target.bin").get(), true, midway.get());
    EXPECT_EQ(contentOf("target.bin"), "previous");
    EXPECT_EQ(midway->total, 300000u);
    EXPECT_EQ(namesIn(folder / "data"), (std::vector<std::string>{"big.bin", "target.bin"}));

    auto all = makeObject<CProgress>(1000);
    files->copyFile(uriOf("big.bin").get(), uriOf("target.bin").get(), true, all.get());
    // Run to completion, the last callback reports the full 300000 bytes.
    EXPECT_EQ(all->calls.back(), 300000u);
    EXPECT_EQ(fs::file_size(at("target.bin")), 300000u);
}

TEST_F(FileSystemTest, RefusesCopiesThatWouldLoseData) {
    put("self.txt", "self");
    // Copying onto the same path, or onto a hard link to the same data, is refused, and the
    // content survives.
    EXPECT_THROW(files->copyFile(uriOf("self.txt").get(), uriOf("self.txt").get(), true, nullptr), CFileError);
    fs::create_hard_link(at("self.txt"), at("link.txt"));
    EXPECT_THROW(files->copyFile(uriOf("self.txt").get(), uriOf("link.txt").get(), true, nullptr), CFileError);
    EXPECT_EQ(contentOf("self.txt"), "self");

    put("target.txt", "target");
    EXPECT_NE(messageOf<CFileError>([&] {
                  // A missing source reports "cannot find the file" and leaves the target
                  // untouched.
                  files->copyFile(uriOf("missing.txt").get(), uriOf("target.txt").get(), true, nullptr);
              }).find("cannot find the file"),
              std::string::npos);
    EXPECT_EQ(contentOf("target.txt"), "target");

    {
        // A source that another handle holds exclusively cannot be read.
        P<CDiskInStream> held = createDiskInStream(uriOf("self.txt").get(), 0);
        EXPECT_NE(messageOf<CFileError>([&] {
                      files->copyFile(uriOf("self.txt").get(), uriOf("other.txt").get(), true, nullptr);
                  }).find("being used by another process"),
                  std::string::npos);
    }
    EXPECT_THROW(files->copyFile(uriOf("self.txt").get(), uriOf("no/such/folder.txt").get(), true, nullptr),
                 CFileError);
    // A target URI ending in "/" names a folder and is an invalid argument; a target with a
    // non-file scheme is not implemented.
    EXPECT_THROW(files->copyFile(uriOf("self.txt").get(), uriOf("folder/").get(), true, nullptr), CInvalidArgError);
    EXPECT_THROW(files->copyFile(uriOf("self.txt").get(), createURIFromString(String("mem:x")).get(), true, nullptr),
                 CMethodNotImplementedError);
}

TEST_F(FileSystemTest, DeletesFilesAndFolders) {
    put("a.txt", "a");
    // deleteFile returns true when it removed the file and false when there was nothing there.
    EXPECT_TRUE(files->deleteFile(uriOf("a.txt").get(), false));
    EXPECT_FALSE(fs::exists(at("a.txt")));
    EXPECT_FALSE(files->deleteFile(uriOf("a.txt").get(), false));
    put("kept.txt", "k");
    // A non-file scheme and an empty URI return false and leave kept.txt alone.
    EXPECT_FALSE(files->deleteFile(createURIFromString(String("mem:kept.txt")).get(), false));
    EXPECT_FALSE(files->deleteFile(createURIFromString(String("")).get(), false));

    {
        // A read-sharing handle blocks the deletion and the file stays; a handle opened with share
        // mode 2 lets it go.
        P<CDiskInStream> reading = createDiskInStream(uriOf("kept.txt").get(), 1);
        EXPECT_THROW(files->deleteFile(uriOf("kept.txt").get(), false), CError);
        EXPECT_TRUE(fs::exists(at("kept.txt")));
    }
    {
        P<CDiskInStream> lenient = createDiskInStream(uriOf("kept.txt").get(), 2);
        EXPECT_TRUE(files->deleteFile(uriOf("kept.txt").get(), false));
    }

    fs::create_directories(at("empty"));
    put("full/x.txt", "x");
    // deleteFile refuses a folder. deleteFolder returns true and then false, and for a non-empty
    // folder its error says "not empty".
    EXPECT_THROW(files->deleteFile(uriOf("full/").get(), false), CError);
    EXPECT_TRUE(files->deleteFolder(uriOf("empty/").get(), false));
    EXPECT_FALSE(files->deleteFolder(uriOf("empty/").get(), false));
    EXPECT_NE(messageOf<CError>([&] { files->deleteFolder(uriOf("full/").get(), false); }).find("not empty"),
              std::string::npos);
}

TEST_F(FileSystemTest, DeletesTreesWithoutFollowingLinks) {
    put("tree/a.txt", "a");
    put("tree/sub/b.txt", "b");
    put("tree/sub/deeper/c.txt", "c");
    put("outside/keep.txt", "keep");
    // The link inside the tree is removed as a link, so the folder it points to keeps its content.
    // A second call finds nothing and returns false.
    fs::create_directory_symlink(at("outside"), at("tree/sub/link"));
    // Named without the final "/", the folder's content goes all the same.
    EXPECT_TRUE(
        files->deleteFolderTree(createURIFromString(String::fromUTF8("file://" + at("tree").string())).get(), false));
    EXPECT_FALSE(fs::exists(at("tree")));
    EXPECT_EQ(contentOf("outside/keep.txt"), "keep");
    EXPECT_FALSE(files->deleteFolderTree(uriOf("tree/").get(), false));
}

TEST_F(FileSystemTest, DeletingThroughALinkLoopSaysSoAndWhere) {
    // A link pointing to itself: each path through it fails with a message that names the link and
    // reports too many levels of symbolic links, not a device error, and the link stays.
    fs::create_symlink(at("ring"), at("ring"));
    const std::function<void()> deletions[] = {
        [&] { files->deleteFile(uriOf("ring/a.txt").get(), false); },
        [&] { files->deleteFolder(uriOf("ring/sub/").get(), false); },
        [&] { files->deleteFolderTree(uriOf("ring/sub/").get(), false); },
    };
    for (const auto& deletion : deletions) {
        std::string message = messageOf<CError>(deletion);
        EXPECT_NE(message.find(at("ring").string()), std::string::npos) << message;
        EXPECT_NE(message.find("Too many levels of symbolic links"), std::string::npos) << message;
        EXPECT_EQ(message.find("device"), std::string::npos) << message;
    }
    EXPECT_TRUE(fs::is_symlink(at("ring")));
}

TEST_F(FileSystemTest, CreatesFoldersLevelByLevel) {
    // With true, all three levels are built; with false, an existing folder returns true; with
    // true again, an existing folder is an error.
    EXPECT_TRUE(files->createFolder(uriOf("a/b/c/").get(), true));
    EXPECT_TRUE(fs::is_directory(at("a/b/c")));
    EXPECT_TRUE(files->createFolder(uriOf("a/b/c/").get(), false));
    EXPECT_NE(messageOf<CError>([&] {
                  files->createFolder(uriOf("a/b/c/").get(), true);
              }).find("Cannot create a file when that file already exists."),
              std::string::npos);
    put("file.txt", "f");
    // A folder URI that names a file fails with the URI text in the message; a folder below a file
    // fails too.
    EXPECT_EQ(messageOf<CError>([&] { files->createFolder(uriOf("file.txt/").get(), false); }),
              "Error creating the folder '" + textOf(uriOf("file.txt/").get()) + "' - given uri is not a folder.");
    EXPECT_THROW(files->createFolder(uriOf("file.txt/below/").get(), false), CError);
}

TEST_F(FileSystemTest, TheRecycleBinKeepsWhatItIsGiven) {
    put("gone.txt", "first");
    // Passing true sends the file to the trash. A second item of the same name is stored as
    // gone.txt.2, and its info file starts with the original path followed by the deletion date.
    EXPECT_TRUE(files->deleteFile(uriOf("gone.txt").get(), true));
    put("gone.txt", "second");
    EXPECT_TRUE(files->deleteFile(uriOf("gone.txt").get(), true));
    EXPECT_FALSE(fs::exists(at("gone.txt")));
    fs::path trash = this->trash();
    EXPECT_EQ(namesIn(trash / "files"), (std::vector<std::string>{"gone.txt", "gone.txt.2"}));
    std::ifstream note(trash / "info" / "gone.txt.2.trashinfo");
    std::string info((std::istreambuf_iterator<char>(note)), std::istreambuf_iterator<char>());
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + at("gone.txt").string() + "\nDeletionDate=", 0), 0u);

    put("folder/inner.txt", "i");
    // A folder tree goes to the trash with its content intact; a missing file returns false.
    EXPECT_TRUE(files->deleteFolderTree(uriOf("folder/").get(), true));
    EXPECT_TRUE(fs::exists(trash / "files" / "folder" / "inner.txt"));
    EXPECT_FALSE(files->deleteFile(uriOf("never.txt").get(), true));
}

namespace {

// Appends "name + uri" on arrival and "name - uri" on removal to a log shared by all listeners, so
// the order of calls can be checked.
class VolumeListener : public CObject, public virtual IFileSystemVolumeListener {
public:
    VolumeListener(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void onVolumeArrived(IFileSystem*, IURI* volume) override { log.push_back(name + " + " + textOf(volume)); }
    void onVolumeRemoved(IFileSystem*, IURI* volume) override { log.push_back(name + " - " + textOf(volume)); }

private:
    std::string name;
    std::vector<std::string>& log;
};

class FileSystemVolumesTest : public plv::winapi::test::DeviceTreeTest {
protected:
    std::vector<std::string> idsOf(const String& kind) {
        std::vector<std::string> ids;
        P<IEnum> all = files->getVolumes(kind);
        while (all->hasMoreElements()) ids.push_back(String(nextString(all.get())).toUTF8());
        return ids;
    }
    // Builds a file URI with an empty authority; folderURIText adds the trailing "/" that volume
    // URIs carry in the log.
    P<IURI> fileURI(const std::string& path) {
        return createURIFromComponents(String("file"), String::fromUTF8(path), String(), String(null), String(null),
                                       String(null), String(null));
    }
    std::string folderURIText(const std::string& name) { return textOf(fileURI(mnt(name) + "/").get()); }

    CPrivateObjFactoryScope scope;
    P<CFileSystem> files = makeObject<CFileSystem>();
};

TEST_F(FileSystemVolumesTest, VolumesAreFoundByKindByIdentifierAndByURI) {
    std::vector<std::string> all = {"osfs:/", "osfs:" + mnt("stick") + "/", "osfs:" + mnt("net") + "/",
                                    "osfs:" + mnt("cd") + "/"};
    // A null kind and "file" list every volume; "" and "FILE" list none, so the kind must match
    // exactly.
    EXPECT_EQ(idsOf(String(null)), all);
    EXPECT_EQ(idsOf(String(u"file")), all);
    EXPECT_TRUE(idsOf(String(u"")).empty());
    EXPECT_TRUE(idsOf(String(u"FILE")).empty());

    // A path under "stick two" belongs to the same volume as "stick", whose ID and label it
    // reports.
    P<IFileSystemVolume> stick = files->getVolume(fileURI(mnt("stick two") + "/a/b.txt").get());
    EXPECT_EQ(stick->getID().toUTF8(), "osfs:" + mnt("stick") + "/");
    EXPECT_EQ(files->getVolumeByID(stick->getID())->getLabel().toUTF8(), "STICK ONE");
    // The plain folder is no mount of its own, so its path belongs to the root volume.
    EXPECT_EQ(files->getVolume(fileURI(mnt("plain") + "/x").get())->getID().toUTF8(), "osfs:/");
    EXPECT_THROW(files->getVolume(createURIFromString(String("http://h/a")).get()), CURITypeNotSupportedError);
    // URIs naming a server or another scheme have no local volume.
    EXPECT_THROW(files->getVolume(createURIFromString(String("file://server/share/a")).get()),
                 CURITypeNotSupportedError);

    EXPECT_GT(files->getFreeSpace(fileURI(root.string() + "/x").get()), 0u);
}

TEST_F(FileSystemVolumesTest, ListenersHearOfVolumesThatComeAndGo) {
    std::vector<std::string> log;
    auto first = makeObject<VolumeListener>("first", log);
    auto second = makeObject<VolumeListener>("second", log);
    files->addVolumeListener(first.get());
    // Added from a temporary, yet still notified below, so the file system keeps this listener
    // alive.
    files->addOwnedVolumeListener(makeObject<VolumeListener>("owned", log).get());
    files->addVolumeListener(second.get());

    // The net share goes, the plain folder gets a disk of its own.
    std::string table = standardMounts();
    // Erases the net share's line from its start through its newline, so the rest of the table
    // stays intact.
    size_t net = table.find("25 21");
    table.erase(net, table.find('\n', net) + 1 - net);
    // Mounts the plain folder on a device of its own.
    table += "40 21 8:49 / " + mnt("plain") + " rw - ext4 /dev/sdd1 rw\n";
    writeMountTable(table);
    // Removals come before arrivals, and listeners hear the newest first: second, owned, then
    // first.
    files->onMountTableChanged();
    EXPECT_EQ(log,
              (std::vector<std::string>{"second - " + folderURIText("net"), "owned - " + folderURIText("net"),
                                        "first - " + folderURIText("net"), "second + " + folderURIText("plain"),
                                        "owned + " + folderURIText("plain"), "first + " + folderURIText("plain")}));

    log.clear();
    files->removeVolumeListener(second.get());
    // With the table unchanged there is nothing to report, and second no longer hears anything.
    files->onMountTableChanged();
    EXPECT_TRUE(log.empty());
    writeMountTable(standardMounts());
    // Restoring the table reverses the change for the two listeners left.
    files->onMountTableChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"owned - " + folderURIText("plain"), "first - " + folderURIText("plain"),
                                             "owned + " + folderURIText("net"), "first + " + folderURIText("net")}));

    // The watch steps on the facade's loop and leaves it with the file system.
    get<ISystem>()->work();
    // Runs the loop once with the file system alive and once after it is released.
    files.reset();
    get<ISystem>()->work();
}

}  // namespace
