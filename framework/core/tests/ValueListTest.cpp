/*
 * Tests CValueList, a name-to-value map that is case-insensitive by default and case-sensitive
 * when constructed with true. The tests cover how names keep their first spelling, how the typed
 * getters convert boxed numbers but fall back to the default for strings and booleans, and how
 * arrays of value lists are read. They also cover hash-bucket growth, the order of the name
 * enumeration and its snapshot behaviour, and clone and assign. namesOf gathers the names in the
 * order the enumeration yields them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/Number.h"
#include "framework/core/ValueList.h"

using namespace vexa;

namespace {

// Reads names through the public enumeration, so the order checked is exactly what callers see.
std::vector<std::string> namesOf(IValueList* list) {
    std::vector<std::string> names;
    P<IConstEnum> e = list->createNameEnum();
    while (e->hasMoreElements()) names.push_back(String(enumNextString(e.get())).toUTF8());
    return names;
}

}  // namespace

TEST(ValueList, CaseInsensitiveNamesKeepTheirFirstSpelling) {
    CValueList list;
    // setInt returns true for a new name and false when it replaces the value of an existing name,
    // whatever its case.
    EXPECT_TRUE(list.setInt(String("Width"), 1));
    EXPECT_EQ(list.getInt(String("WIDTH"), 0), 1);
    EXPECT_FALSE(list.setInt(String("WIDTH"), 2));
    EXPECT_EQ(list.getInt(String("width"), 0), 2);
    // The replacement under "WIDTH" keeps the stored spelling "Width".
    EXPECT_EQ(namesOf(&list), std::vector<std::string>{"Width"});

    // In a case-sensitive list "a" and "A" are two entries.
    CValueList exact(true);
    exact.setInt(String("a"), 1);
    exact.setInt(String("A"), 2);
    EXPECT_EQ(exact.getCount(), 2);
    EXPECT_EQ(exact.getInt(String("a"), 0), 1);
}

TEST(ValueList, TypedGettersConvertBoxesButNeverParseStrings) {
    CValueList list;
    list.setDouble(String("d"), -2.75);
    list.setInt64(String("big"), 0x100000005LL);
    list.setFloat(String("f"), 1.5f);
    list.setBool(String("b"), true);
    list.set(String("s"), String("12").get());
    list.set(String("huge"), makeObject<CDouble>(1e30).get());

    struct Row {
        const char* name;
        int32_t asInt;
        int64_t asInt64;
        double asDouble;
    };
    // Doubles truncate toward zero (-2.75 gives -2). An int64 read as int32 keeps its low 32 bits
    // (0x100000005 gives 5). 1e30 clamps to the largest int32 or int64. Strings, booleans and
    // missing names give the default -1, so "12" is never parsed.
    for (const Row& row : {Row{"d", -2, -2, -2.75}, Row{"big", 5, 0x100000005LL, 4294967301.0}, Row{"f", 1, 1, 1.5},
                           Row{"s", -1, -1, -1}, Row{"b", -1, -1, -1}, Row{"none", -1, -1, -1},
                           Row{"huge", INT32_MAX, INT64_MAX, 1e30}}) {
        EXPECT_EQ(list.getInt(String(row.name), -1), row.asInt) << row.name;
        EXPECT_EQ(list.getInt64(String(row.name), -1), row.asInt64) << row.name;
        EXPECT_EQ(list.getDouble(String(row.name), -1), row.asDouble) << row.name;
    }
    EXPECT_EQ(list.getFloat(String("d"), 0), -2.75f);
    EXPECT_TRUE(list.getBool(String("b"), false));
    // A double is not read as a bool: the default true comes back.
    EXPECT_TRUE(list.getBool(String("d"), true));

    EXPECT_EQ(list.getString(String("s"), String("x")), String("12"));
    EXPECT_EQ(list.getString(String("b"), String("x")), String("x"));
    EXPECT_EQ(list.getString(String("none"), String("x")), String("x"));
    // A stored null string counts as absent for getString and yields the default.
    list.set(String("null"), String(null).get());
    EXPECT_EQ(list.getString(String("null"), String("x")), String("x"));
    // Without a default, getString gives a null string, not an empty one.
    EXPECT_TRUE(list.getString(String("none"))->isNull());
}

TEST(ValueList, ValueListsAsArrays) {
    CValueList list;
    // A missing name gives an empty array, not null, so callers can loop without checking.
    EXPECT_EQ(list.getValueLists(String("absent"))->getCount(), 0);

    P<IArray> lists;
    createObjectAs<CArray>(lists);
    P<IValueList> inner;
    createObjectAs<CValueList>(inner);
    lists->add(inner.get());
    lists->add(nullptr);
    lists->add(String("not a list").get());
    list.setValueLists(String("children"), lists.get());
    P<IArray> read = list.getValueLists(String("children"));
    // Every element keeps its slot. The null and the string read back as null, and the real list
    // comes back as the same object.
    ASSERT_EQ(read->getCount(), 3);
    EXPECT_EQ(read->get(0), static_cast<IBase*>(inner.get()));
    EXPECT_EQ(read->get(1), nullptr);
    EXPECT_EQ(read->get(2), nullptr);

    P<IArray> wrong;
    createObjectAs<CArray>(wrong);
    wrong->add(makeObject<CInt>(1).get());
    list.set(String("wrong"), wrong.get());
    // This array holds a boxed int, and reading it as value lists throws CCastError.
    EXPECT_THROW(list.getValueLists(String("wrong")), CCastError);
    // "children" holds an array, not a list, so getValueList returns the given default, here
    // `inner`.
    EXPECT_EQ(list.getValueList(String("children"), inner).get(), inner.get());
}

// No buckets exist until the first insert, which makes 10. The eighth entry doubles them to 20 and
// the sixteenth doubles them to 40.
TEST(ValueList, BucketsGrowAtTheLoadFactor) {
    CValueList list(true);
    EXPECT_EQ(list.getBucketCount(), 0);
    list.setInt(String("k1"), 1);
    EXPECT_EQ(list.getBucketCount(), 10);
    for (int32_t i = 2; i <= 7; ++i) list.setInt(String("k") + intToString(i), i);
    EXPECT_EQ(list.getBucketCount(), 10);
    list.setInt(String("k8"), 8);
    EXPECT_EQ(list.getBucketCount(), 20);
    for (int32_t i = 9; i <= 16; ++i) list.setInt(String("k") + intToString(i), i);
    EXPECT_EQ(list.getBucketCount(), 40);

    EXPECT_FALSE(list.remove(String("absent")));
    EXPECT_TRUE(list.remove(String("k3")));
    // Removing never shrinks the table. Only clear frees it, back to 0, and the next insert starts
    // again at 10.
    EXPECT_EQ(list.getBucketCount(), 40);
    list.clear();
    EXPECT_EQ(list.getBucketCount(), 0);
    list.setInt(String("again"), 1);
    EXPECT_EQ(list.getBucketCount(), 10);
    EXPECT_EQ(list.getInt(String("again"), 0), 1);
}

// Buckets are walked in order and each bucket lists its newest entry first. "b" (98) falls in
// bucket 8, so the order is k, a, then b.
TEST(ValueList, NamesOfOneBucketComeNewestFirst) {
    // "a" (hash 97) and "k" (hash 107) share bucket 7 of ten.
    CValueList list(true);
    list.setInt(String("a"), 1);
    list.setInt(String("b"), 2);
    list.setInt(String("k"), 3);
    EXPECT_EQ(namesOf(&list), (std::vector<std::string>{"k", "a", "b"}));

    P<IConstEnum> e = list.createNameEnum();
    // The enumeration does not know its length in advance and reports -1, even when empty.
    EXPECT_EQ(e->getCount(), -1);
    CValueList empty;
    P<IConstEnum> none = empty.createNameEnum();
    EXPECT_FALSE(none->hasMoreElements());
    EXPECT_EQ(none->getCount(), -1);
    // Reading past the end throws CEndOfEnumError rather than returning null.
    EXPECT_THROW(none->nextConstElement(), CEndOfEnumError);
}

// A name enumeration reads the names as they were when it started, and stays
// valid after its list is gone.
TEST(ValueList, NameEnumerationSurvivesChangesAndItsList) {
    P<IConstEnum> e;
    {
        P<CValueList> list = makeObject<CValueList>(true);
        for (int32_t i = 0; i < 5; ++i) list->setInt(String("n") + intToString(i), i);
        e = list->createNameEnum();
        e->nextConstElement();
        for (int32_t i = 5; i < 50; ++i) list->setInt(String("n") + intToString(i), i);  // rehashes
    }
    int32_t rest = 0;
    while (e->hasMoreElements()) {
        e->nextConstElement();
        ++rest;
    }
    // One of the five names was taken before the 45 additions, so four remain. The additions are
    // not seen.
    EXPECT_EQ(rest, 4);
    e->reset();
    rest = 0;
    while (e->hasMoreElements()) {
        e->nextConstElement();
        ++rest;
    }
    // reset reads the names afresh, now all 50.
    EXPECT_EQ(rest, 50);
}

TEST(ValueList, CloneAndAssignShareTheValues) {
    CValueList list;
    P<CInt> box = makeObject<CInt>(4);
    list.set(String("Box"), box.get());
    list.setBool(String("flag"), true);
    // The clone stays case-insensitive and holds the very same box object, not a copy of it.
    P<IValueList> copy = list.clone();
    EXPECT_FALSE(copy->isCaseSensitive());
    EXPECT_EQ(copy->get(String("BOX")).get(), static_cast<IBase*>(box.get()));
    std::vector<std::string> names = namesOf(copy.get());
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"Box", "flag"}));

    CValueList exact(true);
    exact.setInt(String("x"), 1);
    // assign takes over the source's case-sensitivity and replaces the old entries, so "x" is gone
    // and "FLAG" finds "flag".
    exact.assign(&list);
    EXPECT_FALSE(exact.isCaseSensitive());
    EXPECT_FALSE(exact.contains(String("x")));
    EXPECT_TRUE(exact.contains(String("FLAG")));

    // Assigning a list to itself must keep its two entries.
    list.assign(&list);
    EXPECT_EQ(list.getCount(), 2);
}
