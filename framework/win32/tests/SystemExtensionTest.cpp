/*
 * Tests the item-id list, shell item, version and shell folder calls of the system object that the
 * SystemTest fixture supplies. Item-id lists are built as raw byte buffers by the helpers below
 * and handed over as LPCITEMIDLIST. Lists that come back are read up to their zero terminator, so
 * each one can be compared byte for byte with an expected buffer. The shell item test creates a
 * real file, a folder and a symlink under the fixture's home folder and parses them through the
 * desktop folder. It then frees the lists and releases the interfaces it receives. The last two
 * tests pin the fixed version answers and check special folder URIs and the recycle bin against
 * the fixture's trash folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/win32/tests/SystemTestSupport.h"

using namespace vexa;
using namespace vexa::win32;
namespace fs = std::filesystem;

namespace {

class SystemExtension : public test::SystemTest {
protected:
    // An item-id list of items with the given payloads, ended by the terminator.
    static std::vector<BYTE> listOf(const std::vector<std::vector<BYTE>>& items) {
        std::vector<BYTE> bytes;
        for (const auto& item : items) {
            // The size counts its own two bytes plus the payload, so the item {1, 2, 3} gets size
            // 5 and is written low byte first as 05 00 01 02 03.
            const USHORT size = USHORT(item.size() + 2);
            bytes.push_back(BYTE(size & 0xFF));
            bytes.push_back(BYTE(size >> 8));
            bytes.insert(bytes.end(), item.begin(), item.end());
        }
        // A zero size ends the list, so listOf({}) is just the two bytes 00 00.
        bytes.insert(bytes.end(), {0, 0});
        return bytes;
    }
    static LPCITEMIDLIST asList(const std::vector<BYTE>& bytes) {
        // The pointer borrows the vector's storage, so the vector must outlive every use of the
        // list and must not grow while the list is in use.
        return reinterpret_cast<LPCITEMIDLIST>(bytes.data());
    }
    // The bytes of a list up to and including its terminator.
    static std::vector<BYTE> bytesOf(LPCITEMIDLIST list) {
        const BYTE* at = reinterpret_cast<const BYTE*>(list);
        size_t n = 0;
        // This walks item by item, adding each size until it reads a zero size. memcpy reads the
        // size because it may sit at an unaligned offset. For listOf({{1}, {2, 2}}) the sizes 3
        // and 4 give n = 7, and n + 2 = 9 bytes are copied, terminator included.
        for (USHORT size; (std::memcpy(&size, at + n, 2), size != 0);) n += size;
        return std::vector<BYTE>(at, at + n + 2);
    }
};

// A clone must keep the exact bytes of an empty, a one-item and a three-item list. A split gives
// the list without its last item and the last item alone, each as its own terminated list that the
// caller frees.
TEST_F(SystemExtension, ItemIDListsAreClonedAndSplitWithTheirTerminator) {
    IWin32System* shell = system.get();
    const std::vector<BYTE> empty = listOf({}), one = listOf({{1, 2, 3}}), three = listOf({{1}, {2, 2}, {3, 3, 3}});
    for (const auto* list : {&empty, &one, &three}) {
        LPITEMIDLIST copy = shell->cloneItemIDList(asList(*list));
        EXPECT_EQ(bytesOf(copy), *list);
        shell->freeItemIDList(copy);
    }
    // Expected halves for each input: an empty list splits into two empty lists, and a single item
    // leaves an empty parent with the item as the last part.
    struct Case {
        const std::vector<BYTE>* list;
        std::vector<BYTE> parent, last;
    } cases[] = {
        {&empty, listOf({}), listOf({})},
        {&one, listOf({}), one},
        {&three, listOf({{1}, {2, 2}}), listOf({{3, 3, 3}})},
    };
    for (const Case& c : cases) {
        LPITEMIDLIST last = nullptr;
        LPITEMIDLIST parent = shell->splitItemIDList(asList(*c.list), &last);
        EXPECT_EQ(bytesOf(parent), c.parent);
        EXPECT_EQ(bytesOf(last), c.last);
        shell->freeItemIDList(parent);
        shell->freeItemIDList(last);
    }
    // A null out-pointer asks for the parent part only, so just one list comes back to be freed.
    LPITEMIDLIST parentOnly = shell->splitItemIDList(asList(three), nullptr);
    EXPECT_EQ(bytesOf(parentOnly), listOf({{1}, {2, 2}}));
    shell->freeItemIDList(parentOnly);
}

TEST_F(SystemExtension, ShellItemsBindResolveLinksAndGiveTheirPaths) {
    IWin32System* shell = system.get();
    fs::create_directories(home() / "work");
    { std::ofstream(home() / "work" / "a.txt") << "x"; }
    fs::create_symlink(home() / "work" / "a.txt", home() / "work" / "link.txt");

    IShellFolder* desktop = shell->getDesktopShellFolder();
    ASSERT_NE(desktop, nullptr);
    // This turns a path into a UTF-16 display name and lets the desktop folder parse it into an
    // item-id list that the test owns and must free.
    auto parse = [&](const fs::path& path) {
        std::u16string name = String::fromUTF8(path.string()).toU16();
        LPITEMIDLIST list = nullptr;
        EXPECT_EQ(desktop->ParseDisplayName(nullptr, nullptr, reinterpret_cast<LPWSTR>(name.data()), nullptr, &list,
                                            nullptr),
                  S_OK)
            << path;
        return list;
    };
    LPITEMIDLIST file = parse(home() / "work" / "a.txt");
    LPITEMIDLIST link = parse(home() / "work" / "link.txt");
    LPITEMIDLIST folder = parse(home() / "work");

    EXPECT_EQ(shell->getPathFromIDList(file, false).toUTF8(), (home() / "work" / "a.txt").string());
    // A folder's path comes back with a trailing slash, unlike a file's.
    EXPECT_EQ(shell->getPathFromIDList(folder, false).toUTF8(), (home() / "work").string() + "/");
    EXPECT_EQ(textOf(shell->getURIFromIDList(file, false).get()), fileURI(home() / "work" / "a.txt"));
    // A link resolves to its target only when asked to.
    EXPECT_EQ(shell->getPathFromIDList(link, false).toUTF8(), (home() / "work" / "link.txt").string());
    EXPECT_EQ(shell->getPathFromIDList(link, true).toUTF8(), (home() / "work" / "a.txt").string());
    // For a plain file, the call with false gives null. With true it gives a list whose path
    // equals the file's own, and that list is freed afterwards.
    LPITEMIDLIST target = shell->getLinkTarget(file, false);
    EXPECT_EQ(target, nullptr) << "a plain file is no link";
    target = shell->getLinkTarget(file, true);
    EXPECT_EQ(shell->getPathFromIDList(target, false), shell->getPathFromIDList(file, false));
    shell->freeItemIDList(target);

    // Folders bind; a file binds only through its parent.
    auto* bound = static_cast<IShellFolder*>(shell->bindToShellObject(folder, IID_IShellFolder));
    ASSERT_NE(bound, nullptr);
    bound->Release();
    // A file can't be bound as a folder. Its parent folder and its last item are reached through
    // bindToParent, and both must be given back.
    EXPECT_EQ(shell->bindToShellObject(file, IID_IShellFolder), nullptr);
    LPITEMIDLIST last = nullptr;
    auto* parent = static_cast<IShellFolder*>(shell->bindToParent(file, IID_IShellFolder, &last));
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(last, nullptr);
    parent->Release();
    shell->freeItemIDList(last);
    // A link item yields an IShellLinkW, while a plain file yields null.
    auto* shellLink = static_cast<IShellLinkW*>(shell->getUIObjectOf(link, IID_IShellLinkW, nullptr));
    ASSERT_NE(shellLink, nullptr);
    shellLink->Release();
    EXPECT_EQ(shell->getUIObjectOf(file, IID_IShellLinkW, nullptr), nullptr);

    // The three parsed lists and the desktop folder belong to the test and are given back here.
    for (LPITEMIDLIST list : {file, link, folder}) shell->freeItemIDList(list);
    desktop->Release();
}

TEST_F(SystemExtension, VersionsAreThoseOfTheStandIn) {
    IWin32System* shell = system.get();
    // getDllVersion answers 0 for a named DLL, while each dedicated getter reports 0x40000. The
    // AtLeast checks agree with that: shlwapi passes for 3.99 and shell32 fails for 4.1.
    EXPECT_EQ(shell->getDllVersion(String("comctl32.dll")), 0);
    EXPECT_EQ(shell->getComctl32Version(), 0x40000);
    EXPECT_EQ(shell->getShell32Version(), 0x40000);
    EXPECT_EQ(shell->getShlwapiVersion(), 0x40000);
    EXPECT_TRUE(shell->isComctl32VersionAtLeast(4, 0));
    EXPECT_FALSE(shell->isComctl32VersionAtLeast(6, 0));
    EXPECT_FALSE(shell->isShell32VersionAtLeast(4, 1));
    EXPECT_TRUE(shell->isShlwapiVersionAtLeast(3, 99));

    // The stand-in answers as a current system of the NT family.
    EXPECT_TRUE(shell->isWinNT());
    EXPECT_TRUE(shell->isWin2000OrWin98OrLater());
    EXPECT_TRUE(shell->isWin2000OrWinMeOrLater());
    EXPECT_TRUE(shell->isWin2000OrLater());
    // isWinXP is false while isWinXPOrLater is true, so the exact check and the at-least checks
    // answer differently.
    EXPECT_FALSE(shell->isWinXP());
    EXPECT_TRUE(shell->isWinXPOrLater());
    EXPECT_TRUE(shell->isVistaOrLater());
    EXPECT_TRUE(shell->isWin7OrLater());
    EXPECT_TRUE(shell->isWin8OrLater());
    // The same object must also be reachable as IWin32System from its ISystem interface.
    EXPECT_NE(interfaceCast<IWin32System>(static_cast<ISystem*>(system.get())), nullptr);
}

TEST_F(SystemExtension, ShellFoldersAndTheRecycleBin) {
    CPrivateObjFactoryScope scope;
    IWin32System* shell = system.get();
    // The profile folder maps to the home folder URI with a trailing slash, the drives folder to a
    // fixed shellid URI, and an unknown CSIDL to a null URI.
    EXPECT_EQ(textOf(shell->getShellFolderURI(CSIDL_PROFILE).get()), fileURI(home(), true));
    EXPECT_EQ(textOf(shell->getShellFolderURI(CSIDL_DRIVES).get()), "shellid:/2f636f6d7075746572/");
    EXPECT_TRUE(shell->getShellFolderURI(12345).isNull());
    EXPECT_EQ(textOf(pathToURI(String::fromUTF8(home().string())).get()), fileURI(home()));

    fs::create_directories(trash() / "files");
    // The recycle bin is the trash's files folder, and the link named bin points at it.
    fs::create_directory_symlink(trash() / "files", at("bin"));
    EXPECT_EQ(textOf(shell->getShellFolderURI(CSIDL_BITBUCKET).get()), fileURI(trash() / "files", true));
    // The link and the folder's own file URI both count as the recycle bin. The empty relative
    // URI, the trash folder above it and null do not.
    EXPECT_TRUE(shell->isRecycleBin(uriOf("bin").get()));
    EXPECT_TRUE(shell->isRecycleBin(createURIFromString(String::fromUTF8(fileURI(trash() / "files", true))).get()));
    EXPECT_FALSE(shell->isRecycleBin(uriOf("").get()));
    EXPECT_FALSE(shell->isRecycleBin(createURIFromString(String::fromUTF8(fileURI(trash()))).get()));
    EXPECT_FALSE(shell->isRecycleBin(nullptr));
}

}  // namespace
