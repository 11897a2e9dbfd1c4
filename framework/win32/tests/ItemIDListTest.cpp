/*
 * Checks the item ID list wrapper from several sides: conversion to and from shellid URIs, refusal
 * of bad input, editing and splitting, and the mapping of shell URIs onto file URIs. The helpers
 * in the anonymous namespace build raw lists in the platform's layout. In that layout each item is
 * a little-endian 16-bit count that includes its own two bytes, and a zero count ends the list.
 * itemsOf walks a wrapper back into per-item data, so every result compares as plain vectors of
 * bytes.
 */
#include "framework/win32/ItemIDList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/win32/tests/SystemTestSupport.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

using Items = std::vector<std::vector<BYTE>>;

// A raw list of items with the given data, ended by the terminator.
std::vector<BYTE> rawList(const Items& items) {
    std::vector<BYTE> bytes;
    for (const auto& item : items) {
        // The count covers its own two bytes, so an item of 3 data bytes gets 5, written low byte
        // first as 05 00.
        const size_t count = item.size() + 2;
        bytes.push_back(BYTE(count & 0xFF));
        bytes.push_back(BYTE(count >> 8));
        bytes.insert(bytes.end(), item.begin(), item.end());
    }
    // A zero count ends the list; an empty Items gives just these two bytes.
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Only reinterprets the bytes, so the pointer is good only while the vector lives unchanged.
LPCITEMIDLIST asList(const std::vector<BYTE>& bytes) {
    return reinterpret_cast<LPCITEMIDLIST>(bytes.data());
}

P<CItemIDList> listOf(const Items& items) {
    const std::vector<BYTE> raw = rawList(items);
    return makeObject<CItemIDList>(asList(raw), true);
}

// The data of each item, as the list walks them.
Items itemsOf(const CItemIDList& list) {
    Items items;
    // The walk ends when nextItem gives null; a null list yields nothing because get() is then
    // null.
    for (LPCITEMIDLIST item = list.get(); item; item = list.nextItem(item)) {
        const BYTE* at = reinterpret_cast<const BYTE*>(item);
        USHORT count;
        // memcpy reads the count whatever the item's alignment; the data runs from at+2 to
        // at+count, so a count of 4 gives 2 bytes.
        std::memcpy(&count, at, 2);
        items.emplace_back(at + 2, at + count);
    }
    return items;
}

std::string textOf(IURI* uri) {
    String text;
    return uri->toString(text).toUTF8();
}

P<CItemIDList> fromText(const std::string& text) {
    return itemIDListFromURI(createURIFromString(String::fromUTF8(text)).get());
}

}  // namespace

// Each item is its bytes as two-digit lower-case hex, and items are joined by slashes. A folder
// adds a trailing slash, and an empty item leaves two slashes side by side. An empty list is the
// root whatever the folder flag.
TEST(ItemIDList, ShellURIsSpellTheItemsInLowerCaseHexadecimal) {
    struct Case {
        Items items;
        bool folder;
        const char* text;
    } cases[] = {
        {{}, false, "shellid:/"},
        {{}, true, "shellid:/"},
        {{{0x41}}, false, "shellid:/41"},
        {{{0x41}, {0x42, 0xC3}}, true, "shellid:/41/42c3/"},
        {{{0xFF}, {}, {0x00}}, false, "shellid:/ff//00"},
    };
    for (const Case& c : cases) {
        P<CItemIDList> list = listOf(c.items);
        EXPECT_EQ(textOf(itemIDListToURI(list.get(), c.folder).get()), c.text);
        // Back again, byte for byte.
        EXPECT_EQ(itemsOf(*fromText(c.text)), c.items) << c.text;
    }
    // A default-constructed list is null rather than empty, yet it still maps to the root.
    P<CItemIDList> null = makeObject<CItemIDList>();
    EXPECT_EQ(textOf(itemIDListToURI(null.get(), true).get()), "shellid:/");
}

// Reading is looser than writing: upper-case digits and scheme are accepted, a trailing slash adds
// no item, and "abc" gives the single byte 0xAB.
TEST(ItemIDList, ShellURIsAreReadWithTheirOddities) {
    struct Case {
        const char* text;
        Items items;
    } cases[] = {
        {"shellid:/", {}},          {"shellid:/AB", {{0xAB}}},
        {"shellid:/ab", {{0xAB}}},  {"shellid:/abc", {{0xAB}}},  // a last unpaired digit is ignored
        {"shellid:/ab/", {{0xAB}}}, {"shellid:/ab//cd", {{0xAB}, {}, {0xCD}}},
        {"SHELLID:/01", {{0x01}}},
    };
    for (const Case& c : cases) {
        P<CItemIDList> list = fromText(c.text);
        // Every parsed URI gives a real list, even the root, which is empty rather than null.
        EXPECT_FALSE(list->isNull()) << c.text;
        EXPECT_EQ(itemsOf(*list), c.items) << c.text;
    }
    EXPECT_TRUE(fromText("shellid:/")->isEmpty());
}

TEST(ItemIDList, BadShellURIsAreRefused) {
    // A path without its leading slash is a format error; another scheme, or a null URI, is not
    // supported.
    EXPECT_THROW(fromText("shellid:ab"), CURIFormatError);
    EXPECT_THROW(fromText("file:///tmp/a"), CURITypeNotSupportedError);
    EXPECT_THROW(itemIDListFromURI(nullptr), CURITypeNotSupportedError);
    try {
        fromText("shellid:/4g");
        ADD_FAILURE() << "a digit that is not hexadecimal";
    } catch (const CParseError& error) {
        EXPECT_EQ(error.getMessage(), String("Error parsing hex data."));
    }
    // The 16-bit count holds 65,535 bytes, its own two among them.
    const std::string largest(2 * CItemIDList::largestItemData, 'a');
    EXPECT_EQ(itemsOf(*fromText("shellid:/" + largest)).at(0).size(), 65533u);
    // One byte more would overflow the count, and it is refused even when the oversized item sits
    // between valid ones.
    EXPECT_THROW(fromText("shellid:/" + largest + "aa"), CURIFormatError);
    EXPECT_THROW(fromText("shellid:/01/" + largest + "aa/02"), CURIFormatError);
}

// Counts of 0 or 1 cannot move past the count itself, so appendItem refuses them, and null too,
// leaving the list as it was.
TEST(ItemIDList, ItemsWithCountsBelowTwoEndOrAreRefused) {
    P<CItemIDList> list = listOf({{1}});
    for (USHORT count : {0, 1}) {
        const BYTE item[4] = {BYTE(count), 0, 7, 7};
        EXPECT_THROW(list->appendItem(reinterpret_cast<LPCITEMIDLIST>(item)), CInvalidArgError) << count;
        EXPECT_EQ(itemsOf(*list), Items{{1}}) << "the list stays as it was";
    }
    EXPECT_THROW(list->appendItem(nullptr), CInvalidArgError);

    // A raw list whose second count is 1 ends there: it is never walked by
    // a count that cannot move on.
    const std::vector<BYTE> broken = {3, 0, 0x41, 1, 0, 9, 9, 0, 0};
    P<CItemIDList> copy = makeObject<CItemIDList>(asList(broken), true);
    EXPECT_EQ(itemsOf(*copy), Items{{0x41}});
    // Only the kept item's 3 bytes are counted; the terminator is not.
    EXPECT_EQ(copy->getItemsSize(), 3u);
}

TEST(ItemIDList, AppendRemoveAndSplit) {
    // Null and empty differ: a default list has no items, yet isEmpty is false, and removeLast
    // reports false and leaves it null.
    P<CItemIDList> list = makeObject<CItemIDList>();
    EXPECT_TRUE(list->isNull());
    EXPECT_FALSE(list->isEmpty());
    EXPECT_EQ(list->get(), nullptr);
    EXPECT_FALSE(list->removeLast());
    EXPECT_TRUE(list->isNull()) << "a null list stays null";

    const std::vector<BYTE> one = rawList({{1, 2}});
    // Appending to a null list gives it its first item.
    list->appendItem(asList(one));
    list->append(*listOf({{3}, {4, 4}}));
    // Appending a list to itself doubles it: three items become six.
    list->append(*list);
    EXPECT_EQ(itemsOf(*list), (Items{{1, 2}, {3}, {4, 4}, {1, 2}, {3}, {4, 4}}));
    EXPECT_TRUE(list->removeLast());
    EXPECT_EQ(itemsOf(*list), (Items{{1, 2}, {3}, {4, 4}, {1, 2}, {3}}));

    // split puts the last item in child and the rest in parent. An empty list gives no parent, and
    // a one-item list gives an empty, non-null parent.
    struct Case {
        Items items;
        bool nullParent;
        Items parent, child;
    } cases[] = {
        {{}, true, {}, {}},
        {{{7}}, false, {}, {{7}}},
        {{{7}, {8, 8}, {9}}, false, {{7}, {8, 8}}, {{9}}},
    };
    for (const Case& c : cases) {
        P<CItemIDList> parent, child;
        listOf(c.items)->split(parent, child);
        ASSERT_EQ(parent == nullptr, c.nullParent) << c.items.size();
        if (parent) {
            EXPECT_FALSE(parent->isNull());
            EXPECT_EQ(itemsOf(*parent), c.parent);
        }
        // child is set even for an empty list, where it holds no items.
        EXPECT_EQ(itemsOf(*child), c.child);
    }

    P<CItemIDList> single = listOf({{5}});
    // Removing the only item leaves an empty list, not a null one, and a second removeLast then
    // fails.
    EXPECT_TRUE(single->removeLast());
    EXPECT_TRUE(single->isEmpty());
    EXPECT_FALSE(single->removeLast());
    single->assign(nullptr);
    EXPECT_TRUE(single->isNull());
}

class ItemIDListFiles : public test::SystemTest {};

TEST_F(ItemIDListFiles, ShellURIsBecomeFileURIs) {
    CPrivateObjFactoryScope scope;
    std::filesystem::create_directories(home() / "Desktop");
    // The desktop is found through the user-dirs file under the fixture's config folder, which
    // names $HOME/Desktop.
    std::ofstream(folder / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";
    // The desktop is a folder whatever the URI says.
    const std::string desktop = textOf(toFileURI(createURIFromString(String("shellid:/")).get()).get());
    EXPECT_EQ(desktop, fileURI(home() / "Desktop", true));

    P<IURI> file = createURIFromString(String::fromUTF8(fileURI(home() / "a.txt")));
    // A file URI comes back as the very same object, compared by pointer.
    EXPECT_EQ(toFileURI(file.get()).get(), file.get()) << "a file URI is its own answer";
    // Schemes other than shellid and file are refused.
    EXPECT_THROW(toFileURI(createURIFromString(String("http://h/a")).get()), CURITypeNotSupportedError);
    // The computer folder stands for the mount roots and has no path of its own.
    try {
        toFileURI(createURIFromString(String("shellid:/2f636f6d7075746572/")).get());
        ADD_FAILURE() << "the computer folder has no path";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage(), String("The ITEMIDLIST does not refer to a path."));
    }
}
