/*
 * Tests the filter tree and the compare filter tree. The fixture builds a tree with id 6001 and
 * records the filter of each selection-changed event. It then fills the tree with All, a Folder
 * holding Twice, and a top-level Twice again that shares Twice's GUID. The tests check item count,
 * icons, depth-first lookup by GUID, bold marking of the active item, refill while selected, and
 * the compare tree's separate event type.
 */
#include "ui/components/FilterTreeCtrl.h"

#include "core/GuidConstant.h"
#include "core/TranslationCompareFilters.h"
#include "core/TranslationFilterBase.h"
#include "ui/components/tests/ComponentTest.h"

namespace plv::components {
namespace {

constinit core::CGuidConstant allGuid{"0B1C2D3E-0000-4000-8000-000000000001"};
constinit core::CGuidConstant folderGuid{"0B1C2D3E-0000-4000-8000-000000000002"};
constinit core::CGuidConstant twiceGuid{"0B1C2D3E-0000-4000-8000-000000000003"};
constinit core::CGuidConstant missingGuid{"0B1C2D3E-0000-4000-8000-000000000004"};

// A filter whose icon is passed in; a null icon gives its item no image.
class CIconFilter : public filter::CTranslationFilterBase {
public:
    CIconFilter(const core::CGuidConstant& guid, const char* label, wxBitmap* icon)
        : CTranslationFilterBase(guid.get()), icon(icon) {
        setLabel(wxString::FromUTF8(label));
    }
    wxBitmap* getIcon() override { return icon; }

private:
    wxBitmap* icon;
};

class FilterTreeTest : public test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        if (IsSkipped()) return;
        // One bitmap shared by three filters; the image list still ends with three images, one per
        // filter with an icon.
        icon = wxBitmap(16, 16, 32);
        tree = new CFilterTreeCtrl(frame, 6001, wxDefaultPosition, wxSize(200, 300),
                                   wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE);
        tree->Bind(EVT_FILTERTREE_SELECTION_CHANGED, [this](CFilterTreeCtrl::CFilterTreeCtrlEvent& event) {
            // An event without item data is recorded as null.
            reported.push_back(event.getItemData() ? event.getItemData()->getFilter() : nullptr);
            EXPECT_EQ(event.GetId(), 6001);
        });
        fill();
    }

    // All, then a folder without icon holding a filter with icon, which also
    // appears once more further down.
    void fill() {
        // Clearing first keeps a refill from adding the items a second time.
        tree->clear();
        all = vexa::makeObject<CIconFilter>(allGuid, "All", &icon);
        folder = vexa::makeObject<CIconFilter>(folderGuid, "Folder", nullptr);
        first = vexa::makeObject<CIconFilter>(twiceGuid, "Twice", &icon);
        folder->addChild(first);
        second = vexa::makeObject<CIconFilter>(twiceGuid, "Twice again", &icon);
        // Only the three top-level filters are appended; Twice enters the tree through Folder's
        // children, making four items.
        for (const auto& top : {all, folder, second}) tree->appendFilterItem(tree->getRootItem(), top);
        tree->expandTopLevel();
    }

    wxBitmap icon;
    CFilterTreeCtrl* tree = nullptr;
    vexa::P<core::ITranslationFilter> all, folder, first, second;
    std::vector<vexa::P<core::ITranslationFilter>> reported;
};

TEST_F(FilterTreeTest, ItemsCarryTheirFiltersAndIcons) {
    EXPECT_EQ(tree->GetCount(), 4u);
    EXPECT_EQ(tree->GetImageList()->GetImageCount(), 3);
    const wxTreeItemId folderItem = tree->findFilterItem(tree->getRootItem(), folderGuid.get());
    ASSERT_TRUE(folderItem.IsOk());
    // Folder has no icon, so its item has no image.
    EXPECT_EQ(tree->GetItemImage(folderItem), -1);
    const wxTreeItemId twice = tree->findFilterItem(tree->getRootItem(), twiceGuid.get());
    EXPECT_EQ(tree->GetItemText(twice), wxS("Twice")) << "depth first: the one inside the folder";
    EXPECT_EQ(tree->GetItemParent(twice), folderItem);
    EXPECT_GE(tree->GetItemImage(twice), 0);
    EXPECT_FALSE(tree->findFilterItem(tree->getRootItem(), missingGuid.get()).IsOk());
}

TEST_F(FilterTreeTest, SelectingReportsTheFilterAndMarksItBold) {
    // selectFilter returns the item and raises exactly one event.
    const wxTreeItemId allItem = tree->selectFilter(allGuid.get());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].get(), all.get());
    EXPECT_TRUE(tree->IsBold(allItem));
    EXPECT_EQ(tree->getSelectedFilter().get(), all.get());

    const wxTreeItemId folderItem = tree->selectFilter(folderGuid.get());
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1].get(), folder.get()) << "folders are selectable";
    // Bold follows the active item: selecting Folder unmarks All.
    EXPECT_FALSE(tree->IsBold(allItem));
    EXPECT_TRUE(tree->IsBold(folderItem));
    // An unknown GUID returns an invalid item and raises no event.
    EXPECT_FALSE(tree->selectFilter(missingGuid.get()).IsOk());
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(FilterTreeTest, ClearWhileSelectedForgetsTheActiveItem) {
    tree->selectFilter(twiceGuid.get());
    // Refilling while Twice is selected drops the active item, and the image list is rebuilt to
    // three entries instead of growing to six.
    fill();
    EXPECT_FALSE(tree->getActiveItem().IsOk());
    EXPECT_FALSE(tree->getSelectedFilter());
    EXPECT_EQ(tree->GetImageList()->GetImageCount(), 3);
    const size_t before = reported.size();
    // After the refill, selecting reports the new All object once.
    tree->selectFilter(allGuid.get());
    ASSERT_EQ(reported.size(), before + 1);
    EXPECT_EQ(reported.back().get(), all.get());
}

TEST_F(FilterTreeTest, CompareTreeReportsItsOwnEvent) {
    // A second tree with its own id and event type; its selection must not reach the fixture's
    // handler.
    auto* compare = new CCompareFilterTreeCtrl(frame, 6010, wxDefaultPosition, wxSize(200, 300),
                                               wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE);
    std::vector<vexa::P<ITranslationCompareFilter>> seen;
    compare->Bind(EVT_COMPAREFILTERTREE_SELECTION_CHANGED,
                  [&seen](CCompareFilterTreeCtrl::CCompareFilterTreeCtrlEvent& event) {
                      seen.push_back(event.getItemData()->getFilter());
                  });
    auto missing = vexa::makeObject<filter::CTranslationCompareFilterMissing>();
    compare->appendFilterItem(compare->getRootItem(), vexa::makeObject<filter::CTranslationCompareFilterNew>());
    compare->appendFilterItem(compare->getRootItem(), missing);
    EXPECT_FALSE(compare->getSelectedFilter());
    // Selected by the kind GUID of the missing-filter class.
    EXPECT_TRUE(compare->selectFilter(filter::CTranslationCompareFilterMissing::kind.get()).IsOk());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].get(), missing.get());
    EXPECT_TRUE(reported.empty()) << "the translation tree saw nothing";
}

}  // namespace
}  // namespace plv::components
