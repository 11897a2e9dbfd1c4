/*
 * Tests the language chooser dialog against three real language packs and a skin folder of flag
 * pictures, built fresh in SetUp for each test. SetUp registers the packs under "parlavo" with the
 * language manager, points the skin manager at the temporary skin folder and makes de-DE the
 * current language. The tests either build the dialog and inspect its list and bitmaps directly,
 * or run selectLanguage modally through choose(), whose callback acts on the dialog like a user.
 * Messages the dialog would show are caught in `messages` so that each test can compare them.
 */
#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listctrl.h>

#include <string>
#include <vector>

#include "framework/services/tests/TempFolder.h"
#include "orv_lang/src/orv_lang_manager/LanguageManager.h"
#include "orv_lang/src/orv_lang_manager/tests/PackBuilder.h"
#include "ui/common/LanguageDialog.h"
#include "ui/common/SkinManager.h"
#include "ui/common/tests/DialogTestSupport.h"
#include "ui/common/tests/UiTest.h"

using common::dialog::wx::CLanguageDialog;
using common::dialog::wx::ILanguageSupport;
using common::test::click;
using common::test::Drive;
using common::test::findButton;
using common::test::findChild;
using orv_lang::CLanguageID;
using vexa::String;

namespace {

// Builds an id from a tag such as "de-DE" read as a language tag, so cases can name languages as
// plain strings.
CLanguageID id(const char* tag) {
    return CLanguageID(String(tag), orv_lang::ByLanguageTag);
}

// Support object handed to the dialog: it reports a fixed enabled flag and records every index
// passed to openLink, so a test can see which link a button asked for.
class CSupport : public vexa::CObject, public virtual ILanguageSupport {
public:
    explicit CSupport(bool enabled) : enabled(enabled) {}
    bool isLanguageSupportEnabled() override { return enabled; }
    void openLink(int32_t index) override { opened.push_back(index); }
    bool enabled;
    std::vector<int32_t> opened;
};

class LanguageDialogTest : public common::test::UiTest {
protected:
    // Three packs de-DE, fr-FR and en-US go into the pack folder, but only the flags "de-DE", "fr"
    // and "unknown" go into the skin folder. en-US therefore has no flag of its own, and fr-FR has
    // only the shorter "fr" name. Every flag is a 16 by 11 red picture.
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        // Each test starts at 96 dpi, the base from which SizesFollowTheScreensDpi derives its
        // scaled sizes.
        useDpi(96);
        for (const char16_t* tag : {u"de-DE", u"fr-FR", u"en-US"}) {
            std::u16string name = std::u16string(u"parlavo-") + tag + u".orvlang";
            packs.put(String::fromU16(name).toUTF8(), orv_lang::test::PackBuilder().lang(tag).bytes());
        }
        std::filesystem::create_directories(skins.at("flags"));
        for (const char* flag : {"de-DE", "fr", "unknown"}) {
            wxImage image(16, 11);
            image.SetRGB(wxRect(0, 0, 16, 11), 200, 10, 10);
            ASSERT_TRUE(image.SaveFile(skins.at(std::string("flags/") + flag + ".png").string(), wxBITMAP_TYPE_PNG));
        }
        vexa::get<common::dialog::wx::CSkinManager>()->setSkinFolder(
            wxFileName::DirName(wxString::FromUTF8(skins.at("").string())));
        languages = vexa::get<orv_lang::CLanguageManager>();
        languages->addLanguagePack(packs.uriOf("").get(), String("parlavo"));
        // Guards the rest of the fixture: rowOf loops over exactly three files, so a fourth or
        // missing pack would break its lookups.
        ASSERT_EQ(languages->getLanguageFileCount(String("parlavo")), 3);
        // de-DE becomes the language in use; TheCurrentLanguageIsPreselected and the "current
        // language" case of TheChoiceIsHandedBack both depend on it.
        languages->setCurrentLanguage(id("de-DE"));
    }

    // Finds a language's index in the manager's file order, which the tests expect to be the
    // list's row order. Returns -1 for a tag with no pack.
    long rowOf(const char* tag) {
        for (int32_t i = 0; i < 3; ++i)
            if (languages->getLanguageFile(String("parlavo"), i)->getLanguage().equals(id(tag))) return i;
        return -1;
    }
    static wxListCtrl* listOf(wxWindow* dialog) { return findChild<wxListCtrl>(dialog); }
    // First selected row, or -1 when no row is selected.
    static long selected(wxListCtrl* list) { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }
    static void select(wxListCtrl* list, long row) {
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    // Shows the dialog, lets `user` act on it, and returns selectLanguage's
    // answer; messages are collected.
    bool choose(CLanguageDialog& dialog, ILanguageSupport* support, CLanguageID& language,
                const std::function<void(CLanguageDialog*)>& user) {
        // The message function replaces the shown message with a "caption: message" line in
        // `messages`, so nothing waits for a click.
        dialog.setMessageFunction([this](const wxString& message, const wxString& caption) {
            messages.push_back((caption + ": " + message).ToStdString());
        });
        bool result = false;
        // wxTEST_DIALOG runs selectLanguage modally, and Drive hands the open dialog to `user`.
        // The dialog's return code at the end of `user` is taken as the modal result, so `user`
        // must press OK or Cancel or set the code itself.
        wxTEST_DIALOG(result = dialog.selectLanguage(support, String("parlavo"), language),
                      Drive<CLanguageDialog>([&](CLanguageDialog* d) {
                          user(d);
                          return d->GetReturnCode();
                      }));
        return result;
    }

    vexa::test::CTempFolder packs{"language-dialog-packs"};
    vexa::test::CTempFolder skins{"language-dialog-skins"};
    vexa::P<orv_lang::CLanguageManager> languages;
    std::vector<std::string> messages;
};

// Each case is the expected size at a dpi, with values scaled from 96 dpi by dpi/96 and rounded
// down. For example, at 101 dpi the 150-pixel columns become 150*101/96 = 157.8, so 157, and the
// 500-pixel height becomes 526. A header makes the dialog as wide as the header (300 at 96 dpi,
// 375 at 120 dpi) instead of 400.
TEST_F(LanguageDialogTest, SizesFollowTheScreensDpi) {
    struct Case {
        int dpi;
        bool withHeader;
        wxSize dialog;
        int headerWidth;
        int columns[3];
        int flag;
    };
    const Case cases[] = {
        {96, false, {400, 500}, 0, {250, 150, 150}, 16},
        {96, true, {300, 500}, 300, {250, 150, 150}, 16},
        {120, false, {500, 625}, 0, {312, 187, 187}, 20},
        {120, true, {375, 625}, 375, {312, 187, 187}, 20},
        {101, true, {315, 526}, 315, {263, 157, 157}, 16},
    };
    // A 300 by 60 picture, so header widths in the cases are multiples of 300 by the dpi factor.
    const wxBitmap header(wxImage(300, 60));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        useDpi(c.dpi);
        // The third argument turns header rescaling on; the last part of the test passes false to
        // compare.
        CLanguageDialog dialog(nullptr, c.withHeader ? &header : nullptr, true);
        EXPECT_EQ(dialog.GetSize(), c.dialog);
        auto* shownHeader = findChild<wxStaticBitmap>(&dialog, [](wxStaticBitmap* b) { return b->IsShown(); });
        if (c.withHeader) {
            ASSERT_NE(shownHeader, nullptr);
            EXPECT_EQ(shownHeader->GetBitmap().GetWidth(), c.headerWidth);
        }
        wxListCtrl* list = listOf(&dialog);
        for (int column = 0; column < 3; ++column) EXPECT_EQ(list->GetColumnWidth(column), c.columns[column]);
        int width = 0, height = 0;
        // The small image list holds the flags, so its first picture's width is the scaled flag
        // width: 16 at 96 dpi and 20 at 120 dpi.
        list->GetImageList(wxIMAGE_LIST_SMALL)->GetSize(0, width, height);
        EXPECT_EQ(width, c.flag);
    }
    // Without rescaling the header stays as it is, the width still scales.
    useDpi(120);
    // At 120 dpi without rescaling the dialog is still 375 wide, yet the header bitmap stays 300.
    CLanguageDialog unscaled(nullptr, &header, false);
    EXPECT_EQ(unscaled.GetSize().x, 375);
    EXPECT_EQ(findChild<wxStaticBitmap>(&unscaled, [](wxStaticBitmap* b) { return b->IsShown(); })->GetBitmap().GetWidth(),
              300);
}

TEST_F(LanguageDialogTest, TheCurrentLanguageIsPreselected) {
    CLanguageDialog dialog(nullptr, nullptr, true);
    // fillLanguageList is called directly, without showing the dialog, so the list can be
    // inspected at once.
    dialog.fillLanguageList(String("parlavo"));
    wxListCtrl* list = listOf(&dialog);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(selected(list), rowOf("de-DE"));
    EXPECT_EQ(list->GetItemText(rowOf("de-DE"), 0), "German - Germany");
    // Each row's item data is the file's index in the language manager, here equal to its row.
    EXPECT_EQ(list->GetItemData(rowOf("fr-FR")), rowOf("fr-FR"));
    // Every flag found its picture (en-US the "unknown" one).
    wxListItem item;
    item.SetId(rowOf("en-US"));
    item.SetMask(wxLIST_MASK_IMAGE);
    list->GetItem(item);
    EXPECT_GE(item.GetImage(), 0);
    // The current language's bitmap is shown once a language is preselected.
    EXPECT_TRUE(findChild<wxStaticBitmap>(&dialog, [](wxStaticBitmap* b) { return b->GetBitmap().IsOk(); })->IsShown());

    // it-IT has no pack, so refilling selects no row and hides every bitmap.
    languages->setCurrentLanguage(id("it-IT"));
    dialog.fillLanguageList(String("parlavo"));
    EXPECT_EQ(selected(list), -1);
    EXPECT_EQ(findChild<wxStaticBitmap>(&dialog, [](wxStaticBitmap* b) { return b->IsShown(); }), nullptr);
}

TEST_F(LanguageDialogTest, TheChoiceIsHandedBack) {
    struct Case {
        const char* name;
        const char* row;  // null: every row deselected
        bool ok;
        bool result;
        const char* language;  // "" neutral, "keep" unchanged
        size_t messages;
    };
    // Each case starts from ja-JP. OK on another language sets it and yields one restart message.
    // Cancel with a row selected empties the id, while Cancel with no row leaves ja-JP untouched.
    const Case cases[] = {
        {"another language", "fr-FR", true, true, "fr-FR", 1},
        // OK on the language in use keeps it, so that storing it changes nothing.
        {"the current language", "de-DE", true, true, "de-DE", 0},
        {"cancel with a row", "fr-FR", false, false, "", 0},
        {"cancel without a row", nullptr, false, false, "keep", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        CLanguageDialog dialog(nullptr, nullptr, true);
        CLanguageID language = id("ja-JP");
        bool result = choose(dialog, nullptr, language, [&](CLanguageDialog* d) {
            wxListCtrl* list = listOf(d);
            // Clears the selection that fillLanguageList made for de-DE, so only the case's row,
            // if any, is selected.
            for (long row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
            if (c.row) select(list, rowOf(c.row));
            click(findButton(d, c.ok ? "OK" : "Cancel"));
        });
        EXPECT_EQ(result, c.result);
        const CLanguageID expected = std::string(c.language) == "keep" ? id("ja-JP")
                                     : *c.language               ? id(c.language)
                                                                 : CLanguageID();
        EXPECT_TRUE(language.equals(expected));
        EXPECT_EQ(messages.size(), c.messages);
        if (c.messages)
            EXPECT_EQ(messages[0],
                      "Information: The new language will become active the next time the program is started.");
    }
}

// OK with no row selected must not close the dialog. The return code is set to 0 before the click
// and is still 0 afterwards; only then does Cancel end it, so the result is false and one message
// asked for a choice.
TEST_F(LanguageDialogTest, OkWithoutAChoiceAsksForOne) {
    CLanguageDialog dialog(nullptr, nullptr, true);
    CLanguageID language = id("ja-JP");
    bool result = choose(dialog, nullptr, language, [&](CLanguageDialog* d) {
        wxListCtrl* list = listOf(d);
        list->SetItemState(selected(list), 0, wxLIST_STATE_SELECTED);
        d->SetReturnCode(0);
        click(findButton(d, "OK"));
        EXPECT_EQ(d->GetReturnCode(), 0);
        click(findButton(d, "Cancel"));
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(messages, std::vector<std::string>{"Information: Please choose one language from the list"});
}

TEST_F(LanguageDialogTest, TheAdditionalLanguageButtonOpensItsLink) {
    struct Case {
        bool withSupport, enabled, shown;
    };
    // Cases: no support object, support with language support enabled, and support with it
    // disabled. Only the last one shows the button.
    for (const Case& c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        vexa::P<CSupport> support = vexa::makeObject<CSupport>(c.enabled);
        CLanguageDialog dialog(nullptr, nullptr, true);
        CLanguageID language;
        choose(dialog, c.withSupport ? support.get() : nullptr, language, [&](CLanguageDialog* d) {
            wxButton* more = findButton(d, "Is your language not available? Click here!");
            ASSERT_NE(more, nullptr);
            EXPECT_EQ(more->IsShown(), c.shown);
            // The click happens even when the button is hidden; with a support object, link 13 is
            // opened in both cases, and without one nothing is recorded.
            click(more);
            click(findButton(d, "Cancel"));
        });
        EXPECT_EQ(support->opened, c.withSupport ? std::vector<int32_t>{13} : std::vector<int32_t>{});
    }
}

}  // namespace
