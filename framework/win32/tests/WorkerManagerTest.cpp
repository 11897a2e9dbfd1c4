/*
 * Tests CWorkerManager with TestWorker, a worker that records what the manager does to it. The
 * tests cover the combined interval as a greatest common divisor, and the step order with
 * duplicate entries. They check that workers leaving mid-step are skipped, and how nested managers
 * share intervals and lifetime. They also check that a destroyed manager unregisters from its
 * workers and releases its child managers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/Create.h"
#include "framework/win32/WorkerManager.h"

using namespace vexa;

namespace {

// Counts work and getInterval calls and appends its name to a shared log so the step order can be
// read back. It records which managers registered it. onWork lets a test act in the middle of a
// step.
class TestWorker : public CObject, public virtual IWorker {
public:
    TestWorker(int32_t interval, std::string name = "", std::string* log = nullptr)
        : interval(interval), name(std::move(name)), log(log) {}

    void work() override {
        ++steps;
        if (log) *log += name;
        if (onWork) onWork();
    }
    int32_t getInterval() override {
        ++asked;
        return interval;
    }
    void addManager(IWorkerManager* manager) override { managers.push_back(manager); }
    // Removes one matching entry only, and returns false when the manager is not registered.
    bool removeManager(IWorkerManager* manager) override {
        auto found = std::find(managers.begin(), managers.end(), manager);
        if (found == managers.end()) return false;
        managers.erase(found);
        return true;
    }

    int32_t interval;
    std::string name;
    std::string* log;
    int steps = 0;
    int asked = 0;
    std::vector<IWorkerManager*> managers;
    std::function<void()> onWork;
};

P<TestWorker> worker(int32_t interval, std::string name = "", std::string* log = nullptr) {
    return makeObject<TestWorker>(interval, std::move(name), log);
}

TEST(WorkerManager, IntervalIsTheGreatestCommonDivisorOfTheStatedOnes) {
    struct Case {
        std::vector<int32_t> intervals;
        int32_t expected;
    };
    // Zero intervals are ignored ({100, 250, 0} gives 50); no workers or only zeros give 0. Any
    // negative value, INT_MIN included, gives 1. {INT_MAX, INT_MAX} stays INT_MAX without
    // overflow.
    const Case cases[] = {
        {{}, 0},
        {{0, 0}, 0},
        {{100, 250, 0}, 50},
        {{40, 0, 60}, 20},
        {{30, 45}, 15},
        {{7, 10}, 1},
        {{-6, 40}, 1},
        {{40, -6}, 1},
        {{40, INT_MIN}, 1},
        {{INT_MIN, 40}, 1},
        {{INT_MAX, INT_MAX}, INT_MAX},
    };
    for (const Case& c : cases) {
        std::vector<P<TestWorker>> workers;
        P<CWorkerManager> manager = makeObject<CWorkerManager>();
        for (int32_t interval : c.intervals) {
            workers.push_back(worker(interval));
            manager->addWorker(workers.back().get());
        }
        EXPECT_EQ(manager->getInterval(), c.expected) << ::testing::PrintToString(c.intervals);
    }
}

TEST(WorkerManager, ScanStopsOnceNothingFinerThanOneIsPossible) {
    P<TestWorker> seven = worker(7), ten = worker(10), forty = worker(40);
    P<CWorkerManager> manager = makeObject<CWorkerManager>();
    manager->addWorker(forty.get());
    manager->addWorker(seven.get());
    int askedBefore = forty->asked;
    manager->addWorker(ten.get());
    // The scan visits forty and then seven, reaches gcd(40, 7) = 1 and stops, so ten is never
    // asked, not even by addWorker.
    EXPECT_EQ(manager->getInterval(), 1);
    EXPECT_EQ(ten->asked, 0);
    EXPECT_EQ(forty->asked, askedBefore + 1);
}

TEST(WorkerManager, ParentsFollowTheirChildrensIntervalAndKeepThemAlive) {
    P<TestWorker> sixty = worker(60), forty = worker(40, "c");
    std::string log;
    forty->log = &log;
    P<CWorkerManager> parent = makeObject<CWorkerManager>();
    parent->addWorker(sixty.get());
    {
        P<CWorkerManager> child = makeObject<CWorkerManager>();
        parent->addWorkerManager(child.get());
        child->addWorker(forty.get());
        // The child's workers take part in the parent's interval: gcd(60, 40) = 20.
        EXPECT_EQ(parent->getInterval(), 20);
        // The worker is registered with the child only, not with the parent.
        EXPECT_EQ(forty->managers, std::vector<IWorkerManager*>{child.get()});
    }
    // The child lives on in the parent and is stepped with it.
    parent->work();
    EXPECT_EQ(log, "c");
    IWorkerManager* child = forty->managers.at(0);
    child->removeWorker(forty.get());
    // The emptied child contributes 0, which is ignored, leaving 60.
    EXPECT_EQ(parent->getInterval(), 60);
    EXPECT_TRUE(forty->managers.empty());
    EXPECT_FALSE(forty->removeManager(child));
}

TEST(WorkerManager, StepsTheNewestFirstAndAWorkerAddedTwiceTwice) {
    std::string log;
    P<TestWorker> a = worker(0, "a", &log), b = worker(0, "b", &log);
    P<CWorkerManager> manager = makeObject<CWorkerManager>();
    manager->addWorker(a.get());
    manager->addWorker(b.get());
    manager->addWorker(a.get());
    manager->work();
    // Steps go newest first, and a worker added twice is stepped twice and registered twice.
    EXPECT_EQ(log, "aba");
    EXPECT_EQ(a->managers.size(), 2u);

    manager->removeWorker(a.get());  // its first entry only
    log.clear();
    manager->work();
    // Only a's oldest entry is gone, so the list b, a is stepped newest first as "ab".
    EXPECT_EQ(log, "ab");
    EXPECT_EQ(a->managers.size(), 1u);
    manager->removeWorker(a.get());
    manager->removeWorker(b.get());
}

TEST(WorkerManager, WorkersLeavingDuringAStepAreSkippedAndNoneIsSteppedTwice) {
    std::string log;
    P<CWorkerManager> manager = makeObject<CWorkerManager>();
    P<TestWorker> a = worker(0, "a", &log), b = worker(0, "b", &log), c = worker(0, "c", &log);
    manager->addWorker(a.get());
    manager->addWorker(b.get());
    manager->addWorker(c.get());
    TestWorker* leaving = a.get();
    // c runs first, takes a out of the list and drops the last reference to it.
    c->onWork = [&] {
        manager->removeWorker(leaving);
        a = nullptr;
    };
    // Workers are stepped newest first: c, then b. a was removed and released mid-step, so it is
    // not stepped.
    manager->work();
    EXPECT_EQ(log, "cb");

    // b takes everybody out, itself included.
    log.clear();
    c->onWork = nullptr;
    b->onWork = [&] {
        manager->removeWorker(c.get());
        manager->removeWorker(b.get());
    };
    manager->work();
    // c has already run before b removes everyone; the next step finds nobody.
    EXPECT_EQ(log, "cb");
    log.clear();
    manager->work();
    EXPECT_EQ(log, "");
}

TEST(WorkerManager, RemoveManagerOfAStrangerChangesNothing) {
    P<CWorkerManager> manager = makeObject<CWorkerManager>(), stranger = makeObject<CWorkerManager>();
    P<CWorkerManager> parent = makeObject<CWorkerManager>();
    manager->addManager(parent.get());
    // False both for a manager that was never added and for one already removed.
    EXPECT_FALSE(manager->removeManager(stranger.get()));
    EXPECT_TRUE(manager->removeManager(parent.get()));
    EXPECT_FALSE(manager->removeManager(parent.get()));
}

TEST(WorkerManager, DestructionSignsOffFromLiveWorkersAndReleasesChildren) {
    P<TestWorker> plain = worker(30);
    P<CWorkerManager> child = makeObject<CWorkerManager>();
    {
        P<CWorkerManager> manager = makeObject<CWorkerManager>();
        manager->addWorker(plain.get());
        manager->addWorkerManager(child.get());
        // One reference is held here and one by the manager.
        EXPECT_EQ(child->getRefCount(), 2);
    }
    // Destruction took the manager out of the worker's manager list and dropped its reference to
    // the child.
    EXPECT_TRUE(plain->managers.empty());
    EXPECT_EQ(child->getRefCount(), 1);
    // The child no longer knows the dead parent, so telling parents is safe.
    P<TestWorker> late = worker(10);
    child->addWorker(late.get());
    EXPECT_EQ(child->getInterval(), 10);
    child->removeWorker(late.get());
}

}  // namespace
