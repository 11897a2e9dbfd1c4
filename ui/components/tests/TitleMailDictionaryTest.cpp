/*
 * Exercises the title panel, the mail validator with its key filter, and the spell-check
 * dictionary list, all as children of the shared component fixture's frame. Each test installs a
 * recording log target so that error messages the validator would show can be counted instead of
 * shown, and tear-down restores the previous target. The controls are driven by hand-made size,
 * key and validation calls rather than the event loop. The dictionary test points the spell-check
 * manager and the skin manager, both reached through vexa::get, at temporary folders before it
 * fills the list.
 */
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <map>
#include <string>

#include "core/SpellCheckManager.h"
#include "framework/services/tests/TempFolder.h"
#include "ui/common/SkinManager.h"
#include "ui/components/MailValidator.h"
#include "ui/components/SpellCheckListCtrl.h"
#include "ui/components/TitlePanel.h"
#include "ui/components/tests/ComponentTest.h"

namespace plv::components {
namespace {

// Keeps the messages that would be shown to the user.
class CRecordingLog : public wxLog {
public:
    // Error-level texts in arrival order, as UTF-8; nothing clears them on its own, so the tests
    // clear them before each check.
    std::vector<std::string> errors;

protected:
    // Only wxLOG_Error records are kept, so the counts in the tests cover errors alone and ignore
    // warnings and info messages.
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
        if (level == wxLOG_Error) errors.push_back(text.utf8_string());
    }
};

class TitleMailDictionaryTest : public test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        if (IsSkipped()) return;
        // Installed only when the fixture really runs. SetActiveTarget returns the target it
        // replaces, which is kept so tear-down can put it back.
        previousLog = wxLog::SetActiveTarget(&log);
    }
    void TearDown() override {
        // Restored before the base tear-down, so wx no longer logs into the log member once the
        // fixture is destroyed.
        wxLog::SetActiveTarget(previousLog);
        ComponentTest::TearDown();
    }

    CRecordingLog log;
    wxLog* previousLog = nullptr;
};

TEST_F(TitleMailDictionaryTest, TitlePanelHidesEmptyLabelsAndRewrapsOnEverySize) {
    const wxString text = "A long explanation of what this dialog does, long enough to need several lines.";
    // The first panel has a caption, a text and a bitmap, the second only a caption, and the third
    // nothing, so every label of the third should be hidden.
    auto* both = new CTitlePanel(frame, wxID_ANY, "Caption", text, wxBitmap(32, 32));
    auto* captionOnly = new CTitlePanel(frame, wxID_ANY, "Caption", "", wxNullBitmap);
    auto* none = new CTitlePanel(frame, wxID_ANY, "", "", wxNullBitmap);
    // Collects the panel's static-text children in child order; the checks rely on the caption
    // coming first and the body second.
    auto labels = [](wxWindow* panel) {
        std::vector<wxStaticText*> found;
        for (wxWindow* child : panel->GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child)) found.push_back(label);
        return found;
    };
    ASSERT_EQ(labels(both).size(), 2u);
    EXPECT_TRUE(labels(both)[0]->IsShown());
    EXPECT_TRUE(labels(both)[0]->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(labels(captionOnly)[0]->IsShown());
    EXPECT_FALSE(labels(captionOnly)[1]->IsShown());
    EXPECT_FALSE(labels(none)[0]->IsShown());
    EXPECT_FALSE(labels(none)[1]->IsShown());

    wxStaticText* body = labels(both)[1];
    // Counts lines from the breaks the panel inserts when it wraps: a label holding two breaks
    // gives 2 + 1 = 3.
    auto lines = [&] { return body->GetLabel().Freq('\n') + 1; };
    wxSizeEvent narrowSize(wxSize(160, 200));
    // The size event is sent by hand right after SetSize, so the rewrap runs at once instead of
    // waiting for the event loop.
    both->SetSize(160, 200);
    both->ProcessWindowEvent(narrowSize);
    size_t narrow = lines();
    EXPECT_GT(narrow, 2u);
    // At 2000 pixels the whole sentence fits, so every break from the narrow pass must be gone and
    // the label must equal the original text exactly, with no characters lost to wrapping.
    wxSizeEvent wide(wxSize(2000, 200));
    both->SetSize(2000, 200);
    both->ProcessWindowEvent(wide);
    EXPECT_EQ(lines(), 1u);
    EXPECT_EQ(body->GetLabel(), text);
}

TEST_F(TitleMailDictionaryTest, MailValidatorAcceptsWholeAddressesOnly) {
    auto* field = new wxTextCtrl(frame, wxID_ANY);
    // Constructed with false, an empty field counts as invalid, as the last case shows.
    field->SetValidator(CwxMailValidator(false));
    // SetValidator stores a copy, so the validator to call is fetched back from the field.
    auto* validator = dynamic_cast<CwxMailValidator*>(field->GetValidator());
    ASSERT_NE(validator, nullptr);
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"anna.berg@example.com", true},
        {"first-last+tag_x@mail.example.de", true},
        {"o'brien@ex-ample.org", true},
        {"anna@localhost", false},         // no dot in the domain
        {"anna@example.Com", false},       // last label starts upper-case
        {" anna@example.com", false},      // leading blank
        {"anna@example.com x", false},     // text after the address
        {"anna@@example.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Each invalid case must log exactly one error and each valid case none, so the recording
        // is cleared for every case.
        log.errors.clear();
        field->SetValue(wxString::FromUTF8(c.text));
        EXPECT_EQ(validator->Validate(frame), c.valid) << c.text;
        EXPECT_EQ(log.errors.size(), c.valid ? 0u : 1u) << c.text;
    }
    // The last error comes from the empty-text case, and it is the message the user would see.
    EXPECT_EQ(log.errors.back(), "Please enter a valid mail.");

    // Constructed with true, an empty field passes without any error.
    field->SetValidator(CwxMailValidator(true));
    field->SetValue("");
    log.errors.clear();
    EXPECT_TRUE(field->GetValidator()->Validate(frame));
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(CwxMailValidator(true).Validate(frame));  // no window: nothing to check
}

TEST_F(TitleMailDictionaryTest, MailKeyFilterLetsAddressCharactersThrough) {
    // Rejected keys would ring the bell, so it is switched off for the test and back on at its
    // end.
    wxValidator::SuppressBellOnError(true);
    auto* field = new wxTextCtrl(frame, wxID_ANY);
    field->SetValidator(CwxMailValidator(false));
    wxValidator* validator = field->GetValidator();
    // Sends one character event straight to the validator. Skip(false) is set first, so GetSkipped
    // reports true only when the validator let the key go on to the control.
    auto typed = [&](int key) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key;
        event.m_uniChar = wxChar(key);
        event.SetEventObject(field);
        event.Skip(false);
        validator->ProcessEvent(event);
        return event.GetSkipped();
    };
    // Letters, digits, the address punctuation and the editing keys all pass.
    for (int key : std::initializer_list<int>{'a', 'Z', '7', '@', '.', '-', '_', '+', '\'', WXK_BACK, WXK_DELETE})
        EXPECT_TRUE(typed(key)) << key;
    // Blanks, separators, brackets, quotes and the backslash are swallowed.
    for (int key : {' ', ',', ';', '(', '<', '"', '\\'}) EXPECT_FALSE(typed(key)) << key;
    wxValidator::SuppressBellOnError(false);
}

TEST_F(TitleMailDictionaryTest, DictionaryListShowsLanguageCountryAndFileName) {
    vexa::test::CTempFolder folder("dictionary-list");
    // Two dictionaries, one with a language and country and one with the language alone, each
    // given as a .dic/.aff pair.
    folder.put("de_DE.dic", "1\nHaus\n");
    folder.put("de_DE.aff", "SET UTF-8\n");
    folder.put("fr.dic", "1\nmaison\n");
    folder.put("fr.aff", "SET UTF-8\n");
    vexa::get<core::CSpellCheckManager>()->loadDictionaries(
        wxFileName::DirName(wxString::FromUTF8(folder.at("").string())));
    ASSERT_EQ(vexa::get<core::CSpellCheckManager>()->getDictionaryCount(), 2);

    vexa::test::CTempFolder skins("dictionary-skins");
    std::filesystem::create_directories(skins.at("flags"));
    // Only the German flag exists, and its file name uses a hyphen where the dictionary file uses
    // an underscore.
    wxImage flag(16, 11);
    ASSERT_TRUE(flag.SaveFile(skins.at("flags/de-DE.png").string(), wxBITMAP_TYPE_PNG));
    vexa::get<common::dialog::wx::CSkinManager>()->setSkinFolder(
        wxFileName::DirName(wxString::FromUTF8(skins.at("").string())));

    // Although icon style is asked for, the control ends up in report view with two columns.
    auto* list = new CSpellCheckListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_ICON);
    EXPECT_TRUE(list->HasFlag(wxLC_REPORT));
    ASSERT_EQ(list->GetColumnCount(), 2);
    // The list is filled twice: the second fill must replace the rows rather than add to them,
    // which leaves 2.
    list->fill();
    list->fill();
    ASSERT_EQ(list->GetItemCount(), 2);
    // Keyed by the first column's text, so the checks do not depend on row order; each value holds
    // the file-name column and the image index.
    std::map<std::string, std::pair<std::string, int>> rows;
    for (long row = 0; row < 2; ++row) {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE | wxLIST_MASK_TEXT);
        ASSERT_TRUE(list->GetItem(item));
        rows[item.GetText().utf8_string()] = {list->GetItemText(row, 1).utf8_string(), item.GetImage()};
    }
    ASSERT_EQ(rows.count("German-Germany"), 1u);
    EXPECT_EQ(rows["German-Germany"].first, "de_DE.dic");
    // A non-negative image index means the flag from the skin folder was found.
    EXPECT_GE(rows["German-Germany"].second, 0);
    ASSERT_EQ(rows.count("French"), 1u);
    EXPECT_EQ(rows["French"].first, "fr.dic");
    EXPECT_EQ(rows["French"].second, -1);  // no flag in the skin, not even the unknown one
}

}  // namespace
}  // namespace plv::components
