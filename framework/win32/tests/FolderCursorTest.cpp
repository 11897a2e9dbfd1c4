/*
 * Tests CFileSystemFolderCursor, which walks one folder's direct entries, optionally filtered by a
 * wildcard pattern, and names each entry by a URI inside that folder. Folders appear with a
 * trailing slash. moveNext advances the cursor, and once past the end it keeps returning false.
 * getFolderCursor, setAttributes and the setters act only on the current item and refuse to act
 * before the first item or after the last. SetUp creates the same four entries for every test.
 */
#include "framework/win32/FolderCursor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/services/URI.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;
using namespace vexa::win32;
namespace fs = std::filesystem;

namespace {

std::string textOf(IURI* uri) {
    String text;
    uri->toString(text);
    return text.toUTF8();
}

class FolderCursorTest : public test::TempFilesTest {
protected:
    // The base SetUp runs first so that the temporary folder exists before files are put into it.
    void SetUp() override {
        TempFilesTest::SetUp();
        put("b.TXT", "bb");
        put("a.txt", "a");
        put("sub/inner.txt", "i");
        put("outside.txt", "");
    }
    P<IFileObjectCursor> cursorOf(const std::string& folder, const char16_t* pattern = u"") {
        return makeObject<CFileSystemFolderCursor>(uriOf(folder).get(), String(pattern));
    }
    // The names the cursor walks, each relative to the test's folder as its URI says.
    std::vector<std::string> walk(IFileObjectCursor* cursor) {
        std::vector<std::string> seen;
        // The results read "a.txt", so this base text ends at the folder's slash. Cutting its
        // length off leaves names relative to the test folder, which is why a subfolder cursor
        // yields "sub/inner.txt".
        std::string base = textOf(uriOf("").get());
        while (cursor->moveNext()) seen.push_back(textOf(cursor->getURI().get()).substr(base.size()));
        return seen;
    }
};

TEST_F(FolderCursorTest, PatternsMatchTheFoldersOwnNamesOnly) {
    struct Case {
        const char16_t* pattern;
        std::vector<std::string> items;
    } cases[] = {
        {u"", {"a.txt", "b.TXT", "outside.txt", "sub/"}},
        {u"*", {"a.txt", "b.TXT", "outside.txt", "sub/"}},
        {u"*.*", {"a.txt", "b.TXT", "outside.txt", "sub/"}},
        {u"*.txt", {"a.txt", "b.TXT", "outside.txt"}},
        {u"?.TXT", {"a.txt", "b.TXT"}},
        {u"s*", {"sub/"}},
        // A pattern cannot reach into another folder.
        {u"sub/*", {}},
        {u"../*", {}},
        {u"..", {}},
    };
    for (const Case& c : cases) {
        P<IFileObjectCursor> cursor = cursorOf("", c.pattern);
        EXPECT_EQ(walk(cursor.get()), c.items) << String(c.pattern).toUTF8();
    }
    // A folder that does not exist gives an empty walk rather than an error.
    EXPECT_TRUE(walk(cursorOf("missing/").get()).empty());
}

TEST_F(FolderCursorTest, ItemsAreNamedInsideTheFolderWithOrWithoutItsSlash) {
    // The folder URI has no trailing slash, yet its items are still named under "sub/".
    P<IFileObjectCursor> bare = makeObject<CFileSystemFolderCursor>(
        createURIFromString(String::fromUTF8("file://" + at("sub").string())).get(), String());
    EXPECT_EQ(walk(bare.get()), (std::vector<std::string>{"sub/inner.txt"}));
    EXPECT_EQ(walk(cursorOf("sub/").get()), (std::vector<std::string>{"sub/inner.txt"}));
}

TEST_F(FolderCursorTest, ItemsThatGoWhileTheFolderIsWalkedArePassedOver) {
    P<IFileObjectCursor> cursor = cursorOf("");
    ASSERT_TRUE(cursor->moveNext());
    EXPECT_EQ(cursor->getName().toUTF8(), "a.txt");
    // b.TXT, removed after the walk starts, is skipped. c.txt, created at the same point, is not
    // reported either.
    fs::remove(at("b.TXT"));
    put("c.txt", "new");
    ASSERT_TRUE(cursor->moveNext());
    EXPECT_EQ(cursor->getName().toUTF8(), "outside.txt");
    ASSERT_TRUE(cursor->moveNext());
    EXPECT_TRUE(cursor->isFolder());
    EXPECT_FALSE(cursor->moveNext());
    // After the end, moveNext keeps returning false.
    EXPECT_FALSE(cursor->moveNext());
}

TEST_F(FolderCursorTest, OnlyAFolderItemGivesACursor) {
    P<IFileObjectCursor> cursor = cursorOf("");
    // Before the first moveNext there is no current item, so there is nothing to open as a folder.
    EXPECT_THROW(cursor->getFolderCursor(), CError);
    ASSERT_TRUE(cursor->moveNext());
    try {
        cursor->getFolderCursor();
        ADD_FAILURE() << "a file gave a cursor";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toUTF8(), "The file object is not a folder.");
    }
    // Advances to the first folder item, which is "sub" in this tree.
    while (cursor->moveNext() && !cursor->isFolder()) {
    }
    EXPECT_EQ(walk(cursor->getFolderCursor().get()), (std::vector<std::string>{"sub/inner.txt"}));
}

TEST_F(FolderCursorTest, AttributesAreChangedOnTheCurrentItemOnly) {
    P<IFileObjectCursor> cursor = cursorOf("");
    // Before the first item the folder itself must not be touched.
    EXPECT_THROW(cursor->setAttributes(IFileObject::attributeReadOnly), CInvalidObjectStateError);
    ASSERT_TRUE(cursor->moveNext());
    cursor->setAttributes(IFileObject::attributeReadOnly);
    EXPECT_EQ(cursor->getAttributes(), IFileObject::attributeReadOnly);
    struct stat info {};
    ASSERT_EQ(::stat(at("a.txt").c_str(), &info), 0);
    // Read-only clears all three write bits (0222) of a.txt, while the folder keeps its owner
    // write bit (0200).
    EXPECT_EQ(info.st_mode & 0222, 0u);
    ASSERT_EQ(::stat(at("").c_str(), &info), 0);
    EXPECT_NE(info.st_mode & 0200, 0u);
    EXPECT_TRUE(cursor->getTypeName()->isNull());
    while (cursor->moveNext()) {
    }
    // Once the walk has passed its end, the setters refuse again.
    EXPECT_THROW(cursor->setCreationTime(0), CInvalidObjectStateError);
}

}  // namespace
