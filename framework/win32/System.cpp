#include "framework/win32/System.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "framework/core/Array.h"
#include "framework/core/Errors.h"
#include "framework/services/Log.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"

namespace vexa {

namespace {

// One worker, action or callback of the work loop. Its error is logged and the
// loop goes on with the next one: an error escaping into the toolkit's event
// loop would drop the rest of the step.
template <class Call>
void runLogged(Call&& call) {
    try {
        call();
    } catch (const CException& error) {
        logException(String("CSystem"), error);
    } catch (const std::exception& error) {
        logError(String("CSystem"), String::fromCPText(error.what()));
    } catch (...) {
        logError(String("CSystem"), String("Unknown error in the work loop."));
    }
}

}  // namespace

// ---- idle callbacks ------------------------------------------------------------------------

IdleCallbackList::IdleCallbackList(P<IMutex> mutex) : mutex(std::move(mutex)) {}

const IdleCallbackList::IdleCallbackNode* IdleCallbackList::add(IBase* object, bool owned,
                                                                std::function<void()> function) {
    auto node = std::make_shared<IdleCallbackNode>(IdleCallbackNode{PFrail<IBase>(object, owned), std::move(function)});
    CMutexLock lock(mutex);
    nodes.push_back(node);
    return node.get();
}

bool IdleCallbackList::remove(const IdleCallbackNode* node) {
    std::shared_ptr<IdleCallbackNode> removed;
    {
        CMutexLock lock(mutex);
        auto found = std::find_if(nodes.begin(), nodes.end(), [node](const auto& kept) { return kept.get() == node; });
        if (found == nodes.end()) return false;
        removed = std::move(*found);
        nodes.erase(found);
    }
    // Released outside the lock: the object it owned may go with it.
    return true;
}

bool IdleCallbackList::isEmpty() {
    CMutexLock lock(mutex);
    return nodes.empty();
}

bool IdleCallbackList::isLinked(const IdleCallbackNode* node) {
    return std::any_of(nodes.begin(), nodes.end(), [node](const auto& kept) { return kept.get() == node; });
}

void IdleCallbackList::callAll() {
    CMutexLock lock(mutex);
    // The nodes stay alive through the walk even when a callback removes them.
    std::vector<std::shared_ptr<IdleCallbackNode>> due = nodes;
    for (const auto& node : due)
        if (isLinked(node.get()) && node->function) runLogged(node->function);
}

String& uriToPathViaSystem(String& out, IURI* uri, bool foreignAsText) {
    out = get<ISystem>()->toSystemPath(uri, foreignAsText);
    return out;
}

P<ISystem>& Creator<ISystem>::create(P<ISystem>& out) {
    return createObjectAs<win32::CSystem>(out);
}

namespace win32 {

namespace {

// Posted to the message window to wake a loop that waits for messages.
constexpr UINT wakeUpMessage = 0x54D;

// The timer never runs faster than every 20 ms; 0 (no stated interval) means
// every 100 ms.
int clampTimerInterval(int32_t interval) {
    if (interval == 0) return 100;
    return interval < 20 ? 20 : interval;
}

// Gives one level of the lock back for the scope, taking it again on the way
// out, also when an error leaves.
class CMutexUnlock {
public:
    explicit CMutexUnlock(IMutex* mutex) : mutex(mutex) { mutex->unlock(); }
    ~CMutexUnlock() { mutex->lock(); }
    CMutexUnlock(const CMutexUnlock&) = delete;
    CMutexUnlock& operator=(const CMutexUnlock&) = delete;

private:
    IMutex* mutex;
};

}  // namespace

// ---- construction --------------------------------------------------------------------------

CSystem::CSystem()
    : pathes(get<IPathes>()),
      mutex(createMutex()),
      actions(makeObject<CArray>(10)),
      lineBreak("\r\n"),
      idleCallbacks(mutex),
      localFileSystem(makeObject<CFileSystem>()),
      temporaryFiles(makeObject<CArray>(10)) {
    openMessageWindow();
    std::srand(static_cast<unsigned>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count()));
    applicationURI = readApplicationURI();
}

CSystem::~CSystem() {
    CMutexLock lock(mutex);
    if (timer) {
        timer->stop();
        timer->removeListener(this);
        timer = nullptr;
    }
    while (workers.getCount() > 0) {
        const int32_t before = workers.getCount();
        if (PFrail<IWorker> first = workers.getAt(0))
            removeWorker(first.get());
        else
            workers.remove(nullptr);
        if (workers.getCount() >= before) break;
    }
    workLoopListeners.clear();
}

// ---- workers ---------------------------------------------------------------------------------

int32_t CSystem::getInterval() {
    CMutexLock lock(mutex);
    return interval;
}

void CSystem::addManager(IWorkerManager* manager) {
    CMutexLock lock(mutex);
    CWorkerManager::addManager(manager);
}

bool CSystem::removeManager(IWorkerManager* manager) {
    CMutexLock lock(mutex);
    return CWorkerManager::removeManager(manager);
}

void CSystem::addWorker(IWorker* worker) {
    CMutexLock lock(mutex);
    CWorkerManager::addWorker(worker);
}

void CSystem::addWorkerManager(IWorker* manager) {
    CMutexLock lock(mutex);
    CWorkerManager::addWorkerManager(manager);
}

void CSystem::removeWorker(IWorker* worker) {
    CMutexLock lock(mutex);
    CWorkerManager::removeWorker(worker);
}

void CSystem::updateInterval(IWorker*) {
    CMutexLock lock(mutex);
    recomputeInterval();
}

void CSystem::recomputeInterval() {
    CWorkerManager::recomputeInterval();
    if (!timer) return;
    // Setting the interval restarts a running timer; an unchanged one keeps
    // its rhythm.
    const int wanted = clampTimerInterval(interval);
    if (wanted != timer->getInterval()) timer->setInterval(wanted);
}

void CSystem::onTimer(CWindowTimer*) {
    work();
}

// ---- the work loop ---------------------------------------------------------------------------

void CSystem::work() {
    CMutexLock lock(mutex);
    for (const P<IWorker>& worker : workersForStep()) {
        if (!isListed(worker.get())) continue;
        CMutexUnlock unlocked(mutex.get());
        runLogged([&] { worker->work(); });
    }

    int32_t handled = 0;
    const HWND timerWindow = timer ? timer->getWindowHandle() : nullptr;
    {
        CMutexUnlock unlocked(mutex.get());
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A tick of our own timer that fell due during this step belongs
            // to this step; dispatching it would start a step inside the step,
            // and with workers slower than the interval, one inside that too.
            if (timerWindow && msg.hwnd == timerWindow && msg.message == WM_TIMER) continue;
            if (msg.message == WM_QUIT) requestQuit();
            handleMessage(msg);
            ++handled;
        }
    }
    handled += runActions();
    if (handled > 0) idleCallbacks.callAll();
}

int32_t CSystem::runActions() {
    int32_t count = 0;
    while (actions->getCount() > 0) {
        P<IAction> action(interfaceCast<IAction>(actions->get(0)));
        actions->removeAt(0);
        if (!action) continue;
        {
            CMutexUnlock unlocked(mutex.get());
            runLogged([&] { action->execute(); });
        }
        ++count;
    }
    return count;
}

bool CSystem::handleMessage(MSG& msg) {
    if (preTranslateMessage(msg)) return false;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

bool CSystem::preTranslateMessage(MSG& msg) {
    for (int32_t i = messageHandlers.getCount() - 1; i >= 0; --i) {
        if (i >= messageHandlers.getCount()) continue;
        PFrail<IWin32SystemMessageHandler> handler = messageHandlers.getAt(i);
        if (handler && handler->preTranslateMessage(&msg)) return true;
    }
    return false;
}

void CSystem::waitForMessage() {
    MSG msg;
    const BOOL result = GetMessageW(&msg, nullptr, 0, 0);
    if (result == -1) return;
    // A handler that consumes WM_QUIT keeps the loop running.
    if (handleMessage(msg) && result == 0) requestQuit();
}

void CSystem::run() {
    CMutexLock lock(mutex);
    while (quitRequested.load() == 0) {
        // Polling only pays when somebody wants to hear that the queue ran dry.
        const bool polls = !idleCallbacks.isEmpty() || workLoopListeners.getCount() > 0;
        CMutexUnlock unlocked(mutex.get());
        if (!polls) {
            waitForMessage();
            continue;
        }
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) requestQuit();
            handleMessage(msg);
            continue;
        }
        {
            CMutexLock idle(mutex);
            idleCallbacks.callAll();
            for (int32_t i = 0; i < workLoopListeners.getCount(); ++i)
                if (PFrail<IWorkLoopListener> listener = workLoopListeners.getAt(i))
                    runLogged([&] { listener->onIdle(); });
        }
        waitForMessage();
    }
    // What was posted before the loop ended still runs: nothing else may step
    // the loop once the program leaves it.
    runActions();
}

void CSystem::processNextMessage() {
    // No lock while waiting: another thread must be able to post an action or
    // request the quit that would end the wait.
    waitForMessage();
}

bool CSystem::processPendingMessage() {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) requestQuit();
    handleMessage(msg);
    return true;
}

void CSystem::postAction(IAction* action) {
    if (!action) throw CInvalidArgError(String("action"), String("CSystem::postAction"), this);
    CMutexLock lock(mutex);
    actions->add(action);
}

void CSystem::requestQuit() {
    CMutexLock lock(mutex);
    quitRequested.exchange(1);
    if (messageWindow) messageWindow->postMessage(wakeUpMessage, 0, 0);
}

bool CSystem::isQuitRequested() {
    CMutexLock lock(mutex);
    return quitRequested.load() != 0;
}

void CSystem::setExitCode(int32_t code) {
    CMutexLock lock(mutex);
    exitCode = code;
}

int32_t CSystem::getExitCode() {
    CMutexLock lock(mutex);
    return exitCode;
}

void CSystem::setMessageWindowEnabled(bool enabled) {
    CMutexLock lock(mutex);
    if (timer) {
        timer->stop();
        timer->removeListener(this);
        timer = nullptr;
    }
    messageWindow = nullptr;
    messageWindowEnabled = enabled;
    if (enabled) openMessageWindow();
}

void CSystem::openMessageWindow() {
    messageWindow = createMessageWindow(nullptr);
    timer = createWindowTimer(messageWindow->getWindowHandle(), 0);
    timer->addListener(this);
    timer->setInterval(clampTimerInterval(interval));
    timer->start();
}

void CSystem::addWorkLoopListener(IWorkLoopListener* listener) {
    workLoopListeners.addFrail(listener);
}

void CSystem::addOwnedWorkLoopListener(IWorkLoopListener* listener) {
    workLoopListeners.add(listener);
}

bool CSystem::removeWorkLoopListener(IWorkLoopListener* listener) {
    return workLoopListeners.remove(listener);
}

// ---- sub-systems -----------------------------------------------------------------------------

void CSystem::addSubSystem(const String& type, IBase* object) {
    CMutexLock lock(mutex);
    subSystems.add(type, object);
}

bool CSystem::removeSubSystem(const String& type, IBase* object) {
    CMutexLock lock(mutex);
    return subSystems.remove(type, object);
}

P<IEnum> CSystem::getSubSystems(const String& type) {
    CMutexLock lock(mutex);
    // Copied under the lock: a live enumeration would be read outside it while
    // other threads change the registry.
    P<IArray> copy = makeObject<CArray>(10);
    P<IEnum> live = subSystems.createEnum(type);
    copy->addAll(live.get());
    return arrayToEnum(copy);
}

P<IBase> CSystem::findSubSystem(const String& type) {
    CMutexLock lock(mutex);
    P<IEnum> found = subSystems.createEnum(type);
    return found->hasMoreElements() ? found->nextElement() : P<IBase>();
}

P<IBase> CSystem::getSubSystem(const String& type) {
    P<IBase> found = findSubSystem(type);
    if (!found)
        throw CNoSuchObjectError(
            localize(String("vexa.win32.CSystem.NoSuchSubSystem"), String("No sub system of type %TYPE% was found."))
                .replace(String("%TYPE%"), type));
    return found;
}

}  // namespace win32

}  // namespace vexa
