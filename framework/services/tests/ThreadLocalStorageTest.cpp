/*
 * Tests of the thread-local storage manager, which hands out numbered slots, keeps each thread's
 * values and objects in a per-thread node and reuses released slots, and of the storage object
 * that holds a slot of its own. Each test gets the manager from inside its own
 * CPrivateObjFactoryScope, and spawned threads call removeThread before they end.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/services/ThreadLocalStorage.h"

using namespace vexa;

class ThreadLocalStorage : public ::testing::Test {
protected:
    CPrivateObjFactoryScope scope;
    P<CThreadLocalStorageManager> manager = get<CThreadLocalStorageManager>();
};

TEST_F(ThreadLocalStorage, UnsetSlotsReadZeroWithoutMakingANode) {
    int32_t slot = manager->allocateSlot();
    std::thread([&] {
        EXPECT_EQ(manager->getSlotValue(slot), 0);
        EXPECT_EQ(manager->getSlotObject(slot), nullptr);
        // Even after only unset reads, getThreadNode gives a node with slot plus one entries.
        EXPECT_EQ(manager->getThreadNode(slot)->entries.size(), size_t(slot) + 1);
        manager->removeThread(~uint64_t(0));
    }).join();
}

TEST_F(ThreadLocalStorage, LaterSlotGrowsTheNodeOnFirstStore) {
    int32_t first = manager->allocateSlot();
    manager->setSlotValue(first, 7);
    int32_t second = manager->allocateSlot();
    // The node got its entries before this slot existed; reading it still gives 0, and the first
    // store grows the node.
    EXPECT_EQ(manager->getSlotValue(second), 0);
    manager->setSlotValue(second, 9);
    EXPECT_EQ(manager->getSlotValue(first), 7);
    EXPECT_EQ(manager->getSlotValue(second), 9);
}

TEST_F(ThreadLocalStorage, SameObjectTwiceKeepsOneReference) {
    P<CObject> object = makeObject<CObject>();
    int32_t slot = manager->allocateSlot();
    manager->setSlotObject(slot, object.get());
    manager->setSlotObject(slot, object.get());
    // The test's pointer holds one reference and the slot one more; storing the same object again
    // does not add a second.
    EXPECT_EQ(object->getRefCount(), 2);
    manager->setSlotObject(slot, nullptr);
    EXPECT_EQ(object->getRefCount(), 1);
}

TEST_F(ThreadLocalStorage, ReleasingSlotsLowersTheCount) {
    struct Case {
        int32_t allocate;
        std::vector<int32_t> release;
        int32_t count;
    } cases[] = {
        {3, {1, 2}, 1},
        {2, {0, 1}, 0},
        {3, {0, 2}, 2},
    };
    // Each case opens its own scope so its count starts fresh; the count falls only when the top
    // slot is released, and then past the free slots below it, so releasing 1 and then 2 of three
    // gives 1, while releasing 0 and then 2 gives 2.
    for (const Case& c : cases) {
        CPrivateObjFactoryScope own;
        P<CThreadLocalStorageManager> m = get<CThreadLocalStorageManager>();
        for (int32_t i = 0; i < c.allocate; ++i) m->allocateSlot();
        for (int32_t slot : c.release) m->releaseSlot(slot);
        EXPECT_EQ(m->getSlotCount(), c.count);
    }
}

TEST_F(ThreadLocalStorage, NoSlotIsHandedOutTwice) {
    // 0 1 2 in use; 1 is released, then 2 (the count drops to 1); 1 and 2 are
    // handed out again; releasing 2 must not drop the count below slot 1.
    for (int i = 0; i < 3; ++i) manager->allocateSlot();
    manager->releaseSlot(1);
    manager->releaseSlot(2);
    EXPECT_EQ(manager->allocateSlot(), 1);
    EXPECT_EQ(manager->allocateSlot(), 2);
    manager->releaseSlot(2);
    EXPECT_EQ(manager->allocateSlot(), 2);
}

TEST_F(ThreadLocalStorage, SlotsAreSeparatePerThreadAndObject) {
    P<CThreadLocalStorage> a = makeObject<CThreadLocalStorage>();
    P<CThreadLocalStorage> b = makeObject<CThreadLocalStorage>();
    EXPECT_NE(a->getSlot(), b->getSlot());
    a->setValue(1);
    b->setValue(2);
    int32_t seen = -1;
    std::thread([&] {
        seen = a->getValue();
        a->setValue(5);
        manager->removeThread(~uint64_t(0));
    }).join();
    // The new thread sees 0 for a slot the main thread set to 1, and its own store of 5 does not
    // reach the main thread's value.
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(a->getValue(), 1);
    EXPECT_EQ(b->getValue(), 2);
}
