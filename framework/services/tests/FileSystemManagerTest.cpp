/*
 * Tests the file system manager, which sends each URI operation to one of its registered file
 * systems, uses fakes that record every call they serve into a shared log, and also works on real
 * files in a temporary folder. The fakes answer by scheme and log entries as "name.operation", so
 * a test reads from the log which file system was picked, in what order, and whether one was asked
 * at all. Listener tests follow how the manager signs itself up with file systems while it has
 * volume listeners and passes their events on. The fixture tests copy, move and replace files and
 * folders on disk and check what is left behind on errors, cancellation and overwrite.
 */
#include "framework/services/FileSystemManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Enum.h"
#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/win32/FileSystem.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;
namespace fs = std::filesystem;

namespace {

using Log = std::vector<std::string>;

// A volume whose every answer is empty or zero; the tests only count volumes and check who was
// asked for one.
class CFakeVolume : public CObject, public virtual IFileSystemVolume {
public:
    String getID() override { return String(); }
    String getLabel() override { return String(); }
    P<IEnum> getMountPoints() override { return createEmptyEnum(); }
    uint64_t getTotalFreeSpace() override { return 0; }
    String getDeviceLocation() override { return String(); }
    String getSerialNumber(IURI*) override { return String(); }
};

class CFakeObject : public CObject, public virtual IFileObject {
public:
    // The flag decides whether this object reports itself as a file or a folder, which is what the
    // manager's existence checks compare against the URI's shape.
    explicit CFakeObject(bool folder) : folder(folder) {}
    bool folder;
    int32_t getType() override { return folder ? typeFolder : typeFile; }
    bool isFile() override { return !folder; }
    bool isFolder() override { return folder; }
    String getName() override { return String(); }
    // Every file reports 42 bytes, the value getFileSize is expected to pass through.
    uint64_t getSize() override { return 42; }
    // The manager is expected to turn 1000, 2000 and 3999 into 1, 2 and 3, so 3999 shows that the
    // remainder of the division by 1000 is dropped.
    int64_t getLastAccessTime() override { return 2000; }
    int64_t getLastWriteTime() override { return 3999; }
    int64_t getCreationTime() override { return 1000; }
    bool hasSubFolders() override { return folder; }
    bool isFileSystemAncestor() override { return folder; }
    void setCreationTime(int64_t) override {}
    int32_t getAttributes() override { return 0; }
    void setAttributes(int32_t) override {}
    P<IURI> getURI() override { return nullptr; }
    P<IURI> getIconURI(bool) override { return nullptr; }
    String getTypeName() override { return String(); }
};

// Returns empty details; only the log entry from getFileInformation matters to the tests.
class CFakeInformation : public CObject, public virtual IFileInformation {
public:
    String getCompanyName() override { return String(); }
    String getLegalCopyright() override { return String(); }
    String getLegalTrademarks() override { return String(); }
    String getOriginalFilename() override { return String(); }
    String getProductName() override { return String(); }
    String getProductVersion() override { return String(); }
    String getFileDescription() override { return String(); }
    String getInternalName() override { return String(); }
    bool hasFileVersion() override { return false; }
    P<win32::CFileVersion> getFileVersion() override { return nullptr; }
    uint64_t getFileSize() override { return 0; }
    P<IFileTimes> getFileTimes() override { return nullptr; }
};

// Serves one scheme and writes every call it gets into a shared log.
class CFakeFileSystem : public CObject, public virtual IFileSystem {
public:
    CFakeFileSystem(std::string name, std::string scheme, Log& log)
        : name(std::move(name)), scheme(std::move(scheme)), log(log) {}
    std::string name;
    std::string scheme;
    // Held by reference, so the log must outlive the file system; every fake in a test writes to
    // the same vector, which records the order across them.
    Log& log;
    // Switched during a test to make later getFileObject calls return folders.
    bool objectsAreFolders = false;
    // When set, getFileObject throws CFileNotFoundError, which lets the tests see whether the
    // manager swallows or passes on that error.
    bool objectsMissing = false;

    void note(const std::string& what) { log.push_back(name + "." + what); }
    bool supportsURI(IURI* uri) override { return uri->isScheme(String::fromUTF8(scheme)); }
    // A volume ID belongs to this file system when it starts with its scheme and a colon, so
    // "zip:1" matches the zip fake and "tar:1" matches none.
    bool supportsVolumeID(const String& id) override { return id->startsWith(String::fromUTF8(scheme + ":"), 0); }
    P<IFileSystemVolume> getVolume(IURI*) override {
        note("getVolume");
        return makeObject<CFakeVolume>();
    }
    P<IFileSystemVolume> getVolumeByID(const String&) override {
        note("getVolumeByID");
        return makeObject<CFakeVolume>();
    }
    P<IEnum> getVolumes(const String&) override {
        // Exactly one volume per file system, so the manager's combined list counts the registered
        // file systems.
        P<IArray> volumes = makeObject<CArray>(10);
        volumes->add(makeObject<CFakeVolume>().get());
        return arrayToEnum(volumes);
    }
    void addVolumeListener(IFileSystemVolumeListener*) override { note("addVolumeListener"); }
    void addOwnedVolumeListener(IFileSystemVolumeListener*) override { note("addOwnedVolumeListener"); }
    void removeVolumeListener(IFileSystemVolumeListener*) override { note("removeVolumeListener"); }
    uint64_t getFreeSpace(IURI*) override {
        note("getFreeSpace");
        return 7;
    }
    P<IEnum> getRootFolders() override { return createEmptyEnum(); }
    P<IEnum> getPathElements(IURI*) override {
        note("getPathElements");
        return createEmptyEnum();
    }
    P<IFileObjectCursor> getFolderCursor(IURI*, const String&) override {
        note("getFolderCursor");
        return nullptr;
    }
    P<IFileObjectCursor> getShellFolderCursor(IURI*) override { return nullptr; }
    bool isShellURI(IURI*) override {
        note("isShellURI");
        return true;
    }
    P<IFileObject> getFileObject(IURI*) override {
        note("getFileObject");
        if (objectsMissing) throw CFileNotFoundError();
        return makeObject<CFakeObject>(objectsAreFolders);
    }
    P<IURI> getIcon(IURI*) override { return nullptr; }
    P<IBase> getNullObject(IURI*) override { return nullptr; }
    P<IFileInformation> getFileInformation(IURI*) override {
        note("getFileInformation");
        return makeObject<CFakeInformation>();
    }
    bool deleteFile(IURI*, bool) override {
        note("deleteFile");
        return true;
    }
    bool deleteFolder(IURI*, bool) override {
        note("deleteFolder");
        return true;
    }
    bool deleteFolderTree(IURI*, bool) override {
        note("deleteFolderTree");
        return true;
    }
    bool createFolder(IURI*, bool) override {
        note("createFolder");
        return true;
    }
};

// Logs each event under its own name and keeps the file system that was passed, so a test can
// check which object the manager reports as the source.
class CRecordingListener : public CObject, public virtual IFileSystemVolumeListener {
public:
    CRecordingListener(std::string name, Log& log) : name(std::move(name)), log(log) {}
    std::string name;
    Log& log;
    IFileSystem* lastFileSystem = nullptr;
    void onVolumeArrived(IFileSystem* fileSystem, IURI*) override {
        lastFileSystem = fileSystem;
        log.push_back(name + ".arrived");
    }
    void onVolumeRemoved(IFileSystem* fileSystem, IURI*) override {
        lastFileSystem = fileSystem;
        log.push_back(name + ".removed");
    }
};

// The local file system without a copy of its own, so that the manager copies
// through streams.
class CNoCopyFileSystem : public win32::CFileSystem {
public:
    // The explicit IFileSystem:: call skips the local file system's own copy and runs the
    // interface's default, which copies through streams.
    void copyFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* progress) override {
        IFileSystem::copyFile(source, target, overwrite, progress);
    }
};

class CProgress : public CObject, public virtual IFileProgressListener {
public:
    explicit CProgress(int32_t answersTrue) : left(answersTrue) {}
    // Answers true while calls remain: with 1 the first call sees left == 1 and returns true, the
    // second sees 0 and returns false, which stops the copy.
    bool onProgress(uint64_t, uint64_t) override { return left-- > 0; }
    int32_t left;
};

P<IURI> uriOf(const char* text) {
    return createURIFromString(String(text));
}

// Walks the enumeration to its end; the elements themselves are not examined.
int32_t countOf(P<IEnum> all) {
    int32_t n = 0;
    for (; all->hasMoreElements(); all->nextElement()) ++n;
    return n;
}

class FileSystemManagerFiles : public test::TempFilesTest {
protected:
    // Paths are relative to the named folder, folders carry a trailing slash, and the list is
    // sorted so the comparison does not depend on the order the directory iterator returns entries
    // in.
    std::vector<std::string> treeOf(const std::string& name) {
        std::vector<std::string> items;
        for (const auto& entry : fs::recursive_directory_iterator(at(name)))
            items.push_back(fs::relative(entry.path(), at(name)).string() + (entry.is_directory() ? "/" : ""));
        std::sort(items.begin(), items.end());
        return items;
    }
};

}  // namespace

// With no file system registered, the queries answer false, while calls that need a file system to
// act throw; the volume ID error names the ID it could not place.
TEST(FileSystemManagerTest, WithoutFileSystemsNothingIsServed) {
    auto manager = makeObject<CFileSystemManager>();
    P<IURI> uri = uriOf("mem:/a.txt");
    EXPECT_FALSE(manager->supportsURI(uri.get()));
    EXPECT_FALSE(manager->fileExists(uri.get()));
    EXPECT_FALSE(manager->deleteFile(uri.get(), false));
    EXPECT_FALSE(manager->deleteFolderTree(uri.get(), true));
    EXPECT_THROW(manager->getVolume(uri.get()), CURITypeNotSupportedError);
    EXPECT_THROW(manager->getFileObject(uri.get()), CURITypeNotSupportedError);
    EXPECT_THROW(manager->createFolder(uriOf("mem:/d/").get(), false), CURITypeNotSupportedError);
    EXPECT_EQ(countOf(manager->getVolumes(String())), 0);
    try {
        manager->getVolumeByID(String("usb:7"));
        ADD_FAILURE() << "no error";
    } catch (const CInvalidVolumeIDError& error) {
        EXPECT_EQ(error.getMessage().toUTF8(), "Invalid volume id: usb:7");
    }
}

// Two file systems serve "mem" and the zip one never matches, so each operation should log exactly
// one call; lookups and queries go to the one added last, while file information, the shell check,
// deletes and folder creation go to the one added first. Only one entry per operation also shows
// the search stops at the first match.
TEST(FileSystemManagerTest, EachOperationWalksTheFileSystemsInItsOwnOrder) {
    Log log;
    auto manager = makeObject<CFileSystemManager>();
    auto first = makeObject<CFakeFileSystem>("first", "mem", log);
    auto second = makeObject<CFakeFileSystem>("second", "mem", log);
    auto other = makeObject<CFakeFileSystem>("other", "zip", log);
    manager->addFileSystem(first.get());
    manager->addFileSystem(second.get());
    manager->addFileSystem(other.get());
    P<IURI> uri = uriOf("mem:/a.txt");

    struct Case {
        const char* operation;
        std::function<void()> call;
        const char* servedBy;
    } cases[] = {
        {"getFileObject", [&] { manager->getFileObject(uri.get()); }, "second.getFileObject"},
        {"getVolume", [&] { manager->getVolume(uri.get()); }, "second.getVolume"},
        {"getFreeSpace", [&] { manager->getFreeSpace(uri.get()); }, "second.getFreeSpace"},
        {"getPathElements", [&] { manager->getPathElements(uri.get()); }, "second.getPathElements"},
        {"getFolderCursor", [&] { manager->getFolderCursor(uri.get(), String()); }, "second.getFolderCursor"},
        {"getVolumeByID", [&] { manager->getVolumeByID(String("mem:1")); }, "second.getVolumeByID"},
        {"getFileInformation", [&] { manager->getFileInformation(uri.get()); }, "first.getFileInformation"},
        {"isShellURI", [&] { manager->isShellURI(uri.get()); }, "first.isShellURI"},
        {"deleteFile", [&] { manager->deleteFile(uri.get(), false); }, "first.deleteFile"},
        {"deleteFolder", [&] { manager->deleteFolder(uri.get(), false); }, "first.deleteFolder"},
        {"deleteFolderTree", [&] { manager->deleteFolderTree(uri.get(), false); }, "first.deleteFolderTree"},
        {"createFolder", [&] { manager->createFolder(uri.get(), false); }, "first.createFolder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // The log is shared by all three fakes, so clearing it before each call keeps each case's
        // expectation to that one call.
        log.clear();
        c.call();
        EXPECT_EQ(log, (Log{c.servedBy}));
    }
    // One volume from each of the three fakes, including the zip one that serves no "mem" URI.
    EXPECT_EQ(countOf(manager->getVolumes(String())), 3);
    EXPECT_TRUE(manager->supportsVolumeID(String("zip:1")));
    EXPECT_FALSE(manager->supportsVolumeID(String("tar:1")));
}

TEST(FileSystemManagerTest, ExistenceTestsLookAtTheShapeFirst) {
    Log log;
    auto manager = makeObject<CFileSystemManager>();
    auto files = makeObject<CFakeFileSystem>("files", "mem", log);
    manager->addFileSystem(files.get());

    // A trailing slash marks a folder URI and its absence a file URI; asking for the other kind,
    // or for an empty URI, is answered false without asking any file system, which the empty log
    // confirms.
    EXPECT_FALSE(manager->fileExists(uriOf("mem:/folder/").get()));
    EXPECT_FALSE(manager->folderExists(uriOf("mem:/file.txt").get()));
    EXPECT_FALSE(manager->fileExists(uriOf("").get()));
    EXPECT_TRUE(log.empty());

    EXPECT_TRUE(manager->fileExists(uriOf("mem:/file.txt").get()));
    EXPECT_EQ(manager->getFileSize(uriOf("mem:/file.txt").get()), 42);
    P<IFileTimes> times = manager->getFileTimes(uriOf("mem:/file.txt").get());
    // The fake reports 1000, 2000 and 3999, so these expectations show the scaling and truncation.
    EXPECT_EQ(times->getCreationTimeValue(), 1);
    EXPECT_EQ(times->getLastAccessTimeValue(), 2);
    EXPECT_EQ(times->getLastWriteTimeValue(), 3);
    // A folder-shaped URI is not a file, so the size request fails even though the fake would
    // answer 42.
    EXPECT_THROW(manager->getFileSize(uriOf("mem:/folder/").get()), CFileNotFoundError);

    files->objectsAreFolders = true;
    // The object now reports itself as a folder, so a file-shaped URI no longer counts as an
    // existing file.
    EXPECT_FALSE(manager->fileExists(uriOf("mem:/file.txt").get()));
    EXPECT_TRUE(manager->folderExists(uriOf("mem:/folder/").get()));
    EXPECT_THROW(manager->getFileSize(uriOf("mem:/file.txt").get()), CFileNotFoundError);

    files->objectsMissing = true;
    // The existence check turns the thrown not-found error into false, while getFileTimes passes
    // it on.
    EXPECT_FALSE(manager->folderExists(uriOf("mem:/folder/").get()));
    EXPECT_THROW(manager->getFileTimes(uriOf("mem:/file.txt").get()), CFileNotFoundError);
}

// The manager asks its file systems for volume events only while it has at least one listener of
// its own.
TEST(FileSystemManagerTest, RegistersWithTheFileSystemsWhileItHasListeners) {
    Log log;
    auto manager = makeObject<CFileSystemManager>();
    auto first = makeObject<CFakeFileSystem>("first", "mem", log);
    auto second = makeObject<CFakeFileSystem>("second", "zip", log);
    manager->addFileSystem(first.get());
    manager->addFileSystem(second.get());
    EXPECT_TRUE(log.empty());

    auto one = makeObject<CRecordingListener>("one", log);
    auto two = makeObject<CRecordingListener>("two", log);
    manager->addVolumeListener(one.get());
    // The first listener registers the manager with every file system, newest first; a second
    // listener adds no registration.
    EXPECT_EQ(log, (Log{"second.addVolumeListener", "first.addVolumeListener"}));
    log.clear();
    manager->addOwnedVolumeListener(two.get());
    EXPECT_TRUE(log.empty());

    auto late = makeObject<CFakeFileSystem>("late", "tar", log);
    manager->addFileSystem(late.get());
    // A file system added while listeners exist is registered at once.
    EXPECT_EQ(log, (Log{"late.addVolumeListener"}));
    log.clear();

    P<IURI> volume = createURIFromString(String("file:///media/stick/"));
    manager->onVolumeArrived(first.get(), volume.get());
    manager->onVolumeRemoved(first.get(), volume.get());
    // Events reach the listeners newest first, each event going to all of them before the next
    // event.
    EXPECT_EQ(log, (Log{"two.arrived", "one.arrived", "two.removed", "one.removed"}));
    // Listeners receive the manager as the file system, not the fake that raised the event.
    EXPECT_EQ(one->lastFileSystem, static_cast<IFileSystem*>(manager.get()));
    log.clear();

    // The manager stays registered while one listener remains; removing the last one unregisters
    // it from every file system, newest first.
    manager->removeVolumeListener(one.get());
    EXPECT_TRUE(log.empty());
    manager->removeVolumeListener(two.get());
    EXPECT_EQ(log, (Log{"late.removeVolumeListener", "second.removeVolumeListener", "first.removeVolumeListener"}));
    log.clear();

    auto later = makeObject<CFakeFileSystem>("later", "cab", log);
    // With no listeners, adding a file system logs nothing, but removing one still calls its
    // removeVolumeListener.
    manager->addFileSystem(later.get());
    manager->removeFileSystem(second.get());
    EXPECT_EQ(log, (Log{"second.removeVolumeListener"}));
}

TEST_F(FileSystemManagerFiles, FilesAreOpenedWrittenReadCopiedAndMovedByURI) {
    CPrivateObjFactoryScope scope;
    P<IFileSystemManager>& manager = get<IFileSystemManager>();

    // The relative URI "notes.txt" is expected to name a file in the fixture's temporary folder,
    // as the later fs::exists(at(...)) checks show.
    P<IOutStream> out = openOutStream(uriOf("notes.txt").get(), streamShareNone, streamCreateAlways, false);
    out->write("hello, world", 12);
    out->flush();
    out->close();

    P<ISeekableIOStream> io = get<IStreamManager>()->createSeekableIOStream(uriOf("notes.txt").get(), streamShareNone,
                                                                            streamOpenExisting, false);
    // Overwriting five bytes at offset 7 turns "hello, world" into "hello, there" without changing
    // the length of 12; seekFromEnd(-5) then reads the new word back.
    io->seek(7);
    io->write("there", 5);
    io->seekFromEnd(-5);
    char word[6] = {};
    io->readExact(word, 5);
    EXPECT_STREQ(word, "there");
    io->close();

    EXPECT_TRUE(manager->fileExists(uriOf("notes.txt").get()));
    EXPECT_EQ(manager->getFileSize(uriOf("notes.txt").get()), 12);
    // The true flag lets the call create archive/ and archive/2024/ together.
    manager->createFolder(uriOf("archive/2024/").get(), true);
    manager->copyFile(uriOf("notes.txt").get(), uriOf("archive/2024/copy.txt").get(), false, nullptr);
    manager->moveFile(uriOf("notes.txt").get(), uriOf("archive/moved.txt").get(), false);
    EXPECT_FALSE(fs::exists(at("notes.txt")));
    EXPECT_EQ(contentOf("archive/moved.txt"), "hello, there");
    EXPECT_EQ(contentOf("archive/2024/copy.txt"), "hello, there");

    P<IInStream> in = openInStream(uriOf("archive/moved.txt").get(), streamShareRead);
    char text[32] = {};
    // A 32-byte request returns only the 12 bytes there are, and the stream then reports its end.
    EXPECT_EQ(in->read(text, sizeof text), 12);
    EXPECT_STREQ(text, "hello, there");
    EXPECT_TRUE(in->isEnd());

    // The whole folder moves, subfolder included, and the source folder is gone afterwards.
    EXPECT_TRUE(manager->moveFolder(uriOf("archive/").get(), uriOf("kept/").get(), false));
    EXPECT_EQ(treeOf("kept"), (std::vector<std::string>{"2024/", "2024/copy.txt", "moved.txt"}));
    EXPECT_FALSE(fs::exists(at("archive")));
}

TEST_F(FileSystemManagerFiles, TheStreamCopyOpensTheSourceFirstAndLeavesNoHalfFiles) {
    CPrivateObjFactoryScope scope;
    auto manager = makeObject<CFileSystemManager>();
    // A separate manager with only the no-copy file system forces the copy through streams.
    manager->addFileSystem(makeObject<CNoCopyFileSystem>().get());

    put("source.txt", "content");
    manager->copyFile(uriOf("source.txt").get(), uriOf("copy.txt").get(), false, nullptr);
    EXPECT_EQ(contentOf("copy.txt"), "content");

    put("old.txt", "old");
    // Without overwrite an existing target is an error; the message names both URIs, the error
    // carries no URI of its own, and old.txt keeps its content.
    try {
        manager->copyFile(uriOf("source.txt").get(), uriOf("old.txt").get(), false, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const CFileError& error) {
        String source, target;
        uriOf("source.txt")->toString(source);
        uriOf("old.txt")->toString(target);
        EXPECT_EQ(error.getMessage().toUTF8(), "Error copying file '" + source.toUTF8() + "' to '" + target.toUTF8() +
                                                   "'. The file already exists.");
        EXPECT_EQ(error.getName().toUTF8(), "FileError");
        EXPECT_FALSE(error.getURI());
    }
    EXPECT_EQ(contentOf("old.txt"), "old");

    // A source that cannot be opened leaves the target untouched.
    EXPECT_THROW(manager->copyFile(uriOf("missing.txt").get(), uriOf("old.txt").get(), true, nullptr),
                 CFileNotFoundError);
    EXPECT_EQ(contentOf("old.txt"), "old");

    put("big.bin", std::string(200000, 'b'));
    auto stop = makeObject<CProgress>(1);
    // Stopped after its first progress report, the copy is cancelled and leaves no target file
    // behind.
    manager->copyFile(uriOf("big.bin").get(), uriOf("partial.bin").get(), false, stop.get());
    EXPECT_FALSE(fs::exists(at("partial.bin")));

    // Copying a file onto itself is refused before anything is written, so the content survives.
    EXPECT_THROW(manager->copyFile(uriOf("source.txt").get(), uriOf("source.txt").get(), true, nullptr),
                 CInvalidArgError);
    EXPECT_EQ(contentOf("source.txt"), "content");
    // A folder-shaped target URI is refused for a file copy.
    EXPECT_THROW(manager->copyFile(uriOf("source.txt").get(), uriOf("dir/").get(), true, nullptr), CInvalidArgError);
}

TEST_F(FileSystemManagerFiles, AMoveDeletesTheSourceOnlyAfterAFinishedCopy) {
    CPrivateObjFactoryScope scope;
    P<IFileSystemManager>& manager = get<IFileSystemManager>();
    put("big.bin", std::string(200000, 'b'));
    put("target.bin", "older");
    auto stop = makeObject<CProgress>(1);
    // The cancelled copy means the source is not deleted and the old target content stays.
    manager->moveFile(uriOf("big.bin").get(), uriOf("target.bin").get(), true, stop.get());
    EXPECT_TRUE(fs::exists(at("big.bin")));
    EXPECT_EQ(contentOf("target.bin"), "older");

    EXPECT_THROW(manager->moveFile(uriOf("big.bin").get(), uriOf("big.bin").get(), true), CInvalidArgError);
    // A hard link makes alias.bin the same file as big.bin under another name; the move refuses
    // it, and the file keeps all 200000 bytes.
    fs::create_hard_link(at("big.bin"), at("alias.bin"));
    EXPECT_THROW(manager->moveFile(uriOf("big.bin").get(), uriOf("alias.bin").get(), true), CFileError);
    EXPECT_EQ(fs::file_size(at("big.bin")), 200000u);

    manager->moveFile(uriOf("big.bin").get(), uriOf("target.bin").get(), true);
    EXPECT_FALSE(fs::exists(at("big.bin")));
    EXPECT_EQ(fs::file_size(at("target.bin")), 200000u);
    // The moved source went to the recycle bin.
    EXPECT_TRUE(fs::exists(trash() / "files" / "big.bin"));
}

TEST_F(FileSystemManagerFiles, FolderCopiesNeverEatTheirOwnTrees) {
    CPrivateObjFactoryScope scope;
    P<IFileSystemManager>& manager = get<IFileSystemManager>();
    put("tree/a.txt", "a");
    put("tree/sub/b.txt", "b");
    // A folder cannot move into its own subtree, onto its own ancestor, or onto itself; each
    // attempt fails and leaves the tree as it was.
    EXPECT_THROW(manager->moveFolder(uriOf("tree/").get(), uriOf("tree/sub/inside/").get(), true), CFileError);
    EXPECT_THROW(manager->moveFolder(uriOf("tree/sub/").get(), uriOf("tree/").get(), true), CFileError);
    EXPECT_THROW(manager->moveFolder(uriOf("tree/").get(), uriOf("tree/").get(), true), CFileError);
    EXPECT_EQ(treeOf("tree"), (std::vector<std::string>{"a.txt", "sub/", "sub/b.txt"}));
    // "tree" without a trailing slash is a file-shaped URI, so a folder move rejects it as an
    // invalid argument.
    EXPECT_THROW(manager->moveFolder(uriOf("tree").get(), uriOf("other/").get(), true), CInvalidArgError);
}

TEST_F(FileSystemManagerFiles, AnExistingTargetFolderIsReplacedOnlyWithOverwrite) {
    CPrivateObjFactoryScope scope;
    P<IFileSystemManager>& manager = get<IFileSystemManager>();
    put("new/a.txt", "new a");
    put("new/sub/b.txt", "new b");
    put("old/a.txt", "old a");
    put("old/stale.txt", "stale");
    put("old/sub/gone.txt", "gone");

    // Without overwrite an existing target folder is an error whose message says the folder
    // exists, and the old content stays.
    try {
        manager->moveFolder(uriOf("new/").get(), uriOf("old/").get(), false);
        ADD_FAILURE() << "no error";
    } catch (const CFileError& error) {
        EXPECT_NE(error.getMessage().toUTF8().find("The folder already exists."), std::string::npos);
    }
    EXPECT_EQ(contentOf("old/stale.txt"), "stale");

    // With overwrite the target is replaced, not merged: stale.txt and sub/gone.txt disappear, and
    // only the moved tree remains.
    EXPECT_TRUE(manager->moveFolder(uriOf("new/").get(), uriOf("old/").get(), true));
    EXPECT_EQ(treeOf("old"), (std::vector<std::string>{"a.txt", "sub/", "sub/b.txt"}));
    EXPECT_EQ(contentOf("old/a.txt"), "new a");
    EXPECT_FALSE(fs::exists(at("new")));
}

TEST_F(FileSystemManagerFiles, AFolderCopyThatFailsKeepsTheTarget) {
    CPrivateObjFactoryScope scope;
    P<IFileSystemManager>& manager = get<IFileSystemManager>();
    put("new/a.txt", "new a");
    put("new/z.txt", "new z");
    put("old/keep.txt", "keep");
    // A folder named z.txt in the target blocks copying the file new/z.txt.
    fs::create_directories(at("old/z.txt"));
    // The item "z.txt" is a folder in the target: the copy stops there.
    EXPECT_THROW(manager->moveFolder(uriOf("new/").get(), uriOf("old/").get(), true), CFileError);
    // On that failure the target's other content and the source both remain.
    EXPECT_EQ(contentOf("old/keep.txt"), "keep");
    EXPECT_EQ(contentOf("new/a.txt"), "new a");
}
