/*
 * Tests TFrailArray, a list that holds some entries with a reference (add) and others without
 * (addFrail), by watching the reference counts of CListener objects. getAt hands out a PFrail that
 * holds a reference while it lives, remove drops the first entry for an object, and clear and the
 * destructor release owned entries. CMixedList reaches the base append so that an object which is
 * not an IListener can be stored.
 */
#include <gtest/gtest.h>

#include "framework/core/Errors.h"
#include "framework/core/FrailArray.h"

using namespace vexa;

namespace {

class IListener : public virtual IBase {
public:
    virtual int32_t id() = 0;
};

class CListener : public CObject, public IListener {
public:
    explicit CListener(int32_t n) : n(n) {}
    int32_t id() override { return n; }

private:
    int32_t n;
};

class COther : public CObject {};

// Lets a test store an object of another type, as an untyped owner could.
struct CMixedList : TFrailArray<IListener> {
    using CFrailArrayTemplateBase::append;
};

}  // namespace

TEST(FrailArray, OwnedEntriesKeepTheirListenerAlive) {
    TFrailArray<IListener> list;
    P<CListener> listener = makeObject<CListener>(1);
    list.add(listener.get());
    // add takes one reference, so the count is the test's plus the list's.
    EXPECT_EQ(listener->getRefCount(), 2);
    CListener* raw = listener.get();
    listener = nullptr;
    EXPECT_EQ(raw->getRefCount(), 1);  // alive through the list only
    EXPECT_TRUE(list.remove(raw));
    EXPECT_EQ(list.getCount(), 0);
}

TEST(FrailArray, FrailEntriesTakeNoReference) {
    TFrailArray<IListener> list;
    P<CListener> listener = makeObject<CListener>(7);
    list.addFrail(listener.get());
    EXPECT_EQ(listener->getRefCount(), 1);
    {
        PFrail<IListener> entry = list.getAt(0);
        EXPECT_EQ(entry->id(), 7);
        // The PFrail returned by getAt holds its own reference until the block ends, even for a
        // frail entry.
        EXPECT_EQ(listener->getRefCount(), 2);
    }
    EXPECT_EQ(listener->getRefCount(), 1);
    EXPECT_TRUE(list.remove(listener.get()));
    // A second remove finds nothing and returns false.
    EXPECT_FALSE(list.remove(listener.get()));
}

TEST(FrailArray, RemoveTakesTheFirstEntryOfAnObject) {
    TFrailArray<IListener> list;
    P<CListener> twice = makeObject<CListener>(2);
    P<CListener> other = makeObject<CListener>(3);
    list.add(twice.get());
    list.addFrail(other.get());
    list.addFrail(twice.get());
    EXPECT_TRUE(list.remove(twice.get()));
    // Entries are searched in insertion order, so the owned one, added first, is removed and its
    // reference released.
    EXPECT_EQ(twice->getRefCount(), 1);  // the owned entry went first
    EXPECT_EQ(list.getAt(0)->id(), 3);
    EXPECT_TRUE(list.remove(twice.get()));
    EXPECT_EQ(list.getCount(), 1);
}

TEST(FrailArray, GetAtCastsAndChecksTheIndex) {
    CMixedList list;
    P<COther> other = makeObject<COther>();
    list.append(other.get(), true);
    list.add(nullptr);
    EXPECT_EQ(list.getCount(), 2);
    // Index 0 holds a COther, which is not an IListener, so the cast yields null; index 1 is the
    // null added above.
    EXPECT_EQ(list.getAt(0).get(), nullptr);
    EXPECT_EQ(list.getAt(1).get(), nullptr);
    // An index one past the end and a negative index both throw.
    EXPECT_THROW(list.getAt(2), CInvalidArgError);
    EXPECT_THROW(list.getAt(-1), CInvalidArgError);
    list.clear();
    EXPECT_EQ(other->getRefCount(), 1);
}

TEST(FrailArray, DestroyingTheListReleasesOwnedEntries) {
    P<CListener> listener = makeObject<CListener>(1);
    {
        TFrailArray<IListener> list;
        list.add(listener.get());
        list.addFrail(listener.get());
        EXPECT_EQ(listener->getRefCount(), 2);
    }
    // Only the owned entry released a reference; the frail one never took one.
    EXPECT_EQ(listener->getRefCount(), 1);
}
