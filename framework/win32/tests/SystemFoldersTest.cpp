/*
 * Tests the temporary, unique and known folders of the fixture's system object. Temporary files
 * are made in the fixture's private temporary folder and remembered, so that deleteTemporaryFiles
 * can remove them later. The tests check their modes and names, links put in their place, and
 * files still held open. Known folders come from a user-dirs file written into the test's config
 * folder, and once that is emptied, from registry values written for the current user. The last
 * test checks the program path, the current folder and the calls that throw on this system.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "framework/core/Errors.h"
#include "framework/win32/DiskStream.h"
#include "framework/win32/RegistryValueStore.h"
#include "framework/win32/tests/SystemTestSupport.h"

using namespace vexa;
using namespace vexa::win32;
namespace fs = std::filesystem;

namespace {

class SystemFolders : public test::SystemTest {
protected:
    // Overwrites the user-dirs file in the test's config folder with the given text.
    void userDirs(const std::string& lines) { std::ofstream(folder / "config" / "user-dirs.dirs") << lines; }
    std::string pathOf(IURI* uri) { return system->toSystemPath(uri, false).toUTF8(); }
};

TEST_F(SystemFolders, TemporaryFilesArePrivateFreshAndGoneAtExit) {
    P<IURI> tempFolder = system->getTempFolder();
    // The temporary folder's URI ends in a slash, and the folder must have mode 0700.
    EXPECT_EQ(textOf(tempFolder.get()), fileURI(temporaryFolder(), true));
    struct stat info {};
    ASSERT_EQ(::stat(temporaryFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    std::set<std::string> names;
    std::vector<P<IURI>> files;
    // Fifty calls must give fifty distinct names, each the prefix, eight upper-case hex digits and
    // the suffix. Each file is empty, has mode 0600 and sits directly in the temporary folder.
    for (int i = 0; i < 50; ++i) {
        P<IURI> file = system->createTemporaryFile(String("plv"), String(".log"));
        const std::string name = file->getName().toUTF8();
        EXPECT_TRUE(std::regex_match(name, std::regex("plv[0-9A-F]{8}\\.log"))) << name;
        names.insert(name);
        ASSERT_EQ(::stat(pathOf(file.get()).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 0);
        EXPECT_EQ(fs::path(pathOf(file.get())).parent_path(), temporaryFolder());
        files.push_back(file);
    }
    EXPECT_EQ(names.size(), 50u);

    // One was swapped for a link: only the link goes, never what it points at.
    put("precious.txt", "keep");
    fs::remove(pathOf(files[0].get()));
    fs::create_symlink(at("precious.txt"), pathOf(files[0].get()));
    // One was deleted by its user already.
    fs::remove(pathOf(files[1].get()));

    // Deletion must cope with the link and the already missing file. symlink_status makes a
    // leftover link count as existing even if its target is gone. The second call finds nothing to
    // do and must not throw.
    system->deleteTemporaryFiles();
    for (const P<IURI>& file : files)
        EXPECT_FALSE(fs::exists(fs::symlink_status(pathOf(file.get())))) << textOf(file.get());
    EXPECT_EQ(contentOf("precious.txt"), "keep");
    system->deleteTemporaryFiles();
}

TEST_F(SystemFolders, ATemporaryFileThatIsStillHeldStaysForALaterCallWithoutKeepingTheOthers) {
    // A file held open without sharing survives the first deletion while the free one goes. It
    // stays remembered, so the call after the handle closes removes it.
    P<IURI> held = system->createTemporaryFile(String(), String());
    P<IURI> free = system->createTemporaryFile(String(), String());
    {
        CDiskFile file;
        ASSERT_TRUE(file.open(pathOf(held.get()), CDiskFile::readAccess, 0, CDiskFile::openExisting, false));
        system->deleteTemporaryFiles();
        EXPECT_TRUE(fs::exists(pathOf(held.get())));
        EXPECT_FALSE(fs::exists(pathOf(free.get())));
    }
    system->deleteTemporaryFiles();
    EXPECT_FALSE(fs::exists(pathOf(held.get())));
}

TEST_F(SystemFolders, TheTemporaryFolderMustBeTheUsersAlone) {
    // A temporary folder others may read, mode 0755, is refused by both calls, and so is a symlink
    // to a 0700 folder elsewhere.
    fs::create_directories(temporaryFolder());
    fs::permissions(temporaryFolder(), fs::perms(0755));
    EXPECT_THROW(system->getTempFolder(), CError);
    EXPECT_THROW(system->createTemporaryFile(String("a"), String()), CError);

    fs::remove(temporaryFolder());
    fs::create_directories(folder / "elsewhere");
    fs::permissions(folder / "elsewhere", fs::perms(0700));
    fs::create_directory_symlink(folder / "elsewhere", temporaryFolder());
    EXPECT_THROW(system->getTempFolder(), CError);
}

TEST_F(SystemFolders, UniqueFilesAndFoldersAreMadeWhereAsked) {
    P<IURI> missing = uriOf("new/deeper/");
    P<IURI> file = system->createUniqueFile(missing.get(), String("abc"), String(".tmp"));
    // The name is abc, eight characters and .tmp, 15 in all, and the missing parent folders are
    // created on the way.
    EXPECT_EQ(file->getName()->length(), 15);
    EXPECT_TRUE(fs::is_regular_file(pathOf(file.get())));
    EXPECT_EQ(fs::path(pathOf(file.get())).parent_path(), at("new/deeper"));

    P<IURI> created = system->createUniqueFolder(missing.get(), String("d"), String());
    EXPECT_TRUE(created->isFolder());
    EXPECT_TRUE(fs::is_directory(pathOf(created.get())));
    EXPECT_TRUE(std::regex_match(created->getName().toUTF8(), std::regex("d[0-9A-F]{8}")));

    // A temporary folder lands one level below the temporary folder, and deleteTemporaryFiles
    // leaves it in place.
    P<IURI> temporary = system->createTemporaryFolder(String("t"), String(".d"));
    EXPECT_EQ(fs::path(pathOf(temporary.get())).parent_path().parent_path(), temporaryFolder());
    system->deleteTemporaryFiles();
    EXPECT_TRUE(fs::is_directory(pathOf(temporary.get()))) << "folders are not remembered";
}

TEST_F(SystemFolders, AFolderThatCannotBeMadeFailsAtOnceWithTheReason) {
    put("plain.txt", "x");
    // A parent that is a plain file must fail within two seconds. The message must start with the
    // given prefix and must not contain the word successfully.
    const auto start = std::chrono::steady_clock::now();
    try {
        system->createUniqueFolder(uriOf("plain.txt/sub/").get(), String("x"), String());
        ADD_FAILURE() << "no error";
    } catch (const CError& error) {
        const std::string message = error.getMessage().toUTF8();
        EXPECT_EQ(message.rfind("Error creating unique folder name. ", 0), 0u) << message;
        EXPECT_EQ(message.find("successfully"), std::string::npos) << message;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(SystemFolders, KnownFoldersComeFromTheDesktopsUserFoldersThenTheRegistry) {
    for (const char* name : {"Docs", "Music", "Pictures", "Desktop"}) fs::create_directories(home() / name);
    // The entries cover $HOME expansion, an absolute path, an entry that is home itself and an
    // entry naming a missing folder.
    userDirs(
        "# written by xdg-user-dirs\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"
        "XDG_MUSIC_DIR=\"" +
        (home() / "Music").string() +
        "\"\n"
        "XDG_PICTURES_DIR=\"$HOME/\"\n"
        "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n");
    fs::create_directories(folder / "share");

    // Kinds are bare numbers here. Each kind that does not resolve to its own existing folder
    // gives the documents folder, 9 gives the home folder and 11 a shellid URI.
    struct Case {
        SpecialFolderKind kind;
        std::string expected;
    } cases[] = {
        {0, fileURI(home() / "Docs", true)},  {4, fileURI(home() / "Docs", true)},
        {1, fileURI(home() / "Music", true)}, {3, fileURI(home() / "Docs", true)},   // disabled: documents
        {2, fileURI(home() / "Docs", true)},                                         // named but missing
        {9, fileURI(home(), true)},           {11, "shellid:/2f636f6d7075746572/"},  // the computer has no path
        {8, fileURI(home() / "Docs", true)},  {42, fileURI(home() / "Docs", true)},
    };
    for (const Case& c : cases) EXPECT_EQ(textOf(system->getDocumentsFolder(c.kind).get()), c.expected) << c.kind;
    EXPECT_EQ(textOf(system->getDesktopFolder().get()), fileURI(home() / "Desktop", true));
    // The local application data folder is the share folder under the test folder.
    EXPECT_EQ(textOf(system->getLocalAppDataFolder().get()), fileURI(folder / "share", true));

    // Without the desktop's folders the user's registry values stand in.
    userDirs("");
    fs::remove(home() / "Desktop");
    fs::remove_all(folder / "share");
    // With an empty user-dirs file, no Desktop folder and no share folder, all three calls give
    // null before the registry is filled.
    EXPECT_TRUE(system->getDocumentsFolder(0).isNull());
    EXPECT_TRUE(system->getDesktopFolder().isNull());
    EXPECT_TRUE(system->getLocalAppDataFolder().isNull());
    {
        // The store lives only in this block. Its Personal and AppData values are then read
        // through the system object, for a documents kind and for the local application data
        // folder.
        CRegistryValueStore keys(HKEY_CURRENT_USER,
                                 String(u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                                 EValueStoreFlags::READ | EValueStoreFlags::WRITE);
        keys.setString(String("Personal"), String::fromUTF8(at("mine").string()));
        keys.setString(String("AppData"), String::fromUTF8(at("roaming").string()));
    }
    EXPECT_EQ(textOf(system->getDocumentsFolder(1).get()), fileURI(at("mine"), true));
    EXPECT_EQ(textOf(system->getLocalAppDataFolder().get()), fileURI(at("roaming"), true));
}

TEST_F(SystemFolders, TheProgramTheCurrentFolderAndWhatThisSystemLacks) {
    // The application URI must match the running executable as /proc/self/exe names it. The
    // current folder URI asks for a trailing slash except at the root.
    EXPECT_EQ(pathOf(system->getApplicationURI().get()), fs::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(textOf(system->getCurrentFolder().get()), fileURI(fs::current_path(), fs::current_path() != "/"));
    // getWindowsFolder throws on this system instead of giving a URI.
    EXPECT_THROW(system->getWindowsFolder(), CError);
    // Special folders are named by their shell items, the documents folder for every other kind.
    EXPECT_EQ(textOf(system->getSpecialFolder(11).get()), textOf(system->getSpecialFolder(0).get()));
    EXPECT_EQ(textOf(system->getSpecialFolder(9).get()).rfind("shellid:/", 0), 0u);
}

}  // namespace
