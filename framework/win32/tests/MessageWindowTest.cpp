/*
 * Exercises message-only windows and the timers built on them, each test on a fresh std::thread so
 * its queue holds nothing left by others. MessageLog and TickLog append their name to a shared
 * string on each call, so the log shows which listeners ran and in what order. pump drains the
 * queue with PeekMessageW and counts what it dispatched, which lets a test assert how many
 * messages a sequence of posts left behind. Timer tests mostly post or dispatch WM_TIMER with the
 * timer's id themselves, so only one of them waits on real ticks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "framework/core/Errors.h"
#include "framework/win32/MessageWindow.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

// The id the timers use for their own WM_TIMER ticks; tests forge ticks with it.
constexpr UINT_PTR timerId = 17;

class MessageLog : public CObject, public virtual CMessageWindow::IMessageListener {
public:
    MessageLog(std::string name, std::string& log) : name(std::move(name)), log(log) {}
    LRESULT onMessage(UINT, WPARAM, LPARAM) override {
        log += name;
        return 1;
    }
    std::string name;
    // Refers to a string owned by the test, which must outlive the listener.
    std::string& log;
};

class TickLog : public CObject, public virtual CWindowTimer::ITimerListener {
public:
    explicit TickLog(std::string& log, std::string name = "t") : name(std::move(name)), log(log) {}
    void onTimer(CWindowTimer*) override { log += name; }
    std::string name;
    std::string& log;
};

// Signs off in its destructor, as listeners do.
class LeavingListener : public MessageLog {
public:
    LeavingListener(CMessageWindow* window, std::string& log) : MessageLog("x", log), window(window) {
        window->addListener(this);
    }
    // Unregistering here means a listener destroyed before a message arrives is never called; the
    // newest-first test relies on that.
    ~LeavingListener() override { window->removeListener(this); }
    CMessageWindow* window;
};

// Dispatches everything waiting; the number of messages.
int pump() {
    MSG msg;
    int count = 0;
    // PM_REMOVE takes each message off the queue, so the loop ends once it is empty; messages
    // posted while dispatching are pumped too.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
        ++count;
    }
    return count;
}

// Each test runs on a thread of its own, whose queue holds nothing else.
template <class Body>
void onFreshThread(Body body) {
    // join keeps the test waiting until the body is done, and the thread's message queue ends with
    // the thread.
    std::thread(body).join();
}

TEST(MessageWindow, ManyWindowsShareTheOneClass) {
    onFreshThread([] {
        // Three windows in a row must each get a distinct, non-null handle.
        P<CMessageWindow> first = createMessageWindow(), second = createMessageWindow(), third = createMessageWindow();
        EXPECT_NE(first->getWindowHandle(), nullptr);
        EXPECT_NE(second->getWindowHandle(), first->getWindowHandle());
        EXPECT_NE(third->getWindowHandle(), second->getWindowHandle());
    });
}

TEST(MessageWindow, APostedMessageReachesTheListenersNewestFirst) {
    onFreshThread([] {
        std::string log;
        P<CMessageWindow> window = createMessageWindow();
        P<MessageLog> one = makeObject<MessageLog>("1", log), two = makeObject<MessageLog>("2", log),
                      three = makeObject<MessageLog>("3", log);
        window->addListener(one.get());
        window->addListener(two.get());
        window->addListener(three.get());
        { P<LeavingListener> gone = makeObject<LeavingListener>(window.get(), log); }
        // Listeners added as 1, 2, 3 are called as 3, 2, 1.
        EXPECT_TRUE(window->postMessage(WM_USER + 7, 0, 0));
        EXPECT_EQ(pump(), 1);
        EXPECT_EQ(log, "321");

        EXPECT_TRUE(window->removeListener(two.get()));
        // A second removal of the same listener reports false.
        EXPECT_FALSE(window->removeListener(two.get()));
        log.clear();
        window->postMessage(WM_USER + 7, 0, 0);
        pump();
        EXPECT_EQ(log, "31");
    });
}

TEST(MessageWindow, AWindowThatCannotBeMadeRaisesAClearError) {
    onFreshThread([] {
        // The window's only reference is a temporary that ends with this statement, so the handle
        // is stale by the next line and creation with it fails.
        HWND gone = createMessageWindow()->getWindowHandle();
        try {
            createMessageWindow(gone);
            ADD_FAILURE() << "no error";
        } catch (const CError& error) {
            EXPECT_EQ(error.getMessage(), String("Error creating window."));
        }
    });
}

TEST(WindowTimer, IntervalsMustBeAboveZeroAndARejectedOneChangesNothing) {
    onFreshThread([] {
        P<CWindowTimer> timer = createWindowTimer(nullptr, 0);
        timer->setInterval(500);
        timer->start();
        // Both 0 and a negative value are refused by setInterval, and the running timer keeps its
        // 500 ms and keeps running.
        for (int bad : {0, -5}) {
            try {
                timer->setInterval(bad);
                ADD_FAILURE() << bad;
            } catch (const CInvalidArgError& error) {
                EXPECT_EQ(error.getArgument(), String("window timer intervals have to be >=0"));
            }
            EXPECT_EQ(timer->getInterval(), 500);
            EXPECT_TRUE(timer->isRunning());
        }
        // Creation accepts 0 but refuses a negative interval.
        EXPECT_THROW(createWindowTimer(nullptr, -1), CInvalidArgError);
    });
}

TEST(WindowTimer, SettingTheIntervalStartsNothingAndRestartsARunningTimer) {
    onFreshThread([] {
        P<CWindowTimer> timer = createWindowTimer(nullptr, 0);
        timer->setInterval(250);
        EXPECT_FALSE(timer->isRunning());
        // With no running timer the queue's wait is INFINITE; a running timer caps it at its
        // interval.
        EXPECT_EQ(plv::winapi::getMessageQueueWaitTime(), INFINITE);
        timer->start();
        EXPECT_LE(plv::winapi::getMessageQueueWaitTime(), 250u);
        // Changing a running timer's interval restarts it with the new one, shortening the wait to
        // at most 100 ms.
        timer->setInterval(100);
        EXPECT_TRUE(timer->isRunning());
        EXPECT_LE(plv::winapi::getMessageQueueWaitTime(), 100u);
        timer->stop();
        EXPECT_EQ(plv::winapi::getMessageQueueWaitTime(), INFINITE);
    });
}

TEST(WindowTimer, TicksWhileTheThreadReadsItsQueue) {
    onFreshThread([] {
        std::string log;
        P<CWindowTimer> timer = createWindowTimer(nullptr, 20);
        P<TickLog> listener = makeObject<TickLog>(log);
        timer->addListener(listener.get());
        timer->start();
        // The deadline only guards against a timer that never fires; three 20 ms ticks come long
        // before it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        MSG msg;
        // GetMessageW blocks for the next message; a result of 0 (WM_QUIT) or -1 (error) stops the
        // loop.
        while (log.size() < 3 && std::chrono::steady_clock::now() < deadline && GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        EXPECT_EQ(log, "ttt");
    });
}

TEST(WindowTimer, TicksWaitingInTheQueueCollapseIntoTheOneHandled) {
    onFreshThread([] {
        std::string log;
        P<CWindowTimer> timer = createWindowTimer(nullptr, 60000);
        P<TickLog> first = makeObject<TickLog>(log, "1"), second = makeObject<TickLog>(log, "2");
        timer->addListener(first.get());
        timer->addListener(second.get());
        timer->start();
        // Three ticks posted back to back are handled once: pump counts 1, so the others were
        // taken off the queue, and listeners 1 then 2 log "21".
        for (int i = 0; i < 3; ++i) PostMessageW(timer->getWindowHandle(), WM_TIMER, timerId, 0);
        EXPECT_EQ(pump(), 1);
        EXPECT_EQ(log, "21");
    });
}

TEST(WindowTimer, NoTickQueuedBeforeAStopArrivesAfterTheRestart) {
    onFreshThread([] {
        P<CWindowTimer> timer = createWindowTimer(nullptr, 60000);
        timer->start();
        // The tick queued before stop must not survive the stop and restart; pump finds nothing.
        PostMessageW(timer->getWindowHandle(), WM_TIMER, timerId, 0);
        timer->stop();
        timer->start();
        EXPECT_EQ(pump(), 0);
    });
}

TEST(WindowTimer, TicksOfOtherTimersAreSwallowedOtherMessagesPassOn) {
    onFreshThread([] {
        std::string log;
        P<CWindowTimer> timer = createWindowTimer(nullptr, 60000);
        P<TickLog> ticks = makeObject<TickLog>(log);
        P<MessageLog> messages = makeObject<MessageLog>("m", log);
        timer->addListener(ticks.get());
        timer->addListener(messages.get());
        timer->start();
        // A WM_TIMER with id 99 is not this timer's: dispatched directly, it reaches no listener
        // and returns 0.
        MSG foreign{timer->getWindowHandle(), WM_TIMER, 99, 0, 0, {0, 0}};
        EXPECT_EQ(DispatchMessageW(&foreign), 0);
        EXPECT_EQ(log, "");
        // Other messages still reach the message listener; the tick listener logs nothing for
        // them.
        timer->postMessage(WM_USER, 0, 0);
        pump();
        EXPECT_EQ(log, "m");
    });
}

TEST(WindowTimer, AStoppedTimerIgnoresItsOwnId) {
    onFreshThread([] {
        std::string log;
        P<CWindowTimer> timer = createWindowTimer(nullptr, 60000);
        P<TickLog> ticks = makeObject<TickLog>(log);
        timer->addListener(ticks.get());
        // A forged tick with the timer's own id is ignored until start() is called.
        MSG tick{timer->getWindowHandle(), WM_TIMER, timerId, 0, 0, {0, 0}};
        DispatchMessageW(&tick);
        EXPECT_EQ(log, "");
        timer->start();
        DispatchMessageW(&tick);
        EXPECT_EQ(log, "t");
    });
}

}  // namespace
