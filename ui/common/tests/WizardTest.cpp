/*
 * Tests the wizard dialog with three pages linked a, b and c, each of which logs its show and
 * leave calls into one shared vector and can refuse to be left or to be complete. Modal runs go
 * through wxTEST_DIALOG with a callback that presses buttons and returns the wizard's return code.
 * The other tests show pages directly, with no modal loop. The fixture owns the wizard and deletes
 * it in TearDown. The extra style passed to build chooses between a Next button that turns into
 * Finish and a separate Finish button.
 */
#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <string>
#include <vector>

#include "ui/common/Wizard.h"
#include "ui/common/tests/DialogTestSupport.h"
#include "ui/common/tests/UiTest.h"

using common::dialog::wx::CWizard;
using common::dialog::wx::CWizardPageBase;
using common::test::Drive;

namespace {

// A page that tells what happened to it and can refuse to be left or to be
// complete.
class CPage : public CWizardPageBase {
public:
    CPage(CWizard* wizard, const std::string& name, std::vector<std::string>& log)
        : CWizardPageBase(wizard), name(name), log(log) {}
    void onShow(bool forward) override { log.push_back("show " + name); }
    void onLeave(bool flag) override { log.push_back("leave " + name); }
    // The argument is ignored, so the flag alone decides whether the wizard may move away from
    // this page.
    bool canLeave(bool) override { return leavable; }
    bool isComplete() override { return complete; }

    std::string name;
    // Every page holds a reference to the fixture's vector, so the entries of all pages form one
    // sequence in call order.
    std::vector<std::string>& log;
    bool leavable = true;
    bool complete = true;
};

class WizardTest : public common::test::UiTest {
protected:
    void build(long extraStyle) {
        wizard = new CWizard();
        wizard->SetExtraStyle(extraStyle);
        ASSERT_TRUE(wizard->Create(nullptr, wxID_ANY, "New translation"));
        // The links run both ways, a to b to c; a has no previous page and c no next, which is
        // what makes c the last page.
        for (const char* name : {"a", "b", "c"}) pages.push_back(new CPage(wizard, name, log));
        pages[0]->SetNext(pages[1]);
        pages[1]->SetPrev(pages[0]);
        pages[1]->SetNext(pages[2]);
        pages[2]->SetPrev(pages[1]);
    }
    void TearDown() override { delete wizard; }

    // Gives null when no window has the id or when that window is not a wxButton.
    wxButton* button(wxWindowID id) { return dynamic_cast<wxButton*>(wizard->FindWindow(id)); }
    void press(wxWindowID id) { common::test::click(button(id)); }
    // Sends the UI update event that idle processing would send and reads back what the handlers
    // decided.
    bool updateEnables(wxWindowID id) {
        wxUpdateUIEvent update(id);
        update.SetEventObject(button(id));
        button(id)->GetEventHandler()->ProcessEvent(update);
        // If no handler called Enable on the event, the button counts as enabled.
        return !update.GetSetEnabled() || update.GetEnabled();
    }

    CWizard* wizard = nullptr;
    std::vector<CPage*> pages;
    std::vector<std::string> log;
};

TEST_F(WizardTest, NextBecomesFinishOnTheLastPage) {
    build(0);
    bool finished = false;
    wizard->Bind(wxEVT_WIZARD_FINISHED, [&](wxWizardEvent& e) {
        finished = true;
        e.Skip();
    });
    bool result = false;
    // The callback runs inside the modal run, presses buttons and hands back the wizard's own
    // return code.
    wxTEST_DIALOG(result = wizard->RunWizard(pages[0]), Drive<CWizard>([&](CWizard* w) {
                      EXPECT_EQ(w->GetCurrentPage(), pages[0]);
                      EXPECT_FALSE(button(wxID_BACKWARD)->IsEnabled());
                      EXPECT_EQ(button(wxID_FORWARD)->GetLabel(), "&Next >");
                      press(wxID_FORWARD);
                      // Two presses of Next move from a through b to c.
                      press(wxID_FORWARD);
                      EXPECT_EQ(w->GetCurrentPage(), pages[2]);
                      EXPECT_EQ(button(wxID_FORWARD)->GetLabel(), "&Finish");
                      press(wxID_BACKWARD);
                      EXPECT_EQ(button(wxID_FORWARD)->GetLabel(), "&Next >");
                      press(wxID_FORWARD);
                      // After going back to b, Next returns to c and the second press finishes,
                      // which leaves the wizard with no current page.
                      press(wxID_FORWARD);
                      EXPECT_EQ(w->GetCurrentPage(), nullptr);
                      return w->GetReturnCode();
                  }));
    EXPECT_TRUE(result);
    EXPECT_TRUE(finished);
    EXPECT_EQ(log.front(), "show a");
    // Finishing from c is expected to record a leave call for c.
    EXPECT_NE(std::find(log.begin(), log.end(), "leave c"), log.end());
}

TEST_F(WizardTest, CancelLeavesTheCurrentPage) {
    build(0);
    bool result = true;
    wxTEST_DIALOG(result = wizard->RunWizard(pages[0]), Drive<CWizard>([&](CWizard* w) {
                      press(wxID_FORWARD);
                      press(wxID_CANCEL);
                      return w->GetReturnCode();
                  }));
    EXPECT_FALSE(result);
    // Cancel keeps b as the current page and still calls its leave hook last.
    EXPECT_EQ(wizard->GetCurrentPage(), pages[1]);
    EXPECT_EQ(log.back(), "leave b");
    // A run without a start page answers false.
    EXPECT_FALSE(wizard->RunWizard(nullptr));
}

TEST_F(WizardTest, ASeparateFinishValidatesAndKeepsThePage) {
    build(common::dialog::wx::wizardFinishButton);
    wxString typed;
    auto* field = new wxTextCtrl(pages[0], wxID_ANY);
    // wxFILTER_EMPTY rejects an empty text, and on success the validator copies the text into
    // `typed`.
    field->SetValidator(wxTextValidator(wxFILTER_EMPTY, &typed));
    ASSERT_TRUE(wizard->ShowPage(pages[0], true));
    ASSERT_NE(button(wxID_APPLY), nullptr);
    EXPECT_TRUE(button(wxID_FORWARD)->IsEnabled());

    // An empty field fails validation: Finish stays on the page.
    field->ChangeValue("");
    // The message box is optional, so the test passes whether or not the failed validation shows
    // one.
    wxTEST_DIALOG(press(wxID_APPLY), wxExpectModal<wxMessageDialog>(wxOK).Optional());
    EXPECT_EQ(wizard->GetCurrentPage(), pages[0]);
    // A filled one is transferred before the wizard finishes.
    field->ChangeValue("Deutsch");
    // Even with the finished event vetoed, Finish ends the run: the page becomes null and the
    // return code is wxID_OK.
    wizard->Bind(wxEVT_WIZARD_FINISHED, [](wxWizardEvent& e) { e.Veto(); });
    press(wxID_APPLY);
    EXPECT_EQ(wizard->GetCurrentPage(), nullptr);
    EXPECT_EQ(typed, "Deutsch");
    EXPECT_EQ(wizard->GetReturnCode(), wxID_OK);
}

TEST_F(WizardTest, TheLastPageDisablesNextWhenFinishIsSeparate) {
    build(common::dialog::wx::wizardFinishButton);
    ASSERT_TRUE(wizard->ShowPage(pages[2], true));
    EXPECT_FALSE(button(wxID_FORWARD)->IsEnabled());
    EXPECT_TRUE(button(wxID_APPLY)->IsEnabled());
    pages[2]->complete = false;
    // With a separate Finish button, the last page's completeness decides whether Finish is
    // enabled.
    EXPECT_FALSE(updateEnables(wxID_APPLY));
    pages[2]->complete = true;
    EXPECT_TRUE(updateEnables(wxID_APPLY));
}

TEST_F(WizardTest, IncompletePagesDisableNextAndVetoesKeepThem) {
    build(0);
    ASSERT_TRUE(wizard->ShowPage(pages[0], true));
    pages[0]->complete = false;
    EXPECT_FALSE(updateEnables(wxID_FORWARD));
    pages[0]->complete = true;
    EXPECT_TRUE(updateEnables(wxID_FORWARD));

    pages[0]->leavable = false;
    // A page whose canLeave answers false keeps the wizard where it is, and ShowPage reports
    // false.
    EXPECT_FALSE(wizard->ShowPage(pages[1], true));
    EXPECT_EQ(wizard->GetCurrentPage(), pages[0]);
    pages[0]->leavable = true;
    EXPECT_TRUE(wizard->ShowPage(pages[1], true));

    // The page size is fixed once the first page is shown.
    const wxSize before = wizard->GetPageSize();
    wizard->SetPageSize(wxSize(2000, 2000));
    EXPECT_EQ(wizard->GetPageSize(), before);
}

TEST_F(WizardTest, ModifiedPagesMarkTheTitle) {
    build(0);
    pages[0]->setModified(true);
    // Marking the page twice and clearing it once removes the star, so repeated marks do not
    // stack.
    pages[0]->setModified(true);
    EXPECT_EQ(wizard->GetTitle(), "New translation*");
    pages[0]->setModified(false);
    EXPECT_EQ(wizard->GetTitle(), "New translation");
    wizard->beginIgnoreModified();
    pages[1]->setModified(true);
    EXPECT_EQ(wizard->GetTitle(), "New translation");
    wizard->endIgnoreModified();
    // One begin followed by two ends still leaves marking active afterwards.
    wizard->endIgnoreModified();
    pages[1]->setModified(true);
    EXPECT_TRUE(wizard->isModified());
    EXPECT_EQ(wizard->GetTitle(), "New translation*");

    // Creating the wizard by its class name only works if it is registered with the dynamic class
    // information.
    wxObject* byName = wxCreateDynamicObject("CWizard");
    EXPECT_NE(dynamic_cast<CWizard*>(byName), nullptr);
    delete byName;
}

}  // namespace
