/*
 * Drives the comparison dialog and the project properties dialog without modal loops, by sending
 * button, menu, combobox and update-UI events straight to their controls. The fixture fills two
 * test projects, "mine" and "theirs", with their own author, mail and comment and with entries
 * that differ. The tests then check what reaches "mine" after accepting, cancelling or only
 * viewing a comparison, and after confirming or cancelling the properties. Nested modal dialogs
 * are answered through wxWidgets' modal expectation hooks, and the comparison setting is checked
 * in the configuration manager.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

#include <memory>

#include "app/DialogComparison.h"
#include "app/DialogProjectProperties.h"
#include "app/tests/AppTestSupport.h"
#include "core/ConfigManager.h"
#include "core/TranslationInfos.h"
#include "formats/core/FileFormatFactory.h"
#include "formats/core/tests/TestProject.h"
#include "ui/components/LanguageComboBoxes.h"
#include "wxutil/src/wxutil/tests/RegistryTestFolder.h"

namespace plv {
namespace {

using core::test::u16;

// Converts a UTF-16 translation to UTF-8 through vexa::String, so EXPECT_EQ can compare it with a
// narrow literal and print both readably on failure.
std::string utf8(const std::u16string& text) {
    return vexa::String::fromU16(text).toUTF8();
}

// Sends the button event into the button's own handler chain, so the dialog's handler runs at once
// without a shown window, focus or event loop.
void click(wxButton* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// Asks the window's update-UI handlers for its state. If a handler set the enabled flag, that
// answer wins; otherwise the window's current state is used. This shows enablement decided in
// EVT_UPDATE_UI handlers before idle time would apply it.
bool enabled(wxWindow* window) {
    wxUpdateUIEvent update(window->GetId());
    update.SetEventObject(window);
    window->ProcessWindowEvent(update);
    return update.GetSetEnabled() ? update.GetEnabled() : window->IsEnabled();
}

class ComparisonAndPropertiesTest : public test::ShellTest<> {
protected:
    // The frame is made the top window so the dialogs have a shown parent. When the base setup
    // skips the test this returns early, and TearDown's null checks cover the unset frame.
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped()) return;
        frame = new wxFrame(nullptr, wxID_ANY, wxS("frame"));
        frame->Show();
        wxTheApp->SetTopWindow(frame);
        mine->setAuthor(vexa::String("Me"));
        mine->setMail(vexa::String("me@example.org"));
        mine->setComment(vexa::String("mine"));
        theirs->setAuthor(vexa::String("Colleague"));
        theirs->setMail(vexa::String("colleague@example.org"));
        theirs->setComment(vexa::String("theirs"));
        // "open" is untranslated in mine but translated in theirs, "save" has a different
        // translation in each, and "extra" exists only in theirs, which gives the three comparison
        // rows.
        mine->add("open", "", "Open");
        mine->add("save", "Speichern", "Save");
        theirs->add("open", "Öffnen", "Open");
        theirs->add("save", "Sichern", "Save");
        theirs->add("extra", "Extra", "Extra");
    }
    void TearDown() override {
        // Destroy only schedules deletion; ProcessIdle then lets the pending delete run before the
        // next test starts.
        if (frame) frame->Destroy();
        if (wxTheApp) wxTheApp->ProcessIdle();
    }

    wxFrame* frame = nullptr;
    vexa::P<core::test::CTestProject> mine = vexa::makeObject<core::test::CTestProject>();
    vexa::P<core::test::CTestProject> theirs = vexa::makeObject<core::test::CTestProject>();
};

TEST_F(ComparisonAndPropertiesTest, ImportTakesOverTheChosenRowsAndKeepsTheTranslatorsProperties) {
    // With true the dialog is in import mode, showing accept and cancel; the next test uses false
    // for the view-only mode with just a close button.
    CDialogComparison dialog(frame, mine.get(), theirs.get(), true);
    EXPECT_FALSE(dialog.getCloseButton()->IsShown());
    EXPECT_TRUE(dialog.getAcceptButton()->IsShown());
    components::CTranslationComparisonList* list = dialog.getList();
    EXPECT_EQ(list->getItemCount(), 3);
    ASSERT_EQ(list->getRows().size(), size_t(3));
    EXPECT_EQ(list->getRows()[0]->getStatus(), 1);
    EXPECT_EQ(list->getRows()[1]->getStatus(), 1);
    EXPECT_TRUE(enabled(dialog.getAcceptButton()));

    // The translator keeps "Speichern" and accepts the rest.
    list->setSelection(1);
    wxCommandEvent doNothing(wxEVT_MENU, components::CTranslationComparisonList::idDoNothing);
    list->GetEventHandler()->ProcessEvent(doNothing);
    click(dialog.getAcceptButton());
    EXPECT_EQ(dialog.GetReturnCode(), CDialogComparison::resultOk);
    EXPECT_EQ(utf8(mine->entries[0]->getTranslation()), "Öffnen");
    EXPECT_EQ(utf8(mine->entries[1]->getTranslation()), "Speichern");
    // The taken-over entry is checked by its imported-origin info only, with no kind given.
    EXPECT_TRUE(mine->entries[0]->hasInfo(nullptr, translationinfo::originImported.get()));
    // Only the "open" entry is reported: the kept row and the "extra" row add nothing to the
    // modified list.
    ASSERT_EQ(dialog.getModifiedTranslations().size(), size_t(1));
    // Importing translations leaves the project's own author, mail and comment as they were.
    EXPECT_EQ(mine->getAuthor().toUTF8(), "Me");
    EXPECT_EQ(mine->getMail().toUTF8(), "me@example.org");
    EXPECT_EQ(mine->getComment().toUTF8(), "mine");
}

TEST_F(ComparisonAndPropertiesTest, CancelAndViewModeLeaveTheProjectAlone) {
    {
        CDialogComparison dialog(frame, mine.get(), theirs.get(), true);
        click(dialog.getCancelButton());
        EXPECT_EQ(dialog.GetReturnCode(), CDialogComparison::resultCancel);
    }
    CDialogComparison view(frame, mine.get(), theirs.get(), false);
    EXPECT_TRUE(view.getCloseButton()->IsShown());
    EXPECT_FALSE(view.getAcceptButton()->IsShown());
    EXPECT_FALSE(view.getCancelButton()->IsShown());
    view.getList()->setSelection(0);
    // In view mode the list offers no status menu for the selected row, so no take-over can be
    // picked; unique_ptr would delete a menu if one came back.
    EXPECT_EQ(std::unique_ptr<wxMenu>(view.getList()->createStatusMenu()), nullptr);
    click(view.getCloseButton());
    // Close reports resultOk even though nothing is applied.
    EXPECT_EQ(view.GetReturnCode(), CDialogComparison::resultOk);
    EXPECT_TRUE(mine->entries[0]->getTranslation().empty());
    EXPECT_TRUE(view.getModifiedTranslations().empty());
}

TEST_F(ComparisonAndPropertiesTest, ConfigurationMatchesByDefaultTextAndIsKeptEvenWhenCancelled) {
    // Storing 0 makes the list start in the mode where the renamed entry no longer pairs with
    // "open", so the counts below show 4 rows instead of 3.
    vexa::get<core::CConfigManager>()->writeInt(wxS("/comparison/basedon"), 0);
    theirs->entries[0]->setId(u"renamed");
    CDialogComparison dialog(frame, mine.get(), theirs.get(), true);
    EXPECT_EQ(dialog.getList()->getItemCount(), 4);

    // Answers the configuration dialog by picking the second based-on choice, then returns either
    // 4 or wxID_CANCEL as the modal result.
    class Choose : public wxExpectModalBase<CDialogComparisonConfiguration, Choose> {
    public:
        explicit Choose(bool confirm) : confirm(confirm) {}

    protected:
        int OnInvoked(CDialogComparisonConfiguration* configuration) const override {
            configuration->getBasedOnChoice()->SetSelection(1);
            return confirm ? 4 : wxID_CANCEL;
        }

    private:
        bool confirm;
    };
    wxTEST_DIALOG(click(dialog.getConfigurationButton()), Choose(false));
    // Cancelled: the list keeps mode 0, but the configuration already holds 1, so the choice is
    // stored even without confirmation.
    EXPECT_EQ(dialog.getList()->getBasedOn(), 0);
    EXPECT_EQ(vexa::get<core::CConfigManager>()->readInt(wxS("/comparison/basedon"), 0), 1);
    wxTEST_DIALOG(click(dialog.getConfigurationButton()), Choose(true));
    // Confirmed: the list switches to mode 1, where the renamed entry pairs again through its
    // default text "Open", and the rows fall back to 3.
    EXPECT_EQ(dialog.getList()->getBasedOn(), 1);
    EXPECT_EQ(dialog.getList()->getItemCount(), 3);
}

TEST_F(ComparisonAndPropertiesTest, PropertiesEditOnlyWhatTheFormatAllowsAndCheckTheLanguageOnOk) {
    // Translator, mail, language and country.
    core::getFileFormatFactory()->registerFormat(vexa::makeObject<core::test::CTestFileFormat>(
        "Test", "test", 0x0A5, core::test::testFormatGuid));
    mine->setCreationTool(vexa::String("Tool"));
    // Tool name and version are shown together in one field, as "Tool (2.1)".
    mine->setCreationToolVersion(vexa::String("2.1"));
    mine->setTargetLanguage(orv_lang::CLanguageID(vexa::String("de-DE"), orv_lang::ByLanguageTag));
    CDialogProjectProperties dialog(frame, mine.get(), false);
    CPanelProjectProperties* panel = dialog.getPanel();
    // Fields the format does not allow stay visible but disabled.
    EXPECT_FALSE(panel->getProjectTree()->IsShown());
    EXPECT_FALSE(panel->getNameField()->IsEnabled());
    EXPECT_FALSE(panel->getVersionField()->IsEnabled());
    EXPECT_FALSE(panel->getCommentField()->IsEnabled());
    EXPECT_FALSE(panel->getLanguageNativeField()->IsEnabled());
    EXPECT_TRUE(panel->getTranslatorField()->IsEnabled());
    EXPECT_TRUE(panel->getMailField()->IsEnabled());
    EXPECT_EQ(panel->getTranslatorField()->GetValue(), wxS("Me"));
    EXPECT_EQ(panel->getCreationToolField()->GetValue(), wxS("Tool (2.1)"));
    // Filling the fields from the project does not count as an edit.
    EXPECT_FALSE(panel->isModified());

    // OK without an edit applies nothing.
    click(dialog.getOkButton());
    EXPECT_EQ(dialog.GetReturnCode(), CDialogProjectProperties::resultOk);
    EXPECT_FALSE(mine->isModified());

    panel->getTranslatorField()->SetValue(wxS("Me Too"));
    EXPECT_TRUE(panel->isModified());
    // No language and no country: no message while typing, the hint on OK.
    panel->getLanguageBox()->SetSelection(0);
    panel->getCountryBox()->SetSelection(0);
    wxCommandEvent selected(wxEVT_COMBOBOX, panel->getLanguageBox()->GetId());
    selected.SetEventObject(panel->getLanguageBox());
    panel->getLanguageBox()->ProcessWindowEvent(selected);
    // The return code is reset so that an unchanged 0 proves this OK was refused, not left over
    // from the first OK.
    dialog.SetReturnCode(0);
    click(dialog.getOkButton());
    EXPECT_EQ(dialog.GetReturnCode(), 0);
    EXPECT_TRUE(panel->getLanguageHint()->IsShown());
    // A refused OK writes nothing, not even the edited translator name.
    EXPECT_EQ(mine->getAuthor().toUTF8(), "Me");

    panel->getLanguageBox()->selectLanguage(orv_lang::CLanguageID(vexa::String("fr"), orv_lang::ByISO639_1));
    // The same event object is sent again so the panel sees the new language before OK.
    panel->getLanguageBox()->ProcessWindowEvent(selected);
    click(dialog.getOkButton());
    EXPECT_EQ(dialog.GetReturnCode(), CDialogProjectProperties::resultOk);
    EXPECT_EQ(mine->getAuthor().toUTF8(), "Me Too");
    // The target language is replaced by the chosen ISO 639-1 code.
    EXPECT_EQ(vexa::String(mine->getTargetLanguage().getLanguageCode2()).toUTF8(), "fr");
    EXPECT_TRUE(mine->isModified());
}

TEST_F(ComparisonAndPropertiesTest, CancelledPropertiesChangeNothing) {
    // Cancelling after an edit must leave the author untouched.
    CDialogProjectProperties dialog(frame, mine.get(), false);
    dialog.getPanel()->getTranslatorField()->SetValue(wxS("Someone"));
    click(dialog.getCancelButton());
    EXPECT_EQ(dialog.GetReturnCode(), CDialogProjectProperties::resultCancel);
    EXPECT_EQ(mine->getAuthor().toUTF8(), "Me");
}

}  // namespace
}  // namespace plv
