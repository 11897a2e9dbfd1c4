// The bridge between the GUI thread's message queue of the platform layer and
// the toolkit's main loop.
#pragma once

#include <atomic>

#include <wx/event.h>
#include <wx/timer.h>

namespace vexa {

// The application makes one on the GUI thread when its main loop is about to
// run and deletes it there when the loop has ended. From then on the thread's
// queue is drained inside the toolkit's loops, modal ones included: as soon as
// a message is posted to it from any thread, and whenever one of the thread's
// window timers falls due. The system facade, made on the same thread, steps
// its workers and runs posted actions from there. WM_QUIT ends the toolkit's
// active loop, as it ends the platform's own.
class CMessagePump : public wxEvtHandler {
public:
    CMessagePump();
    ~CMessagePump() override;
    CMessagePump(const CMessagePump&) = delete;
    CMessagePump& operator=(const CMessagePump&) = delete;

    // Dispatches what the queue holds now, then waits for the next message or
    // timer without polling.
    void pump();

private:
    // Any thread.
    void wake();
    void schedule();

    wxTimer timer;
    // A pump is already on its way; spares the toolkit one event per message.
    std::atomic<bool> queued{false};
};

}  // namespace vexa
