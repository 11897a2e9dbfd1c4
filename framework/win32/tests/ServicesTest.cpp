/*
 * Drives CService's Start, Stop, getState, getRunState and getStopState against ScriptedService,
 * which overrides the service-manager calls the class makes. Successive status queries return
 * states from a script, start and stop return chosen error codes, and a millisecond clock moves
 * only when sleep is called. The overrides record manager access, open, start and stop calls,
 * sleeps and debug lines. openHandles counts opens minus closes, so each test checks both the
 * order of calls and that every handle was closed again. The last test uses the class without
 * overrides and expects no service to exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "framework/core/Create.h"
#include "framework/win32/Services.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

// What successive status queries of one service read; the last one stays.
struct ScriptedStates {
    std::vector<DWORD> states;
    DWORD waitHint = 0;
    size_t next = 0;

    // Returns the state at next and advances, but next stops at states.size(), so once the list is
    // spent its last state repeats: {STOPPED, RUNNING} reads as STOPPED, RUNNING, RUNNING, and so
    // on. An empty list makes at throw, because size() - 1 wraps.
    DWORD read() {
        const DWORD state = states.at(std::min(next, states.size() - 1));
        if (next < states.size()) ++next;
        return state;
    }
};

// The handles are never dereferenced; they only need to differ, and statesOf turns
// dependantHandle(i), which is 0x300 + i, back into index i.
const auto managerHandle = reinterpret_cast<SC_HANDLE>(std::uintptr_t(0x100));
const auto serviceHandle = reinterpret_cast<SC_HANDLE>(std::uintptr_t(0x200));
SC_HANDLE dependantHandle(size_t index) {
    return reinterpret_cast<SC_HANDLE>(std::uintptr_t(0x300 + index));
}

// A service manager of the test's choosing, on a clock that moves only when
// the service sleeps. The clock starts just before it wraps around.
class ScriptedService : public CService {
public:
    // openService matches the main service by this name.
    explicit ScriptedService(std::vector<DWORD> states, DWORD waitHint = 0) : CService(String("Spooler")) {
        service.states = std::move(states);
        service.waitHint = waitHint;
    }

    // Set to false, opening the main service fails with ERROR_SERVICE_DOES_NOT_EXIST, and so does
    // every other name not among the dependants.
    bool exists = true;
    ScriptedStates service;
    // Counted down only on queries of the main service, so a value of 1 lets the first query
    // succeed and fails the second; the default is never reached in a test.
    DWORD failQueryAfter = DWORD(-1);  // queries that succeed before one fails
    DWORD startError = 0;
    DWORD stopError = 0;
    // Names with their scripts, in the order enumDependentServices reports them; the names are
    // handed out by pointer into these strings, so the vector must not change while CService reads
    // them.
    std::vector<std::pair<std::u16string, ScriptedStates>> dependants;

    // 0xFFFFF000 is 4096 ms below the wrap, so 4096 ms of sleeping carries tickCount through zero,
    // and waits longer than that are measured across the wrap.
    DWORD now = 0xFFFFF000;
    std::vector<DWORD> sleeps;
    std::vector<DWORD> managerAccess;
    std::vector<std::string> lines;
    std::vector<std::string> calls;
    int openHandles = 0;

protected:
    // Opening the manager always succeeds and counts one handle for closeServiceHandle to return.
    SC_HANDLE openSCManager(DWORD access) override {
        managerAccess.push_back(access);
        ++openHandles;
        return managerHandle;
    }
    // The main service is tried first, then each dependant by name; anything else fails the way
    // the real call does, with a null handle and the last error set.
    SC_HANDLE openService(SC_HANDLE, const String& name, DWORD access) override {
        calls.push_back("open " + name.toUTF8() + " " + std::to_string(access));
        if (name == String("Spooler") && exists) {
            ++openHandles;
            return serviceHandle;
        }
        for (size_t i = 0; i < dependants.size(); ++i) {
            if (name == String::fromU16(dependants[i].first)) {
                ++openHandles;
                return dependantHandle(i);
            }
        }
        SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
        return nullptr;
    }
    // A failed query returns before read, so it uses up no scripted state.
    BOOL queryServiceStatus(SC_HANDLE handle, SERVICE_STATUS_PROCESS& status) override {
        ScriptedStates& states = statesOf(handle);
        if (handle == serviceHandle && failQueryAfter-- == 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        status.dwCurrentState = states.read();
        status.dwWaitHint = states.waitHint;
        return TRUE;
    }
    // Starting changes no scripted state, so the states after the start must already be in the
    // service's list.
    BOOL startService(SC_HANDLE) override {
        calls.push_back("start");
        if (startError) SetLastError(startError);
        return startError == 0;
    }
    // Stopping the main service leaves status untouched, while stopping a dependant reads that
    // dependant's first scripted state into status, as the reply to the control.
    BOOL controlService(SC_HANDLE handle, DWORD control, SERVICE_STATUS& status) override {
        calls.push_back(handle == serviceHandle ? "stop" : "stop dependant");
        EXPECT_EQ(control, SERVICE_CONTROL_STOP);
        if (handle == serviceHandle) {
            if (stopError) SetLastError(stopError);
            return stopError == 0;
        }
        ScriptedStates& states = statesOf(handle);
        status.dwCurrentState = states.read();
        status.dwWaitHint = states.waitHint;
        return TRUE;
    }
    // Follows the two-call pattern: needed is always set, a list with no dependants succeeds with
    // count 0 before any size check, and a buffer smaller than needed gets ERROR_MORE_DATA.
    BOOL enumDependentServices(SC_HANDLE handle, DWORD state, ENUM_SERVICE_STATUSW* services, DWORD size, DWORD* needed,
                               DWORD* count) override {
        EXPECT_EQ(handle, serviceHandle);
        EXPECT_EQ(state, SERVICE_ACTIVE);
        *needed = DWORD(dependants.size() * sizeof(ENUM_SERVICE_STATUSW));
        *count = 0;
        if (dependants.empty()) return TRUE;
        if (size < *needed) {
            SetLastError(ERROR_MORE_DATA);
            return FALSE;
        }
        for (size_t i = 0; i < dependants.size(); ++i) {
            services[i].lpServiceName = dependants[i].first.data();
            services[i].lpDisplayName = dependants[i].first.data();
        }
        *count = DWORD(dependants.size());
        return TRUE;
    }
    BOOL closeServiceHandle(SC_HANDLE) override {
        --openHandles;
        return TRUE;
    }
    DWORD tickCount() override { return now; }
    // Time advances only here, so the sum of sleeps is exactly the time that passed.
    void sleep(DWORD milliseconds) override {
        sleeps.push_back(milliseconds);
        now += milliseconds;
    }
    void debugOutput(const String& line) override { lines.push_back(line.toUTF8()); }

private:
    ScriptedStates& statesOf(SC_HANDLE handle) {
        if (handle == serviceHandle) return service;
        return dependants.at(reinterpret_cast<std::uintptr_t>(handle) - 0x300).second;
    }
};

using Lines = std::vector<std::string>;

// Only the state check runs, on a manager opened for connecting, and no start call is made.
TEST(Service, StartingARunningServiceOnlyAsksForItsState) {
    ScriptedService running({SERVICE_RUNNING});
    EXPECT_TRUE(running.Start());
    EXPECT_EQ(running.managerAccess, (std::vector<DWORD>{SC_MANAGER_CONNECT}));
    EXPECT_EQ(running.lines, (Lines{"CService::getState (Spooler) -> Returned: 4\n"}));
    EXPECT_EQ(running.openHandles, 0);
}

// The two START_PENDING reads each cost one poll sleep of 1000 ms, the floor that applies to a
// zero wait hint.
TEST(Service, StartingAStoppedServiceWaitsUntilItRuns) {
    ScriptedService stopped(
        {SERVICE_STOPPED, SERVICE_STOPPED, SERVICE_START_PENDING, SERVICE_START_PENDING, SERVICE_RUNNING});
    EXPECT_TRUE(stopped.Start());
    EXPECT_EQ(stopped.managerAccess, (std::vector<DWORD>{SC_MANAGER_CONNECT, SC_MANAGER_ALL_ACCESS}));
    EXPECT_EQ(stopped.lines,
              (Lines{"CService::getState (Spooler) -> Returned: 1\n", "CService::Start (Spooler) -> success\n"}));
    EXPECT_EQ(stopped.sleeps, (std::vector<DWORD>{1000, 1000}));
    EXPECT_EQ(stopped.openHandles, 0);
    EXPECT_EQ(stopped.getLastError(), 0u);
}

// The expected calls show the stop coming before the start, each on a service opened anew with the
// wider access, after two opens for state checks.
TEST(Service, StartingAPausedServiceStopsItFirst) {
    ScriptedService paused({SERVICE_PAUSED, SERVICE_PAUSED, SERVICE_STOP_PENDING, SERVICE_STOPPED, SERVICE_STOPPED,
                            SERVICE_START_PENDING, SERVICE_RUNNING});
    EXPECT_TRUE(paused.Start());
    EXPECT_EQ(paused.calls, (Lines{"open Spooler 4", "open Spooler 4", "open Spooler 983551", "stop",
                                   "open Spooler 983551", "start"}));
    EXPECT_EQ(paused.lines.at(2), "CService::Stop (Spooler) -> success\n");
    EXPECT_EQ(paused.lines.back(), "CService::Start (Spooler) -> success\n");
    EXPECT_EQ(paused.openHandles, 0);
}

// CONTINUE_PENDING never changes, so the wait runs to the limit; Start then reports the service as
// already running without calling start.
TEST(Service, StartingAServiceOnItsWayElsewhereFails) {
    // The first question waits the whole limit for the pending state.
    ScriptedService pending({SERVICE_CONTINUE_PENDING});
    EXPECT_FALSE(pending.Start());
    EXPECT_EQ(pending.getLastError(), DWORD(ERROR_SERVICE_ALREADY_RUNNING));
    EXPECT_EQ(pending.lines.back(), "CService::Start (Spooler) -> service already running\n");
    EXPECT_EQ(std::count(pending.calls.begin(), pending.calls.end(), "start"), 0);
    EXPECT_EQ(pending.openHandles, 0);
}

// A hint of 5000 gives a 500 ms poll, raised to 1000, so the total lands past the limit by at most
// one poll: the wait ends at the first sleep that crosses it.
TEST(Service, AServiceThatNeverFinishesStartingTimesOut) {
    ScriptedService slow({SERVICE_STOPPED, SERVICE_STOPPED, SERVICE_START_PENDING}, 5000);
    EXPECT_FALSE(slow.Start());
    EXPECT_EQ(slow.getLastError(), DWORD(ERROR_SERVICE_REQUEST_TIMEOUT));
    EXPECT_EQ(slow.lines.at(1), "CService::GetRealServiceState -> QueryServiceStatusEx timed out (1053)\n");
    EXPECT_EQ(slow.lines.back(), "CService::Start (Spooler) -> start wait timeout\n");
    DWORD slept = 0;
    for (DWORD sleep : slow.sleeps) slept += sleep;
    EXPECT_GT(slept, CService::waitLimit);
    EXPECT_LE(slept, CService::waitLimit + 1000);

    // Asked with waiting, the state is the pending one.
    ScriptedService asked({SERVICE_START_PENDING});
    EXPECT_EQ(asked.getState(true, 30000), DWORD(SERVICE_START_PENDING));
    EXPECT_EQ(asked.getLastError(), DWORD(ERROR_SERVICE_REQUEST_TIMEOUT));
}

TEST(Service, PendingStatesArePolledAtATenthOfTheHintWithinBounds) {
    const std::pair<DWORD, DWORD> cases[] = {{200000, 10000}, {0, 1000}, {50000, 5000}, {9999, 1000}};
    // Each poll is a tenth of the hint, held between 1000 and 10000: 200000 gives 20000 and is cut
    // to 10000, 50000 gives 5000, 9999 gives 999 and is raised to 1000.
    for (const auto& [hint, poll] : cases) {
        ScriptedService starting({SERVICE_START_PENDING, SERVICE_RUNNING}, hint);
        EXPECT_EQ(starting.getState(true, 30000), DWORD(SERVICE_RUNNING));
        EXPECT_EQ(starting.sleeps, (std::vector<DWORD>{poll})) << hint;
    }
    // Without waiting the pending state is answered at once.
    ScriptedService asked({SERVICE_START_PENDING, SERVICE_RUNNING});
    EXPECT_EQ(asked.getState(false, 30000), DWORD(SERVICE_START_PENDING));
    EXPECT_TRUE(asked.sleeps.empty());
}

TEST(Service, StoppingAStoppedServiceAnswersAtOnce) {
    ScriptedService stopped({SERVICE_STOPPED});
    EXPECT_TRUE(stopped.Stop());
    EXPECT_EQ(stopped.managerAccess, (std::vector<DWORD>{SC_MANAGER_CONNECT}));
}

TEST(Service, StoppingStopsTheRunningDependantsFirst) {
    // Fax replies STOP_PENDING to the control and then reads STOP_PENDING, then STOPPED, so two
    // 700 ms sleeps pass; PrintNotify replies STOPPED at once and needs none; the service's own
    // STOP_PENDING then costs one 1000 ms poll.
    ScriptedService running({SERVICE_RUNNING, SERVICE_STOP_PENDING, SERVICE_STOPPED});
    running.dependants = {{u"Fax", {{SERVICE_STOP_PENDING, SERVICE_STOP_PENDING, SERVICE_STOPPED}, 700}},
                          {u"PrintNotify", {{SERVICE_STOPPED}, 0}}};
    EXPECT_TRUE(running.Stop());
    EXPECT_EQ(running.calls, (Lines{"open Spooler 4", "open Spooler 983551", "open Fax 36", "stop dependant",
                                    "open PrintNotify 36", "stop dependant", "stop"}));
    // The dependant's own hint, unclamped; then the service's poll.
    EXPECT_EQ(running.sleeps, (std::vector<DWORD>{700, 700, 1000}));
    EXPECT_EQ(running.openHandles, 0);
}

TEST(Service, ADependantsLongHintDoesNotHoldTheCallerPastTheLimit) {
    ScriptedService running({SERVICE_RUNNING, SERVICE_STOP_PENDING, SERVICE_STOPPED});
    running.dependants = {{u"Fax", {{SERVICE_STOP_PENDING}, 200000}}};
    EXPECT_TRUE(running.Stop()) << "the service stops whatever its dependants did";
    // The first sleep is waitLimit + 1 rather than the 200000 the hint asks for, so one sleep
    // takes the wait past the limit.
    EXPECT_EQ(running.sleeps.front(), CService::waitLimit + 1);
    EXPECT_EQ(running.openHandles, 0);
}

TEST(Service, FailuresAreStoredAndWrittenOut) {
    ScriptedService cannotStart({SERVICE_STOPPED});
    cannotStart.startError = ERROR_ACCESS_DENIED;
    EXPECT_FALSE(cannotStart.Start());
    EXPECT_EQ(cannotStart.getLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(cannotStart.lines.back(), "CService::Start (Spooler) -> can not start (5)\n");
    EXPECT_EQ(cannotStart.openHandles, 0);

    ScriptedService cannotStop({SERVICE_RUNNING});
    cannotStop.stopError = 1051;  // ERROR_DEPENDENT_SERVICES_RUNNING
    EXPECT_FALSE(cannotStop.Stop());
    EXPECT_EQ(cannotStop.lines.back(), "CService::Stop (Spooler) -> can not stop (1051)\n");
    EXPECT_EQ(cannotStop.openHandles, 0);

    ScriptedService unreadable({SERVICE_START_PENDING});
    // The first query succeeds with START_PENDING and the second fails, so getState gives 0 with
    // the failure's code as the last error.
    unreadable.failQueryAfter = 1;
    EXPECT_EQ(unreadable.getState(true, 30000), 0u);
    EXPECT_EQ(unreadable.getLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(unreadable.lines.front(), "CService::GetRealServiceState -> QueryServiceStatusEx failed (5)\n");
}

TEST(Service, AServiceThatDoesNotExistHasNoState) {
    ScriptedService missing({SERVICE_RUNNING});
    missing.exists = false;
    // With no service the state is 0 and both tri-state answers are undetermined.
    EXPECT_EQ(missing.getState(false, 0), 0u);
    EXPECT_EQ(missing.getLastError(), DWORD(ERROR_SERVICE_DOES_NOT_EXIST));
    EXPECT_EQ(missing.lines, (Lines{"CService::getState -> OpenService failed (1060)\n"}));
    EXPECT_EQ(missing.getRunState(), serviceAnswerUndetermined);
    EXPECT_EQ(missing.getStopState(), serviceAnswerUndetermined);
    EXPECT_FALSE(missing.Start());
    EXPECT_EQ(missing.lines.back(), "CService::Start -> OpenService failed (1060)\n");
    EXPECT_EQ(missing.openHandles, 0);
}

TEST(Service, RunAndStopStatesAreTriStates) {
    // Paused and stop-pending both count as running; only a stopped service counts as stopped.
    const std::pair<DWORD, std::pair<int32_t, int32_t>> cases[] = {
        {SERVICE_STOPPED, {serviceAnswerNo, serviceAnswerYes}},
        {SERVICE_RUNNING, {serviceAnswerYes, serviceAnswerNo}},
        {SERVICE_PAUSED, {serviceAnswerYes, serviceAnswerNo}},
        {SERVICE_STOP_PENDING, {serviceAnswerYes, serviceAnswerNo}},
    };
    for (const auto& [state, answers] : cases) {
        ScriptedService service({state});
        EXPECT_EQ(service.getRunState(), answers.first) << state;
        EXPECT_EQ(service.getStopState(), answers.second) << state;
    }
}

// This system has no service manager: every service is one that does not exist.
TEST(Service, OnThisSystemNoServiceExists) {
    // The class without overrides.
    P<CService> service = makeObject<CService>(String("Spooler"));
    EXPECT_EQ(service->getState(true, 1000), 0u);
    EXPECT_EQ(service->getLastError(), DWORD(ERROR_SERVICE_DOES_NOT_EXIST));
    EXPECT_EQ(service->getRunState(), serviceAnswerUndetermined);
    EXPECT_FALSE(service->Start());
    EXPECT_FALSE(service->Stop());
    EXPECT_EQ(service->getLastError(), DWORD(ERROR_SERVICE_DOES_NOT_EXIST));
}

}  // namespace
