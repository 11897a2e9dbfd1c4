/*
 * Tests the dialog behind the TMX language question. wxTEST_DIALOG runs the prompt, and a callback
 * inspects and fills the shown dialog, then returns the button that closes it. A recording wxLog
 * target, installed for each test, captures the messages validation reports. The tests check the
 * offered list and the preselection, how the target is built from a language and a country, the
 * refusal of incomplete choices, and that cancelling leaves the caller's IDs unchanged.
 */
#include <wx/log.h>

#include "formats/tmx/DialogSettings.h"
#include "formats/tmx/tests/TmxTestSupport.h"
#include "ui/common/tests/DialogTestSupport.h"
#include "ui/common/tests/UiTest.h"

namespace plv::formats::tmx {
namespace {

using common::test::Drive;
using test::tag;

// Keeps each logged record's text as UTF-8, so the tests can compare the validation messages.
class CRecordingLog : public wxLog {
public:
    std::vector<std::string> messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& text, const wxLogRecordInfo&) override {
        messages.push_back(text.utf8_string());
    }
};

class TmxDialogTest : public common::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skipped test installs no target, and previous stays null.
        if (IsSkipped()) return;
        // The old target is kept and restored in TearDown, because the log member dies with the
        // fixture.
        previous = wxLog::SetActiveTarget(&log);
    }
    void TearDown() override {
        if (previous) wxLog::SetActiveTarget(previous);
    }

    // The search is case-sensitive; a fatal failure returns from choose only, and the test goes
    // on.
    static void choose(wxComboBox* box, const wxString& label) {
        int item = box->FindString(label, true);
        ASSERT_NE(item, wxNOT_FOUND) << label;
        box->SetSelection(item);
    }

    CRecordingLog log;
    wxLog* previous = nullptr;
};

// Three languages give four items: the "<Please Select>" placeholder comes first. The preselected
// en-US shows by its display name, and French with France gives fr-FR.
TEST_F(TmxDialogTest, OffersTheFileLanguagesAndPreselectsTheHeaderSource) {
    CDialogSettingsPrompt prompt;
    orv_lang::CLanguageID source, target;
    bool answered = false;
    wxTEST_DIALOG(answered = prompt.askLanguages({tag("de-DE"), tag("en-US"), orv_lang::CLanguageID(
                                                      vexa::String("fr"), orv_lang::ByISO639_1)},
                                                 tag("en-US"), source, target),
                  Drive<CDialogSettings>([&](CDialogSettings* dialog) {
                      wxComboBox* box = dialog->getSourceBox();
                      EXPECT_EQ(box->GetCount(), 4u);
                      EXPECT_EQ(box->GetString(0), "<Please Select>");
                      EXPECT_EQ(box->GetStringSelection(), "English - United States");
                      EXPECT_NE(common::test::findButton(dialog, "Cancel"), nullptr);
                      choose(dialog->getTargetLanguageBox(), "French");
                      choose(dialog->getTargetCountryBox(), "France");
                      EXPECT_TRUE(dialog->validate());
                      // The returned id is the dialog's result, and wxID_OK makes askLanguages
                      // answer true.
                      return int(wxID_OK);
                  }));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(source.equals(tag("en-US")));
    EXPECT_TRUE(target.equals(tag("fr-FR")));
}

TEST_F(TmxDialogTest, IncompleteChoicesAreRefusedAndCancelAnswersNothing) {
    CDialogSettingsPrompt prompt;
    orv_lang::CLanguageID source = tag("it-IT"), target = tag("it-IT");
    bool answered = true;
    // Source and target start as it-IT, so an unchanged value proves nothing was written.
    wxTEST_DIALOG(answered = prompt.askLanguages({}, orv_lang::CLanguageID(), source, target),
                  Drive<CDialogSettings>([&](CDialogSettings* dialog) {
                      // A file without languages still lets the user leave.
                      EXPECT_EQ(dialog->getSourceBox()->GetCount(), 1u);
                      EXPECT_FALSE(dialog->validate());
                      EXPECT_EQ(log.messages.back(), "Please select a source language.");
                      return int(wxID_CANCEL);
                  }));
    EXPECT_FALSE(answered);
    EXPECT_TRUE(source.equals(tag("it-IT")));

    // Built directly without a parent, so validate can be tried step by step.
    CDialogSettings dialog(nullptr);
    dialog.addSourceLanguage(tag("en-US"));
    dialog.selectSourceLanguage(tag("en-US"));
    choose(dialog.getTargetLanguageBox(), "German");
    // Cleared so that exactly the next message is compared.
    log.messages.clear();
    // A target language without a country is refused.
    EXPECT_FALSE(dialog.validate());
    EXPECT_EQ(log.messages, std::vector<std::string>{"Please select a target language."});
    choose(dialog.getTargetCountryBox(), "Austria");
    EXPECT_TRUE(dialog.validate());
    // German with Austria gives de-AT.
    EXPECT_TRUE(dialog.getTargetLanguage().equals(tag("de-AT")));
}

}  // namespace
}  // namespace plv::formats::tmx
