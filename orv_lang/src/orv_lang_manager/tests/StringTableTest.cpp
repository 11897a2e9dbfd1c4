/*
 * Tests the string table's key hash, its iteration order and its growth. Each test fills a table
 * through add, which hashes the key with hashOf itself, and reads it back with keysInOrder, so the
 * expected key lists are exactly the order the table's iterator yields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orv_lang/src/orv_lang_manager/StringTable.h"

using orv_lang::CStringTable;
using vexa::String;

namespace {

// Walks the table with its own begin/end iterators, so the vector shows the visit order,
// duplicates included.
std::vector<std::string> keysInOrder(const CStringTable& table) {
    std::vector<std::string> keys;
    for (const CStringTable::Entry& entry : table) keys.push_back(entry.key.toUTF8());
    return keys;
}

void add(CStringTable& table, const char* key) {
    String text = String::fromUTF8(key);
    // Only the key varies; every entry gets the same three other strings.
    table.add(CStringTable::hashOf(text), text, String("t"), String("d"), String(""));
}

}  // namespace

TEST(StringTable, HashOfKeys) {
    struct Case {
        const char16_t* key;
        int32_t hash;
    } cases[] = {
        {u"", 0},
        {u"a", 97},
        {u"ab", 3323},
        // Long enough for the sign bit: the shift copies it.
        {u"plv.CParlavoFrame.menu.file.open", -1739906131},
        {u"Grüße €", 848986254},
    };
    for (const Case& c : cases) EXPECT_EQ(CStringTable::hashOf(String(c.key)), c.hash) << String(c.key);
}

TEST(StringTable, IteratesByBucketNewestFirstAndKeepsDuplicates) {
    CStringTable table;
    EXPECT_EQ(table.begin(), table.end());
    // Buckets 97, 323, 97 and 165 of 1000.
    for (const char* key : {"a", "ab", "a", "plv.CParlavoFrame.menu.file.open"}) add(table, key);
    EXPECT_EQ(table.getCount(), 4);
    // Following the bucket comment above, the expected order is ascending bucket: both "a" entries
    // (97), then the long key (165), then "ab" (323).
    EXPECT_EQ(keysInOrder(table), (std::vector<std::string>{"a", "a", "plv.CParlavoFrame.menu.file.open", "ab"}));
    EXPECT_EQ(table.begin()->flags, 0u);
}

TEST(StringTable, GrowsPastFourFifthsAndClearsToItsSize) {
    CStringTable table;
    // 800 entries are exactly four fifths of 1000 buckets and do not grow the table; the 801st
    // does, doubling it to 2000.
    for (int i = 0; i < 800; ++i) add(table, ("key" + std::to_string(i)).c_str());
    EXPECT_EQ(table.getBucketCount(), 1000);
    add(table, "key800");
    EXPECT_EQ(table.getBucketCount(), 2000);
    EXPECT_EQ(table.getCount(), 801);
    EXPECT_EQ(keysInOrder(table).size(), 801u);
    table.clear();
    EXPECT_EQ(table.getCount(), 0);
    EXPECT_EQ(table.getBucketCount(), 2000);
    EXPECT_EQ(table.begin(), table.end());
}
