/*
 * Tests the progress status window. An abort press is only noticed when progress is next set, and
 * after that it stays noticed. While shown, the status disables the other windows and holds back
 * queued calls. Hiding it, whether explicit, through CStatusGuard on any exit, or by releasing the
 * last reference, re-enables them.
 */
#include <gtest/gtest.h>

#include <wx/app.h>

#include <stdexcept>

#include "ui/components/Status.h"
#include "ui/components/tests/ComponentTest.h"

namespace {

using plv::components::CStatus;
using plv::components::CStatusGuard;

class StatusTest : public plv::components::test::ComponentTest {
protected:
    // The last argument chooses whether the dialog gets an abort signal. The plain status below
    // has none.
    vexa::P<CStatus> make(bool abort) {
        vexa::P<CStatus> status;
        vexa::createObject(status, frame, true, abort);
        return status;
    }
    // Setting the dialog's abort signal stands in for pressing its abort button.
    static void press(CStatus& status) { status.getDialog()->getAbortSignal()->set(); }
};

TEST_F(StatusTest, abortIsSeenAtTheNextPollAndStays) {
    vexa::P<CStatus> plain = make(false);
    plain->setRange(10);
    plain->show();
    plain->setProgress(5);
    EXPECT_FALSE(plain->isAborted());
    EXPECT_FALSE(plain->getDialog()->getAbortSignal());
    plain->hide();

    vexa::P<CStatus> status = make(true);
    status->show();
    status->setProgress(1);
    press(*status);
    // setRange, setTitle and setText do not poll, so the press is seen only at setProgress(2).
    // From then on it stays set.
    EXPECT_FALSE(status->isAborted()) << "not before the next poll";
    status->setRange(5);
    status->setTitle("no poll");
    EXPECT_FALSE(status->isAborted());
    status->setProgress(2);
    EXPECT_TRUE(status->isAborted());
    status->setText("still");
    EXPECT_TRUE(status->isAborted());
    status->hide();
}

TEST_F(StatusTest, shownStatusDisablesTheOtherWindowsAndKeepsTimersAndQueuedCallsWaiting) {
    vexa::P<CStatus> status = make(false);
    EXPECT_FALSE(CStatus::isBusy());
    status->show();
    EXPECT_TRUE(CStatus::isBusy());
    EXPECT_TRUE(status->getDialog()->IsShown());
    EXPECT_FALSE(frame->IsEnabled());

    bool ran = false;
    // The queued call must run neither during setProgress and setText nor during hide. Only the
    // later ProcessPendingEvents runs it.
    wxTheApp->CallAfter([&ran] { ran = true; });
    status->setProgress(3);
    status->setText("working");
    EXPECT_FALSE(ran) << "a queued call ran in the middle of the operation";

    status->hide();
    EXPECT_FALSE(ran) << "hiding ran the queued calls";
    EXPECT_FALSE(CStatus::isBusy());
    // hide destroys the dialog, so getDialog returns null and a second hide has nothing to do.
    EXPECT_EQ(status->getDialog(), nullptr);
    EXPECT_TRUE(frame->IsEnabled());
    status->hide();  // a second hide does nothing
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(ran);
}

TEST_F(StatusTest, guardHidesOnEveryPath) {
    try {
        // Throwing from inside the scope destroys the guard during unwinding, which hides the
        // status and re-enables the frame.
        CStatusGuard guard(make(true));
        guard->show();
        EXPECT_TRUE(CStatus::isBusy());
        throw std::runtime_error("the operation failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(CStatus::isBusy());
    EXPECT_TRUE(frame->IsEnabled());

    // Released without hide, the window still goes: nothing stays disabled.
    {
        vexa::P<CStatus> forgotten = make(false);
        forgotten->show();
    }
    EXPECT_FALSE(CStatus::isBusy());
    EXPECT_TRUE(frame->IsEnabled());
}

}  // namespace
