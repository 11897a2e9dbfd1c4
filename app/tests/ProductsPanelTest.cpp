/*
 * Tests for the product panel: a tree of installed products, a box-shot picture for the selected
 * one, and a timer that holds back the download request so that only the last of several quick
 * selections is fetched. Each test installs three products, writes a product store that names a
 * cached picture for the painter, and adds a product without id to the store's second category.
 * Tests drive the panel by selecting products or tree labels, run the event loop, and then read
 * the picture's colour, the timer and the request counter the panel exposes.
 */
#include <gtest/gtest.h>

#include <wx/filename.h>

#include <fstream>
#include <memory>

#include "app/PanelProducts.h"
#include "app/tests/ProductTestSupport.h"

namespace {

namespace fs = std::filesystem;
using plv::CPanelProducts;
using plv::clr::CClrClient;
using plv::components::CProduct;

// The colours shownColour is compared with: white where no picture is shown, blue for the loading
// picture, and red for the box shot that the test server and the hand-built answer deliver.
const wxColour white(255, 255, 255), red(255, 0, 0), blue(0, 0, 255);

class ProductsPanelTest : public plv::test::ProductTest {
protected:
    void SetUp() override {
        ProductTest::SetUp();
        if (IsSkipped()) return;
        installProduct("Orvantis Painter", "PNT");
        installProduct("Orvantis Writer", "WRT");
        installProduct("Orvantis Mailer", "SLOW1");
        // A cached box shot for the painter, named in the product store.
        wxImage cached(30, 30);
        cached.SetRGB(wxRect(0, 0, 30, 30), 0, 200, 0);
        // The store's boxshot uri points at the file saved here, so selecting PNT can show it from
        // disk without any request.
        fs::create_directories(products / "boxshots");
        cached.SaveFile((products / "boxshots" / "PNT.png").string(), wxBITMAP_TYPE_PNG);
        std::ofstream(products / "productstore.xml")
            << "<productsstore><category name=\"x\"><product prod-id=\"PNT\"><boxshot uri=\""
            << (products / "boxshots" / "PNT.png").string() << "\"/></product></category></productsstore>";
        // Products of the store's other category: one without an id.
        vexa::P<plv::components::CProductCategory> additional =
            vexa::get<plv::core::CProductManager>()->getProductStore()->getCategory(1);
        // The empty id gives the tree a leaf labelled "Nameless" that can be selected but has
        // nothing to ask the server for.
        additional->addProduct(vexa::makeObject<CProduct>(additional.get(), "Nameless", ""));
        // The frame is shown before the panel is made, and the panel takes the frame's whole
        // client area.
        frame->Show();
        panel = new CPanelProducts(frame);
        panel->SetSize(frame->GetClientSize());
    }
    void TearDown() override {
        // The destruction test deletes the panel itself and sets the pointer to null, so this
        // check keeps the panel from being destroyed twice.
        if (panel) panel->Destroy();
        panel = nullptr;
        ProductTest::TearDown();
    }

    void select(const char* id) {
        vexa::P<CProduct> product = plv::test::ProductTest::catalogued(id);
        // An ASSERT inside a helper returns only from the helper, so a failed lookup skips the
        // selection while the calling test goes on.
        ASSERT_TRUE(product) << id;
        panel->selectProduct(*product);
    }
    // Selects the tree item whose label is the text.
    void selectLabel(const wxString& label) {
        plv::components::CProductTreeCtrl* tree = panel->getProductTree();
        // std::function lets the lambda call itself. The search is depth first and checks a child
        // before its descendants, returning the first match in tree order. Each level keeps its
        // own cookie because GetNextChild walks the siblings with it.
        std::function<wxTreeItemId(const wxTreeItemId&)> find = [&](const wxTreeItemId& parent) -> wxTreeItemId {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
                 child = tree->GetNextChild(parent, cookie)) {
                if (tree->GetItemText(child) == label) return child;
                if (wxTreeItemId deeper = find(child); deeper.IsOk()) return deeper;
            }
            return wxTreeItemId();
        };
        const wxTreeItemId item = find(tree->GetRootItem());
        ASSERT_TRUE(item.IsOk()) << label;
        tree->SelectItem(item);
    }

    CPanelProducts* panel = nullptr;
};

TEST_F(ProductsPanelTest, theTreeShowsTheInstalledProductsAndACategoryIsNoProduct) {
    EXPECT_FALSE(panel->getProductTree()->isEmpty());
    EXPECT_FALSE(panel->hasSelectedProduct());
    select("WRT");
    ASSERT_TRUE(panel->hasSelectedProduct());
    EXPECT_EQ(panel->getSelectedProduct()->getProductId(), "WRT");
    // Selecting a category clears the selected product, stops the pending box-shot timer and
    // blanks the picture.
    selectLabel("Installed Products");
    EXPECT_FALSE(panel->hasSelectedProduct());
    EXPECT_FALSE(panel->getSelectedProduct());
    EXPECT_FALSE(panel->getBoxShotTimer().IsRunning());
    EXPECT_EQ(shownColour(panel->getPicture()), white);
}

TEST_F(ProductsPanelTest, aCachedBoxShotIsShownAtOnceWithoutARequest) {
    select("PNT");
    EXPECT_EQ(shownColour(panel->getPicture()), wxColour(0, 200, 0));
    EXPECT_FALSE(panel->getBoxShotTimer().IsRunning());
    // Waiting gives any delayed request time to start, so a counter still at 0 shows that a cached
    // picture needs none.
    runFor(400);
    EXPECT_EQ(panel->getRequestNumber(), 0);
}

TEST_F(ProductsPanelTest, quickSelectionsStartOneDownloadForTheLastProductAndShowIt) {
    plv::test::BoxShotServer server;
    vexa::get<CClrClient>()->setServerAddress(server.address());
    // The last product's server answers slowly, so the loading picture is
    // seen for certain.
    select("WRT");
    select("PNT");
    select("SLOW1");
    // Only the last selection outlives the delay: after three selections the timer runs but no
    // request exists yet, and at the end the counter is 1 and the server was asked for SLOW1
    // alone.
    EXPECT_TRUE(panel->getBoxShotTimer().IsRunning());
    EXPECT_EQ(panel->getRequestNumber(), 0) << "nothing before the delay";
    ASSERT_TRUE(runUntil([&] { return panel->getRequestNumber() > 0; }));
    EXPECT_EQ(shownColour(panel->getPicture()), blue) << "the loading picture while the download runs";
    ASSERT_TRUE(runUntil([&] { return shownColour(panel->getPicture()) == red; }));
    EXPECT_EQ(panel->getRequestNumber(), 1);
    EXPECT_EQ(server.askedIds(), "SLOW1");
    // The product knows its picture now, and the store was saved with it.
    EXPECT_TRUE(catalogued("SLOW1")->hasBoxShotFile());
    std::ifstream store(products / "productstore.xml");
    const std::string saved((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("SLOW1.png"), std::string::npos) << saved;
}

TEST_F(ProductsPanelTest, leavingForACategoryOrAProductWithoutIdStartsNoRequest) {
    select("WRT");
    selectLabel("Installed Products");
    runFor(400);
    EXPECT_EQ(panel->getRequestNumber(), 0);
    EXPECT_EQ(shownColour(panel->getPicture()), white);

    // The empty id leaves the product selected, but no request is made, so the loading picture
    // shown on selection is never replaced.
    selectLabel("Nameless");
    ASSERT_TRUE(panel->hasSelectedProduct());
    runFor(400);
    EXPECT_EQ(panel->getRequestNumber(), 0);
    EXPECT_EQ(shownColour(panel->getPicture()), blue) << "the loading picture stays";
}

TEST_F(ProductsPanelTest, onlyTheCurrentBoxShotRequestIsHonoured) {
    select("WRT");
    ASSERT_TRUE(runUntil([&] { return panel->getRequestNumber() == 1; }));
    // Whatever the closed port answers is taken first.
    ASSERT_TRUE(runUntil([] { return vexa::get<CClrClient>()->getPendingCount() == 0; }));
    wxImage picture(10, 10);
    picture.SetRGB(wxRect(0, 0, 10, 10), 255, 0, 0);
    picture.SaveFile((root / "red.png").string(), wxBITMAP_TYPE_PNG);
    auto answered = vexa::makeObject<CProduct>(nullptr, "Answered", "ANS");
    answered->setBoxShotFile((root / "red.png").string());
    auto data = vexa::makeObject<plv::clr::CClrData>(1, 1, answered);
    // Each case sends one answer event straight to the panel's handler. Only an event whose id
    // equals the current request number, 1, and whose kind is the box-shot kind shows the red
    // picture, whether finished or aborted. An old id 0 or another kind leaves the picture white.
    struct Case {
        wxEventType type;
        int id;
        int kind;
        bool shown;
    } cases[] = {
        {plv::clr::EVT_CLR_CLIENT_FINISHED, 0, CClrClient::boxShotRequest, false},
        {plv::clr::EVT_CLR_CLIENT_FINISHED, 1, 1, false},
        {plv::clr::EVT_CLR_CLIENT_ABORTED, 0, CClrClient::boxShotRequest, false},
        {plv::clr::EVT_CLR_CLIENT_FINISHED, 1, CClrClient::boxShotRequest, true},
        {plv::clr::EVT_CLR_CLIENT_ABORTED, 1, CClrClient::boxShotRequest, true},
    };
    for (const Case& c : cases) {
        // Clearing the picture before each event makes white mean that this event was ignored.
        panel->getPicture()->clearBitmap();
        CClrClient::CClrClientEvent event(c.type, c.id, data.get(), c.kind);
        panel->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(shownColour(panel->getPicture()), c.shown ? red : white) << c.id << " " << c.kind;
    }
}

TEST_F(ProductsPanelTest, aPanelDestroyedDuringADownloadIsNeverReachedAndSavesTheStore) {
    plv::test::BoxShotServer server;
    vexa::get<CClrClient>()->setServerAddress(server.address());
    // With the store removed first, its presence after the delete shows that destroying the panel
    // writes it.
    fs::remove(products / "productstore.xml");
    select("SLOW1");
    ASSERT_TRUE(runUntil([&] { return panel->getRequestNumber() == 1; }));
    EXPECT_EQ(vexa::get<CClrClient>()->getPendingCount(), 1);
    // The panel is deleted directly while one request is still pending, and set to null so
    // TearDown leaves it alone.
    delete panel;
    panel = nullptr;
    EXPECT_TRUE(fs::exists(products / "productstore.xml"));
    // The answer arrives after the window has gone and is handed to nobody.
    ASSERT_TRUE(runUntil([&] { return vexa::get<CClrClient>()->getPendingCount() == 0; }));
    EXPECT_TRUE(catalogued("SLOW1")->hasBoxShotFile());
}

}  // namespace
