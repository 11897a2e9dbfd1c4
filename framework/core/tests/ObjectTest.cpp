/*
 * Tests the reference-counted object model: counting through P smart pointers, deletion at zero,
 * the dead count that guards a running destructor, interfaceCast with queryInterface vetoes,
 * delegates and part lists, cast errors, the atomic counter helpers, PFrail ownership and the
 * instance wrappers. The local classes CFoo, CVeto, CAggregate, CBarPart and CSelfReferencing each
 * expose one of these behaviours to the tests.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/core/Create.h"
#include "framework/core/Exception.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"

using namespace vexa;

namespace {

class IFoo : public virtual IBase {
public:
    virtual int foo() = 0;
};
class IBar : public virtual IBase {
public:
    virtual int bar() = 0;
};

// Increments the counter it was given on destruction, so a test can see exactly when deletion
// happens.
struct CFoo : CObject, IFoo {
    explicit CFoo(int* destroyed = nullptr) : destroyed(destroyed) {}
    ~CFoo() override {
        if (destroyed) ++*destroyed;
    }
    int foo() override { return 1; }
    int* destroyed;
};

// Refuses IFoo although it implements it.
struct CVeto : CObject, IFoo {
    int foo() override { return 2; }
    // Returns false only for IFoo, which makes the cast refuse that interface although the class
    // derives from it.
    bool queryInterface(const std::type_info& wanted, IBase*&, PartEntry*&) override { return wanted != typeid(IFoo); }
};

// Names a delegate and a list of parts.
struct CAggregate : CObject {
    IBase* delegate = nullptr;
    PartEntry* parts = nullptr;
    // Hands back whatever delegate and part list the test has set, so a cast can be routed through
    // them.
    bool queryInterface(const std::type_info&, IBase*& d, PartEntry*& p) override {
        d = delegate;
        p = parts;
        return true;
    }
};

struct CBarPart : CObject, IBar {
    int bar() override { return 3; }
};

// Watches its own count while it is destroyed.
struct CSelfReferencing : CObject {
    // The count seen here equals CReferencable::deadCount; taking and dropping a temporary
    // reference moves it to deadCount + 1 and back without a second deletion.
    ~CSelfReferencing() override {
        inDestructor = count;
        {
            P<CSelfReferencing> temporary(this);
            afterAddRef = count;
        }
        afterRelease = count;
    }
    static inline int32_t inDestructor, afterAddRef, afterRelease;
};

}  // namespace

TEST(ObjectModel, CountingAndDeletion) {
    int destroyed = 0;
    {
        P<CFoo> a = makeObject<CFoo>(&destroyed);
        EXPECT_EQ(a->getRefCount(), 1);
        P<CFoo> b = a;
        EXPECT_EQ(a->getRefCount(), 2);
        // Assigning the pointer already held keeps the count at 2 instead of releasing and
        // re-adding.
        b = a.get();  // own pointee: never deleted, count unchanged
        EXPECT_EQ(a->getRefCount(), 2);
        P<IFoo> moved(std::move(b));  // converting move takes the reference over
        EXPECT_TRUE(b.isNull());
        EXPECT_EQ(a->getRefCount(), 2);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectModel, DeadCountDuringDestructorPreventsSecondDeletion) {
    makeObject<CSelfReferencing>();
    EXPECT_EQ(CSelfReferencing::inDestructor, CReferencable::deadCount);
    EXPECT_EQ(CSelfReferencing::afterAddRef, CReferencable::deadCount + 1);
    EXPECT_EQ(CSelfReferencing::afterRelease, CReferencable::deadCount);
}

TEST(ObjectModel, CopiedObjectStartsWithOwnCount) {
    P<CError> original = makeObject<CError>(String("m"), String("n"));
    P<CError> keep = original;
    ASSERT_EQ(original->getRefCount(), 2);
    CError copy(*original);
    // The copy is a new object on the stack, so it starts at 1 rather than taking the original's
    // count of 2.
    EXPECT_EQ(copy.getRefCount(), 1);
}

TEST(ObjectModel, ConstructorThatThrowsLeavesOutputNull) {
    struct CThrows : CObject {
        CThrows() { throw 42; }
    };
    P<CThrows> out;
    // The int thrown by the constructor passes through createObject unchanged.
    EXPECT_THROW(createObject(out), int);
    EXPECT_TRUE(out.isNull());
}

TEST(ObjectModel, InterfaceCasts) {
    EXPECT_EQ(interfaceCast<IFoo>(static_cast<IBase*>(nullptr)), nullptr);
    // A null argument gives null instead of throwing.
    EXPECT_EQ(interfaceCastOrThrow<IFoo>(static_cast<IBase*>(nullptr)), nullptr);

    P<CFoo> foo = makeObject<CFoo>();
    EXPECT_EQ(interfaceCast<IFoo>(foo.get())->foo(), 1);
    EXPECT_EQ(interfaceCast<IBar>(foo.get()), nullptr);

    P<CVeto> veto = makeObject<CVeto>();
    EXPECT_EQ(interfaceCast<IFoo>(veto.get()), nullptr);

    P<CAggregate> aggregate = makeObject<CAggregate>();
    P<CBarPart> part = makeObject<CBarPart>();
    // A one-entry part list; the aggregate does not derive from IBar, so the cast finds IBar in
    // the part.
    PartEntry entry{part.get(), nullptr};
    aggregate->parts = &entry;
    EXPECT_EQ(interfaceCast<IBar>(aggregate.get())->bar(), 3);

    aggregate->parts = nullptr;
    aggregate->delegate = foo.get();
    // The second argument decides whether the delegate is followed; castToIBase follows it as
    // well.
    EXPECT_EQ(interfaceCast<IFoo>(aggregate.get(), true), static_cast<IFoo*>(foo.get()));
    EXPECT_EQ(interfaceCast<IFoo>(aggregate.get(), false), nullptr);  // delegate ignored
    EXPECT_EQ(castToIBase(aggregate.get()), static_cast<IBase*>(foo.get()));
}

TEST(ObjectModel, FailedCastNamesBothTypes) {
    P<CFoo> foo = makeObject<CFoo>();
    try {
        interfaceCastOrThrow<IBar>(foo.get());
        FAIL();
    } catch (const CCastError& e) {
        std::string message = e.getMessage().toUTF8();
        EXPECT_NE(message.find("'class (anonymous namespace)::CFoo' object to 'class (anonymous namespace)::IBar'"),
                  std::string::npos)
            << message;
        EXPECT_EQ(e.getName(), String("Cast error"));
    }
}

TEST(ObjectModel, ToStringNamesTheClass) {
    P<CFoo> foo = makeObject<CFoo>();
    String text;
    foo->toString(text);
    EXPECT_EQ(text, String("class (anonymous namespace)::CFoo object"));
}

TEST(ObjectModel, LockedCounters) {
    int32_t c = 1;
    // atomicDecrement returns false when the count reaches zero, and atomicAdd returns the value
    // before the addition.
    EXPECT_FALSE(atomicDecrement(c));
    EXPECT_EQ(c, 0);
    c = 10;
    EXPECT_EQ(atomicAdd(c, 5), 10);
    EXPECT_EQ(c, 15);
    EXPECT_EQ(atomicSubtract(c, 5), 5);
    EXPECT_EQ(c, 10);
}

TEST(ObjectModel, CountsSurviveConcurrentCopies) {
    int destroyed = 0;
    P<CFoo> shared = makeObject<CFoo>(&destroyed);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Four threads each make and drop 10000 copies; a lost increment or decrement would
            // leave the count other than 1.
            for (int i = 0; i < 10000; ++i) P<CFoo> copy = shared;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(shared->getRefCount(), 1);
    shared.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectModel, FrailEntriesHoldReferencesOnlyWhenOwned) {
    P<CFoo> foo = makeObject<CFoo>();
    {
        PFrail<IFoo> frail(foo.get(), false);
        PFrail<IFoo> copy = frail;
        EXPECT_EQ(foo->getRefCount(), 1);
        PFrail<IFoo> owned(foo.get(), true);
        PFrail<IFoo> ownedCopy = owned;
        // Only owned PFrail entries count, and a copy of an owned entry owns too: 1 from foo plus
        // 2.
        EXPECT_EQ(foo->getRefCount(), 3);
        owned.reset();
        EXPECT_EQ(owned.get(), nullptr);
        // reset drops the pointer and its reference but keeps the ownership flag.
        EXPECT_TRUE(owned.isOwned());
        EXPECT_EQ(foo->getRefCount(), 2);
    }
    EXPECT_EQ(foo->getRefCount(), 1);
}

TEST(ObjectModel, InstanceWrappers) {
    P<CFoo> foo = makeObject<CFoo>();
    auto* strong = new CInstanceWrapper(foo.get());
    auto* weak = new CInstanceWrapperWeak(foo.get());
    // Only the strong wrapper adds a reference, and deleteThis on it gives that reference back.
    EXPECT_EQ(foo->getRefCount(), 2);
    strong->deleteThis();
    weak->deleteThis();
    EXPECT_EQ(foo->getRefCount(), 1);
}
