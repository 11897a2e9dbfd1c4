/*
 * Tests the file operations of the fixture's system object against real files in the test folder.
 * They cover cleaning names and paths, existence and size queries, moving files and folders,
 * folder trees, waiting for access, copying across file systems, composing target URIs and handing
 * URIs to the desktop opener. The remote copy test registers a file system and a stream factory
 * that serve mem: URIs by reading local files under remoteFolder, so remoteFolder must be set
 * before any mem: URI is resolved. CDiskFile handles opened with read sharing keep files busy to
 * provoke failures and waits, and they close when their scope ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/FileSystemManager.h"
#include "framework/win32/DiskStream.h"
#include "framework/win32/FileSystem.h"
#include "framework/win32/tests/SystemTestSupport.h"

using namespace vexa;
using namespace vexa::win32;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

class SystemFileOperations : public test::SystemTest {
protected:
    // Converts a file URI back to its local path as UTF-8 so results can be compared with
    // std::filesystem paths.
    std::string pathOf(IURI* uri) { return system->toSystemPath(uri, false).toUTF8(); }
};

// Records each (done, total) pair it is told and returns true, so the operation always goes on.
class Progress : public CObject, public virtual IFileProgressListener {
public:
    bool onProgress(uint64_t done, uint64_t total) override {
        calls.emplace_back(done, total);
        return true;
    }
    std::vector<std::pair<uint64_t, uint64_t>> calls;
};

TEST_F(SystemFileOperations, NamesAndPathsAreMadeValid) {
    // A colon is either replaced or percent-encoded. Outer spaces are trimmed, and a name made
    // only of reserved characters with an empty replacement ends up empty. Tab and DEL are
    // replaced, while ü and an emoji are kept.
    struct Case {
        const char16_t* name;
        const char16_t* replacement;  // null: the percent form
        const char16_t* expected;
    } names[] = {
        {u"a:b", u"_", u"a_b"},
        {u"a:b", nullptr, u"a%3Ab"},
        {u"  spaced out  ", u"_", u"spaced out"},
        {u"<>\"/\\|?*", u"", u""},
        {u"tab\there\x7F", u"-", u"tab-here-"},
        {u"ü\x01", nullptr, u"ü%01"},
        {u"😀 ok", u"_", u"😀 ok"},
    };
    for (const Case& c : names) {
        // String(null), not an empty String, asks for the percent form. An empty replacement
        // deletes the characters instead, as the fourth case shows.
        String replacement = c.replacement ? String(c.replacement) : String(null);
        EXPECT_EQ(system->toValidFileName(String(c.name), replacement), String(c.expected)) << String(c.name).toUTF8();
    }
    // keepDriveColon keeps the colon after a leading drive letter, with or without a leading
    // slash; without it C: becomes C_. Other colons, '?' and outer spaces are handled as in names.
    struct PathCase {
        const char16_t* path;
        bool keepDriveColon;
        const char16_t* expected;
    } paths[] = {
        {u"C:/a:b/c", true, u"C:/a_b/c"},
        {u"/C:/a:b", true, u"/C:/a_b"},
        {u"C:/a", false, u"C_/a"},
        {u" x/y? ", true, u"x/y_"},
    };
    for (const PathCase& c : paths)
        EXPECT_EQ(system->toValidPath(String(c.path), String(u"_"), c.keepDriveColon), String(c.expected))
            << String(c.path).toUTF8();
}

TEST_F(SystemFileOperations, FoldersFilesAndSizes) {
    // Sets up a five-byte file, a folder and a directory symlink to that folder.
    put("file.txt", "12345");
    fs::create_directories(at("folder"));
    fs::create_directory_symlink(at("folder"), at("link"));
    // A folder is found with or without a trailing slash and through a link. A file, a missing
    // entry and null are not folders.
    EXPECT_TRUE(system->folderExists(uriOf("folder/").get()));
    EXPECT_TRUE(system->folderExists(uriOf("folder").get()));
    EXPECT_TRUE(system->folderExists(uriOf("link").get()));
    EXPECT_FALSE(system->folderExists(uriOf("file.txt").get()));
    EXPECT_FALSE(system->folderExists(uriOf("missing").get()));
    EXPECT_FALSE(system->folderExists(nullptr));
    EXPECT_EQ(system->getFileSize(uriOf("file.txt").get()), 5u);
    // A missing file throws CFileNotFoundError rather than returning a size.
    EXPECT_THROW(system->getFileSize(uriOf("missing").get()), CFileNotFoundError);
    EXPECT_GT(system->getFileTimes(uriOf("file.txt").get())->getLastWriteTimeValue(), 0);
}

TEST_F(SystemFileOperations, MovingAFileReplacesATargetOnlyWhenAskedAndWhole) {
    put("a.txt", "new");
    put("b.txt", "old");
    P<Progress> progress = makeObject<Progress>();
    try {
        // Without the overwrite flag, a move onto an existing file must throw, and both files keep
        // their content.
        system->moveFile(uriOf("a.txt").get(), uriOf("b.txt").get(), false, progress.get());
        ADD_FAILURE() << "no error";
    } catch (const CFileError& error) {
        const std::string message = error.getMessage().toUTF8();
        // rfind at position 0 tests for a prefix. The message must start with both paths, the
        // platform error code and the start of its text.
        EXPECT_EQ(message.rfind("Error moving file '" + at("a.txt").string() + "' to '" + at("b.txt").string() +
                                    "'. (Code: 183, Cannot create a file",
                                0),
                  0u)
            << message;
    }
    EXPECT_EQ(contentOf("a.txt"), "new");
    EXPECT_EQ(contentOf("b.txt"), "old");

    {
        // Held open by the program without leave to delete: nothing moves.
        CDiskFile held;
        ASSERT_TRUE(
            held.open(at("b.txt"), CDiskFile::readAccess, CDiskFile::shareRead, CDiskFile::openExisting, false));
        // Even with overwrite allowed, a target held open by a handle that only shares reading
        // blocks the move.
        EXPECT_THROW(system->moveFile3(uriOf("a.txt").get(), uriOf("b.txt").get(), true), CFileError);
        EXPECT_EQ(contentOf("b.txt"), "old");
    }

    // Cleared so that only the next move's calls are compared: one at the start with 0 of 3 bytes
    // and one at the end with all 3.
    progress->calls.clear();
    system->moveFile(uriOf("a.txt").get(), uriOf("b.txt").get(), true, progress.get());
    EXPECT_FALSE(fs::exists(at("a.txt")));
    EXPECT_EQ(contentOf("b.txt"), "new");
    EXPECT_EQ(progress->calls, (std::vector<std::pair<uint64_t, uint64_t>>{{0, 3}, {3, 3}}));

    // A move into a folder that does not exist fails instead of creating it, and the source keeps
    // its content.
    EXPECT_THROW(system->moveFile3(uriOf("b.txt").get(), uriOf("sub/c.txt").get(), false), CFileError);
    EXPECT_EQ(contentOf("b.txt"), "new");
}

TEST_F(SystemFileOperations, MovingAFolderOverAnotherKeepsOneOfThemWhole) {
    put("from/inner/a.txt", "a");
    put("to/old.txt", "old");
    // An existing target folder is replaced only when the flag allows it, and a folder never
    // replaces a plain file, even with the flag set.
    EXPECT_THROW(system->moveFolder(uriOf("from/").get(), uriOf("to/").get(), false), CFileError);
    EXPECT_EQ(contentOf("to/old.txt"), "old");
    put("file.txt", "f");
    EXPECT_THROW(system->moveFolder(uriOf("from/").get(), uriOf("file.txt").get(), true), CFileError);
    EXPECT_EQ(contentOf("file.txt"), "f");

    // With replacement allowed, the target's old files are gone entirely and the source folder no
    // longer exists.
    system->moveFolder(uriOf("from/").get(), uriOf("to/").get(), true);
    EXPECT_EQ(contentOf("to/inner/a.txt"), "a");
    EXPECT_FALSE(fs::exists(at("to/old.txt")));
    EXPECT_FALSE(fs::exists(at("from")));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(at(""))) left.push_back(entry.path().filename().string());
    // Sorted so the comparison does not depend on the order of directory iteration.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"file.txt", "to"})) << "nothing of the old folder is left beside it";
}

TEST_F(SystemFileOperations, FolderTreesAreMadeFromTheTopOrTheFailureIsRaised) {
    // Creating a tree that already exists fails only when the second argument is true; with false
    // it is accepted again. A plain file in the way of the path always fails.
    system->createFolderTree(uriOf("x/y/z/").get(), false);
    EXPECT_TRUE(fs::is_directory(at("x/y/z")));
    EXPECT_THROW(system->createFolderTree(uriOf("x/y/z/").get(), true), CError);
    system->createFolderTree(uriOf("x/y/z/").get(), false);
    put("plain", "");
    EXPECT_THROW(system->createFolderTree(uriOf("plain/sub/deeper/").get(), false), CError);
}

TEST_F(SystemFileOperations, WaitingForAccessEndsWithTheTimeOut) {
    put("free.txt", "x");
    put("held.txt", "x");
    fs::create_symlink(at("nowhere/target.txt"), at("dangling"));
    CDiskFile held;
    ASSERT_TRUE(held.open(at("held.txt"), CDiskFile::readAccess, CDiskFile::shareRead, CDiskFile::openExisting, false));

    // Each case gives the timeout, whether the file must exist, the expected answer and the least
    // time it may take. The poll interval is 100 ms, and each call must end within 1.5 s of its
    // minimum. A held file with a 300 ms timeout fails after at least 250 ms, and with -1 it fails
    // within the bound. A missing file succeeds only when it need not exist, and a dangling link
    // fails.
    struct Case {
        const char* name;
        int32_t timeout;
        bool mustExist;
        bool expected;
        int minimumMs;
    } cases[] = {
        {"free.txt", 0, true, true, 0},      {"missing.txt", 0, true, false, 0}, {"missing.txt", 0, false, true, 0},
        {"held.txt", 300, true, false, 250}, {"held.txt", -1, true, false, 0},   {"dangling", 0, false, false, 0},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(system->waitForFileAccess(uriOf(c.name).get(), c.timeout, 100, c.mustExist), c.expected) << c.name;
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, milliseconds(c.minimumMs)) << c.name;
        EXPECT_LT(took, milliseconds(c.minimumMs + 1500)) << c.name;
    }
    EXPECT_FALSE(fs::exists(at("missing.txt"))) << "the probe removes what it made";
    EXPECT_FALSE(fs::exists(at("nowhere/target.txt"))) << "the probe never creates through a link";

    // The thread closes the held handle after 150 ms, so the wait with a 3 s timeout must succeed
    // on a later poll. It is joined before held leaves scope, because it uses held by reference.
    std::thread release([&] {
        std::this_thread::sleep_for(milliseconds(150));
        held.close();
    });
    EXPECT_TRUE(system->waitForFileAccess(uriOf("held.txt").get(), 3000, 100, true));
    release.join();
    // A URI that is not a local file fails, even with a zero timeout and a zero interval.
    EXPECT_FALSE(system->waitForFileAccess(createURIFromString(String("http://example.invalid/a")).get(), 0, 0, true));
}

TEST_F(SystemFileOperations, CopyingALocalFileAcrossFileSystemsCopiesNothing) {
    put("a.txt", "x");
    P<IURI> source = uriOf("a.txt");
    P<IURI> copy = system->copyFileAcrossFileSystems(uriOf("target/").get(), source.get(), nullptr);
    // For a source already on the local file system, the result is a separate URI equal to the
    // source, and the target folder is not even created.
    EXPECT_TRUE(copy->equals(source.get()));
    EXPECT_NE(copy.get(), source.get());
    EXPECT_FALSE(fs::exists(at("target")));
}

// Another file system: "mem:/name" stands for the local file `name` of a
// folder of the test.
std::string remoteFolder;

// Maps a mem: URI to a file URI by putting remoteFolder in front of its path and leaving the other
// parts empty or null. With remoteFolder /t/remote, mem:/a.txt maps to /t/remote/a.txt.
P<IURI> localOf(IURI* uri) {
    return createURIFromComponents(String("file"), String::fromUTF8(remoteFolder) + uri->getPath(), String(),
                                   String(null), String(null), String(null), String(null));
}

// Accepts mem: URIs as well as the base class's URIs, and resolves their file objects through the
// local files they map to.
class CRemoteFileSystem : public CFileSystem {
public:
    bool supportsURI(IURI* uri) override {
        return uri && (uri->isScheme(String("mem")) || CFileSystem::supportsURI(uri));
    }
    P<IFileObject> getFileObject(IURI* uri) override { return CFileSystem::getFileObject(localOf(uri).get()); }
};

// Only plain input streams are opened, and only for mem: URIs. Every other kind of stream is
// refused with null, so reading a mem: URI can only go through tryCreateInStream.
class CRemoteStreams : public CStreamFactoryBase {
public:
    P<IInStream> tryCreateInStream(IURI* uri, int32_t share) override {
        if (!uri->isScheme(String("mem"))) return nullptr;
        return makeObject<CDiskInStream>(localOf(uri).get(), share);
    }
    P<IResetableInStream> tryCreateResetableInStream(IURI*, int32_t) override { return nullptr; }
    P<ISeekableInStream> tryCreateSeekableInStream(IURI*, int32_t) override { return nullptr; }
    P<IOutStream> tryCreateOutStream(IURI*, int32_t, int32_t, bool) override { return nullptr; }
    P<IResetableOutStream> tryCreateResetableOutStream(IURI*, int32_t, int32_t, bool) override { return nullptr; }
    P<ISeekableOutStream> tryCreateSeekableOutStream(IURI*, int32_t, int32_t, bool) override { return nullptr; }
    P<IIOStream> tryCreateIOStream(IURI*, int32_t, int32_t, bool) override { return nullptr; }
    P<IResetableIOStream> tryCreateResetableIOStream(IURI*, int32_t, int32_t, bool) override { return nullptr; }
    P<ISeekableIOStream> tryCreateSeekableIOStream(IURI*, int32_t, int32_t, bool) override { return nullptr; }
};

TEST_F(SystemFileOperations, CopiesFromAnotherFileSystemGetAFreeValidNameOrLeaveNothing) {
    CPrivateObjFactoryScope scope;
    get<IFileSystemManager>()->addFileSystem(makeObject<CRemoteFileSystem>().get());
    get<IStreamManager>()->addFactory(makeObject<CRemoteStreams>().get());
    // The managers hold the new file system and factory first. remoteFolder is read only when a
    // mem: URI is resolved, so setting it here is early enough.
    remoteFolder = at("remote").string();
    // 200000 bytes force several progress steps. The colon in a:b.txt must be cleaned, and the
    // copy of the file named ... must throw.
    put("remote/a:b.txt", std::string(200000, 'x'));
    put("remote/...", "dots");
    P<IURI> target = uriOf("target/");
    auto copy = [&](const char* name, const CopyProgressCallback& progress = nullptr) {
        return system->copyFileAcrossFileSystems(target.get(), createURIFromString(String(name)).get(), progress);
    };
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(at("target")))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };

    std::vector<int64_t> done;
    // The callback gets the cleaned target name, the bytes read so far and the total; returning
    // true continues the copy.
    P<IURI> first = copy("mem:/a:b.txt", [&](const String& name, int64_t read, int64_t total) {
        EXPECT_EQ(name, String("a_b.txt"));
        EXPECT_EQ(total, 200000);
        done.push_back(read);
        return true;
    });
    EXPECT_EQ(textOf(first.get()), fileURI(at("target/a_b.txt")));
    EXPECT_EQ(contentOf("target/a_b.txt"), std::string(200000, 'x'));
    // Progress comes in steps of 65535 bytes: 65535, 131070 and 196605, then the last 3395 bytes
    // end at 200000.
    EXPECT_EQ(done, (std::vector<int64_t>{65535, 131070, 196605, 200000}));

    // A second copy under the same name gets a free name, with a hyphen and up to five digits
    // before the extension.
    P<IURI> second = copy("mem:/a:b.txt");
    EXPECT_TRUE(std::regex_match(second->getName().toUTF8(), std::regex("a_b-[0-9]{1,5}\\.txt")))
        << textOf(second.get());
    EXPECT_EQ(contentOf("target/" + second->getName().toUTF8()).size(), 200000u);

    const std::vector<std::string> before = names();
    // A callback returning false cancels the copy and yields null, and a missing source also
    // yields null. Together with the thrown error, none of these may change the target listing
    // taken before.
    EXPECT_TRUE(copy("mem:/a:b.txt", [](const String&, int64_t, int64_t) { return false; }).isNull());
    EXPECT_THROW(copy("mem:/..."), CFileError);
    EXPECT_TRUE(copy("mem:/missing.txt").isNull());
    EXPECT_EQ(names(), before) << "a cancelled or refused copy leaves nothing behind";
}

TEST_F(SystemFileOperations, ComposedURIsStayUnderTheTargetRoot) {
    // A URI under the source root keeps its relative path below the target root, and a relative
    // URI without a source root goes straight below it. These give null: a URI outside the root, a
    // climb with .., a scheme that differs from the root's, a source root without a trailing
    // slash, a relative target root and an empty URI. The escaped name a%25b:c.txt ends up as
    // a_bc.txt.
    struct Case {
        const char* uri;
        const char* sourceRoot;
        const char* targetRoot;
        const char* expected;  // null: no URI
    } cases[] = {
        {"file:///src/a/b.txt", "file:///src/", "file:///dst/", "file:///dst/a/b.txt"},
        {"a/b.txt", nullptr, "file:///dst/", "file:///dst/a/b.txt"},
        {"file:///other/b.txt", "file:///src/", "file:///dst/", nullptr},
        {"../up.txt", nullptr, "file:///dst/", nullptr},
        {"http://host/src/a%25b:c.txt", "http://host/src/", "file:///dst/", "file:///dst/a_bc.txt"},
        {"http://host/src/a.txt", "file:///src/", "file:///dst/", nullptr},
        {"file:///src/a.txt", "file:///src", "file:///dst/", nullptr},
        {"file:///src/a.txt", "file:///src/", "dst/", nullptr},
        {"", "file:///src/", "file:///dst/", nullptr},
    };
    for (const Case& c : cases) {
        // A missing source root is passed as a null pointer.
        P<IURI> sourceRoot = c.sourceRoot ? createURIFromString(String(c.sourceRoot)) : P<IURI>();
        P<IURI> result = system->composeFileURI(createURIFromString(String(c.uri)).get(), sourceRoot.get(),
                                                createURIFromString(String(c.targetRoot)).get());
        // A null result is compared as the text (null).
        EXPECT_EQ(textOf(result.get()), c.expected ? c.expected : "(null)") << c.uri;
    }
}

TEST_F(SystemFileOperations, OnlyFilesAndWebAddressesAreHandedToTheDesktop) {
    // A stand-in for the desktop's opener that notes what it was given.
    fs::create_directories(folder / "bin");
    const fs::path log = folder / "opened.txt";
    {
        // The script appends its argument count and then each argument to the log, each followed
        // by '|'. Putting its folder first on PATH makes it the opener that runs.
        std::ofstream script(folder / "bin" / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" << log.string() << "'\n";
    }
    fs::permissions(folder / "bin" / "xdg-open", fs::perms(0755));
    environment.set("PATH", ((folder / "bin").string() + ":/usr/bin:/bin").c_str());

    // Only the local file and the https address may reach the opener; the mailto and javascript
    // URIs must not. The file name with a semicolon and spaces must arrive as one single argument,
    // giving 1|path|.
    put("my file; rm -rf x.txt", "");
    system->openWithShell(createURIFromString(String("mailto:someone@example.invalid")).get());
    system->openWithShell(createURIFromString(String("javascript:alert(1)")).get());
    system->openWithShell(uriOf("my file; rm -rf x.txt").get());
    system->openWithShell(createURIFromString(String("https://example.invalid/a?b=c")).get());
    const std::string expected = "1|" + at("my file; rm -rf x.txt").string() + "|1|https://example.invalid/a?b=c|";
    std::string seen;
    // Polls up to 100 times every 20 ms, about 2 s in all, until the log is as long as expected,
    // because the openers may write after openWithShell returns.
    for (int i = 0; i < 100 && seen.size() < expected.size(); ++i) {
        std::this_thread::sleep_for(milliseconds(20));
        std::ifstream in(log);
        seen.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The two programs may finish in either order.
    EXPECT_EQ(seen.size(), expected.size()) << seen;
    EXPECT_NE(seen.find("1|" + at("my file; rm -rf x.txt").string() + "|"), std::string::npos) << seen;
    EXPECT_NE(seen.find("1|https://example.invalid/a?b=c|"), std::string::npos) << seen;
}

}  // namespace
