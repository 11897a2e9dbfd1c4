/*
 * Tests the list that sets the entries of one project beside those of another, through its row
 * data, its merge statuses and its painting. Each test fills two in-memory test projects, loads
 * them under a matching key and rebuilds, then reads the rows back. In merge mode every row
 * carries a status; updateAllEntries sets the statuses, the popup commands change them and
 * applyChanges writes them into the base project. The helpers turn rows into short strings and
 * send menu commands the way the popup would.
 */
#include "ui/components/TranslationComparisonList.h"

#include <wx/dcmemory.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TranslationCompareFilters.h"
#include "core/TranslationInfos.h"
#include "formats/core/tests/TestProject.h"
#include "ui/components/tests/ComponentTest.h"

namespace plv::components {
namespace {

using core::test::CTestProject;
using core::test::u16;

std::string utf8(const std::u16string& text) {
    return vexa::String::fromU16(text).toUTF8();
}

class TranslationComparisonListTest : public test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        if (IsSkipped()) return;
        list = new CTranslationComparisonList(frame, wxID_ANY, wxPoint(0, 0), wxSize(600, 400));
        wxTheApp->SetTopWindow(frame);
    }

    // Each row as "mine's id|theirs' id", an empty side as "-".
    std::vector<std::string> pairs() {
        // The right side shows the counterpart's translation, not its id, so the tests give each
        // of their entries its own translation. A "-|" with nothing after the bar is a row with
        // only their entry, whose translation is empty.
        std::vector<std::string> shown;
        for (int i = 0; i < list->getItemCount(); ++i) {
            auto row = list->getShownRow(i);
            shown.push_back((row->getFirst() ? utf8(row->getFirst()->getId()) : "-") + "|" +
                            (row->getSecond() ? utf8(row->getSecond()->getTranslation()) : "-"));
        }
        return shown;
    }
    void load(int matching) {
        // Cleared first so no row of the previous load survives. Both projects and the key must be
        // set before rebuild reads them.
        list->clear();
        list->setBaseProject(mine.get());
        list->setCompareProject(theirs.get());
        list->setBasedOn(matching);
        list->rebuild();
    }
    void command(int id) {
        // A menu event sent to the list's own handler, the same path a popup choice takes.
        wxCommandEvent event(wxEVT_MENU, id);
        list->GetEventHandler()->ProcessEvent(event);
    }

    CTranslationComparisonList* list = nullptr;
    vexa::P<CTestProject> mine = vexa::makeObject<CTestProject>();
    vexa::P<CTestProject> theirs = vexa::makeObject<CTestProject>();
};

TEST_F(TranslationComparisonListTest, RowsPairEntriesByEachMatchingKey) {
    // add takes an id, a translation and a default text. Here mine has three entries, and theirs
    // has two with the id "a" plus four others.
    mine->add("a", "", "Open");
    mine->add("b", "", "Save");
    mine->add("c", "", "");
    theirs->add("a", "A1", "Save");
    theirs->add("a", "A2", "Open");
    theirs->add("x", "", "Open");
    theirs->add("y", "Y", "Open");
    theirs->add("z", "Z", "");
    theirs->add("w", "W", "");
    theirs->setName(vexa::String("other"));

    // By default text, "Open" pairs with A2 because A2 comes before the translated y and x is
    // untranslated, and "Save" pairs with A1. Because x and y share a default text that was
    // paired, they get no rows of their own, and of the empty default texts only z is listed.
    struct Case {
        int matching;
        std::vector<std::string> rows;
    } cases[] = {
        // The second "a" counts as shown already.
        {CTranslationComparisonList::matchById, {"a|A1", "b|-", "c|-", "-|", "-|Y", "-|Z", "-|W"}},
        // The first translated entry with the text, else the last; empty
        // default texts never pair, and only the first of them gets a row.
        {CTranslationComparisonList::matchByDefaultText, {"a|A2", "b|A1", "c|-", "-|Z"}},
        // The projects' names differ, so nothing pairs.
        {CTranslationComparisonList::matchByIdAndProject, {"a|-", "b|-", "c|-", "-|A1", "-|", "-|Y", "-|Z", "-|W"}},
    };
    for (const Case& c : cases) {
        // Names the matching key in any failure inside the loop.
        SCOPED_TRACE(c.matching);
        load(c.matching);
        EXPECT_EQ(pairs(), c.rows);
    }
    // With equal project names, the id-and-project key gives the same rows as matching by id
    // alone.
    mine->setName(vexa::String("other"));
    load(CTranslationComparisonList::matchByIdAndProject);
    EXPECT_EQ(pairs(), (std::vector<std::string>{"a|A1", "b|-", "c|-", "-|", "-|Y", "-|Z", "-|W"}));

    // Filters choose the rows shown; the rows themselves stay.
    list->addFilter(vexa::makeObject<filter::CTranslationCompareFilterMissing>());
    // Rebuild applies the filter: fewer rows are shown while all 7 remain.
    list->rebuild();
    EXPECT_LT(list->getItemCount(), 7);
    EXPECT_EQ(list->getRows().size(), size_t(7));
}

TEST_F(TranslationComparisonListTest, AutomaticStatusesAndThePopupInMergeMode) {
    // Mine against theirs: equal, mine empty, differing, theirs empty, only mine and only theirs,
    // which gives six rows by id.
    mine->add("same", "Gleich");
    mine->add("empty", "");
    mine->add("differs", "Alt");
    mine->add("theirsEmpty", "Meins");
    mine->add("alone", "Allein");
    theirs->add("same", "Gleich");
    theirs->add("empty", "Neu");
    theirs->add("differs", "Neu");
    theirs->add("theirsEmpty", "");
    theirs->add("extra", "Extra");

    list->setMergeMode(true);
    load(CTranslationComparisonList::matchById);
    list->updateAllEntries();
    std::vector<int> statuses;
    for (const auto& row : list->getRows()) statuses.push_back(row->getStatus());
    // Only "empty" and "differs" get status 1, because there theirs has a translation that mine
    // lacks or differs from. Equal texts, an empty theirs and one-sided rows keep 0.
    EXPECT_EQ(statuses, (std::vector<int>{0, 1, 1, 0, 0, 0}));
    EXPECT_TRUE(list->hasChangesToApply());

    // With row 0 selected, the menu checks do-nothing for its status 0 and still offers taking
    // theirs.
    list->setSelection(0);
    std::unique_ptr<wxMenu> menu(list->createStatusMenu());
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->IsChecked(CTranslationComparisonList::idDoNothing));
    EXPECT_TRUE(menu->IsEnabled(CTranslationComparisonList::idTakeTheirs));
    // The all-commands set every row at once; after do-nothing-all there is no change left to
    // apply.
    command(CTranslationComparisonList::idDoNothingAll);
    EXPECT_FALSE(list->hasChangesToApply());
    command(CTranslationComparisonList::idTakeTheirsAll);
    // Also the row without a counterpart; applying skips it.
    EXPECT_EQ(list->getRows()[4]->getStatus(), 1);
    // The row that exists only in theirs stays at 0 even after take-theirs-all.
    EXPECT_EQ(list->getRows()[5]->getStatus(), 0);

    // A filter change keeps the statuses; a new matching key starts again.
    list->rebuild();
    EXPECT_EQ(list->getRows()[4]->getStatus(), 1);
    // A new matching key followed by a rebuild makes new rows, so the statuses set above are gone.
    list->setBasedOn(CTranslationComparisonList::matchByDefaultText);
    list->rebuild();
    EXPECT_FALSE(list->hasChangesToApply());

    // Outside merge mode the automatic statuses differ (the row with only mine's entry gets 2),
    // and no popup menu is made.
    list->setMergeMode(false);
    load(CTranslationComparisonList::matchById);
    list->updateAllEntries();
    EXPECT_EQ(list->getRows()[4]->getStatus(), 2);
    list->setSelection(0);
    EXPECT_EQ(std::unique_ptr<wxMenu>(list->createStatusMenu()), nullptr);
}

TEST_F(TranslationComparisonListTest, TakingOverKeepsTheTranslatorsOwnPropertiesAndComments) {
    // Both projects get properties so the test can check that mine's filled ones are not
    // overwritten; only the country, empty in mine, comes over from theirs.
    mine->setAuthor(vexa::String("Me"));
    mine->setMail(vexa::String("me@example.org"));
    mine->setComment(vexa::String("My file"));
    mine->setLanguageName(vexa::String("Deutsch"));
    theirs->setAuthor(vexa::String("Colleague"));
    theirs->setMail(vexa::String("them@example.org"));
    theirs->setComment(vexa::String("Their file"));
    theirs->setCountryName(vexa::String("Deutschland"));
    theirs->setName(vexa::String("component"));

    auto keepsComment = mine->add("a", "", "Open");
    keepsComment->setComment(u"mine");
    keepsComment->setRevisit(true);
    auto takesComment = mine->add("b", "Alt", "Save");
    takesComment->addInfo(vexa::makeObject<translationinfo::CTranslationInfoInformation>(
        vexa::String("old"), translationinfo::originImported.get()));
    auto untouched = mine->add("c", "Bleibt", "Close");
    theirs->add("a", "Öffnen", "Open");
    theirs->add("b", "Speichern", "Save")->setComment(u"theirs");
    theirs->add("c", "Schließen", "Close");

    list->setMergeMode(true);
    // Takes translations only. Row 2 ("c") is then set back to 0, so its entry stays as it was.
    list->setTakeMethod(CTranslationComparisonList::methodTranslation);
    load(CTranslationComparisonList::matchById);
    list->updateAllEntries();
    list->getRows()[2]->setStatus(0);
    list->applyChanges();

    // The taken entry keeps its own comment because theirs has none, loses its revisit flag and is
    // marked modified.
    EXPECT_EQ(utf8(keepsComment->getTranslation()), "Öffnen");
    EXPECT_EQ(utf8(keepsComment->getComment()), "mine");
    EXPECT_FALSE(keepsComment->isRevisit());
    EXPECT_TRUE(keepsComment->isModified());
    // Their comment is taken over, and the entry's one earlier info is replaced by a single import
    // info that names their project and the entry id.
    EXPECT_EQ(utf8(takesComment->getComment()), "theirs");
    ASSERT_EQ(takesComment->getInfoCount(), 1);
    EXPECT_EQ(takesComment->getInfoAt(0)->getText().toUTF8(), "Imported: component=\"component\" ID=\"b\"");
    EXPECT_EQ(utf8(untouched->getTranslation()), "Bleibt");
    // Two entries changed, so two are listed.
    EXPECT_EQ(list->getModifiedTranslations().size(), size_t(2));

    EXPECT_EQ(mine->getAuthor().toUTF8(), "Me");
    EXPECT_EQ(mine->getMail().toUTF8(), "me@example.org");
    EXPECT_EQ(mine->getComment().toUTF8(), "My file");
    EXPECT_EQ(mine->getLanguageName().toUTF8(), "Deutsch");
    EXPECT_EQ(mine->getCountryName().toUTF8(), "Deutschland");

    // Both texts: the entry is listed once per step.
    list->setTakeMethod(CTranslationComparisonList::methodBoth);
    list->applyChanges();
    EXPECT_EQ(list->getModifiedTranslations().size(), size_t(6));
}

TEST_F(TranslationComparisonListTest, RowsMeasureBothHalvesAndPaintTheSeparator) {
    mine->add("a", "Eins", "One");
    theirs->add("a", "Zwei", "One");
    list->setWordWrap(true);
    list->setMergeMode(true);
    load(CTranslationComparisonList::matchById);
    list->updateAllEntries();
    wxBitmap icon(16, 16);
    list->setTakeoverTheirsBitmap(&icon);
    list->Refresh();
    list->Update();
    // An off-screen white bitmap serves as the paint target.
    wxBitmap target(600, 100);
    wxMemoryDC dc(target);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    auto row = list->getShownRow(0);
    const wxSize size = row->measure(dc);
    EXPECT_GT(size.x, 0);
    EXPECT_GT(size.y, 0);
    // The measured size is set on the row before painting, as the list itself would do after
    // layout.
    row->setSize(size);
    row->setSelected(false);
    list->paintItemBackground(dc, wxRect(0, 0, 600, size.y), row.get(), false);
    row->paint(dc, wxRect(0, 0, 600, size.y), 0);
    // The bitmap is released from the DC before ConvertToImage reads it.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = target.ConvertToImage();
    const auto colourAt = [&image](int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    // The checked pixel lies one line below the top edge, in the middle of the width left of the
    // status column: a row width of 600 and a status column of 40 give x = 280. It must be black,
    // the separator between the two halves.
    EXPECT_EQ(colourAt((list->getRowWidth() - list->getStatusColumnWidth()) / 2, 1).GetAsString(), wxColour(0, 0, 0).GetAsString());
}

}  // namespace
}  // namespace plv::components
