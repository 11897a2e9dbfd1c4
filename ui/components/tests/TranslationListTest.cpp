/*
 * Tests the translation list control over a four-entry project in which "a" and "c" are translated
 * and "b" and "d" are not. The fixture adds the project, applies the filters and records every
 * selection and activation event that reaches the frame. The tests then change the filters, the
 * selection and the view flags, and check the shown rows, the events, the copy menu and the
 * clipboard.
 */
#include "ui/components/TranslationList.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>

#include <memory>

#include "core/TranslationFilters.h"
#include "formats/core/tests/TestProject.h"
#include "ui/components/tests/ComponentTest.h"

namespace plv::components {
namespace {

class TranslationListTest : public test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        if (IsSkipped()) return;
        // 6000 is the control id; the events carry it, and the copy commands are numbered from it.
        list = new CTranslationList(frame, 6000, wxPoint(0, 0), wxSize(400, 300));
        project = vexa::makeObject<core::test::CTestProject>();
        project->add("a", "A", "one");
        project->add("b", "", "two");
        project->add("c", "C", "three");
        project->add("d", "", "four");
        list->addTranslations(project.get());
        // The filters run once after adding, so each test starts with all four rows shown.
        list->applyFilters();
        for (auto type : {EVT_TRANSLATIONLIST_SELECTION_CHANGED, EVT_TRANSLATIONLIST_ITEM_ACTIVATED})
            frame->Bind(type, [this](CTranslationListTranslationEvent& event) {
                events.push_back({event.GetEventType(), event.GetId(), event.getTranslation()});
            });
    }

    void key(int code) {
        // A key-down event sent to the list's handler, as typing would send it.
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
    }

    struct Seen {
        wxEventType type;
        int id;
        vexa::P<core::ITranslation> entry;
    };

    CTranslationList* list = nullptr;
    vexa::P<core::test::CTestProject> project;
    std::vector<Seen> events;
};

TEST_F(TranslationListTest, ShowsTheRowsEveryFilterAcceptsAndDropsTheSelection) {
    EXPECT_EQ(list->getItemCount(), 4);
    list->select(2);
    // The untranslated filter keeps "b" and "d". The selected row 2 ("c") is gone, so the
    // selection becomes -1.
    list->addFilter(vexa::makeObject<filter::CTranslationFilterUntranslated>());
    list->applyFilters();
    ASSERT_EQ(list->getItemCount(), 2);
    EXPECT_EQ(list->getSelection(), -1);
    EXPECT_EQ(list->getTranslationAt(1).get(), project->entries[3].get());
    EXPECT_EQ(list->countUntranslated(), 2);

    // Filters combine: no entry is both untranslated and translated, so no row is left.
    list->addFilter(vexa::makeObject<filter::CTranslationFilterTranslated>());
    list->applyFilters();
    EXPECT_EQ(list->getItemCount(), 0);
    list->clearFilters();
    list->applyFilters();
    EXPECT_EQ(list->getItemCount(), 4);
    EXPECT_EQ(list->getAllItemCount(), 4);

    // The same row object comes back, with its measured size.
    EXPECT_EQ(list->findItem(project->entries[1].get()).get(), list->getItem(1).get());
    // A clone is another object, so no row is found for it; rows are matched by identity.
    EXPECT_FALSE(list->findItem(project->entries[1]->clone().get()));

    // clear removes the entries themselves, so applying the filters again brings no row back.
    list->clear();
    EXPECT_EQ(list->getItemCount(), 0);
    list->applyFilters();
    EXPECT_EQ(list->getItemCount(), 0);
    EXPECT_FALSE(list->getSelectedTranslation());
}

TEST_F(TranslationListTest, ReportsSelectionAndActivationWithTheEntry) {
    // select(1) reports the change itself, then the down key moves to row 2 and the return key
    // activates it, which makes three events.
    list->select(1);
    key(WXK_DOWN);
    key(WXK_RETURN);
    ASSERT_EQ(events.size(), 3u);
    struct Expected {
        wxEventType type;
        size_t entry;
    } expected[] = {{EVT_TRANSLATIONLIST_SELECTION_CHANGED, 1},
                    {EVT_TRANSLATIONLIST_SELECTION_CHANGED, 2},
                    {EVT_TRANSLATIONLIST_ITEM_ACTIVATED, 2}};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, expected[i].type) << i;
        EXPECT_EQ(events[i].id, 6000) << i;
        EXPECT_EQ(events[i].entry.get(), project->entries[expected[i].entry].get()) << i;
    }
    // With no selection, the return key has nothing to activate.
    list->setSelection(-1);
    key(WXK_RETURN);
    EXPECT_EQ(events.size(), 3u) << "nothing to activate";
}

TEST_F(TranslationListTest, CopyMenuAndClipboard) {
    // Without a selection there is no copy menu.
    EXPECT_EQ(list->createCopyMenu(), nullptr);
    list->select(0);
    struct Case {
        bool showTranslation;
        std::vector<int> ids;
    } cases[] = {{true, {6002, 6001, 6000}}, {false, {6001, 6000}}};
    for (const auto& c : cases) {
        list->setShowTranslation(c.showTranslation);
        std::unique_ptr<wxMenu> menu(list->createCopyMenu());
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->GetMenuItemCount(), 1u);
        wxMenu* sub = menu->FindItemByPosition(0)->GetSubMenu();
        ASSERT_TRUE(sub);
        std::vector<int> ids;
        for (wxMenuItem* item : sub->GetMenuItems()) ids.push_back(item->GetId());
        EXPECT_EQ(ids, c.ids);
    }

    // The default text ends in a surrogate pair, which must arrive on the clipboard as the same
    // character.
    project->entries[0]->setDefaultText(u"one \xD83D\xDE00");
    struct Copy {
        int command;
        wxString text;
    } copies[] = {{6000, wxS("a")}, {6001, wxString::FromUTF8("one \xF0\x9F\x98\x80")}, {6002, wxS("A")}};
    for (const auto& c : copies) {
        // Without a clipboard, as on a headless display, the test is skipped rather than failed.
        if (!list->copyToClipboard(c.command)) GTEST_SKIP() << "no clipboard";
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTextDataObject data;
        EXPECT_TRUE(wxTheClipboard->GetData(data));
        wxTheClipboard->Close();
        EXPECT_EQ(data.GetText(), c.text);
    }
}

}  // namespace
}  // namespace plv::components
