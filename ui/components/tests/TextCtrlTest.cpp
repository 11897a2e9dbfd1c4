/*
 * Tests the spell-checking text control with the German hunspell dictionary. Misspellings are
 * checked as indicator ranges in UTF-8 byte positions. Placeholders get their own style and are
 * never marked. The tests also cover the context menu's suggestions and how one is applied, adding
 * a word to the dictionary, and marking while typing. SetUp skips the test when the dictionary is
 * not installed. It loads the dictionary through GermanSpelling and uses an entry whose
 * placeholders are whatever strings show passes in.
 */
#include "ui/components/TextCtrl.h"

#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/core/tests/TestProject.h"
#include "formats/text/Placeholder.h"
#include "ui/components/tests/ComponentTest.h"
#include "ui/components/tests/SpellingFixture.h"

namespace plv::components {
namespace {

using Ranges = std::vector<std::pair<int, int>>;

// One placeholder is reported for each string in texts, with all three numbers 0.
class CEntryWithPlaceholders : public core::test::CTestTranslation {
public:
    using CTestTranslation::CTestTranslation;
    core::PlaceholderList getPlaceholders() override {
        core::PlaceholderList list;
        for (const char* text : texts)
            list.push_back(vexa::makeObject<placeholders::CPlaceholder>(vexa::String(text), 0, 0, 0));
        return list;
    }
    std::vector<const char*> texts;
};

class TextCtrlTest : public test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        if (IsSkipped()) return;
        if (!plv::test::GermanSpelling::available()) GTEST_SKIP() << "hunspell-de-de is not installed";
        spelling = std::make_unique<plv::test::GermanSpelling>();
        editor = new CTextCtrl(frame, 6001, wxPoint(0, 0), wxSize(500, 200));
        editor->setSpellCheckEnabled(true);
        editor->setLanguage(plv::test::GermanSpelling::german());
        project = vexa::makeObject<core::test::CTestProject>();
        entry = vexa::makeObject<CEntryWithPlaceholders>(project.get());
    }

    // The placeholder texts are set before the entry is handed to the control. styleText then
    // applies the marking, so it can be read straight away.
    void show(const char* utf8, std::vector<const char*> placeholders = {}) {
        entry->texts = std::move(placeholders);
        entry->setTranslation(core::test::u16(utf8));
        editor->setText(entry.get());
        editor->styleText();
    }

    // The byte ranges that carry the misspelling indicator.
    Ranges marked() {
        Ranges ranges;
        const int length = editor->GetLength();
        for (int at = 0; at < length;) {
            if (!editor->IndicatorValueAt(CTextCtrl::misspellingIndicator, at)) {
                ++at;
                continue;
            }
            const int end = editor->IndicatorEnd(CTextCtrl::misspellingIndicator, at);
            ranges.push_back({at, end - at});
            at = end;
        }
        return ranges;
    }

    // Where a word stands in the UTF-8 bytes of the text.
    static std::pair<int, int> bytesOf(const std::string& text, const std::string& word) {
        return {int(text.find(word)), int(word.size())};
    }

    // Sending the menu event straight to the control's handler acts as choosing that menu item.
    void command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        editor->GetEventHandler()->ProcessEvent(event);
    }

    std::unique_ptr<plv::test::GermanSpelling> spelling;
    CTextCtrl* editor = nullptr;
    vexa::P<core::test::CTestProject> project;
    vexa::P<CEntryWithPlaceholders> entry;
};

TEST_F(TextCtrlTest, UnderlinesExactlyTheMisspeltWordsAfterWideCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> misspelt;
    };
    // The escapes are two- and four-byte UTF-8 sequences, so byte offsets differ from character
    // counts and any drift in the ranges would show.
    const std::vector<Case> cases = {
        {"plain", "Das Hauss ist gut", {"Hauss"}},
        {"after umlauts", "Gr\xC3\xB6\xC3\x9F" "e und Fehlr", {"Fehlr"}},
        {"after a character outside the basic plane", "\xF0\x9F\x98\x80 Wortx \xF0\x9F\x98\x80 Haus Sprak", {"Wortx", "Sprak"}},
        {"a misspelt word with an umlaut", "\xC3\x9C" "bersetzng fertig", {"\xC3\x9C" "bersetzng"}},
        {"nothing wrong", "Die Datei wurde gespeichert.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.text.c_str());
        Ranges expected;
        for (const std::string& word : c.misspelt) expected.push_back(bytesOf(c.text, word));
        EXPECT_EQ(marked(), expected);
    }
}

TEST_F(TextCtrlTest, PlaceholdersAreColouredAndNeverMarked) {
    const std::string text = "%NAME% wurde in \xC3\xBC %FILEX% gespeichert";
    show(text.c_str(), {"%NAME%", "%FILEX%"});
    EXPECT_TRUE(marked().empty());
    const auto [start, length] = bytesOf(text, "%FILEX%");
    // Every byte of the second placeholder carries placeholderStyle, and the byte before it stays
    // at style 0.
    for (int at = start; at < start + length; ++at) EXPECT_EQ(editor->GetStyleAt(at), CTextCtrl::placeholderStyle);
    EXPECT_EQ(editor->GetStyleAt(start - 1), 0);
}

TEST_F(TextCtrlTest, WithoutSpellMarkingOrCheckerNothingIsStyled) {
    editor->setSpellCheckEnabled(false);
    // With spell checking off, position 7 lies inside %NAME% (bytes 6 to 11) and still has style
    // 0, so placeholders are not styled either.
    show("Hauss %NAME%", {"%NAME%"});
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(editor->GetStyleAt(7), 0);

    editor->setSpellCheckEnabled(true);
    // No dictionary is loaded for fr-FR. That leaves no marks, no suggestions and no
    // add-to-dictionary item.
    editor->setLanguage(orv_lang::CLanguageID(vexa::String("fr-FR"), orv_lang::ByLanguageTag));
    show("Hauss");
    EXPECT_TRUE(marked().empty());
    std::unique_ptr<wxMenu> menu(editor->createContextMenu(2));
    EXPECT_TRUE(editor->getSuggestions().IsEmpty());
    EXPECT_EQ(menu->FindItem(CTextCtrl::idAddToDictionary), nullptr);
}

TEST_F(TextCtrlTest, ContextMenuOffersHunspellSuggestionsAndAppliesOne) {
    const std::string text = "Das Hauss \xC3\xBC" "ber";
    show(text.c_str());
    // Two bytes past the start is inside "Hauss", and the menu works on the word at that position.
    std::unique_ptr<wxMenu> menu(editor->createContextMenu(bytesOf(text, "Hauss").first + 2));
    ASSERT_FALSE(editor->getSuggestions().IsEmpty());
    EXPECT_LE(editor->getSuggestions().GetCount(), size_t(CTextCtrl::maxSuggestions));
    EXPECT_EQ(editor->getMenuWord(), wxS("Hauss"));
    EXPECT_NE(menu->FindItem(CTextCtrl::idAddToDictionary), nullptr);
    // Nothing is selected after setText, so cut and copy are disabled.
    EXPECT_FALSE(menu->IsEnabled(CTextCtrl::idCut));
    EXPECT_FALSE(menu->IsEnabled(CTextCtrl::idCopy));
    const int index = editor->getSuggestions().Index(wxS("Haus"));
    ASSERT_NE(index, wxNOT_FOUND);
    // Suggestion commands are numbered from idSuggestionFirst in the order of getSuggestions.
    command(CTextCtrl::idSuggestionFirst + index);
    EXPECT_EQ(editor->GetText(), wxString::FromUTF8("Das Haus \xC3\xBC" "ber"));
    editor->styleText();
    EXPECT_TRUE(marked().empty());
}

TEST_F(TextCtrlTest, CorrectWordsAndChangedWordsGetNoSuggestion) {
    show("Das Hauss ist");
    // Byte 1 lies in "Das", which is spelt correctly. There are no suggestions, the word position
    // is -1, and the menu has 8 items.
    std::unique_ptr<wxMenu> menu(editor->createContextMenu(1));
    EXPECT_TRUE(editor->getSuggestions().IsEmpty());
    EXPECT_EQ(editor->getMenuWordPosition(), -1);
    EXPECT_EQ(menu->FindItem(CTextCtrl::idAddToDictionary), nullptr);
    EXPECT_EQ(menu->GetMenuItemCount(), size_t(8));

    // Byte 6 lies in "Hauss". The text is then changed before the command, and the command leaves
    // the new text alone.
    menu.reset(editor->createContextMenu(6));
    ASSERT_FALSE(editor->getSuggestions().IsEmpty());
    editor->SetText(wxS("Das Maus ist"));
    editor->styleText();
    command(CTextCtrl::idSuggestionFirst);
    EXPECT_EQ(editor->GetText(), wxS("Das Maus ist"));
}

TEST_F(TextCtrlTest, AddToDictionaryClearsTheMarkAtOnce) {
    show("Parlavo ist fertig");
    // "Parlavo" fills bytes 0 to 6. Adding it removes the mark without another styleText call.
    ASSERT_EQ(marked(), (Ranges{{0, 7}}));
    std::unique_ptr<wxMenu> menu(editor->createContextMenu(3));
    command(CTextCtrl::idAddToDictionary);
    EXPECT_TRUE(marked().empty());
    EXPECT_TRUE(vexa::get<core::CSpellCheckManager>()->isWordCorrect(plv::test::GermanSpelling::german(), u"Parlavo"));
}

TEST_F(TextCtrlTest, TypedTextIsMarkedAsItIsTyped) {
    show("");
    // The simulator types into the focused window. The loop yields up to 50 times for the keys to
    // arrive, then repaints before the marks are read.
    editor->SetFocus();
    wxYield();
    wxUIActionSimulator simulator;
    simulator.Text("Das Hauss");
    for (int i = 0; i < 50 && editor->GetText() != wxS("Das Hauss"); ++i) wxYield();
    ASSERT_EQ(editor->GetText(), wxS("Das Hauss"));
    editor->Refresh();
    editor->Update();
    wxYield();
    EXPECT_EQ(marked(), (Ranges{{4, 5}}));
}

}  // namespace
}  // namespace plv::components
