/*
 * Checks that CMessagePump lets the framework's message windows, window timers, posted actions,
 * workers and quit messages run inside the toolkit's own event loop. The fixture creates the GUI
 * application and toolkit once per suite and a fresh pump for each test. runLoop then spins a
 * toolkit loop until a callback ends it through exitLoop or a five-second guard fires. Listener,
 * Action and Worker record what they saw and call exitLoop as soon as the test has its proof, so
 * each loop ends the moment the behaviour occurred.
 */
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "framework/core/System.h"
#include "framework/win32/MessageWindow.h"
#include "wxutil/src/wxutil/MessagePump.h"

using namespace vexa;
using namespace vexa::win32;

// Starting the toolkit's display connection leaves allocations of the desktop
// libraries behind that they never free; they are none of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libfontconfig.so\n";
}

namespace {

// Ends whichever toolkit loop is active; runLoop's activator makes its own loop the one found
// here.
void exitLoop() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->Exit();
}

class Listener : public CObject,
                 public virtual CMessageWindow::IMessageListener,
                 public virtual CWindowTimer::ITimerListener {
public:
    // Records whether the message was handled on the thread that created the listener, which is
    // the test thread running the loop.
    LRESULT onMessage(UINT message, WPARAM, LPARAM) override {
        if (message == WM_USER) {
            onGuiThread = std::this_thread::get_id() == guiThread;
            exitLoop();
        }
        return 0;
    }
    void onTimer(CWindowTimer*) override {
        // The third tick ends the loop, so the test expects exactly three.
        if (++ticks == 3) exitLoop();
    }
    std::thread::id guiThread = std::this_thread::get_id();
    bool onGuiThread = false;
    int ticks = 0;
};

class Action : public CObject, public virtual IAction {
public:
    void execute() override {
        onGuiThread = std::this_thread::get_id() == guiThread;
        exitLoop();
    }
    std::thread::id guiThread = std::this_thread::get_id();
    bool onGuiThread = false;
};

class Worker : public CObject, public virtual IWorker {
public:
    void work() override {
        // Ends the loop on the second step; getInterval asks for a step every 20 ms.
        if (++steps == 2) exitLoop();
    }
    int32_t getInterval() override { return 20; }
    void addManager(IWorkerManager*) override {}
    bool removeManager(IWorkerManager*) override { return true; }
    int steps = 0;
};

class MessagePumpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        wxApp::SetInstance(new wxApp);
        static int argc = 1;
        static char name[] = "wxutil_tests";
        static char* argv[] = {name, nullptr};
        initializer = new wxInitializer(argc, argv);
    }
    static void TearDownTestSuite() {
        delete initializer;
        initializer = nullptr;
    }

    void SetUp() override {
        if (!initializer->IsOk()) GTEST_SKIP() << "the toolkit needs a display";
        // Each test gets its own pump, destroyed again in TearDown.
        pump = std::make_unique<CMessagePump>();
    }
    void TearDown() override { pump.reset(); }

    // Runs the toolkit's loop until something ends it; false when the time ran
    // out first.
    static bool runLoop() {
        // The activator keeps this loop the active one until runLoop returns, so exitLoop can find
        // and end it.
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        bool timedOut = false;
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            timedOut = true;
            loop.Exit();
        });
        // Five seconds bound a test whose callback never comes; a timeout makes runLoop return
        // false.
        guard.StartOnce(5000);
        loop.Run();
        return !timedOut;
    }

    static wxInitializer* initializer;
    std::unique_ptr<CMessagePump> pump;
};

wxInitializer* MessagePumpTest::initializer = nullptr;

TEST_F(MessagePumpTest, APostFromAnotherThreadIsHandledInsideTheToolkitsLoop) {
    P<CMessageWindow> window = createMessageWindow();
    P<Listener> listener = makeObject<Listener>();
    window->addListener(static_cast<CMessageWindow::IMessageListener*>(listener.get()));
    std::thread poster([&] {
        // With the delay, the post usually arrives while the loop is already running rather than
        // before it starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        window->postMessage(WM_USER, 0, 0);
    });
    EXPECT_TRUE(runLoop());
    poster.join();
    EXPECT_TRUE(listener->onGuiThread);
}

TEST_F(MessagePumpTest, WindowTimersTickInsideTheToolkitsLoop) {
    P<CWindowTimer> timer = createWindowTimer(nullptr, 20);
    P<Listener> listener = makeObject<Listener>();
    timer->addListener(static_cast<CWindowTimer::ITimerListener*>(listener.get()));
    timer->start();
    EXPECT_TRUE(runLoop());
    EXPECT_EQ(listener->ticks, 3);
}

TEST_F(MessagePumpTest, TheFacadeRunsActionsAndStepsWorkersInsideTheToolkitsLoop) {
    CPrivateObjFactoryScope scope;
    P<ISystem> system = get<ISystem>();
    P<Action> action = makeObject<Action>();
    // The post comes from another thread that is joined before the loop starts, so the action
    // waits queued until runLoop processes it.
    std::thread([&] { system->postAction(action.get()); }).join();
    EXPECT_TRUE(runLoop());
    EXPECT_TRUE(action->onGuiThread);

    P<Worker> worker = makeObject<Worker>();
    system->addWorker(worker.get());
    // A second run of the loop, ended by the worker's second step.
    EXPECT_TRUE(runLoop());
    EXPECT_EQ(worker->steps, 2);
    system->removeWorker(worker.get());
}

TEST_F(MessagePumpTest, QuitEndsTheActiveLoop) {
    // The quit message goes to the thread, not to a window, before the loop starts. A true result
    // shows the pump turned it into the end of the loop rather than waiting for the guard.
    PostMessageW(nullptr, WM_QUIT, 0, 0);
    EXPECT_TRUE(runLoop());
}

}  // namespace
