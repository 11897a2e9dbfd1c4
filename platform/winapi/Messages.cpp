/*
 * Emulates Windows window classes, windows, per-thread message queues and timers on POSIX threads.
 * One process-wide Registry, under its own mutex, maps folded class names to procedures and window
 * handles to Window records; each record shares ownership of the Queue of the thread that created
 * the window. PostMessageW and SetTimer fill a window's queue and notify it, while PeekMessageW
 * and GetMessageW read only the calling thread's queue, posted messages before due timers.
 * DispatchMessageW calls the procedure outside every lock. At thread exit a pthread key destructor
 * marks that thread's queue dead and empties it, so later posts to its windows fail.
 */
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/winapi/Handle.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the system lets a queue hold before posting fails.
constexpr std::size_t postedMessageQuota = 10000;

// One entry per (window, id) pair in a queue; due is the next time it fires, and period is already
// clamped by SetTimer.
struct Timer {
    HWND window;
    UINT_PTR id;
    Clock::duration period;
    Clock::time_point due;
};

// Owned by the registry while its thread lives and by every Window created on that thread, so a
// post after the thread's end still finds a live object, one whose alive is false.
struct Queue {
    explicit Queue(DWORD threadId) : threadId(threadId) {}

    const DWORD threadId;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<MSG> posted;
    std::vector<Timer> timers;
    // Called from notify under this queue's lock, possibly on a posting thread, so it must not
    // lock this queue again: the std::mutex is not recursive.
    std::function<void()> wakeUp;
    // False once the thread has ended: nobody will read the queue again.
    bool alive = true;

    // Under the lock.
    void notify() {
        changed.notify_all();
        if (wakeUp) wakeUp();
    }
};

struct Window {
    WNDPROC procedure;
    HWND parent;
    LONG_PTR userData;
    // The creating thread's queue: the window's posts and timers land here, whichever thread makes
    // them.
    std::shared_ptr<Queue> queue;
};

// Locked before any queue's lock, never while one is held.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::u16string, WNDPROC> classes;
    std::unordered_map<HWND, Window> windows;
    // Every live thread's queue, so that nothing is lost for a leak checker.
    std::unordered_map<Queue*, std::shared_ptr<Queue>> queues;
    // Handles are never reused: a stale handle must not reach a new window.
    std::uintptr_t nextWindow = 0x10010;
    ATOM nextAtom = 0xC000;
    // Set in threadQueue, so endThreadQueue runs at the exit of each thread that made a queue.
    pthread_key_t threadEnd;
};

void endThreadQueue(void* value);

// Never destroyed: windows may be destroyed while the process runs its exit
// handlers.
Registry& registry() {
    // A function-local static is built once even under concurrent first calls, so the key exists
    // before any thread can set it.
    static Registry* instance = [] {
        auto* made = new Registry;
        pthread_key_create(&made->threadEnd, &endThreadQueue);
        return made;
    }();
    return *instance;
}

// Trivially destructible, so it can be read at any time of the thread's end.
thread_local Queue* currentQueue = nullptr;

// Takes the queue's owning reference out of the registry and drops the registry lock before taking
// the queue's, keeping the lock order. Returns at once for a queue the registry no longer holds.
void endThreadQueue(void* value) {
    auto* queue = static_cast<Queue*>(value);
    std::shared_ptr<Queue> kept;
    {
        Registry& windows = registry();
        std::lock_guard lock(windows.mutex);
        auto found = windows.queues.find(queue);
        if (found == windows.queues.end()) return;
        kept = std::move(found->second);
        windows.queues.erase(found);
    }
    std::lock_guard lock(kept->mutex);
    kept->alive = false;
    kept->posted.clear();
    kept->timers.clear();
    kept->wakeUp = nullptr;
    // A call to threadQueue later in this thread's teardown then builds a fresh queue rather than
    // handing out this dead one.
    if (currentQueue == queue) currentQueue = nullptr;
}

// Lazily makes the calling thread's queue on first use: registers the owning pointer, arms the
// exit key, then caches the raw pointer.
Queue& threadQueue() {
    if (currentQueue) return *currentQueue;
    auto made = std::make_shared<Queue>(plv::winapi::currentThreadId());
    Registry& windows = registry();
    {
        std::lock_guard lock(windows.mutex);
        windows.queues.emplace(made.get(), made);
    }
    pthread_setspecific(windows.threadEnd, made.get());
    currentQueue = made.get();
    return *made;
}

std::u16string foldedName(LPCWSTR name) {
    std::u16string folded;
    // Only ASCII A–Z are folded; other UTF-16 units stay as they are, so "MyClass" and "MYCLASS"
    // name one class.
    for (; *name; ++name) folded += (*name >= u'A' && *name <= u'Z') ? char16_t(*name + (u'a' - u'A')) : *name;
    return folded;
}

// The window's queue, or null with ERROR_INVALID_WINDOW_HANDLE set.
std::shared_ptr<Queue> queueOf(HWND window) {
    Registry& windows = registry();
    std::lock_guard lock(windows.mutex);
    auto found = windows.windows.find(window);
    if (found == windows.windows.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return found->second.queue;
}

bool ownedByThisThread(HWND window) {
    std::shared_ptr<Queue> queue = queueOf(window);
    return queue && queue.get() == &threadQueue();
}

DWORD tickCount() {
    // Steady-clock milliseconds cut to 32 bits, so the value wraps every 2^32 ms (about 49.7 days)
    // and only differences between readings mean anything.
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

// A null window matches every hwnd, thread messages included; a 0,0 range passes every message,
// and any other range is inclusive: 10..20 takes 10 and 20 but not 21.
bool inFilter(HWND hwnd, UINT message, HWND window, UINT filterMin, UINT filterMax) {
    if (window && hwnd != window) return false;
    if ((filterMin || filterMax) && (message < filterMin || message > filterMax)) return false;
    return true;
}

// The next message for the filter, under the queue's lock: posted messages
// first, then the timer that has been due longest.
bool takeMessage(Queue& queue, MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    // The first matching posted message wins even past non-matching ones, so a filtered read can
    // take messages out of order.
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!inFilter(it->hwnd, it->message, window, filterMin, filterMax)) continue;
        *msg = *it;
        if (remove) queue.posted.erase(it);
        return true;
    }
    const Clock::time_point now = Clock::now();
    Timer* earliest = nullptr;
    // Only timers already due and passing the filter compete; the oldest due time wins, and on a
    // tie the earlier one in the vector.
    for (Timer& timer : queue.timers) {
        if (timer.due > now || !inFilter(timer.window, WM_TIMER, window, filterMin, filterMax)) continue;
        if (!earliest || timer.due < earliest->due) earliest = &timer;
    }
    if (!earliest) return false;
    *msg = MSG{earliest->window, WM_TIMER, earliest->id, 0, tickCount(), {0, 0}};
    // Periods that passed unread collapse into this one message.
    if (remove) earliest->due = now + earliest->period;
    return true;
}

// When the next timer for the filter falls due; max() when none runs.
Clock::time_point nextDue(const Queue& queue, HWND window, UINT filterMin, UINT filterMax) {
    // Timers not yet due count too; an overdue one gives a time in the past, so wait_until returns
    // at once.
    Clock::time_point next = Clock::time_point::max();
    for (const Timer& timer : queue.timers)
        if (inFilter(timer.window, WM_TIMER, window, filterMin, filterMax)) next = std::min(next, timer.due);
    return next;
}

// The window filter of a read: null, or a window of the calling thread.
bool validFilter(HWND window) {
    // Only the calling thread's queue is ever read, so a filter naming another thread's window
    // could never match anything.
    if (!window) return true;
    if (ownedByThisThread(window)) return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

// Hands the window's user data to `use` under the registry's lock; 0 with the
// last error set for a dead window or another index. The last error is cleared
// on success, so that a caller can tell a stored 0 from a failure.
template <class Use>
LONG_PTR withUserData(HWND window, int index, Use use) {
    Registry& windows = registry();
    std::lock_guard lock(windows.mutex);
    auto found = windows.windows.find(window);
    if (found == windows.windows.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (index != GWLP_USERDATA) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    return use(found->second.userData);
}

// A fixed non-null value, handed out only as the program's own module handle.
HINSTANCE__* const programModule = reinterpret_cast<HINSTANCE__*>(std::uintptr_t{0x400000});

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    // Only the null name, the program itself, is answered; any named module fails.
    if (moduleName) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return programModule;
}

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !*windowClass->lpszClassName || !windowClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Registry& windows = registry();
    std::lock_guard lock(windows.mutex);
    // A duplicate folded name fails to insert, leaving the first registration's procedure in
    // place; the atom is counted but not stored, since lookups use the name.
    if (!windows.classes.emplace(foldedName(windowClass->lpszClassName), windowClass->lpfnWndProc).second) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    return windows.nextAtom++;
}

// Only the class name and parent are used; style, position, size, menu, instance and parameter are
// ignored.
HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR, DWORD, int, int, int, int, HWND parent, HMENU, HINSTANCE,
                     LPVOID) {
    if (!className) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Queue& own = threadQueue();
    Registry& windows = registry();
    std::lock_guard lock(windows.mutex);
    // Cannot throw: threadQueue registers each queue it makes before returning it.
    std::shared_ptr<Queue> queue = windows.queues.at(&own);
    auto found = windows.classes.find(foldedName(className));
    if (found == windows.classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // Checked under the same lock as the insert, so the parent cannot vanish in between.
    if (parent && !windows.windows.count(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND window = reinterpret_cast<HWND>(windows.nextWindow);
    // Handles step by 16 and never repeat.
    windows.nextWindow += 0x10;
    windows.windows.emplace(window, Window{found->second, parent, 0, std::move(queue)});
    return window;
}

BOOL DestroyWindow(HWND window) {
    std::vector<std::pair<HWND, std::shared_ptr<Queue>>> destroyed;
    {
        Registry& windows = registry();
        std::lock_guard lock(windows.mutex);
        auto found = windows.windows.find(window);
        if (found == windows.windows.end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        destroyed.emplace_back(window, found->second.queue);
        windows.windows.erase(found);
        // Owned windows go with their owner, however deep.
        for (std::size_t i = 0; i < destroyed.size(); ++i) {
            for (auto it = windows.windows.begin(); it != windows.windows.end();) {
                if (it->second.parent == destroyed[i].first) {
                    destroyed.emplace_back(it->first, it->second.queue);
                    it = windows.windows.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
    // No message reaches the destroyed windows' procedures; their pending posts and timers are
    // purged from queues that may belong to other threads, which the shared_ptr copies keep alive.
    for (auto& entry : destroyed) {
        // Named copies: clang 14 cannot capture a structured binding in a lambda.
        HWND gone = entry.first;
        const std::shared_ptr<Queue>& queue = entry.second;
        std::lock_guard lock(queue->mutex);
        std::erase_if(queue->posted, [gone](const MSG& msg) { return msg.hwnd == gone; });
        std::erase_if(queue->timers, [gone](const Timer& timer) { return timer.window == gone; });
    }
    return TRUE;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    // std::exchange gives back the previous value, which the function returns.
    return withUserData(window, index, [value](LONG_PTR& data) { return std::exchange(data, value); });
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    return withUserData(window, index, [](LONG_PTR& data) { return data; });
}

// Does nothing for any message and always answers 0.
LRESULT DefWindowProcW(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

// A null window posts a thread message to the caller's own queue; otherwise the message goes to
// the queue of the window's creating thread.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<Queue> queue;
    Queue* target = nullptr;
    if (window) {
        queue = queueOf(window);
        if (!queue) return FALSE;
        target = queue.get();
    } else {
        target = &threadQueue();
    }
    std::lock_guard lock(target->mutex);
    // The window is still registered, but its thread has ended and nothing will read the message.
    if (!target->alive) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The quota counts posted messages only; timers take no room.
    if (target->posted.size() >= postedMessageQuota) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    }
    target->posted.push_back(MSG{window, message, wParam, lParam, tickCount(), {0, 0}});
    target->notify();
    return TRUE;
}

// Only the PM_REMOVE bit of removeFlags is read.
BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg || !validFilter(window)) return FALSE;
    Queue& queue = threadQueue();
    std::lock_guard lock(queue.mutex);
    return takeMessage(queue, msg, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!validFilter(window)) return -1;
    Queue& queue = threadQueue();
    std::unique_lock lock(queue.mutex);
    // Rechecked after every wake, since a wake may be spurious or for a message outside the
    // filter; with a timer pending, wait_until wakes at its due time without any notify.
    while (!takeMessage(queue, msg, window, filterMin, filterMax, true)) {
        Clock::time_point due = nextDue(queue, window, filterMin, filterMax);
        if (due == Clock::time_point::max())
            queue.changed.wait(lock);
        else
            queue.changed.wait_until(lock, due);
    }
    // WM_QUIT is removed like any message and answers 0; other messages answer 1, errors -1.
    return msg->message == WM_QUIT ? 0 : 1;
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

// Dispatches only to windows of the calling thread, so thread messages with a null hwnd go
// nowhere. The procedure runs after the registry lock is released, so it may call back into these
// functions.
LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    WNDPROC procedure = nullptr;
    {
        Registry& windows = registry();
        std::lock_guard lock(windows.mutex);
        auto found = windows.windows.find(msg->hwnd);
        if (found == windows.windows.end() || found->second.queue.get() != currentQueue) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        procedure = found->second.procedure;
    }
    return procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Only window timers with a non-zero id and no callback are supported, and the window must belong
// to the calling thread; elapse is clamped to USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC callback) {
    if (callback || id == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::shared_ptr<Queue> queue = queueOf(window);
    if (!queue) return 0;
    if (queue.get() != &threadQueue()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    const Clock::duration period =
        std::chrono::milliseconds(std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
    std::lock_guard lock(queue->mutex);
    auto found = std::find_if(queue->timers.begin(), queue->timers.end(),
                              [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    // Setting a timer again starts its period anew.
    if (found != queue->timers.end())
        *found = Timer{window, id, period, Clock::now() + period};
    else
        queue->timers.push_back(Timer{window, id, period, Clock::now() + period});
    // Whatever waits on the queue, or its wake-up callback, sees the new deadline.
    queue->notify();
    return id;
}

// Timers are not queued as messages, so removal stops further WM_TIMER at once; an unknown
// (window, id) gives ERROR_INVALID_PARAMETER.
BOOL KillTimer(HWND window, UINT_PTR id) {
    std::shared_ptr<Queue> queue = queueOf(window);
    if (!queue) return FALSE;
    std::lock_guard lock(queue->mutex);
    auto removed =
        std::erase_if(queue->timers, [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    if (removed == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

namespace plv::winapi {

// Binds the callback to the calling thread's queue; it may later be run on whichever thread posts.
void setMessageQueueWakeUp(std::function<void()> wakeUp) {
    Queue& queue = threadQueue();
    std::lock_guard lock(queue.mutex);
    queue.wakeUp = std::move(wakeUp);
}

// Milliseconds an outside loop may sleep: 0 with a posted message or a due timer, INFINITE with no
// timer, all windows and messages counted.
DWORD getMessageQueueWaitTime() {
    Queue& queue = threadQueue();
    std::lock_guard lock(queue.mutex);
    if (!queue.posted.empty()) return 0;
    Clock::time_point due = nextDue(queue, nullptr, 0, 0);
    if (due == Clock::time_point::max()) return INFINITE;
    Clock::time_point now = Clock::now();
    if (due <= now) return 0;
    // Rounded up, so that a caller waking after this long finds the timer due.
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    // Capped one below INFINITE so a very long wait is never read as an endless one.
    return static_cast<DWORD>(std::min<long long>(wait, INFINITE - 1));
}

}  // namespace plv::winapi
