/*
 * Tests the product list rows, the product list, the product tree and the picture control. Each
 * test runs inside a temporary folder made per process for product files, box shots and the skin.
 * SetUp points the product folders and the skin manager at that folder, and TearDown deletes it.
 * The helpers write solid-colour PNGs, build products whose install folder is /opt/<id>, and
 * measure the height of one line of default GUI text. The tests expect a row to add that line
 * height below its picture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <filesystem>
#include <vector>

#include "core/ProductFiles.h"
#include "core/ProductManager.h"
#include "ui/components/ProductList.h"
#include "ui/components/ProductTreeCtrl.h"
#include "ui/components/tests/ComponentTest.h"
#include "wxutil/src/wxutil/SkinManager.h"

namespace plv::components {
namespace {

namespace fs = std::filesystem;

class ProductWidgetsTest : public test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        if (IsSkipped()) return;
        // The process id keeps parallel runs apart, and remove_all clears anything left over from
        // an earlier run with the same id.
        root = fs::temp_directory_path() / ("plv-product-widgets-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "skin");
        vexa::get<core::CProductFolders>()->setFolders((root / "products").string(),
                                                      (root / "products" / "boxshots").string());
        vexa::get<wxutil::CSkinManager>()->setSkinFolder((root / "skin").string());
    }
    void TearDown() override {
        ComponentTest::TearDown();
        fs::remove_all(root);
    }

    // The whole image is filled with (red, 0, 0), so a painted pixel can be told from the white
    // background by its green channel alone.
    std::string picture(const std::string& name, int width, int height, unsigned char red = 200) {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), red, 0, 0);
        const std::string path = (root / name).string();
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }
    vexa::P<CProduct> product(const char* name, const char* id) {
        auto made = vexa::makeObject<CProduct>(nullptr, name, id);
        made->setInstallDir("/opt/" + wxString(id));
        return made;
    }
    // The line height comes from text shaped like an install folder in the default GUI font. It is
    // measured the same way the expected row height is built.
    int folderLineHeight() {
        wxBitmap canvas(10, 10);
        wxMemoryDC dc(canvas);
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        return dc.GetTextExtent("/opt/X").y;
    }

    fs::path root;
};

// Each row fits its picture into a 64-pixel box. For 200 x 100 the scale is 64/200, giving 64 x
// 32. A 40 x 30 picture already fits and keeps its size. Without a picture the 100 x 100 empty box
// is shrunk to 64 x 64.
TEST_F(ProductWidgetsTest, RowsFitTheirPictureIntoSixtyFourPixels) {
    auto* list = new CProductList(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
    struct Case {
        int width, height;
        bool loadable;
        int rowPictureHeight;
    } cases[] = {
        {200, 100, true, 32},  // its own picture, scaled down
        {40, 30, true, 30},    // kept
        {0, 0, true, 64},      // not fetched yet: the empty box, 100 x 100, fitted
        {0, 0, false, 64},     // nothing to fetch: the product's placeholder, also the empty box
    };
    // This is the skin's empty box shot. Both picture-less cases fall back to it, whether or not
    // the product can load a box shot.
    picture("skin/box_shot_empty.png", 100, 100);
    const int dh = folderLineHeight();
    wxBitmap canvas(10, 10);
    wxMemoryDC dc(canvas);
    for (const Case& c : cases) {
        vexa::P<CProduct> shown = product("Painter", "PNT");
        if (c.width) shown->setBoxShotFile(picture("PNT.png", c.width, c.height));
        shown->setSupportsBoxShotLoad(c.loadable);
        auto item = vexa::makeObject<CProductListItem>(list, shown);
        const wxSize size = item->measure(dc);
        // The expected row height is the picture height plus one text line plus 5. For the 200 x
        // 100 case that is 32 + dh + 5.
        EXPECT_EQ(size.y, c.rowPictureHeight + dh + 5) << c.width << "x" << c.height;
        EXPECT_GT(size.x, 5);
    }

    // Painting draws the picture at (5, 5) of the row.
    wxBitmap target(300, 120);
    wxMemoryDC paintDC(target);
    paintDC.SetBackground(*wxWHITE_BRUSH);
    paintDC.Clear();
    vexa::P<CProduct> red = product("Red", "RED");
    red->setBoxShotFile(picture("RED.png", 200, 100, 255));
    vexa::makeObject<CProductListItem>(list, red)->paint(paintDC, wxRect(0, 0, 300, 120));
    paintDC.SelectObject(wxNullBitmap);
    wxImage painted = target.ConvertToImage();
    // Pixel (6, 6) lies just inside the picture's top-left corner at (5, 5).
    EXPECT_EQ(painted.GetRed(6, 6), 255);
    EXPECT_EQ(painted.GetGreen(6, 6), 0);
    // Column 68 is 5 + 64 - 1, the last column of the 64-wide scaled picture.
    EXPECT_EQ(painted.GetRed(68, 6), 255);   // 64 wide from x = 5
    // The 32-high picture covers rows 5 to 36, so row 38 shows the white background and has full
    // green.
    EXPECT_EQ(painted.GetGreen(5 + 10, 5 + 33), 255);  // 32 high
}

TEST_F(ProductWidgetsTest, TheListShowsTheProductTranslationsAndReportsActivatedRowsOnly) {
    auto* list = new CProductList(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
    std::vector<vexa::P<CProduct>> activated;
    list->Bind(EVT_PRODUCTLIST_ITEM_ACTIVATED,
               [&](CProductList::CProductListEvent& event) { activated.push_back(event.getProduct()); });

    // With no products loaded, the list is empty, nothing is selected, and activating row -1 sends
    // no event.
    list->updateProducts();
    EXPECT_EQ(list->getItemCount(), 0);
    EXPECT_EQ(list->getSelection(), -1);
    EXPECT_FALSE(list->getSelectedProduct());
    list->onItemActivated(-1);
    EXPECT_TRUE(activated.empty());

    // Two translations made through the product manager.
    auto& manager = vexa::get<core::CProductManager>();
    // Each product is saved as a .pvproduct file in the products folder, and
    // loadProductDescriptions picks these files up.
    fs::create_directories(root / "products");
    for (const char* id : {"AAA", "BBB"}) {
        vexa::P<CProduct> made = product(id, id);
        made->saveToFile((root / "products" / (std::string(id) + ".pvproduct")).string());
    }
    manager->loadProductDescriptions();
    list->updateProducts();
    ASSERT_EQ(list->getItemCount(), 2);
    list->select(1);
    vexa::P<CProduct> selected = list->getSelectedProduct();
    ASSERT_TRUE(selected);
    // The list rows are the manager's product translations in order, so row 1 is translation 1.
    EXPECT_EQ(selected.get(), manager->getProductTranslation(1).get());
    EXPECT_EQ(list->findProduct(selected), -1);
    list->onItemActivated(1);
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0].get(), selected.get());
    // Indices -1 and 7 are out of range for the two rows, and neither sends an activation event.
    list->onItemActivated(-1);
    list->onItemActivated(7);
    EXPECT_EQ(activated.size(), 1u);
}

TEST_F(ProductWidgetsTest, TheTreeShowsCategoriesWithProductsAndSelectsTheLastLeafOfAnId) {
    auto* tree = new CProductTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 300));
    std::vector<CProductTreeCtrl::CProductTreeCtrlData*> selections;
    tree->Bind(EVT_PRODUCTTREE_SELECTION_CHANGED,
               [&](CProductTreeCtrl::CProductTreeCtrlEvent& event) { selections.push_back(event.getData()); });

    auto store = vexa::makeObject<CProductStore>();
    store->addCategory(vexa::makeObject<CProductCategory>("Installed"));
    store->addCategory(vexa::makeObject<CProductCategory>("Store"));
    tree->fillFromCategory(store.get());
    // Categories without products add no items, so only the root exists.
    EXPECT_TRUE(tree->isEmpty());
    EXPECT_EQ(tree->GetCount(), 1u);  // the root only

    vexa::P<CProductCategory> installed = store->getCategory(0);
    installed->addCategory(vexa::makeObject<CProductCategory>("Empty"));
    vexa::P<CProduct> first = product("Painter", "PNT");
    installed->addProduct(first);
    auto office = vexa::makeObject<CProductCategory>("Office");
    vexa::P<CProduct> last = product("Painter again", "PNT");
    office->addProduct(last);
    store->getCategory(1)->addCategory(office);
    tree->fillFromCategory(store.get());
    EXPECT_FALSE(tree->isEmpty());
    // Installed > Painter, Store > Office > Painter again, and the root.
    EXPECT_EQ(tree->GetCount(), 6u);
    wxTreeItemIdValue cookie;
    wxTreeItemId installedItem = tree->GetFirstChild(tree->GetRootItem(), cookie);
    EXPECT_EQ(tree->GetItemText(installedItem), "Installed");
    EXPECT_EQ(tree->GetChildrenCount(installedItem, false), 1u);
    EXPECT_TRUE(tree->IsExpanded(installedItem));

    // Both products have the id PNT. Selecting by id picks the last leaf with that id, "Painter
    // again", and fires one selection event carrying that leaf's data.
    EXPECT_FALSE(tree->selectProduct(*first));
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_FALSE(selections[0]->isFolder());
    EXPECT_EQ(selections[0]->getProduct().get(), last.get());
    EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Painter again");
    // An id that no leaf has fires no event and leaves the selection unchanged.
    EXPECT_FALSE(tree->selectProduct(*product("Other", "NONE")));
    EXPECT_EQ(selections.size(), 1u);

    // Selecting a category reports folder data that has no product.
    tree->SelectItem(installedItem);
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_TRUE(selections[1]->isFolder());
    EXPECT_FALSE(selections[1]->getProduct());
}

// The picture is scaled to fit 150 x 150 and centred on white. For 300 x 400 the scale is 150/400,
// giving 112 x 150 at x = (150 - 112) / 2 = 19. A 50 x 50 picture is not enlarged and sits at (50,
// 50).
TEST_F(ProductWidgetsTest, ThePictureIsFittedAndCentredOnWhite) {
    auto* picture = new CPicture(frame, wxID_ANY, wxDefaultPosition, wxSize(150, 150));
    struct Case {
        int width, height;
        wxRect drawn;
    } cases[] = {{300, 400, wxRect(19, 0, 112, 150)}, {50, 50, wxRect(50, 50, 50, 50)}};
    for (const Case& c : cases) {
        wxImage red(c.width, c.height);
        red.SetRGB(wxRect(0, 0, c.width, c.height), 255, 0, 0);
        picture->setBitmap(wxBitmap(red));
        wxBitmap target(150, 150);
        wxMemoryDC dc(target);
        picture->draw(dc, wxSize(150, 150));
        dc.SelectObject(wxNullBitmap);
        wxImage painted = target.ConvertToImage();
        const wxRect r = c.drawn;
        // Green 0 means red picture pixels inside the expected rectangle, and green 255 just
        // outside it means white.
        EXPECT_EQ(painted.GetGreen(r.x, r.y + r.height / 2), 0) << c.width;  // left edge of the picture
        EXPECT_EQ(painted.GetGreen(r.GetRight(), r.GetBottom()), 0) << c.width;
        if (r.x > 0) EXPECT_EQ(painted.GetGreen(r.x - 1, r.y + r.height / 2), 255) << c.width;
        if (r.GetRight() < 149) EXPECT_EQ(painted.GetGreen(r.GetRight() + 1, r.y), 255) << c.width;
    }
    // Once the bitmap is cleared, draw paints only white; the centre pixel is checked.
    picture->clearBitmap();
    EXPECT_FALSE(picture->hasBitmap());
    wxBitmap target(150, 150);
    wxMemoryDC dc(target);
    picture->draw(dc, wxSize(150, 150));
    dc.SelectObject(wxNullBitmap);
    wxImage painted = target.ConvertToImage();
    EXPECT_EQ(painted.GetRed(75, 75), 255);
    EXPECT_EQ(painted.GetGreen(75, 75), 255);
}

}  // namespace
}  // namespace plv::components
