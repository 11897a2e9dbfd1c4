/*
 * Exercises the thread layer through the thread manager: joins with and without a time limit,
 * threads that outlive their last outside reference, bodies that throw, priorities, main-thread
 * detection, manual-reset signals and per-thread storage. Every IThread here is created by start,
 * which hands createThread an empty owner reference and the body. Bodies capture test locals by
 * reference, so the tests join, wait or poll before those locals go away.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "framework/core/Exception.h"
#include "framework/services/ThreadLocalStorage.h"
#include "framework/win32/Thread.h"

using namespace vexa;

namespace {

P<IThread> start(std::function<void()> run) {
    P<IThread> thread;
    get<IThreadManager>()->createThread(thread, CThreadBody{PFrail<IBase>(), std::move(run)});
    return thread;
}

}  // namespace

TEST(Thread, JoinWaitsOrTimesOut) {
    std::atomic<bool> go{false};
    P<IThread> thread = start([&] {
        while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    try {
        // The body spins until go is set, so a limit of 10 must expire. If join returns normally,
        // the test fails.
        thread->join(10);
        FAIL() << "join did not time out";
    } catch (const CError& e) {
        EXPECT_EQ(e.getMessage(), String("timeout for thread join reached"));
    }
    go = true;
    thread->join(0);
    thread->join(0);  // a finished thread joins at once
}

TEST(Thread, RunsToTheEndWithoutOutsideReferences) {
    std::atomic<bool> done{false};
    // The body blocks on release until after start's result has been discarded. If it still
    // finishes, the thread kept itself alive. Polling allows about two seconds.
    P<ISignal> release = createSignal();
    start([&] {
        release->wait(-1);
        done = true;
    });  // the only outside reference is dropped here
    release->set();
    for (int i = 0; i < 2000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(done);
}

// stored starts with one reference, and the slot entry on the worker adds a second. After the body
// throws and join returns, the count must be back to 1.
TEST(Thread, ErrorInBodyStillFinishesAndDropsThreadSlots) {
    P<CThreadLocalStorage> slot = makeObject<CThreadLocalStorage>();
    P<CThreadLocalStorageManager> manager = get<CThreadLocalStorageManager>();
    P<CObject> stored = makeObject<CObject>();
    P<IThread> thread = start([&] {
        slot->setObject(stored.get());
        throw CError(String("body failed"), String(null));
    });
    thread->join(5000);
    EXPECT_EQ(stored->getRefCount(), 1);  // the thread's entry was released
}

TEST(Thread, PriorityLevels) {
    std::atomic<bool> go{false};
    P<IThread> thread = start([&] {
        while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Whether this process may raise a thread's priority again, tried on a
    // thread of its own.
    bool mayRaise = false;
    // The check nice < 19 is needed because 19 is the lowest priority. Lowering by one is normally
    // allowed, but restoring the old value counts as raising, which Linux allows only with
    // privilege or a high enough RLIMIT_NICE. Running the probe on a separate thread keeps a
    // failed restore off the test thread.
    std::thread([&] {
        const id_t self = id_t(::gettid());
        const int nice = ::getpriority(PRIO_PROCESS, self);
        mayRaise = nice < 19 && ::setpriority(PRIO_PROCESS, self, nice + 1) == 0 &&
                   ::setpriority(PRIO_PROCESS, self, nice) == 0;
    }).join();
    // Out of range is normal. A level the system refuses is reported.
    for (int level : {0, 1, 2, 3, 4, 5, 6, 9, -1}) {
        // Without that right, a level may either succeed or throw, but a throw must carry this
        // message.
        if (mayRaise)
            EXPECT_NO_THROW(thread->setPriority(level)) << level;
        else
            try {
                thread->setPriority(level);
            } catch (const CException& error) {
                EXPECT_EQ(error.getMessage(), String("Error setting thread priority")) << level;
            }
    }
    go = true;
    thread->join(0);
}

TEST(Thread, MainThreadIsTheFirstOne) {
    EXPECT_TRUE(get<IThreadManager>()->isMainThread());
    bool inOther = true;
    P<IThread> thread = start([&] { inOther = get<IThreadManager>()->isMainThread(); });
    thread->join(0);
    EXPECT_FALSE(inOther);
    EXPECT_NE(thread->getId(), get<IThreadManager>()->getCurrentThreadId());
}

TEST(Signal, ManualResetAndWaits) {
    P<ISignal> signal = createSignal();
    EXPECT_FALSE(signal->isSet());
    // wait(0) returns false at once on an unset signal. Once set, the signal stays set through
    // repeated checks and waits until reset clears it.
    EXPECT_FALSE(signal->wait(0));
    signal->set();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(signal->isSet());
    EXPECT_TRUE(signal->wait(-1));
    signal->reset();
    EXPECT_FALSE(signal->isSet());
    P<IThread> setter = start([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        signal->set();
    });
    EXPECT_TRUE(signal->wait(-1));
    setter->join(0);
}

TEST(SimpleThreadLocalStorage, ValuesArePerThread) {
    P<ISimpleThreadLocalStorage> slot;
    get<ISimpleThreadLocalStorageFactory>()->createStorage(slot);
    EXPECT_EQ(slot->getValue(), nullptr);
    int here = 0;
    slot->setValue(&here);
    // Starts as &here, so a worker that never wrote it would fail the check.
    void* seenByOther = &here;
    P<IThread> thread = start([&] { seenByOther = slot->getValue(); });
    thread->join(0);
    EXPECT_EQ(seenByOther, nullptr);
    EXPECT_EQ(slot->getValue(), &here);
}
