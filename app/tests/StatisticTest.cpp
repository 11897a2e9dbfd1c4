/*
 * Tests for translation statistics: the word and code-point counters, a list control showing eight
 * figures for a project, a gauge showing the translated share in banded colours, and the statistic
 * dialog that combines a tree, the gauge and the list. The list and the gauge keep a project
 * pointer but compute only on update, so tests set the project and then call the update before
 * reading any figures.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "app/DialogProjectStatistic.h"
#include "app/ListCtrlStatistic.h"
#include "app/TranslationStatus.h"
#include "app/tests/ToolsTestSupport.h"
#include "formats/core/LanguageFileHelpers.h"
#include "ui/common/tests/DialogTestSupport.h"

namespace {

using plv::CListCtrlStatistic;
using plv::test::FixtureEntry;

TEST(StatisticCounting, wordsAndCodePoints) {
    struct Case {
        std::u16string text;
        int64_t words, characters;
    } cases[] = {
        {u"a  b\nc", 3, 6},
        {u"\t", 1, 1},
        {u"", 0, 0},
        {u"  \n ", 0, 4},
        {u"one\ttab two", 2, 11},
        // A character outside the basic plane is one character, not two units.
        {u"\U0001D11E clef", 2, 6},
    };
    // A lone tab counts as one word and one character, and "one\ttab two" counts as two words, so
    // a tab does not separate words while spaces, newlines and runs of them do.
    for (const Case& c : cases) {
        EXPECT_EQ(plv::countWords(c.text), c.words);
        EXPECT_EQ(plv::countCodePoints(c.text), c.characters);
    }
}

class StatisticListTest : public plv::test::ShellTest<> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped()) return;
        frame = new wxFrame(nullptr, wxID_ANY, "statistic");
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    std::vector<wxString> figures(CListCtrlStatistic& list) {
        std::vector<wxString> values;
        for (long row = 0; row < list.GetItemCount(); ++row) values.push_back(list.GetItemText(row, 1));
        return values;
    }
    wxFrame* frame = nullptr;
};

TEST_F(StatisticListTest, labelsAndFiguresOfAKnownFile) {
    // Translations: "a  b\nc", a tab, 49 letters plus a clef, one empty, one
    // hidden "Zwei Worte".
    vexa::P<plv::core::IProject> project = plv::test::openProjectFile(std::string(PLV_TEST_DATA) + "/statistic.pvproj");
    // The list is built in report mode with eight rows: labels in column 0 and figures in column
    // 1.
    auto* list = new CListCtrlStatistic(frame, 6000, wxDefaultPosition, wxSize(400, 200), 4);
    EXPECT_TRUE(list->HasFlag(wxLC_REPORT));
    const std::vector<wxString> labels = [&] {
        std::vector<wxString> all;
        for (long row = 0; row < list->GetItemCount(); ++row) all.push_back(list->GetItemText(row, 0));
        return all;
    }();
    EXPECT_EQ(labels, (std::vector<wxString>{"Characters (with spaces)", "Characters (without spaces)", "Words",
                                             "Standard lines (50 characters with spaces)", "Entries", "Translated",
                                             "Untranslated", "Hidden"}));
    // Before any update every figure is empty, and an update without a project gives zeros.
    EXPECT_EQ(figures(*list), std::vector<wxString>(8, wxString()));

    list->updateStatistic();
    EXPECT_EQ(figures(*list), std::vector<wxString>(8, "0"));

    list->setProject(project.get());
    EXPECT_EQ(figures(*list), std::vector<wxString>(8, "0")) << "nothing is recomputed before the update";
    // Characters without spaces are 67 minus the 3 blanks, giving 64. The 67 characters make one
    // whole standard line. Of the five entries three are translated, one is untranslated and one
    // is hidden, and the hidden entry's characters and words still count.
    list->updateStatistic();
    // 6 + 1 + 50 + 0 + 10 characters; 2 + 0 + 0 + 0 + 1 blanks; 3 + 1 + 1 + 0 + 2 words.
    EXPECT_EQ(figures(*list), (std::vector<wxString>{"67", "64", "7", "1", "5", "3", "1", "1"}));
}

TEST_F(StatisticListTest, standardLinesAreWholeLinesOfFiftyCharacters) {
    // Lines are the length divided by 50, rounded down: 49 gives 0, 99 gives 1 and 100 gives 2.
    const std::pair<int, const char*> cases[] = {{49, "0"}, {50, "1"}, {99, "1"}, {100, "2"}};
    for (auto [length, lines] : cases) {
        vexa::P<plv::core::IProject> project =
            plv::test::openEntries({{"a", std::string(length, 'x')}}, "lines.pvproj");
        CListCtrlStatistic list(frame, wxID_ANY);
        list.setProject(project.get());
        list.updateStatistic();
        EXPECT_EQ(list.GetItemText(CListCtrlStatistic::rowStandardLines, 1), lines) << length;
    }
}

TEST_F(StatisticListTest, gaugeColoursJumpBetweenBands) {
    plv::CTranslationStatus gauge(frame, wxColour(200, 0, 0), wxColour(25, 168, 0));
    struct Case {
        double fraction, low, high;
    } cases[] = {{1.0, 1.0, 1.0}, {0.99, 0.8, 1.0}, {0.9, 0.8, 1.0}, {0.89, 0.5, 0.7}, {0.7, 0.5, 0.7},
                 {0.69, 0.3, 0.5}, {0.5, 0.3, 0.5}, {0.49, 0.2, 0.3}, {0.0, 0.2, 0.3}};
    // Bands have inclusive lower bounds. Exactly 1.0 gives (1.0, 1.0); 0.9 up to below 1.0 gives
    // (0.8, 1.0); 0.7 to 0.89 gives (0.5, 0.7); 0.5 to 0.69 gives (0.3, 0.5); anything below 0.5
    // gives (0.2, 0.3).
    for (const Case& c : cases)
        EXPECT_EQ(gauge.getColourFactors(c.fraction), std::make_pair(c.low, c.high)) << c.fraction;
}

TEST_F(StatisticListTest, gaugeShowsTheTranslatedShareOfVisibleEntries) {
    struct Case {
        std::vector<FixtureEntry> entries;
        int value;
    } cases[] = {
        {{}, 0},
        {{{"a", "x", true}}, 0},
        {{{"a", "x"}, {"b", ""}, {"c", ""}}, 33},
        {{{"a", "x"}, {"b", "y"}}, 100},
    };
    // One translated entry out of three gives 33. An empty project gives 0, and so does a project
    // whose only entry has the third field set, even though that entry has a translation. Without
    // a project, both before and after, the value is 0.
    for (const Case& c : cases) {
        vexa::P<plv::core::IProject> project = plv::test::openEntries(c.entries, "gauge.pvproj");
        plv::CTranslationStatus gauge(frame, wxColour(200, 0, 0), wxColour(25, 168, 0));
        gauge.update();
        EXPECT_EQ(gauge.getValue(), 0);
        gauge.setProject(project.get());
        gauge.update();
        EXPECT_EQ(gauge.getValue(), c.value);
        gauge.setProject(nullptr);
        gauge.update();
        EXPECT_EQ(gauge.getValue(), 0);
    }
}

}  // namespace

namespace {

class StatisticDialogTest : public plv::test::ShellTest<> {
protected:
    void TearDown() override { wxTheApp->ProcessIdle(); }
};

TEST_F(StatisticDialogTest, showsTheWholeProjectAndEachComponent) {
    vexa::P<plv::core::IProject> project = plv::test::openProjectFile(std::string(PLV_TEST_DATA) + "/statistic.pvproj");
    plv::CDialogProjectStatistic dialog(nullptr, project.get());
    EXPECT_EQ(dialog.GetTitle(), "Statistic");
    EXPECT_TRUE(dialog.getProjectTree()->IsShown()) << "a project file shows its tree";
    // Three of the four visible entries are translated.
    EXPECT_EQ(dialog.getStatusGauge()->getValue(), 75);
    EXPECT_EQ(dialog.getStatusCaption(), "Translation Status (75%):");
    EXPECT_EQ(dialog.getStatisticList()->GetItemText(CListCtrlStatistic::rowHidden, 1), "1");

    wxButton* ok = common::test::findButton(&dialog, "OK");
    ASSERT_TRUE(ok);
    common::test::click(ok);
    // OK ends the dialog with the closed code.
    EXPECT_EQ(dialog.GetReturnCode(), plv::CDialogProjectStatistic::closed);
}

TEST_F(StatisticDialogTest, otherFormatsGoWithoutTheTree) {
    vexa::P<plv::core::IProject> project =
        plv::test::openProjectFile(std::string(PLV_TEST_DATA) + "/statistic-de-DE.orvlang");
    plv::CDialogProjectStatistic dialog(nullptr, project.get());
    // For a language file the tree stays hidden, yet the gauge must agree with
    // computeTranslatedPercent and the entries row with the project's translation count.
    EXPECT_FALSE(dialog.getProjectTree()->IsShown());
    EXPECT_EQ(dialog.getStatusGauge()->getValue(), plv::core::computeTranslatedPercent(project.get()));
    EXPECT_EQ(dialog.getStatisticList()->GetItemText(CListCtrlStatistic::rowEntries, 1),
              wxString::Format("%d", project->getTranslationCount()));
}

}  // namespace
