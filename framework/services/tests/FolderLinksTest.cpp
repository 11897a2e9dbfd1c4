// Folder operations never go through a symbolic link: a link is removed as a
// link, and the folder it points at keeps everything it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/System.h"
#include "framework/core/URIErrors.h"
#include "framework/services/FileSystemManager.h"
#include "framework/services/URI.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;
namespace fs = std::filesystem;

namespace {

// Fixture that adds a snapshot of a folder's whole tree to the temporary-file helpers it inherits,
// so each case can compare the full layout at once.
class FolderLinks : public test::TempFilesTest {
protected:
    // Lists every entry below the named folder as a path relative to it, with links marked "@" and
    // folders "/", sorted because iteration order is unspecified. The symlink check comes first
    // because is_directory follows a link. The iterator is built without follow_directory_symlink,
    // so it never descends into a linked folder and a link shows as a single entry.
    std::vector<std::string> treeOf(const std::string& name) {
        std::vector<std::string> items;
        for (const auto& entry : fs::recursive_directory_iterator(at(name)))
            items.push_back(entry.path().lexically_relative(at(name)).string() +
                            (entry.is_symlink() ? "@" : entry.is_directory() ? "/" : ""));
        std::sort(items.begin(), items.end());
        return items;
    }
};

}  // namespace

TEST_F(FolderLinks, NoFolderOperationGoesThroughALink) {
    CPrivateObjFactoryScope scope;
    P<IFileSystemManager>& manager = get<IFileSystemManager>();
    // Makes a directory symlink at the second path that points at the first, both under the
    // temporary root.
    auto link = [&](const char* to, const char* name) { fs::create_directory_symlink(at(to), at(name)); };
    struct Case {
        const char* name;
        std::function<void()> layout;
        std::function<void()> operation;
        std::vector<std::string> tree;  // of "tree" afterwards, links marked "@"
    };
    // Every case links into "outside", which the loop fills before each layout, so an operation
    // that went through a link would show up as a change there.
    const Case cases[] = {
        {"deleting a link named with its final slash",
         [&] {
             put("tree/a.txt", "a");
             // The two deletion cases differ only in the URI's final slash, which can make path
             // resolution pass through the link; either way only the link may go.
             link("outside", "tree/link");
         },
         [&] { EXPECT_TRUE(manager->deleteFolderTree(uriOf("tree/link/").get(), false)); },
         {"a.txt"}},
        {"deleting a link named without it",
         [&] {
             put("tree/a.txt", "a");
             link("outside", "tree/link");
         },
         [&] { EXPECT_TRUE(manager->deleteFolderTree(uriOf("tree/link").get(), false)); },
         {"a.txt"}},
        {"deleting a tree with a link inside",
         [&] {
             // Deleting the whole tree must remove the nested link without emptying what it points
             // at, which leaves "tree" empty.
             put("tree/old/sub/b.txt", "b");
             link("outside", "tree/old/sub/link");
         },
         [&] { EXPECT_TRUE(manager->deleteFolderTree(uriOf("tree/old/").get(), false)); },
         {}},
        {"merging into a target that holds a link the source has not",
         [&] {
             put("tree/new/a.txt", "a");
             put("tree/old/a.txt", "old");
             // The target's link has no counterpart in the merged source, and the expected tree
             // shows it removed along with the source folder.
             link("outside", "tree/old/link");
         },
         [&] { EXPECT_TRUE(manager->moveFolder(uriOf("tree/new/").get(), uriOf("tree/old/").get(), true)); },
         {"old/", "old/a.txt"}},
        {"merging a folder into a link of its name",
         [&] {
             put("tree/new/link/b.txt", "b");
             fs::create_directories(at("tree/old"));
             // The source's folder "link" would merge into the target's link of the same name and
             // put b.txt into "outside", so the move must fail and leave both sides as they were.
             link("outside", "tree/old/link");
         },
         [&] {
             EXPECT_THROW(manager->moveFolder(uriOf("tree/new/").get(), uriOf("tree/old/").get(), true), CFileError);
         },
         {"new/", "new/link/", "new/link/b.txt", "old/", "old/link@"}},
        {"moving onto a target that is a link",
         [&] {
             put("tree/new/a.txt", "a");
             // Here "old" itself is a link, so nothing may be moved into it.
             link("outside", "tree/old");
         },
         [&] {
             EXPECT_THROW(manager->moveFolder(uriOf("tree/new/").get(), uriOf("tree/old/").get(), true), CFileError);
         },
         {"new/", "new/a.txt", "old@"}},
        {"moving a source that is a link",
         [&] {
             fs::create_directories(at("tree"));
             // The source is a link; the move fails and the link stays where it was.
             link("outside", "tree/new");
         },
         [&] {
             EXPECT_THROW(manager->moveFolder(uriOf("tree/new/").get(), uriOf("tree/old/").get(), false), CFileError);
         },
         {"new@"}},
        {"moving a source with a link to a folder inside",
         [&] {
             put("tree/new/a.txt", "a");
             // The expected tree shows a.txt already copied into "old" when the link stops the
             // move, with the source left whole.
             link("outside", "tree/new/link");
         },
         [&] {
             EXPECT_THROW(manager->moveFolder(uriOf("tree/new/").get(), uriOf("tree/old/").get(), false), CFileError);
         },
         {"new/", "new/a.txt", "new/link@", "old/", "old/a.txt"}},
        {"the system's move over a folder that holds a link",
         [&] {
             put("tree/new/a.txt", "a");
             put("tree/old/sub/b.txt", "old");
             // With the third argument true the system's move leaves "old" holding only the
             // source's a.txt, so its nested link is gone but not what it pointed at.
             link("outside", "tree/old/sub/link");
         },
         [&] { get<ISystem>()->moveFolder(uriOf("tree/new/").get(), uriOf("tree/old/").get(), true); },
         {"old/", "old/a.txt"}},
        {"the system's move onto a link",
         [&] {
             put("tree/new/a.txt", "a");
             link("outside", "tree/old");
         },
         [&] {
             EXPECT_THROW(get<ISystem>()->moveFolder(uriOf("tree/new/").get(), uriOf("tree/old/").get(), true),
                          CFileError);
         },
         {"new/", "new/a.txt", "old@"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty root; remove_all removes links as links, so clearing the
        // previous case never touches a link's target.
        fs::remove_all(at(""));
        fs::create_directories(at(""));
        // A file and a nested folder in "outside" make deletion through a link visible at either
        // depth.
        put("outside/keep.txt", "keep");
        put("outside/deeper/keep.txt", "keep");
        c.layout();
        c.operation();
        // After every case "outside" must hold the same entries and keep.txt its content.
        EXPECT_EQ(treeOf("outside"), (std::vector<std::string>{"deeper/", "deeper/keep.txt", "keep.txt"}));
        EXPECT_EQ(contentOf("outside/keep.txt"), "keep");
        EXPECT_EQ(treeOf("tree"), c.tree);
    }
}

TEST_F(FolderLinks, ACursorDescribesALinkAsItself) {
    CPrivateObjFactoryScope scope;
    P<IFileSystemManager>& manager = get<IFileSystemManager>();
    put("outside/keep.txt", "keep");
    put("tree/a.txt", "a");
    fs::create_directory_symlink(at("outside"), at("tree/link"));
    // The cursor is expected to report the link by its own name and not as a folder, even though
    // it points at one.
    P<IFileObjectCursor> items = manager->getFolderCursor(uriOf("tree/").get(), String());
    std::vector<std::string> seen;
    while (items->moveNext())
        seen.push_back(items->getName().toUTF8() + (items->isFolder() ? "/" : ""));
    EXPECT_EQ(seen, (std::vector<std::string>{"a.txt", "link"}));
}

TEST_F(FolderLinks, ALoopOfLinksIsReportedWithTheFile) {
    CPrivateObjFactoryScope scope;
    // Each link points at the other; a.txt's link is made before b.txt exists, which
    // create_symlink allows.
    fs::create_symlink(at("b.txt"), at("a.txt"));
    fs::create_symlink(at("a.txt"), at("b.txt"));
    P<IURI> uri = uriOf("a.txt");
    try {
        openInStream(uri.get(), streamShareRead);
        ADD_FAILURE() << "no error";
    } catch (const CFileError& error) {
        String text;
        // The expected message names the file by the URI's own string form.
        uri->toString(text);
        EXPECT_EQ(error.getMessage().toUTF8(),
                  "The path of '" + text.toUTF8() + "' runs through a loop of symbolic links.");
    }
    EXPECT_THROW(get<IFileSystemManager>()->getFileObject(uri.get()), CFileError);
}
