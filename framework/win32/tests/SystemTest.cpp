/*
 * Tests CSystem as a work loop and registry. It covers subsystems found by type, actions posted
 * from other threads, worker intervals driving the timer, run and quit, message handlers meeting
 * WM_QUIT, idle callbacks and listeners, cleanup on destruction, and delegation of path and file
 * calls. Small helper classes stand in for actions, workers, handlers, logs and listeners, and
 * count what the facade does to them. Each loop test runs on a thread of its own. QuietSystem and
 * later() build waits that only another thread can end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/Enum.h"
#include "framework/core/Errors.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/LogManager.h"
#include "framework/win32/System.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;
using namespace vexa::win32;
using std::chrono::milliseconds;

namespace {

// Reaches what only a derived facade may touch.
class TestSystem : public CSystem {
public:
    // Exposes the protected handler list and timer that only a subclass may reach.
    void addHandler(IWin32SystemMessageHandler* handler) { messageHandlers.addFrail(handler); }
    // A raw pointer: the timer stays owned by the system.
    CWindowTimer* getTimer() { return timer.get(); }
};

// Wraps a lambda as an IAction, so tests can post arbitrary code.
class Action : public CObject, public virtual IAction {
public:
    explicit Action(std::function<void()> body) : body(std::move(body)) {}
    void execute() override { body(); }
    std::function<void()> body;
};

P<IAction> action(std::function<void()> body) {
    return makeObject<Action>(std::move(body));
}

// Counts its steps and its managers, so tests can see when it is driven and when it is signed on
// or off.
class Worker : public CObject, public virtual IWorker {
public:
    Worker(int32_t interval, std::function<void()> body = nullptr) : interval(interval), body(std::move(body)) {}
    void work() override {
        ++steps;
        if (body) body();
    }
    int32_t getInterval() override { return interval; }
    // managers counts add calls minus remove calls, so it returns to 0 once every manager has
    // signed off.
    void addManager(IWorkerManager*) override { ++managers; }
    bool removeManager(IWorkerManager*) override {
        --managers;
        return true;
    }
    int32_t interval;
    std::function<void()> body;
    // Atomic, because the body may be read from the test thread while another thread steps the
    // worker.
    std::atomic<int> steps{0};
    int managers = 0;
};

// Returning true from decide consumes the message.
class Handler : public CObject, public virtual IWin32SystemMessageHandler {
public:
    explicit Handler(std::function<bool(MSG*)> decide) : decide(std::move(decide)) {}
    bool preTranslateMessage(MSG* msg) override { return decide(msg); }
    std::function<bool(MSG*)> decide;
};

// Records each error as "component:text".
class RecordingLog : public CObject, public virtual ILog {
public:
    explicit RecordingLog(std::vector<std::string>& record) : record(record) {}
    void setFormat(const String&, const String&) override {}
    void setLevel(int32_t) override {}
    int32_t getLevel() override { return 0; }
    // Only error-level entries are recorded; all other levels are dropped.
    void log(int32_t level, const String& component, const String& text, int64_t) override {
        if (level == ELogLevel::error) record.push_back(component.toUTF8() + ":" + text.toUTF8());
    }
    std::vector<std::string>& record;
};

class Listener : public CObject, public virtual IWorkLoopListener {
public:
    void onIdle() override { ++idles; }
    int idles = 0;
};

// The facade belongs to the thread that makes it; each test gets a thread of
// its own, so its queue holds nothing that other tests left behind.
template <class Body>
void onFreshThread(Body body) {
    // join blocks until the body ends, so each test finishes, and tears down its facade, before
    // the next one starts.
    std::thread(body).join();
}

// A facade whose timer ticks too rarely to end a wait by itself, so that only
// what a test posts wakes its loop.
struct QuietSystem {
    // Members are built in declaration order, so both exist here. Destruction runs in reverse, so
    // the system goes first and signs off from the worker while it is still alive.
    QuietSystem() { system->addWorker(rare.get()); }
    P<Worker> rare = makeObject<Worker>(600000);
    P<CSystem> system = makeObject<CSystem>();
};

// Posts from another thread after a pause, while the test's thread waits.
std::thread later(std::function<void()> body, milliseconds pause = milliseconds(30)) {
    // Takes body by move and pause by value, so the thread does not depend on the caller's
    // arguments. The caller must join it.
    return std::thread([body = std::move(body), pause] {
        std::this_thread::sleep_for(pause);
        body();
    });
}

TEST(System, SubSystemsAreFoundByTypeUntilRemoved) {
    onFreshThread([] {
        P<CSystem> system = makeObject<CSystem>();
        P<IBase> x = makeObject<Listener>(), y = makeObject<Listener>(), z = makeObject<Listener>();
        system->addSubSystem(String("spell"), x.get());
        system->addSubSystem(String("spell"), y.get());
        system->addSubSystem(String("http"), z.get());
        EXPECT_EQ(system->findSubSystem(String("spell")).get(), x.get());
        EXPECT_EQ(system->getSubSystem(String("http")).get(), z.get());
        // A null type lists all three entries, and the count stays 3 after the later add below,
        // because the enumeration is a snapshot.
        P<IEnum> all = system->getSubSystems(String(null));
        system->addSubSystem(String("late"), x.get());
        EXPECT_EQ(all->getCount(), 3) << "a snapshot of the registry";

        // The first registration of a type is the one found; removing x reveals y.
        EXPECT_TRUE(system->removeSubSystem(String("spell"), x.get()));
        EXPECT_EQ(system->findSubSystem(String("spell")).get(), y.get());
        // A null type removes the object under whatever type it was registered; a second removal
        // finds nothing.
        EXPECT_TRUE(system->removeSubSystem(String(null), y.get()));
        EXPECT_FALSE(system->removeSubSystem(String(null), y.get()));
        EXPECT_TRUE(system->findSubSystem(String("spell")).isNull());
        try {
            // getSubSystem throws where findSubSystem returns null.
            system->getSubSystem(String("spell"));
            ADD_FAILURE() << "no error";
        } catch (const CNoSuchObjectError& error) {
            EXPECT_EQ(error.getMessage(), String("No sub system of type spell was found."));
        }
    });
}

TEST(System, ActionsFromOtherThreadsRunOnTheLoopsThreadWithTheirFollowersInOneStep) {
    onFreshThread([] {
        P<CSystem> system = makeObject<CSystem>();
        const std::thread::id loop = std::this_thread::get_id();
        std::string log;
        std::thread([&] {
            system->postAction(action([&] {
                                   log += std::this_thread::get_id() == loop ? "a" : "?";
                                   system->postAction(action([&] { log += "b"; }).get());
                               }).get());
            system->postAction(action([&] { log += "c"; }).get());
        }).join();
        // Posting never runs anything at once; actions wait for the loop's thread to call work().
        EXPECT_EQ(log, "");
        system->work();
        // Order a, c, b: b was queued behind c, yet it still ran within this single work() call.
        EXPECT_EQ(log, "acb");
        // A null action is rejected with CInvalidArgError.
        EXPECT_THROW(system->postAction(nullptr), CInvalidArgError);
    });
}

TEST(System, AFailingWorkerActionOrIdleCallbackIsLoggedAndTheStepGoesOn) {
    CPrivateObjFactoryScope scope;
    std::vector<std::string> record;
    P<RecordingLog> log = makeObject<RecordingLog>(record);
    get<ILogManager>()->addLog(String(), log.get());
    onFreshThread([&] {
        P<CSystem> system = makeObject<CSystem>();
        std::string done;
        // Both workers use ten-minute intervals, so only the explicit work() call steps them.
        P<Worker> failing = makeObject<Worker>(600000, [] { throw CError(String("worker"), String(null)); });
        P<Worker> healthy = makeObject<Worker>(600000, [&] { done += "w"; });
        system->addWorker(failing.get());
        system->addWorker(healthy.get());
        system->postAction(action([] { throw std::runtime_error("action"); }).get());
        system->postAction(action([&] { done += "a"; }).get());
        system->getIdleHandlers().add(nullptr, false, [] { throw 7; });
        system->getIdleHandlers().add(nullptr, false, [&] { done += "i"; });
        EXPECT_NO_THROW(system->work());
        // "wai" shows that one step runs workers, then actions, then idle callbacks, and that each
        // failure skips only its own entry.
        EXPECT_EQ(done, "wai");
        // The lock was given back after each failure.
        std::thread([&] { system->postAction(action([] {}).get()); }).join();
        system->removeWorker(failing.get());
        system->removeWorker(healthy.get());
    });
    get<ILogManager>()->removeLog(String(), log.get());
    // Each failure is logged once under CSystem. The thrown int, which is not an exception type,
    // gets the generic text.
    EXPECT_EQ(record, (std::vector<std::string>{"CSystem:worker", "CSystem:action",
                                                "CSystem:Unknown error in the work loop."}));
}

TEST(System, TheTimerTicksAtTheWorkersCommonInterval) {
    onFreshThread([] {
        P<TestSystem> system = makeObject<TestSystem>();
        // With no workers the timer ticks every 100 ms.
        EXPECT_EQ(system->getTimer()->getInterval(), 100);
        struct Case {
            int32_t first, second;
            int32_t interval;
            int timer;
        };
        // The common interval acts like a greatest common divisor of positive intervals: 40 and 60
        // give 20, 7 and 10 give 1, and a zero is ignored, as in 250 with 0. The timer never goes
        // below 20 ms in these cases, and a zero interval keeps 100.
        const Case cases[] = {{40, 60, 20, 20}, {0, 0, 0, 100}, {250, 0, 250, 250}, {7, 10, 1, 20}, {-5, 40, 1, 20}};
        for (const Case& c : cases) {
            P<Worker> first = makeObject<Worker>(c.first), second = makeObject<Worker>(c.second);
            system->addWorker(first.get());
            system->addWorker(second.get());
            EXPECT_EQ(system->getInterval(), c.interval) << c.first << " " << c.second;
            EXPECT_EQ(system->getTimer()->getInterval(), c.timer) << c.first << " " << c.second;
            EXPECT_TRUE(system->getTimer()->isRunning());
            system->removeWorker(first.get());
            system->removeWorker(second.get());
            // Removing every worker restores the default interval.
            EXPECT_EQ(system->getTimer()->getInterval(), 100);
        }
    });
}

TEST(System, RunStepsTheWorkersUntilOneRequestsTheQuit) {
    onFreshThread([] {
        P<CSystem> system = makeObject<CSystem>();
        P<Worker> worker = makeObject<Worker>(20);
        worker->body = [&] {
            // Quitting within the third step ends run() after that step, with no fourth one.
            if (worker->steps == 3) system->requestQuit();
        };
        system->addWorker(worker.get());
        system->setExitCode(3);
        system->run();
        EXPECT_EQ(worker->steps, 3);
        EXPECT_TRUE(system->isQuitRequested());
        EXPECT_EQ(system->getExitCode(), 3);
        // run() returns at once, because the quit request is not cleared.
        system->run();  // a quit stays requested
        system->removeWorker(worker.get());
    });
}

TEST(System, OwnTicksThatFallDueDuringASlowStepDoNotStartAnotherStepInside) {
    onFreshThread([] {
        P<CSystem> system = makeObject<CSystem>();
        int depth = 0, deepest = 0;
        P<Worker> slow = makeObject<Worker>(20);
        slow->body = [&] {
            deepest = std::max(deepest, ++depth);
            // 60 ms covers three 20 ms periods, so ticks pile up during one step.
            std::this_thread::sleep_for(milliseconds(60));  // three periods
            if (slow->steps == 3) system->requestQuit();
            --depth;
        };
        system->addWorker(slow.get());
        system->run();
        EXPECT_EQ(slow->steps, 3);
        // A depth of 1 shows that no step ever started inside another.
        EXPECT_EQ(deepest, 1);
        system->removeWorker(slow.get());
    });
}

TEST(System, AQuitFromAnotherThreadWakesAWaitingRun) {
    onFreshThread([] {
        QuietSystem quiet;
        std::thread quitter = later([&] { quiet.system->requestQuit(); });
        quiet.system->run();
        quitter.join();
        // The ten-minute worker never ran, so only the cross-thread quit ended the wait.
        EXPECT_EQ(quiet.rare->steps, 0);
    });
}

TEST(System, ActionsPostedAsTheLoopEndsStillRun) {
    onFreshThread([] {
        QuietSystem quiet;
        const std::thread::id loop = std::this_thread::get_id();
        bool ranOnLoop = false;
        std::thread poster = later([&] {
            // Posted just before the quit, it must still run on the loop's thread before run()
            // returns.
            quiet.system->postAction(action([&] { ranOnLoop = std::this_thread::get_id() == loop; }).get());
            quiet.system->requestQuit();
        });
        quiet.system->run();
        poster.join();
        EXPECT_TRUE(ranOnLoop);
    });
}

TEST(System, WithoutTheMessageWindowAQuitWaitsForTheNextMessage) {
    onFreshThread([] {
        P<CSystem> system = makeObject<CSystem>();
        // Without the message window, a quit request cannot wake a blocked wait.
        system->setMessageWindowEnabled(false);
        P<CMessageWindow> window = createMessageWindow();
        std::atomic<bool> returned{false};
        bool stillWaiting = false;
        std::thread other = later([&] {
            system->requestQuit();
            std::this_thread::sleep_for(milliseconds(50));
            // After the 50 ms pause, run() must still be blocked; only the WM_USER message below
            // ends the wait.
            stillWaiting = !returned;
            window->postMessage(WM_USER, 0, 0);
        });
        system->run();
        returned = true;
        other.join();
        EXPECT_TRUE(stillWaiting);
        system->setMessageWindowEnabled(true);
    });
}

TEST(System, WaitingForAMessageHoldsNoLockAgainstOtherThreads) {
    onFreshThread([] {
        P<CSystem> system = makeObject<CSystem>();
        system->setMessageWindowEnabled(false);
        P<CMessageWindow> window = createMessageWindow();
        std::atomic<bool> posted{false};
        bool postedBeforeWake = false;
        std::thread poster = later([&] {
            system->postAction(action([] {}).get());
            posted = true;
        });
        std::thread waker([&] {
            // Polls for up to 200 × 10 ms, two seconds in all, waiting for the post while the loop
            // thread is blocked in its wait.
            for (int i = 0; i < 200 && !posted; ++i) std::this_thread::sleep_for(milliseconds(10));
            postedBeforeWake = posted;
            window->postMessage(WM_USER, 0, 0);
        });
        system->processNextMessage();
        poster.join();
        waker.join();
        // The post finished before the wake, so the waiting thread held no lock that postAction
        // needs.
        EXPECT_TRUE(postedBeforeWake);
    });
}

TEST(System, AHandlerMayConsumeQuitInRunButNotInTheOtherReads) {
    onFreshThread([] {
        P<TestSystem> system = makeObject<TestSystem>();
        int quits = 0;
        P<Handler> handler = makeObject<Handler>([&](MSG* msg) {
            // The handler consumes only the first WM_QUIT. The second one reaches run() and ends
            // it, which gives quits == 2.
            return msg->message == WM_QUIT && ++quits == 1;  // only the first
        });
        system->addHandler(handler.get());
        PostMessageW(nullptr, WM_QUIT, 0, 0);
        PostMessageW(nullptr, WM_QUIT, 0, 0);
        system->run();
        EXPECT_EQ(quits, 2);
    });
    onFreshThread([] {
        P<TestSystem> other = makeObject<TestSystem>();
        P<Handler> greedy = makeObject<Handler>([](MSG*) { return true; });
        other->addHandler(greedy.get());
        PostMessageW(nullptr, WM_QUIT, 0, 0);
        // Even a handler that consumes everything cannot hide WM_QUIT from processPendingMessage.
        EXPECT_TRUE(other->processPendingMessage());
        EXPECT_TRUE(other->isQuitRequested());
    });
}

TEST(System, IdleCallbacksMakeRunPollAndReachTheListeners) {
    onFreshThread([] {
        P<Listener> listener = makeObject<Listener>();

        // Without idle callbacks or listeners the loop only waits; a listener
        // alone makes it poll.
        QuietSystem waiting;
        std::thread quitter = later([&] { waiting.system->requestQuit(); });
        waiting.system->run();
        quitter.join();
        QuietSystem listened;
        listened.system->addWorkLoopListener(listener.get());
        quitter = later([&] { listened.system->requestQuit(); });
        listened.system->run();
        quitter.join();
        // A listener alone makes the loop poll, so onIdle runs at least once before the quit.
        EXPECT_GE(listener->idles, 1);
        listener->idles = 0;

        QuietSystem polling;
        polling.system->addWorkLoopListener(listener.get());
        int calls = 0;
        polling.system->getIdleHandlers().add(nullptr, false, [&] {
            ++calls;
            polling.system->requestQuit();
        });
        polling.system->run();
        // The callback quits on its first call, so it and the listener each run exactly once.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(listener->idles, 1);
        EXPECT_TRUE(polling.system->removeWorkLoopListener(listener.get()));
        // A second removal of the same listener reports false.
        EXPECT_FALSE(polling.system->removeWorkLoopListener(listener.get()));
    });
}

TEST(System, IdleCallbacksMayRemoveEachOtherAndKeepOwnedObjects) {
    onFreshThread([] {
        P<CSystem> system = makeObject<CSystem>();
        IdleCallbackList& callbacks = system->getIdleHandlers();
        P<Listener> kept = makeObject<Listener>();
        std::string log;
        const IdleCallbackList::IdleCallbackNode* second = nullptr;
        callbacks.add(nullptr, false, [&] {
            log += "1";
            // Removes the second callback during callAll; it is skipped, and the third still runs.
            callbacks.remove(second);
        });
        second = callbacks.add(kept.get(), true, [&] { log += "2"; });
        // Registering with ownership adds one reference to the object.
        EXPECT_EQ(kept->getRefCount(), 2);
        callbacks.add(nullptr, false, [&] { log += "3"; });
        callbacks.callAll();
        EXPECT_EQ(log, "13");
        // Removing the owned entry released its reference.
        EXPECT_EQ(kept->getRefCount(), 1);
        // A node that was already removed cannot be removed again.
        EXPECT_FALSE(callbacks.remove(second));
    });
}

TEST(System, DestructionSignsOffFromWorkersAndReleasesOwnedListeners) {
    onFreshThread([] {
        P<Worker> worker = makeObject<Worker>(50);
        P<Listener> owned = makeObject<Listener>();
        {
            P<CSystem> system = makeObject<CSystem>();
            system->addWorker(worker.get());
            system->addOwnedWorkLoopListener(owned.get());
            EXPECT_EQ(worker->managers, 1);
            EXPECT_EQ(owned->getRefCount(), 2);
        }
        // Destroying the system called removeManager on its worker and released the owned
        // listener.
        EXPECT_EQ(worker->managers, 0);
        EXPECT_EQ(owned->getRefCount(), 1);
    });
}

class SystemFiles : public test::TempFilesTest {};

TEST_F(SystemFiles, PathsAndFilesGoToThePathServiceTheLocalFileSystemOrTheManager) {
    CPrivateObjFactoryScope scope;
    P<ISystem> system = get<ISystem>();
    // The default ISystem in a private factory scope must be a CSystem.
    ASSERT_NE(dynamic_cast<CSystem*>(system.get()), nullptr);
    // The line break is "\r\n" even when running on Linux.
    EXPECT_EQ(system->getLineBreak(), String("\r\n"));
    EXPECT_EQ(system->getProcessId(), uint32_t(::getpid()));

    put("a.txt", "text");
    P<IURI> file = uriOf("a.txt");
    const String path = String::fromUTF8(at("a.txt").string());
    EXPECT_EQ(system->toSystemPath(file.get(), false), path);
    String viaHelper, back, original;
    // The free helper must give the same path as the method.
    EXPECT_EQ(uriToPathViaSystem(viaHelper, file.get(), false), path);
    system->fromSystemPath(path)->toString(back);
    // Turning the path back into a URI must reproduce the original URI string.
    EXPECT_EQ(back, file->toString(original));
    EXPECT_TRUE(system->isRelativePath(String("sub/b.txt")));

    EXPECT_TRUE(system->fileExists(file.get()));
    EXPECT_FALSE(system->fileExists(uriOf("missing.txt").get()));
    // A non-file URI counts as not existing, as do a missing file and a null URI.
    EXPECT_FALSE(system->fileExists(createURIFromString(String("http://example.invalid/a.txt")).get()));
    EXPECT_FALSE(system->fileExists(nullptr));

    system->copyFile3(file.get(), uriOf("b.txt").get(), false);
    EXPECT_EQ(contentOf("b.txt"), "text");
    EXPECT_TRUE(system->createFolder(uriOf("sub/").get(), false));
    EXPECT_TRUE(std::filesystem::is_directory(at("sub")));
    EXPECT_TRUE(system->deleteFolder(uriOf("sub/").get()));
    EXPECT_TRUE(system->deleteFile(uriOf("b.txt").get()));
    EXPECT_FALSE(std::filesystem::exists(at("b.txt")));
    // Deleting through an empty or null URI fails with false instead of throwing.
    EXPECT_FALSE(system->deleteFile(createURIFromString(String()).get()));
    EXPECT_FALSE(system->deleteFolderTree(nullptr));
}

}  // namespace
