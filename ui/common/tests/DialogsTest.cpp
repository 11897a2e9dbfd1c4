/*
 * Exercises the common dialogs through real windows: the about box's layout, links and Close
 * button, the web link opener's refusals, the status window's Abort button, gauge and disabling of
 * other windows, and the splash frame's fade. Modal runs are driven by Drive from the test support
 * header, which finds buttons by label and clicks them. The abort test queues a button press in
 * the pending event queue, so the running loop only sees it when it dispatches events, as it would
 * see a real click.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/image.h>

#include <chrono>

#include "framework/core/Thread.h"
#include "ui/common/AboutDialog.h"
#include "ui/common/SplashFrame.h"
#include "ui/common/DialogHelpers.h"
#include "ui/common/StatusDialog.h"
#include "ui/common/tests/DialogTestSupport.h"
#include "ui/common/tests/UiTest.h"

using common::dialog::wx::CAboutDialog;
using common::dialog::wx::CSplashFrame;
using common::dialog::wx::CStatusDialog;
using common::test::click;
using common::test::Drive;
using common::test::findButton;
using common::test::findChild;

namespace {

class DialogsTest : public common::test::UiTest {};

TEST_F(DialogsTest, TheAboutBoxTakesItsWidthFromTheHeader) {
    wxBitmap header(wxImage(500, 100));
    CAboutDialog about(nullptr, &header, "(c) Orvantis", "Parlavo", "1.2");
    // The dialog takes the 500-pixel width of the header, which is shown at its own size; the
    // title line joins the name and the version with ", v".
    EXPECT_EQ(about.GetSize().x, 500);
    auto* headerControl = findChild<wxStaticBitmap>(&about, [](wxStaticBitmap* b) { return b->IsShown(); });
    ASSERT_NE(headerControl, nullptr);
    EXPECT_EQ(headerControl->GetSize(), wxSize(500, 100));
    EXPECT_NE(findChild<wxStaticText>(&about, [](wxStaticText* t) { return t->GetLabel() == "Parlavo, v1.2"; }),
              nullptr);
    about.addLink("Docs", "https://example.org/docs");
    int links = 0;
    // The predicate counts each hyperlink and always returns false, so findChild visits every one
    // instead of stopping at the first; three are found after addLink.
    findChild<wxHyperlinkCtrl>(&about, [&](wxHyperlinkCtrl*) { return ++links, false; });
    EXPECT_EQ(links, 3);

    // Close ends the dialog with OK.
    int result = 0;
    // wxTEST_DIALOG runs the modal run() and hands the dialog to Drive's action, which clicks the
    // button labelled Close; the code the action returns becomes ShowModal's result.
    wxTEST_DIALOG(result = about.run(), Drive<CAboutDialog>([](CAboutDialog* dialog) {
                      click(findButton(dialog, "Close"));
                      return dialog->GetReturnCode();
                  }));
    EXPECT_EQ(result, wxID_OK);

    // Without a header the width falls back to 400 and no bitmap control is visible.
    CAboutDialog plain(nullptr, nullptr, "(c)", "Parlavo", "1.2");
    EXPECT_EQ(plain.GetSize().x, 400);
    EXPECT_EQ(findChild<wxStaticBitmap>(&plain, [](wxStaticBitmap* b) { return b->IsShown(); }), nullptr);
}

TEST_F(DialogsTest, OnlyLinksToTheWebAreOpened) {
    // Each of these is refused: other schemes, an https link with nothing after it, and a mail
    // link.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://host/x", "https://", "mailto:a@b"})
        EXPECT_FALSE(common::dialog::wx::openWebLink(refused)) << refused;
}

TEST_F(DialogsTest, AStatusWindowWithoutAbortHasNoSignal) {
    // Abort is created but is hidden and disabled, and there is no signal to set; the gauge only
    // appears once setRange gives it a range.
    CStatusDialog status(nullptr, false, false);
    wxButton* abort = findButton(&status, "Abort");
    ASSERT_NE(abort, nullptr);
    EXPECT_FALSE(abort->IsShown());
    EXPECT_FALSE(abort->IsEnabled());
    EXPECT_EQ(status.getAbortSignal(), nullptr);
    EXPECT_FALSE(findChild<wxGauge>(&status)->IsShown());
    status.setRange(10);
    EXPECT_TRUE(findChild<wxGauge>(&status)->IsShown());
}

TEST_F(DialogsTest, AStatusWindowDisablesTheOtherWindowsWhileShown) {
    // The frame is top-level, so it is deleted by hand at the end.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->Show();
    {
        CStatusDialog status(frame, true, true);
        // Two Shows followed by one hide re-enable the frame, so showing is not counted;
        // destroying the dialog while it is shown also re-enables the frame.
        status.Show(true);
        status.Show(true);
        EXPECT_FALSE(frame->IsEnabled());
        status.Show(false);
        EXPECT_TRUE(frame->IsEnabled());
        status.Show(true);
        EXPECT_FALSE(frame->IsEnabled());
    }
    EXPECT_TRUE(frame->IsEnabled());
    delete frame;
}

TEST_F(DialogsTest, AbortReachesTheRunningOperation) {
    CStatusDialog status(nullptr, true, true);
    vexa::P<vexa::ISignal> abort = status.getAbortSignal();
    ASSERT_NE(abort, nullptr);
    wxButton* button = findButton(&status, "Abort");
    ASSERT_TRUE(button->IsEnabled());
    status.setRange(100);
    status.Show(true);
    // The user presses Abort while the operation runs; the operation sees it
    // the next time it lets the events through.
    wxCommandEvent press(wxEVT_BUTTON, button->GetId());
    press.SetEventObject(button);
    // The press is queued rather than sent, so it reaches the button only when the loop dispatches
    // pending events.
    button->GetEventHandler()->AddPendingEvent(press);
    int done = 0;
    for (; done < 100 && !abort->isSet(); ++done) {
        status.setValue(done);
        status.setStatusText(wxString::Format("Step %d", done));
        common::dialog::wx::dispatchPendingEvents();
    }
    EXPECT_TRUE(abort->isSet());
    // The loop stopped before 100 steps, so the queued press set the signal.
    EXPECT_LT(done, 100);
    status.Show(false);
}

TEST_F(DialogsTest, TheSplashFadesInAndWaitsTwoSeconds) {
    wxBitmap picture(wxImage(40, 30));
    auto* splash = new CSplashFrame(picture, nullptr);
    EXPECT_EQ(splash->GetClientSize(), wxSize(40, 30));
    EXPECT_EQ(splash->getOpacity(), 0);

    const auto started = std::chrono::steady_clock::now();
    // showSplash blocks while it fades in and then waits; the bounds of 1990 to 3000 ms allow for
    // timer granularity around two seconds.
    splash->showSplash(false, 0);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_GE(waited.count(), 1990);
    EXPECT_LT(waited.count(), 3000);
    EXPECT_EQ(splash->getOpacity(), 255);
    EXPECT_FALSE(splash->isFading());
    delete splash;

    // Step by step: 8, 16, ... 248, then fully opaque and the timer stops.
    CSplashFrame stepped(picture, nullptr);
    std::vector<int> seen;
    // Each step adds 8, so step 31 reaches 248; step 32 would reach 256, so opacity clamps at 255.
    for (int i = 0; i < 32; ++i) {
        stepped.fadeStep();
        seen.push_back(stepped.getOpacity());
    }
    EXPECT_EQ(seen.front(), 8);
    EXPECT_EQ(seen[30], 248);
    EXPECT_EQ(seen.back(), 255);
}

}  // namespace
