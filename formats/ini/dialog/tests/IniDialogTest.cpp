/*
 * Drives the real INI settings dialog with wxTEST_DIALOG. The tests check its lists and defaults
 * and the answer CDialogSettingsPrompt builds from them, that the close box cancels, and that once
 * registerIniFileFormatWithDialog has installed it, the dialog decides how a file is read or
 * cancels the load.
 */
#include "formats/core/ProjectExceptions.h"
#include "formats/ini/IniFileProject.h"
#include "formats/ini/dialog/DialogSettings.h"
#include "framework/services/tests/TempFolder.h"
#include "ui/common/tests/DialogTestSupport.h"
#include "ui/common/tests/UiTest.h"

namespace plv::formats::inifile {
namespace {

using common::test::Drive;

// Must equal the id the dialog selects for its backslash codec.
const wxString cppCodecId = wxS("C301BEE0-0426-45f8-88A9-73468CAD9E5A");

class IniDialogTest : public common::test::UiTest {};

TEST_F(IniDialogTest, OffersThePatternsAndQuotesWithBackslashEscapes) {
    CDialogSettingsPrompt prompt;
    SIniSettings settings;
    bool answered = false;
    wxTEST_DIALOG(answered = prompt.askSettings(settings), Drive<CDialogSettings>([&](CDialogSettings* dialog) {
                      auto* formats = dialog->getFormatBox();
                      EXPECT_EQ(formats->GetId(), CDialogSettings::formatId);
                      EXPECT_EQ(dialog->getQuotesBox()->GetId(), CDialogSettings::quotesId);
                      EXPECT_EQ(formats->GetCount(), 3u);
                      EXPECT_EQ(formats->GetString(0), "ID=TRANSLATION");
                      EXPECT_EQ(formats->GetString(1), "SOURCE_TEXT=TRANSLATION");
                      EXPECT_EQ(formats->GetString(2), "ID=SOURCE_TEXT");
                      EXPECT_EQ(dialog->getFormat(), CIniFileProject::patternIdTranslation);
                      EXPECT_EQ(dialog->getQuotes(), wxString());
                      EXPECT_EQ(dialog->getCodec()->getId(), cppCodecId);
                      EXPECT_EQ(common::test::findChild<components::CComboBoxEscape>(dialog)->IsShown(), false);
                      EXPECT_NE(common::test::findButton(dialog, "OK"), nullptr);
                      // Picks SOURCE_TEXT=TRANSLATION and the third quote entry, the double quote,
                      // which the checks after the dialog expect in the settings.
                      formats->SetSelection(1);
                      dialog->getQuotesBox()->SetSelection(2);
                      return int(wxID_OK);
                  }));
    EXPECT_TRUE(answered);
    EXPECT_EQ(settings.pattern, CIniFileProject::patternSourceTranslation);
    EXPECT_EQ(settings.quote, wxS("\""));
    ASSERT_TRUE(settings.codec);
    EXPECT_EQ(settings.codec->getId(), cppCodecId);
}

// The close box answers as a Cancel button would; it must never leave the
// user without a way out.
TEST_F(IniDialogTest, CloseBoxCancels) {
    CDialogSettings dialog(nullptr);
    // Runs once the modal loop is up. If Close did not end the loop, EndModal with wxID_ABORT
    // does, so a broken close box fails the check instead of hanging the test.
    dialog.CallAfter([&dialog] {
        dialog.Close();
        if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
}

// The dialog is the format's settings source once installed: a file is read
// with what the user chose, and a closed dialog cancels the load.
TEST_F(IniDialogTest, InstalledDialogAnswersTheFormat) {
    registerIniFileFormatWithDialog();
    vexa::test::CTempFolder folder("ini-dialog");
    // The value is quoted and holds an escaped line break. With the second quote entry, the single
    // quote, the backslash codec first turns backslash-n into a line break, and then the quotes
    // are removed.
    folder.put("in.ini", "greeting='Hello\\nWorld'\n");
    auto project = newIniFileProject();
    wxTEST_DIALOG(project->loadFromFile(folder.uriOf("in.ini")), Drive<CDialogSettings>([](CDialogSettings* dialog) {
                      dialog->getQuotesBox()->SetSelection(1);
                      return int(wxID_OK);
                  }));
    ASSERT_EQ(project->getTranslationCount(), 1);
    EXPECT_EQ(project->getTranslationAt(0)->getTranslation(), u"Hello\nWorld");

    bool cancelled = false;
    wxTEST_DIALOG(
        try { project->loadFromFile(folder.uriOf("in.ini")); } catch (const core::CExceptionCancelled&) {
            cancelled = true;
        },
        Drive<CDialogSettings>([](CDialogSettings*) { return int(wxID_CANCEL); }));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(project->getTranslationCount(), 1);
}

}  // namespace
}  // namespace plv::formats::inifile
