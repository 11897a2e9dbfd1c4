/*
 * Tests the array containers and their enumerations through IArray, IConstArray and TSimpleArray.
 * String objects serve as elements so that order, identity and sorting can all be checked. Helpers
 * build arrays from pointer lists, render them as comma-separated letters, and read reference
 * counts to see when elements are held or released. Several tests feed an array its own
 * enumeration or the array itself. An enumeration that reports no count checks that insertAll
 * gives the same result when the size is unknown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Errors.h"

using namespace vexa;

namespace {

// Elements are strings so that they both have identity and sort.
struct Letters {
    // The strings own the objects, and the raw pointers below borrow them for as long as the
    // struct lives.
    String texts[6] = {"A", "B", "C", "D", "X", "Y"};
    IBase *a = texts[0].get(), *b = texts[1].get(), *c = texts[2].get(), *d = texts[3].get(), *x = texts[4].get(),
          *y = texts[5].get();
};

int32_t refs(IBase* object) {
    // The tests compare counts before and after an operation, never against fixed numbers, because
    // other holders may exist.
    return dynamic_cast<CReferencable*>(object)->getRefCount();
}

P<IArray> arrayOf(std::initializer_list<IBase*> items, int32_t growStep = 10) {
    P<IArray> array;
    // growStep is passed on to CArray. The default of 10 matches the capacity step seen in the
    // SimpleArray tests.
    createObjectAs<CArray>(array, growStep);
    for (IBase* item : items) array->add(item);
    return array;
}

// "A,B,-" with "-" for a null element.
std::string textOf(IArray* array) {
    std::string text;
    for (int32_t i = 0; i < array->getCount(); ++i) {
        if (i) text += ",";
        auto* s = interfaceCast<IString>(array->get(i));
        text += s ? String(s).toUTF8() : "-";
    }
    return text;
}

// Joins string elements without separators, uses "-" for anything else, and exhausts the
// enumeration.
std::string drain(IEnum* e) {
    std::string text;
    while (e->hasMoreElements()) {
        auto* s = interfaceCast<IString>(e->nextElement().get());
        text += s ? String(s).toUTF8() : "-";
    }
    return text;
}

// An enumeration that cannot tell its count.
class CUncountedEnum : public CObject, public IEnum {
public:
    explicit CUncountedEnum(std::vector<IBase*> items) : items(std::move(items)) {}
    bool hasMoreElements() override { return next < items.size(); }
    // -1 tells consumers the length is unknown, so they must read until hasMoreElements is false.
    int32_t getCount() override { return -1; }
    PC<IBase> nextConstElement() override { return nextElement(); }
    P<IBase> nextElement() override {
        if (next >= items.size()) throw CEndOfEnumError(this);
        return P<IBase>(items[next++]);
    }
    void reset() override { next = 0; }

private:
    std::vector<IBase*> items;
    size_t next = 0;
};

}  // namespace

TEST(SimpleArray, GrowsByItsStepNeverByDoubling) {
    struct Row {
        int32_t growStep;
        int32_t appends;
        std::vector<int32_t> capacities;  // after each reallocation
    };
    // Each row lists the capacity after every change. A step of 0 or -5 behaves as 10, so 11
    // appends give 10 then 20. A step of 3 with 7 appends gives 3, 6, 9, with no doubling.
    for (const Row& row :
         {Row{0, 11, {10, 20}}, Row{-5, 11, {10, 20}}, Row{3, 7, {3, 6, 9}}, Row{10, 25, {10, 20, 30}}}) {
        TSimpleArray<P<IBase>> array(row.growStep);
        std::vector<int32_t> seen;
        for (int32_t i = 0; i < row.appends; ++i) {
            array.append(nullptr);
            if (seen.empty() || seen.back() != array.getCapacity()) seen.push_back(array.getCapacity());
        }
        EXPECT_EQ(seen, row.capacities) << "grow step " << row.growStep;
    }
}

TEST(SimpleArray, SetCountClearAndCompactKeepOrFreeTheStorage) {
    String a("A");
    TSimpleArray<P<IBase>> array;
    array.setCount(5);
    EXPECT_EQ(array.getCount(), 5);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(array[i].get(), nullptr);
    array[2] = a.get();
    int32_t before = refs(a.get());
    // Shrinking releases the dropped element's reference but keeps the allocated capacity; compact
    // is what frees the storage.
    array.setCount(0);
    EXPECT_EQ(refs(a.get()), before - 1);
    EXPECT_EQ(array.getCapacity(), 10);
    array.compact();
    EXPECT_EQ(array.getCapacity(), 0);
    EXPECT_EQ(array.getData(), nullptr);
}

TEST(Array, InsertMoveAndInsertUnique) {
    Letters l;
    P<IArray> array = arrayOf({l.a, l.b});
    // An index of -1 appends, and 0 inserts at the front.
    array->insert(-1, l.c);
    array->insert(0, l.d);
    EXPECT_EQ(textOf(array.get()), "D,A,B,C");

    struct Row {
        int32_t to, from;
        const char* result;
    };
    // to names a slot in the array as it was before the move, so the element lands before the
    // element that was there. From 0 to 3 puts A before D, giving B,C,A,D. A to of 4 on four
    // elements puts the element at the end.
    for (const Row& row : {Row{3, 0, "B,C,A,D"}, Row{0, 3, "D,A,B,C"}, Row{1, 0, "A,B,C,D"}, Row{4, 1, "A,C,D,B"},
                           Row{2, 2, "A,B,C,D"}}) {
        P<IArray> moved = arrayOf({l.a, l.b, l.c, l.d});
        moved->move(row.to, row.from);
        EXPECT_EQ(textOf(moved.get()), row.result) << row.to << " " << row.from;
    }

    P<IArray> unique = arrayOf({l.x, l.b, l.c});
    // X is already present, so insertUnique moves it to the end instead of adding a second copy.
    unique->insertUnique(-1, l.x);
    EXPECT_EQ(textOf(unique.get()), "B,C,X");
    unique->insertUnique(0, l.y);
    EXPECT_EQ(textOf(unique.get()), "Y,B,C,X");

    P<IArray> before = arrayOf({l.a, l.b});
    before->insertBefore(l.b, l.x);
    before->insertBefore(l.d, l.y);  // absent: at the end
    EXPECT_EQ(textOf(before.get()), "A,X,B,Y");
}

TEST(Array, InsertAllTakesEveryElementInOrder) {
    Letters l;
    P<IEnum> counted = arrayOf({l.x, l.y})->createEnum();
    P<IEnum> uncounted = makeObject<CUncountedEnum>(std::vector<IBase*>{l.x, l.y});
    for (IEnum* e : {counted.get(), uncounted.get()}) {
        P<IArray> array = arrayOf({l.a, l.b, l.c});
        // The counted and the uncounted enumerations must insert the same two elements at index 1.
        array->insertAll(1, e);
        EXPECT_EQ(textOf(array.get()), "A,X,Y,B,C") << "count " << e->getCount();
    }
    P<IArray> array = arrayOf({l.a});
    array->addAll(arrayOf({l.b, l.c}).get());
    array->insertAllBefore(l.a, arrayOf({l.x}).get());
    EXPECT_EQ(textOf(array.get()), "X,A,B,C");
}

// The elements are read before the array makes room for them, so an array
// can take in its own elements.
TEST(Array, InsertAllFromTheSameArray) {
    Letters l;
    P<IArray> fromEnum = arrayOf({l.a, l.b, l.c});
    fromEnum->insertAll(1, fromEnum->createEnum().get());
    EXPECT_EQ(textOf(fromEnum.get()), "A,A,B,C,B,C");

    P<IArray> fromArray = arrayOf({l.a, l.b, l.c});
    fromArray->insertAll(1, fromArray.get());
    EXPECT_EQ(textOf(fromArray.get()), "A,A,B,C,B,C");

    P<IArray> appended = arrayOf({l.a, l.b});
    // The reverse enumeration over two elements adds B and then A, giving four elements without
    // rereading the ones just appended.
    appended->addAll(appended->createReverseEnum().get());
    EXPECT_EQ(textOf(appended.get()), "A,B,B,A");
}

TEST(Array, RemoveTakesFirstOccurrences) {
    Letters l;
    P<IArray> array = arrayOf({l.x, l.y, l.x});
    // Only the first X is removed; the later one stays.
    EXPECT_TRUE(array->remove(l.x));
    EXPECT_EQ(textOf(array.get()), "Y,X");
    EXPECT_FALSE(arrayOf({})->remove(l.x));

    P<IArray> many = arrayOf({l.a, l.b, l.a, l.c, l.a, nullptr});
    // Each argument element removes one first occurrence. The two As remove two of the three As, C
    // removes its one, D is absent and ignored, and null removes the trailing null, leaving B,A.
    many->removeAll(arrayOf({l.a, l.c, l.a, l.d, nullptr}).get());
    EXPECT_EQ(textOf(many.get()), "B,A");

    // An enumeration over the array itself removes every element.
    P<IArray> self = arrayOf({l.a, l.b, l.c});
    self->removeAll(self->createEnum().get());
    EXPECT_EQ(self->getCount(), 0);

    P<IArray> byIndex = arrayOf({l.a, l.b, l.c});
    byIndex->removeAt(1);
    EXPECT_EQ(textOf(byIndex.get()), "A,C");
}

TEST(Array, SetReleasesTheOldElementAfterTakingTheNew) {
    String a("A");
    P<IArray> array = arrayOf({a.get()});
    int32_t held = refs(a.get());
    // Setting the element already in the slot leaves the count unchanged. That requires the new
    // reference to be taken before the old one is released.
    array->set(0, a.get());
    EXPECT_EQ(refs(a.get()), held);
    array->set(0, nullptr);
    EXPECT_EQ(refs(a.get()), held - 1);
}

TEST(Array, IndexesOutsideTheArrayAreInvalidArguments) {
    Letters l;
    P<IArray> array = arrayOf({l.a, l.b, l.c});
    EXPECT_THROW(array->get(3), CInvalidArgError);
    EXPECT_THROW(array->getAt(-1), CInvalidArgError);
    EXPECT_THROW(array->set(3, l.x), CInvalidArgError);
    EXPECT_THROW(array->removeAt(-2), CInvalidArgError);
    EXPECT_THROW(array->move(0, 3), CInvalidArgError);
    EXPECT_THROW(array->move(5, 0), CInvalidArgError);
    // insert accepts indexes 0 to count, and -1. An index of 4 on three elements is past the end.
    EXPECT_THROW(array->insert(4, l.x), CInvalidArgError);
    EXPECT_THROW(array->insertAll(-2, array.get()), CInvalidArgError);
    EXPECT_THROW(array->setCount(-1), CInvalidArgError);
    EXPECT_THROW(array->indexOf(-1, l.a), CInvalidArgError);
    EXPECT_EQ(textOf(array.get()), "A,B,C");
    // For indexOf, a start past the end is no error, just not found, while a negative start
    // throws.
    EXPECT_EQ(array->indexOf(5, l.a), -1);
    EXPECT_EQ(array->indexOf(1, l.c), 2);
}

TEST(Array, SortsThroughComparableWithNullsAtTheEdges) {
    Letters l;
    P<IArray> array = arrayOf({nullptr, l.b, l.a, nullptr});
    // Nulls sort before every string in ascending order and after them in descending order.
    array->sort(true);
    EXPECT_EQ(textOf(array.get()), "-,-,A,B");
    array->sort(false);
    EXPECT_EQ(textOf(array.get()), "B,A,-,-");

    P<IArray> several = arrayOf({l.d, l.b, l.y, l.a, l.x, l.c});
    several->sort(true);
    EXPECT_EQ(textOf(several.get()), "A,B,C,D,X,Y");

    int32_t calls = 0;
    // The comparator negates compareTo to get a descending order, and counts its calls through the
    // context pointer.
    several->sort(
        [](const P<IBase>* a, const P<IBase>* b, void* context) {
            ++*static_cast<int32_t*>(context);
            return -interfaceCast<IString>(a->get())->compareTo(b->get());
        },
        &calls);
    EXPECT_EQ(textOf(several.get()), "Y,X,D,C,B,A");
    EXPECT_GT(calls, 0);

    P<IArray> mixed = arrayOf({makeObject<CArray>().get(), l.a});
    // The CArray element is not a string, so comparing it makes sort throw CCastError.
    EXPECT_THROW(mixed->sort(true), CCastError);
}

TEST(Array, EnumeratorsReadTheArrayLive) {
    Letters l;
    P<IArray> array = arrayOf({l.a, l.b, l.c});
    P<IEnum> reverse = array->createReverseEnum();
    EXPECT_EQ(reverse->getCount(), 3);
    EXPECT_EQ(drain(reverse.get()), "CBA");
    // getCount stays at the array size after the enumeration is drained.
    EXPECT_EQ(reverse->getCount(), 3);
    EXPECT_THROW(reverse->nextElement(), CEndOfEnumError);
    reverse->reset();
    EXPECT_EQ(drain(reverse.get()), "CBA");

    P<IArray> empty = arrayOf({});
    P<IEnum> forward = empty->createEnum();
    EXPECT_FALSE(forward->hasMoreElements());
    for (IBase* item : {l.x, l.y, l.a}) empty->add(item);
    // The enumeration made while the array was empty still sees the three later additions.
    EXPECT_EQ(drain(forward.get()), "XYA");

    // A reverse enumerator whose array shrank under it ends instead of reading
    // a freed slot.
    P<IConstEnum> shrinking = array->createReverseConstEnum();
    array->clear();
    EXPECT_FALSE(shrinking->hasMoreElements());
    EXPECT_THROW(shrinking->nextConstElement(), CEndOfEnumError);
}

TEST(Array, EnumeratorKeepsTheElementsAfterTheArrayIsGone) {
    P<IEnum> e;
    {
        String a = String::fromCPText("kept");
        // The temporary array is released at the end of this statement and a leaves scope after
        // the block, yet the enumeration still yields the element.
        e = arrayOf({a.get()})->createEnum();
    }
    EXPECT_EQ(drain(e.get()), "kept");
}

TEST(Array, EmptyEnumAndStringHelpers) {
    P<IEnum> empty = createEmptyEnum();
    EXPECT_FALSE(empty->hasMoreElements());
    EXPECT_EQ(empty->getCount(), 0);
    EXPECT_THROW(empty->nextElement(), CEndOfEnumError);
    EXPECT_THROW(empty->nextConstElement(), CEndOfEnumError);

    String a("A");
    P<IArray> array = arrayOf({a.get(), makeObject<CArray>().get()});
    P<IEnum> e = arrayToEnum(array);
    EXPECT_EQ(nextString(e.get()).get(), a.get());
    // The CArray element is not a string, so nextString gives null rather than throwing; only
    // reading past the end throws.
    EXPECT_EQ(nextString(e.get()).get(), nullptr);
    EXPECT_THROW(nextString(e.get()), CEndOfEnumError);
    EXPECT_EQ(enumNextString(arrayToConstEnum(array).get()).get(), a.get());
}

TEST(ConstArray, SharesTheArrayOperations) {
    Letters l;
    P<IConstArray> array = createConstArray();
    array->add(l.c);
    array->insertAll(0, arrayOf({l.a, l.b}).get());
    // -1 appends the array's own three elements, giving A,B,C,A,B,C.
    array->insertAll(-1, array.get());
    EXPECT_EQ(array->getCount(), 6);
    // Removing the first A leaves B,C,A,B,C, which sorts to ABBCC.
    EXPECT_TRUE(array->remove(l.a));
    array->sort(true);
    std::string text;
    P<IConstEnum> e = array->createConstEnum();
    while (e->hasMoreElements())
        text += String(P<IString>(interfaceCast<IString>(e->nextConstElement().get()))).toUTF8();
    EXPECT_EQ(text, "ABBCC");
    EXPECT_THROW(array->get(5), CInvalidArgError);
}
