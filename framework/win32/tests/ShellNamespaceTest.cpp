/*
 * Tests the shell namespace, file types and icons against a fixture home built on disk and a small
 * MIME database placed ahead of the system's data folders. The desktop is listed through
 * CFileSystem's shell folder cursor. File types are looked up by extension through
 * IFileTypesManager, and their icons are loaded through IIconFactory. Archive entries take their
 * type from their extension, and CShellFolder parses a display name that carries the
 * extended-length prefix. The fixture resets the MIME database in SetUp and TearDown, so each test
 * reads the files it wrote rather than a database cached by an earlier test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/services/ZipWriter.h"
#include "framework/win32/FileSystem.h"
#include "framework/win32/FileTypes.h"
#include "framework/win32/Icons.h"
#include "framework/win32/ShellObjects.h"
#include "framework/win32/tests/SystemTestSupport.h"

using namespace vexa;
using namespace vexa::win32;
namespace fs = std::filesystem;

namespace {

// A home with a desktop folder and a trash, and a MIME database of its own
// that knows text files and PNG pictures.
class ShellNamespace : public test::SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        fs::create_directories(home() / "Desktop" / "a folder");
        std::ofstream(home() / "Desktop" / "b.txt") << "text";
        // Points the desktop folder at home/Desktop, so its two entries are what the listing
        // finds.
        std::ofstream(folder / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";
        fs::create_directories(trash() / "files");

        const fs::path mime = folder / "mime-data" / "mime";
        fs::create_directories(mime / "packages");
        // Each globs2 line is weight, MIME type and pattern separated by colons.
        std::ofstream(mime / "globs2") << "50:text/plain:*.txt\n50:image/png:*.png\n";
        // Each type gets a comment that is used as its name; text/plain also carries a German one,
        // which the English checks below must not pick up.
        std::ofstream(mime / "packages" / "fixture.xml")
            << "<?xml version=\"1.0\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"text/plain\"><comment>Plain text document</comment>"
               "<comment xml:lang=\"de\">Textdokument</comment></mime-type>\n"
               "  <mime-type type=\"image/png\"><comment>PNG image</comment></mime-type>\n"
               "</mime-info>\n";
        // The fixture's names come first; the system's icon theme stays.
        environment.set("XDG_DATA_DIRS", ((folder / "mime-data").string() + ":/usr/share").c_str());
        // The reset makes the database read the new XDG_DATA_DIRS on its next use.
        plv::winapi::mimeDatabaseResetForTesting();
    }
    void TearDown() override {
        plv::winapi::mimeDatabaseResetForTesting();
        SystemTest::TearDown();
    }

    CPrivateObjFactoryScope scope;
};

}  // namespace

TEST_F(ShellNamespace, TheDesktopListsTheComputerFirstThenHomeTrashAndItsFolder) {
    P<CFileSystem> files = makeObject<CFileSystem>();
    P<IFileObjectCursor> cursor = files->getShellFolderCursor(createURIFromString(String("shellid:/")).get());
    std::vector<std::string> names, uris;
    while (cursor->moveNext()) {
        names.push_back(cursor->getName().toUTF8());
        uris.push_back(textOf(cursor->getURI().get()));
    }
    // Five entries: the computer folder, home, the trash's files folder, then the desktop's folder
    // and file.
    ASSERT_EQ(names.size(), 5u) << ::testing::PrintToString(names);
    EXPECT_EQ(uris[0], "shellid:/2f636f6d7075746572/") << "the computer folder comes first";
    // The second argument of fileURI marks a folder URI, which the folder entries are expected to
    // use.
    EXPECT_EQ(uris[1], fileURI(home(), true));
    EXPECT_EQ(uris[2], fileURI(trash() / "files", true));
    EXPECT_EQ(uris[3], fileURI(home() / "Desktop" / "a folder", true));
    EXPECT_EQ(uris[4], fileURI(home() / "Desktop" / "b.txt"));
    EXPECT_EQ(names[4], "b.txt");

    // The root of the namespace is the desktop, and an item's path runs from it.
    P<IEnum> roots = files->getRootFolders();
    ASSERT_TRUE(roots->hasMoreElements());
    EXPECT_EQ(textOf(interfaceCast<IURI>(roots->nextElement().get())), "shellid:/");
}

TEST_F(ShellNamespace, FileTypesAndTheirIconsComeFromTheMimeDatabase) {
    P<IFileTypesManager> types = get<IFileTypesManager>();
    P<IIconFactory> icons = get<IIconFactory>();
    struct Case {
        const char* extension;
        const char* name;
    } cases[] = {
        {".txt", "Plain text document"},
        {".TXT", "Plain text document"},
        {".png", "PNG image"},
    };
    for (const Case& c : cases) {
        P<IFileType> type = types->getFileTypeByExtension(String(c.extension));
        ASSERT_NE(type, nullptr) << c.extension;
        EXPECT_EQ(type->getName().toUTF8(), c.name);
        P<IURI> icon = type->getIconURI();
        ASSERT_NE(icon, nullptr) << c.extension;
        EXPECT_NE(icons->tryLoadIcon(icon.get(), IconSize{16, 16}), nullptr) << textOf(icon.get());
    }

    // An unknown extension has no type of its own; a file of it still shows
    // the icon of files without a type.
    EXPECT_EQ(types->getFileTypeByExtension(String(".zzqq")), nullptr);
    std::ofstream(home() / "data.zzqq") << "?";
    P<CFileSystem> files = makeObject<CFileSystem>();
    P<IFileObject> unknown =
        files->getFileObject(createURIFromString(String::fromUTF8(fileURI(home() / "data.zzqq"))).get());
    // The icon is asked for as a file, not a folder.
    P<IURI> icon = unknown->getIconURI(false);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icons->tryLoadIcon(icon.get(), IconSize{16, 16}), nullptr) << textOf(icon.get());
}

TEST_F(ShellNamespace, AFailedTypeLookUpIsKept) {
    P<CFileTypesManager> types = makeObject<CFileTypesManager>();
    // The first lookup fails and the manager keeps that answer, so after the database learns
    // .later the same manager still answers null, in either spelling.
    EXPECT_EQ(types->getFileTypeByExtension(String(".later")), nullptr);
    // The database learns the extension; the manager that asked keeps its answer.
    std::ofstream(folder / "mime-data" / "mime" / "globs2", std::ios::app) << "50:text/x-later:*.later\n";
    plv::winapi::mimeDatabaseResetForTesting();
    EXPECT_EQ(types->getFileTypeByExtension(String(".later")), nullptr);
    EXPECT_EQ(types->getFileTypeByExtension(String(".LATER")), nullptr);
    P<IFileType> fresh = makeObject<CFileTypesManager>()->getFileTypeByExtension(String(".later"));
    EXPECT_NE(fresh, nullptr) << "a new manager asks again";
}

TEST_F(ShellNamespace, ArchiveEntriesShowTheTypeOfTheirExtension) {
    struct Case {
        const char* path;
        const char* typeName;
        bool icon;
    } cases[] = {
        {"/docs/readme.txt", "Plain text document", true},
        {"/pictures/a.png", "PNG image", true},
        {"/data.zzqq", "", false},
    };
    for (const Case& c : cases) {
        P<archive::CArchiveFileObject> entry = makeObject<archive::CArchiveFileObject>(
            createURIFromSchemePath(String(null), String(c.path)).get(), String(), -1);
        EXPECT_EQ(entry->getTypeName().toUTF8(), c.typeName) << c.path;
        // Unlike a file on disk, an archive entry with an unknown extension gets an empty type
        // name and no icon.
        EXPECT_EQ(entry->getIconURI(false) != nullptr, c.icon) << c.path;
    }
    P<archive::CArchiveFileObject> folderEntry = makeObject<archive::CArchiveFileObject>(
        createURIFromSchemePath(String(null), String("/docs/")).get(), String(), -1);
    // A path ending in a slash is a folder entry, and its folder icon is the icon factory's stock
    // icon 4.
    EXPECT_EQ(textOf(folderEntry->getIconURI(true).get()), textOf(get<IIconFactory>()->getStockIconURI(4).get()));
}

TEST_F(ShellNamespace, TheExtendedLengthPrefixIsDroppedOnlyInFront) {
    // In C++ the literal holds a name with the four characters of the prefix in its middle, so
    // parsing must strip only the copy put in front.
    const fs::path file = home() / "a\\\\?\\b.txt";
    std::ofstream(file) << "x";
    P<CShellFolder> desktop = makeObject<CShellFolder>(nullptr);
    P<CItemIDList> list = desktop->parseDisplayName(nullptr, String::fromUTF8("\\\\?\\" + file.string()));
    EXPECT_EQ(textOf(toFileURI(itemIDListToURI(list.get(), false).get()).get()), fileURI(file));
    // A path that does not exist cannot be parsed and throws.
    EXPECT_THROW(desktop->parseDisplayName(nullptr, String::fromUTF8(file.string() + "-missing")), CError);
}
