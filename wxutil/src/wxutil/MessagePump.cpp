#include "wxutil/src/wxutil/MessagePump.h"

#include <algorithm>
#include <climits>

#include <wx/evtloop.h>

#include "platform/winapi/WinApi.h"

namespace vexa {

namespace {

// Messages handled before the toolkit gets its turn again, so that a flood of
// posts cannot starve painting and input.
constexpr int batchSize = 256;

}  // namespace

CMessagePump::CMessagePump() {
    timer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { pump(); });
    plv::winapi::setMessageQueueWakeUp([this] { wake(); });
    // Timers and messages that came before the pump.
    wake();
}

CMessagePump::~CMessagePump() {
    // Taken under the queue's lock: once this returns, no other thread is
    // still inside wake().
    plv::winapi::setMessageQueueWakeUp(nullptr);
    timer.Stop();
}

void CMessagePump::wake() {
    if (!queued.exchange(true)) CallAfter(&CMessagePump::pump);
}

void CMessagePump::pump() {
    queued = false;
    MSG msg;
    for (int handled = 0; handled < batchSize && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++handled) {
        if (msg.message == WM_QUIT) {
            if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->Exit(static_cast<int>(msg.wParam));
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    schedule();
}

void CMessagePump::schedule() {
    const DWORD wait = plv::winapi::getMessageQueueWaitTime();
    if (wait == 0) {
        wake();
    } else if (wait == INFINITE) {
        timer.Stop();
    } else {
        timer.StartOnce(static_cast<int>(std::min<DWORD>(wait, INT_MAX)));
    }
}

}  // namespace vexa
