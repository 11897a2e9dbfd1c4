/*
 * Drives the real settings dialog in UI tests: its lists and validation, codec-only mode, the
 * close box, and its use as the installed settings source for a GLO load. Each wxTEST_DIALOG runs
 * a call that opens the dialog and hands the dialog to a lambda. The lambda's return value becomes
 * the modal result. A recording log captures logged messages so the validation texts can be
 * compared.
 */
#include <wx/log.h>

#include "formats/core/ProjectExceptions.h"
#include "formats/glo/GloFileProject.h"
#include "formats/glo/dialog/DialogSettings.h"
#include "framework/services/tests/TempFolder.h"
#include "ui/common/tests/DialogTestSupport.h"
#include "ui/common/tests/UiTest.h"

namespace plv::formats::glofile {
namespace {

using common::test::Drive;

orv_lang::CLanguageID language(const char* tag) {
    return orv_lang::CLanguageID(vexa::String(tag), orv_lang::ByLanguageTag);
}

// Keeps each log text as UTF-8 so a test can read the last message that check() logged.
class CRecordingLog : public wxLog {
public:
    std::vector<std::string> messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& text, const wxLogRecordInfo&) override {
        messages.push_back(text.utf8_string());
    }
};

class GloDialogTest : public common::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skipped UI test installs no log, and TearDown then restores nothing because previous
        // stays null.
        if (IsSkipped()) return;
        previous = wxLog::SetActiveTarget(&log);
    }
    void TearDown() override {
        if (previous) wxLog::SetActiveTarget(previous);
    }

    // Searches case-sensitively by visible label; a missing label fails the test before any
    // selection changes.
    static void choose(wxComboBox* box, const wxString& label) {
        int item = box->FindString(label, true);
        ASSERT_NE(item, wxNOT_FOUND) << label;
        box->SetSelection(item);
    }

    CRecordingLog log;
    wxLog* previous = nullptr;
};

TEST_F(GloDialogTest, OffersTheFileColumnsOrANewTarget) {
    CDialogSettingsPrompt prompt;
    SGloSettings settings;
    bool answered = false;
    wxTEST_DIALOG(answered = prompt.askSettings({language("en-US"), language("de-DE")}, settings),
                  Drive<CDialogSettings>([&](CDialogSettings* dialog) {
                      EXPECT_EQ(dialog->GetTitle(), "Settings...");
                      EXPECT_NE(common::test::findButton(dialog, "Cancel"), nullptr);
                      auto* source = dialog->getSourceList();
                      // Three items: the placeholder, then the file's two languages in column
                      // order.
                      EXPECT_EQ(source->GetCount(), 3u);
                      EXPECT_EQ(source->GetString(0), "<Please Select>");
                      EXPECT_EQ(source->GetString(1), "English - United States");
                      EXPECT_EQ(dialog->getExistingList()->GetCount(), 3u);
                      EXPECT_TRUE(dialog->getExistingButton()->GetValue());
                      EXPECT_FALSE(dialog->getNewLanguageList()->IsEnabled());

                      // With nothing chosen, the source message comes first.
                      EXPECT_FALSE(dialog->check());
                      EXPECT_EQ(log.messages.back(), "Please select a source language.");
                      choose(source, "German - Germany");
                      EXPECT_FALSE(dialog->check());
                      EXPECT_EQ(log.messages.back(), "Please select a target language.");
                      // "existing:" is on from the start, so choosing one column is enough.
                      choose(dialog->getExistingList(), "English - United States");
                      EXPECT_TRUE(dialog->check());
                      EXPECT_TRUE(dialog->getTargetLanguage().equals(language("en-US")));

                      dialog->chooseExisting(false);
                      EXPECT_FALSE(dialog->getExistingList()->IsEnabled());
                      EXPECT_TRUE(dialog->getNewCountryList()->IsEnabled());
                      choose(dialog->getNewLanguageList(), "French");
                      // A new language alone is not enough; the country is still missing.
                      EXPECT_FALSE(dialog->check());
                      choose(dialog->getNewCountryList(), "France");
                      EXPECT_TRUE(dialog->check());
                      // Picks the fourth escape entry; the check at the end expects its codec to
                      // leave a tab unchanged.
                      dialog->getEscapeList()->SetSelection(3);
                      return int(wxID_OK);
                  }));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(settings.source.equals(language("de-DE")));
    EXPECT_TRUE(settings.target.equals(language("fr-FR")));
    ASSERT_TRUE(settings.codec);
    EXPECT_EQ(settings.codec->encode(wxS("a\tb")), wxS("a\tb"));
}

TEST_F(GloDialogTest, CodecOnlyModeAsksForTheEscapingAlone) {
    CDialogSettingsPrompt prompt;
    vexa::P<core::IStringCodec> codec;
    bool answered = false;
    wxTEST_DIALOG(answered = prompt.askCodec(codec), Drive<CDialogSettings>([&](CDialogSettings* dialog) {
                      EXPECT_EQ(dialog->getSourceList(), nullptr);
                      EXPECT_TRUE(dialog->check());
                      return int(wxID_OK);
                  }));
    EXPECT_TRUE(answered);
    ASSERT_TRUE(codec);
    // No escape was picked, so the codec is the list's initial one, compared by its id.
    EXPECT_EQ(codec->getId(), wxS("C301BEE0-0426-45f8-88A9-73468CAD9E5A"));

    // The second question is cancelled, so askCodec reports false.
    wxTEST_DIALOG(answered = prompt.askCodec(codec),
                  Drive<CDialogSettings>([](CDialogSettings*) { return int(wxID_CANCEL); }));
    EXPECT_FALSE(answered);
}

// The close box answers as Cancel does, even when the file offers nothing to
// choose and OK can never pass.
TEST_F(GloDialogTest, CloseBoxCancels) {
    CDialogSettings dialog(nullptr, false);
    // CallAfter runs once the modal loop is running. If Close did not end the loop, wxID_ABORT
    // ends it, so the test fails instead of hanging.
    dialog.CallAfter([&dialog] {
        dialog.Close();
        if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
}

// Installed as the format's settings source: cancelling ends the load as
// cancelled and leaves the table as it was.
TEST_F(GloDialogTest, InstalledDialogAnswersTheFormat) {
    // Puts the dialog prompt in the global settings slot, so the load below asks it.
    registerGloFileFormatWithDialog();
    vexa::test::CTempFolder folder("glo-dialog");
    folder.put("terms.glo", "7 1\t9 1\nHaus\thouse\n");
    auto project = newGloFileProject();
    // The first load is answered with de-DE as source and the existing en-US column as target.
    wxTEST_DIALOG(project->loadFromFile(folder.uriOf("terms.glo")), Drive<CDialogSettings>([&](CDialogSettings* dialog) {
                      choose(dialog->getSourceList(), "German - Germany");
                      choose(dialog->getExistingList(), "English - United States");
                      return int(wxID_OK);
                  }));
    ASSERT_EQ(project->getTranslationCount(), 1);
    EXPECT_EQ(project->getTranslationAt(0)->getTranslation(), u"house");

    // The same file loaded again and cancelled: CExceptionCancelled leaves loadFromFile and the
    // earlier entry survives.
    bool cancelled = false;
    wxTEST_DIALOG(
        try { project->loadFromFile(folder.uriOf("terms.glo")); } catch (const core::CExceptionCancelled&) {
            cancelled = true;
        },
        Drive<CDialogSettings>([](CDialogSettings*) { return int(wxID_CANCEL); }));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(project->getTranslationCount(), 1);
}

}  // namespace
}  // namespace plv::formats::glofile
