/*
 * Tests the generated main-window base through a frame subclass that exposes the protected
 * controls and records which virtual handler each event was forwarded to. One test walks the
 * information panel's sizer and the top panel's layout. Another sends a click, a UI update and a
 * sash event to check the forwarding. The last checks that only the splitter's first idle event
 * moves the sash.
 */
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "app/generated/ParlavoFrameBase.h"
#include "wxutil/src/wxutil/tests/GuiTest.h"

namespace {

class GeneratedBaseTest : public wxutil::test::GuiTest {};

// Records which virtual handler the base called.
class RecordingFrame : public plv::CParlavoFrameBase {
public:
    // A top-level frame with no parent; each test destroys it itself.
    RecordingFrame() : CParlavoFrameBase(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(900, 600)) {}
    using CParlavoFrameBase::informationPanel;
    using CParlavoFrameBase::propertiesButton;
    using CParlavoFrameBase::splitter;
    using CParlavoFrameBase::titleHostPanel;
    using CParlavoFrameBase::topPanel;
    // Handler names in the order they were called, compared as a whole in the forwarding test.
    std::vector<std::string> calls;

protected:
    void onPropertiesClick(wxCommandEvent&) override { calls.push_back("properties"); }
    // Disabling the button here leaves a visible effect, which the test checks after
    // UpdateWindowUI.
    void onProjectOpenUpdateUI(wxUpdateUIEvent& event) override {
        calls.push_back("updateui");
        event.Enable(false);
    }
    void onSplitterSashPosChanged(wxSplitterEvent&) override { calls.push_back("sash"); }
};

TEST_F(GeneratedBaseTest, informationPanelHoldsItsControlsInOrder) {
    auto* frame = new RecordingFrame;
    std::vector<wxString> labels;
    // Only static texts are kept. The button panel, the flag and the spacer drop out (the spacer
    // has no window, so the cast gets null), leaving captions and values in turn.
    for (wxSizerItem* item : frame->informationPanel->GetSizer()->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(item->GetWindow())) labels.push_back(text->GetLabel());
    const std::vector<wxString> expected = {"Language:", "", "Translator:", "", "Comment:", "", "Mail:", ""};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(frame->propertiesButton->GetLabel(), "Properties");
    // The title host, the line and the information panel, top-down.
    ASSERT_EQ(frame->topPanel->GetSizer()->GetItemCount(), 3u);
    EXPECT_EQ(frame->topPanel->GetSizer()->GetItem(size_t(0))->GetWindow(), frame->titleHostPanel);
    EXPECT_EQ(frame->splitter->GetName(), "splitter");
    EXPECT_EQ(frame->splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    frame->Destroy();
}

TEST_F(GeneratedBaseTest, controlEventsReachTheDerivedHandlers) {
    auto* frame = new RecordingFrame;
    wxCommandEvent click(wxEVT_BUTTON, frame->propertiesButton->GetId());
    click.SetEventObject(frame->propertiesButton);
    frame->propertiesButton->GetEventHandler()->ProcessEvent(click);
    // Sends the update-UI event to the button right away, so "updateui" comes second in the call
    // list.
    frame->propertiesButton->UpdateWindowUI();
    wxSplitterEvent sash(wxEVT_SPLITTER_SASH_POS_CHANGED, frame->splitter);
    frame->splitter->GetEventHandler()->ProcessEvent(sash);
    EXPECT_EQ(frame->calls, (std::vector<std::string>{"properties", "updateui", "sash"}));
    EXPECT_FALSE(frame->propertiesButton->IsEnabled());
    frame->Destroy();
}

TEST_F(GeneratedBaseTest, firstIdleEventPlacesTheSashOnce) {
    auto* frame = new RecordingFrame;
    // Shown so the splitter has a real size and the sash positions can hold.
    frame->Show();
    frame->splitter->SetSashPosition(320);
    wxIdleEvent idle;
    // This first idle event reaches the one-shot handler, which moves the sash back to 200.
    frame->splitter->GetEventHandler()->ProcessEvent(idle);
    EXPECT_EQ(frame->splitter->GetSashPosition(), 200);
    frame->splitter->SetSashPosition(320);
    wxIdleEvent again;
    frame->splitter->GetEventHandler()->ProcessEvent(again);
    // The handler has unbound itself, so the second idle event leaves 320 in place.
    EXPECT_EQ(frame->splitter->GetSashPosition(), 320);
    frame->Destroy();
}

}  // namespace
