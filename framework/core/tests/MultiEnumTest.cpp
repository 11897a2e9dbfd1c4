/*
 * Tests CMultiEnum and CConstMultiEnum, which read a series of sub-enumerations one after another,
 * and CPartitionedBucket, which keeps objects in named partitions matched regardless of case. A
 * multi-enum accepts parts only until any enumeration method is first called, and its count is the
 * sum of the parts' counts, or -1 when any part reports -1. For the bucket, a null partition name
 * stands for every partition.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/core/Errors.h"
#include "framework/core/MultiEnum.h"

using namespace vexa;

namespace {

struct Letters {
    String texts[4] = {"A", "B", "C", "D"};
    // Raw pointers borrowed from the strings above, valid only while the Letters instance lives.
    IBase *a = texts[0].get(), *b = texts[1].get(), *c = texts[2].get(), *d = texts[3].get();
};

P<IArray> arrayOf(std::initializer_list<IBase*> items) {
    P<IArray> array;
    createObjectAs<CArray>(array);
    for (IBase* item : items) array->add(item);
    return array;
}

template <class E>
std::string drain(E* e) {
    // Concatenates every remaining element as UTF-8, consuming the enumeration.
    std::string text;
    while (e->hasMoreElements())
        text += String(P<IString>(interfaceCast<IString>(e->nextConstElement().get()))).toUTF8();
    return text;
}

class CUncounted : public CEmptyEnum {
public:
    // -1 is the count an enumeration reports when it cannot tell its size.
    int32_t getCount() override { return -1; }
};

}  // namespace

TEST(MultiEnum, ReadsItsSubEnumerationsInOrder) {
    Letters l;
    P<CMultiEnum> multi = createMultiEnum();
    multi->add(arrayOf({l.a, l.b})->createEnum().get());
    multi->add(arrayOf({})->createEnum().get());
    multi->add(arrayOf({l.c})->createEnum().get());
    // 2 + 0 + 1: the empty middle part adds nothing and is skipped while reading.
    EXPECT_EQ(multi->getCount(), 3);
    EXPECT_EQ(String(nextString(multi.get())), String("A"));
    EXPECT_EQ(drain(multi.get()), "BC");
    EXPECT_THROW(multi->nextElement(), CEndOfEnumError);
    EXPECT_THROW(multi->nextConstElement(), CEndOfEnumError);

    P<CMultiEnum> none = createMultiEnum();
    EXPECT_EQ(none->getCount(), 0);
    EXPECT_FALSE(none->hasMoreElements());
}

TEST(MultiEnum, CountIsUnknownWhenAnyPartCannotTell) {
    Letters l;
    // The uncounted part goes to each of the three positions in turn; it is empty, so reading
    // still gives A and B twice.
    for (int32_t where = 0; where < 3; ++where) {
        P<CConstMultiEnum> multi = createConstMultiEnum();
        for (int32_t i = 0; i < 3; ++i) {
            if (i == where)
                multi->add(makeObject<CUncounted>().get());
            else
                multi->add(arrayOf({l.a, l.b})->createConstEnum().get());
        }
        EXPECT_EQ(multi->getCount(), -1);
        EXPECT_EQ(drain(multi.get()), "ABAB");
    }
}

TEST(MultiEnum, AddAfterFirstUseIsRefused) {
    Letters l;
    P<CMultiEnum> multi = createMultiEnum();
    multi->add(arrayOf({l.a})->createEnum().get());
    // getCount counts as first use, so the next add throws.
    multi->getCount();
    try {
        multi->add(arrayOf({l.b})->createEnum().get());
        ADD_FAILURE();
    } catch (const CInvalidObjectStateError& error) {
        EXPECT_NE(error.getText().toUTF8().find("after one of its IEnum methods has been called"), std::string::npos);
    }
    EXPECT_EQ(drain(multi.get()), "A");

    P<CConstMultiEnum> read = createConstMultiEnum();
    // reset also counts as use, even before any part was added.
    read->reset();
    EXPECT_THROW(read->add(arrayOf({})->createConstEnum().get()), CInvalidObjectStateError);
}

TEST(MultiEnum, ResetDoesNotResetTheParts) {
    Letters l;
    P<CMultiEnum> multi = createMultiEnum();
    P<IEnum> first = arrayOf({l.a, l.b})->createEnum();
    multi->add(first.get());
    EXPECT_EQ(drain(multi.get()), "AB");
    multi->reset();
    // reset does not rewind the sub-enumerations, so the drained part stays exhausted.
    EXPECT_FALSE(multi->hasMoreElements());
}

TEST(PartitionedBucket, PartitionsIgnoreCaseAndNullMeansAll) {
    Letters l;
    CPartitionedBucket bucket;
    bucket.add(String("Fonts"), l.a);
    bucket.add(String("b"), l.b);
    bucket.add(String("b"), l.c);
    // Partition names match regardless of case.
    EXPECT_EQ(bucket.getCount(String("FONTS")), 1);
    EXPECT_EQ(bucket.getCount(String(null)), 3);
    EXPECT_EQ(bucket.getCount(String("absent")), 0);
    EXPECT_FALSE(bucket.contains(String("fonts"), l.b));
    EXPECT_TRUE(bucket.contains(String(null), l.b));
    EXPECT_EQ(drain(bucket.createEnum(String("B")).get()), "BC");
    // Only the length is checked, leaving the order across partitions open.
    std::string all = drain(bucket.createConstEnum(String(null)).get());
    EXPECT_EQ(all.size(), 3u);
    EXPECT_FALSE(bucket.createEnum(String("absent"))->hasMoreElements());
}

TEST(PartitionedBucket, RemoveEmptyAndClear) {
    Letters l;
    CPartitionedBucket bucket;
    EXPECT_TRUE(bucket.isEmpty(String(null)));
    bucket.add(String("a"), l.a);
    bucket.add(String("b"), l.a);
    bucket.add(String("b"), l.b);
    EXPECT_FALSE(bucket.remove(String("absent"), l.a));
    // With a null name, l.a is removed from both partitions it was in.
    EXPECT_TRUE(bucket.remove(String(null), l.a));  // from every partition
    EXPECT_EQ(bucket.getCount(String(null)), 1);
    EXPECT_TRUE(bucket.isEmpty(String("a")));  // the partition stays, empty
    EXPECT_FALSE(bucket.isEmpty(String(null)));

    bucket.add(String("a"), l.c);
    bucket.add(String("a"), l.d);
    // removeAll takes its objects from an enumeration; with a null name, B and C go from every
    // partition and D remains.
    bucket.removeAll(String(null), arrayOf({l.b, l.c})->createEnum().get());
    EXPECT_EQ(drain(bucket.createEnum(String(null)).get()), "D");

    bucket.clear(String(null));
    EXPECT_EQ(bucket.getCount(String("a")), 0);
    EXPECT_TRUE(bucket.isEmpty(String(null)));
}
