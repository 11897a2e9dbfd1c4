/*
 * Tests the singletons that get<T>() hands out from the global object factory: one shared object
 * per type, created once even under concurrent requests, created again after a throwing
 * constructor, and destroyed newest first when a CPrivateObjFactoryScope ends. The shared events
 * log records constructor and destructor order, so tests that read it clear it first; the fixture
 * also opens a fresh scope for each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"

using namespace vexa;

namespace {

std::vector<std::string> events;
std::atomic<int> slowCreations{0};

// Each N is a distinct type and so a distinct singleton, logging its creation and destruction.
template <int N>
struct CService : CObject {
    CService() { events.push_back("create " + std::to_string(N)); }
    ~CService() override { events.push_back("destroy " + std::to_string(N)); }
};

// Its constructor asks for another singleton first.
struct COuter : CObject {
    // Requesting CService<1> inside this constructor finishes that singleton before COuter itself
    // is complete.
    COuter() : inner(get<CService<1>>()) { events.push_back("create outer"); }
    ~COuter() override { events.push_back("destroy outer"); }
    P<CService<1>> inner;
};

struct CSlow : CObject {
    CSlow() {
        ++slowCreations;
        // The delay keeps the first creation running while the second thread asks, so
        // slowCreations shows whether both threads created one.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
};

int failuresLeft = 0;
struct CFlaky : CObject {
    CFlaky() {
        // The post-decrement throws while failuresLeft is above zero: set to 1, the first call
        // throws and the second succeeds.
        if (failuresLeft-- > 0) throw CError(String("not yet"), String(null));
    }
};

struct CSelfRequesting : CObject {};

}  // namespace

namespace vexa {
template <>
struct Creator<CSelfRequesting> {
    using Type = CSelfRequesting;
    // Asks for its own type while being created; the test expects the factory to throw a CError
    // rather than recurse.
    static P<CSelfRequesting>& create(P<CSelfRequesting>& out) {
        get<CSelfRequesting>();
        return createObject(out);
    }
};
}  // namespace vexa

class GlobalObjFactory : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    CPrivateObjFactoryScope scope;
};

TEST_F(GlobalObjFactory, SameObjectAndAddressOnEveryRequest) {
    P<CService<0>>& first = get<CService<0>>();
    P<CService<0>>& second = get<CService<0>>();
    EXPECT_EQ(&first, &second);
    // The factory keeps the only reference; get returns a reference to the stored pointer, not a
    // copy.
    EXPECT_EQ(first->getRefCount(), 1);
    P<CService<0>> copy = first;
    EXPECT_EQ(first->getRefCount(), 2);
}

TEST_F(GlobalObjFactory, TwoThreadsCreateOnce) {
    slowCreations = 0;
    CSlow* seen[2] = {};
    std::thread a([&] { seen[0] = get<CSlow>().get(); });
    std::thread b([&] { seen[1] = get<CSlow>().get(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(slowCreations.load(), 1);
}

TEST_F(GlobalObjFactory, ThrowingCreatorRunsAgainOnNextRequest) {
    failuresLeft = 1;
    EXPECT_THROW(get<CFlaky>(), CError);
    EXPECT_NE(get<CFlaky>().get(), nullptr);
}

TEST_F(GlobalObjFactory, CreatorRequestingItsOwnTypeFailsClearly) {
    EXPECT_THROW(get<CSelfRequesting>(), CError);
}

TEST(GlobalObjFactoryTeardown, NewestFirstAndNestedOrder) {
    events.clear();
    {
        CPrivateObjFactoryScope scope;
        get<CService<2>>();
        get<COuter>();
        get<CService<3>>();
    }
    // Creation completes in the order 2, 1, outer, 3 because CService<1> is finished inside
    // COuter's constructor; teardown runs that order in reverse.
    std::vector<std::string> expected = {"create 2",  "create 1",      "create outer", "create 3",
                                         "destroy 3", "destroy outer", "destroy 1",    "destroy 2"};
    EXPECT_EQ(events, expected);
}

TEST(GlobalObjFactoryTeardown, HeldSingletonOutlivesTheFactory) {
    events.clear();
    P<CService<4>> kept;
    {
        CPrivateObjFactoryScope scope;
        kept = get<CService<4>>();
    }
    // Ending the scope only drops the factory's reference, so nothing is destroyed while kept
    // still holds one.
    EXPECT_EQ(events, std::vector<std::string>{"create 4"});
    kept.reset();
    EXPECT_EQ(events.back(), "destroy 4");
}

TEST(GlobalObjFactoryTeardown, PrivateScopeDoesNotLeak) {
    CService<5>* inScope = nullptr;
    {
        CPrivateObjFactoryScope scope;
        inScope = get<CService<5>>().get();
    }
    CPrivateObjFactoryScope scope;
    P<CService<5>> fresh = get<CService<5>>();
    EXPECT_NE(fresh.get(), nullptr);
    // The new scope holds only the CService<5> just created, none from the ended scope.
    EXPECT_EQ(CGlobalObjFactory::instance().factory->size(), 1u);
    (void)inScope;
}
