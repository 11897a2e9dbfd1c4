/*
 * Tests the generic vector list with process-information nodes as elements, then the node's own
 * accessors and children. Two helpers serve every test. `node` builds a node named "p" plus its
 * id. `idsOf` walks a list with range-for, so it exercises the list's iterators in passing. The
 * list tests cover several behaviours: lookup and removal by object identity rather than by equal
 * fields, one reference held per occupied slot, refused out-of-range indexes, sorting by a
 * caller's order, and iterator equality. The node test checks that `getChildren` hands out a
 * separate list each time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/win32/ProcessRecords.h"

using namespace vexa;
using win32::CProcessInformation;
using win32::CProcessInformationNode;

namespace {

using Node = IProcessInformationNode;
using List = CVectorList<Node>;

// The parent defaults to 0. For example, node(10, 1) gets the name "p10", which the children test
// later compares against.
P<CProcessInformationNode> node(uint32_t id, uint32_t parent = 0) {
    return makeObject<CProcessInformationNode>(id, parent, String::fromUTF8("p" + std::to_string(id)));
}

// Ids come out in list order with duplicates kept, so {1, 2, 1} shows a repeated element as well
// as the order.
std::vector<uint32_t> idsOf(IList<Node>& list) {
    std::vector<uint32_t> ids;
    for (P<Node> element : list) ids.push_back(element->getProcessId());
    return ids;
}

TEST(VectorList, FindsAndRemovesElementsByIdentity) {
    P<List> list = makeObject<List>();
    // twin has the same id and name as a but is a separate object, which is what the identity
    // checks below rely on.
    P<CProcessInformationNode> a = node(1), b = node(2), twin = node(1);
    list->add(a.get());
    list->add(b.get());
    // a is now in two slots, and indexOf reports the first of them, 0.
    list->add(a.get());
    EXPECT_EQ(list->indexOf(a.get()), 0);
    EXPECT_EQ(list->indexOf(twin.get()), -1) << "equal fields are not the same element";
    EXPECT_FALSE(list->contains(twin.get()));

    // A miss returns false and leaves all three slots untouched.
    EXPECT_FALSE(list->remove(twin.get()));
    EXPECT_EQ(idsOf(*list), (std::vector<uint32_t>{1, 2, 1}));
    // Only the first occurrence goes.
    EXPECT_TRUE(list->remove(a.get()));
    EXPECT_EQ(list->getCount(), 2);
    // Removing a took slot 0, so the list is [b, a].
    EXPECT_EQ(list->get(0).get(), b.get());
    EXPECT_EQ(list->get(1).get(), a.get());

    // Slot 0 changes from b to twin, giving [twin, a]. removeAt(0) then leaves only a, whose id is
    // 1.
    list->set(0, twin.get());
    EXPECT_EQ(list->get(0).get(), twin.get());
    list->removeAt(0);
    EXPECT_EQ(idsOf(*list), (std::vector<uint32_t>{1}));
    list->clear();
    EXPECT_TRUE(list->isEmpty());
}

TEST(VectorList, HoldsAReferenceOnEachElementWhileItKeepsIt) {
    P<List> list = makeObject<List>();
    P<CProcessInformationNode> a = node(1);
    // The baseline is read rather than assumed, because the P returned by node already holds
    // references. Each add counts once per slot, even for the same object.
    const int32_t alone = a->getRefCount();
    list->add(a.get());
    list->add(a.get());
    EXPECT_EQ(a->getRefCount(), alone + 2);
    list->removeAt(1);
    EXPECT_EQ(a->getRefCount(), alone + 1);
    // Dropping the last pointer to the list releases the one reference its remaining slot still
    // held.
    list = nullptr;
    EXPECT_EQ(a->getRefCount(), alone);
}

TEST(VectorList, IndexesOutsideTheListAreRefused) {
    P<List> list = makeObject<List>();
    list->add(node(1).get());
    // The indexes cover one below zero, exactly the count (1), and one far beyond it. Each is
    // refused by get, set and removeAt alike.
    for (int32_t index : {-1, 1, 100}) {
        try {
            list->get(index);
            ADD_FAILURE() << index;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "invalid vector<T> subscript");
        }
        EXPECT_THROW(list->set(index, nullptr), std::out_of_range) << index;
        EXPECT_THROW(list->removeAt(index), std::out_of_range) << index;
    }
    // None of the refused calls changed the list.
    EXPECT_EQ(list->getCount(), 1);
}

TEST(VectorList, SortsByTheGivenOrder) {
    P<List> list = makeObject<List>();
    for (uint32_t id : {5u, 1u, 4u, 2u, 3u}) list->add(node(id).get());
    // A greater-than comparator gives descending ids.
    list->sort([](Node* a, Node* b) { return a->getProcessId() > b->getProcessId(); });
    EXPECT_EQ(idsOf(*list), (std::vector<uint32_t>{5, 4, 3, 2, 1}));
    // An empty Compare is invoked, not checked first. Sorting five elements calls it, and its
    // bad_function_call reaches the caller.
    EXPECT_THROW(list->sort(IList<Node>::Compare()), std::bad_function_call);
}

TEST(VectorList, IteratorsWalkTheElementsInOrder) {
    P<List> list = makeObject<List>();
    // Only operator!= is exercised, so "equal" here means that != is false.
    EXPECT_FALSE(list->begin() != list->end()) << "an empty list begins where it ends";
    // constant refers to the same list, so the nodes added below through list are seen through it
    // too.
    const List& constant = *list;
    EXPECT_FALSE(constant.constBegin() != constant.constEnd());

    for (uint32_t id : {3u, 1u, 2u}) list->add(node(id).get());
    EXPECT_EQ(idsOf(*list), (std::vector<uint32_t>{3, 1, 2}));
    std::vector<uint32_t> seen;
    // Through a const reference, begin and end resolve to the const overloads.
    for (auto it = constant.begin(), end = constant.end(); it != end; ++it) seen.push_back((*it)->getProcessId());
    EXPECT_EQ(seen, (std::vector<uint32_t>{3, 1, 2}));
}

TEST(VectorList, IteratorsEqualOnlyIteratorsOfTheirOwnKindAtTheirPlace) {
    using Iterator = List::_iterator;
    using ConstIterator = List::_const_iterator;
    // Places in a storage, as the list's own iterators hold them.
    const P<Node> storage[2] = {node(1), node(2)};
    // The iterators are built directly over places in an array of P<Node>. equals must match both
    // the iterator's kind and its position.
    P<Iterator> atStart = makeObject<Iterator>(&storage[0]), again = makeObject<Iterator>(&storage[0]);
    P<ConstIterator> constStart = makeObject<ConstIterator>(&storage[0]);
    EXPECT_TRUE(atStart->equals(again.get()));
    EXPECT_FALSE(atStart->equals(constStart.get()));
    EXPECT_FALSE(constStart->equals(atStart.get()));
    EXPECT_FALSE(atStart->equals(nullptr));
    // After next, again points at storage[1], no longer at atStart's place.
    again->next();
    EXPECT_FALSE(atStart->equals(again.get()));
    EXPECT_EQ(again->get()->getProcessId(), 2u);
}

TEST(ProcessInformationNode, HandsOutACopyOfItsChildren) {
    P<CProcessInformationNode> parent = node(10, 1);
    EXPECT_EQ(parent->getProcessId(), 10u);
    EXPECT_EQ(parent->getParentProcessId(), 1u);
    EXPECT_EQ(parent->getExecutableName(), String("p10"));

    // A node without children still returns an empty list rather than null, and that list is a
    // fresh one.
    P<IList<Node>> none = parent->getChildren();
    EXPECT_TRUE(none->isEmpty());
    none->add(node(99).get());
    EXPECT_TRUE(parent->getChildren()->isEmpty()) << "adding to the copy gives the node no child";

    P<CProcessInformationNode> child = node(11, 10);
    parent->addChild(child.get());
    P<IList<Node>> children = parent->getChildren();
    ASSERT_EQ(children->getCount(), 1);
    // The copy holds the very child object, not a duplicate node.
    EXPECT_EQ(children->get(0).get(), static_cast<Node*>(child.get())) << "the same node, not a copy of it";
    // Clearing the copy leaves the parent's own child list at one entry.
    children->clear();
    EXPECT_EQ(parent->getChildren()->getCount(), 1);
}

}  // namespace
