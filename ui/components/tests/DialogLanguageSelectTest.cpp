/*
 * Tests the language-select dialog. addLanguage returns each language's sorted position below the
 * placeholder. OK with no language chosen shows a message box and does not end the dialog; OK with
 * one ends with wxID_OK, and Skip ends with wxID_CANCEL. Shown modally, the dialog returns the
 * toolkit's id.
 */
#include "ui/components/DialogLanguageSelect.h"

#include <wx/modalhook.h>
#include <wx/testing.h>

#include "ui/components/tests/ComponentTest.h"

namespace plv::components {
namespace {

orv_lang::CLanguageID tag(const char* text) {
    return orv_lang::CLanguageID(vexa::String(text), orv_lang::ByLanguageTag);
}

class DialogLanguageSelectTest : public test::ComponentTest {
protected:
    // Sends the button event straight to the button's handlers, so the dialog reacts as to a click
    // without real input.
    static void click(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
};

TEST_F(DialogLanguageSelectTest, OkNeedsALanguageAndSkipEndsWithCancel) {
    CDialogLanguageSelect dialog(frame);
    EXPECT_EQ(dialog.addLanguage(tag("fr-FR")), 1);
    EXPECT_EQ(dialog.addLanguage(tag("en-US")), 2);
    // Sorted below "<Please Select>", which stays chosen.
    EXPECT_EQ(dialog.getLanguageBox()->GetSelection(), 0);
    EXPECT_TRUE(dialog.getSelectedLanguage().isEmpty());
    dialog.getLanguageBox()->SetSelection(1);
    EXPECT_EQ(vexa::String(dialog.getSelectedLanguage().getCountryCode()).toUTF8(), "US");
    dialog.getLanguageBox()->SetSelection(0);

    // Resets the return code so the check below can show that OK ended nothing.
    dialog.SetReturnCode(0);
    // The expected message box is answered with wxID_OK.
    wxTEST_DIALOG(click(dialog.getOkButton()), wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ(dialog.GetReturnCode(), 0);

    dialog.getLanguageBox()->selectLanguage(tag("fr-FR"));
    click(dialog.getOkButton());
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(vexa::String(dialog.getSelectedLanguage().getCountryCode()).toUTF8(), "FR");

    click(dialog.getSkipButton());
    EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
}

TEST_F(DialogLanguageSelectTest, ShownModallyItEndsWithTheToolkitsIds) {
    CDialogLanguageSelect dialog(frame);
    dialog.addLanguage(tag("de-DE"));
    // CallAfter queues the selection and the click until ShowModal's event loop runs them.
    dialog.CallAfter([&dialog] {
        dialog.getLanguageBox()->SetSelection(1);
        click(dialog.getOkButton());
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
}

}  // namespace
}  // namespace plv::components
