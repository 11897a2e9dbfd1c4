/*
 * Runs the products page: a product tree and a picture go into the base layout's hosts, and
 * selecting a product shows its box shot. A cached box shot appears at once; otherwise a one-shot
 * timer starts, and when it fires a loading picture is shown and the shared client is asked to
 * download with a new request number. Finished and aborted events count only when they carry that
 * latest number and are box-shot requests; a finished one also saves the product store. The tree,
 * timer and client handlers are bracketed by Enter and Leave debug trace lines.
 */
#include "app/PanelProducts.h"

#include "core/ProductManager.h"
#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/LogManager.h"
#include "platform/winapi/WinApi.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

using components::CProduct;

// Windows wide strings are UTF-16 units like char16_t, so the cast passes the text unchanged.
void trace(const char16_t* text) {
    OutputDebugStringW(reinterpret_cast<LPCWSTR>(text));
}

// Brackets a handler with its Enter and Leave trace lines.
class CTraceScope {
public:
    // The Leave line is written on every exit from the scope, early returns included.
    CTraceScope(const char16_t* enter, const char16_t* leave) : leave(leave) { trace(enter); }
    ~CTraceScope() { trace(leave); }
    CTraceScope(const CTraceScope&) = delete;
    CTraceScope& operator=(const CTraceScope&) = delete;

private:
    // Must outlive the scope; callers pass string literals.
    const char16_t* leave;
};

}  // namespace

CPanelProducts::CPanelProducts(wxWindow* parent)
    : CPanelProductsBase(parent, wxID_ANY, wxDefaultPosition, wxSize(500, 300), wxTAB_TRAVERSAL),
      boxShotTimer(this, boxShotTimerId) {
    productTree = new components::CProductTreeCtrl(treeHost, productTreeId, wxDefaultPosition, wxDefaultSize,
                                                   wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT, wxDefaultValidator,
                                                   "ProductsTreeCtrl");
    treeHost->GetSizer()->Add(productTree, 1, wxEXPAND, 0);
    picture = new components::CPicture(pictureHost, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxPanelNameStr);
    pictureHost->GetSizer()->Add(picture, 1, wxEXPAND, 0);

    Bind(components::EVT_PRODUCTTREE_SELECTION_CHANGED, &CPanelProducts::onProductTreeCtrlChanged, this,
         productTreeId);
    // Bound without an ID, so every client event reaching this window arrives here and
    // isCurrentBoxShot filters it.
    Bind(clr::EVT_CLR_CLIENT_FINISHED, &CPanelProducts::onClrClientFinished, this);
    Bind(clr::EVT_CLR_CLIENT_ABORTED, &CPanelProducts::onClrClientAborted, this);
    Bind(wxEVT_TIMER, &CPanelProducts::onBoxShotTimer, this, boxShotTimerId);

    if (productTree) doUpdate();
}

CPanelProducts::~CPanelProducts() {
    boxShotTimer.Stop();
    // A download still running reports to nobody: the client holds this
    // window only weakly.
    try {
        // Errors are logged, not thrown, since this runs in a destructor.
        vexa::get<core::CProductManager>()->save();
    } catch (const vexa::CException& error) {
        vexa::get<vexa::ILogManager>()->error(vexa::String("plv"), error.getMessage());
    }
}

void CPanelProducts::onUpdateClick(wxCommandEvent&) {
    doUpdate();
}

void CPanelProducts::doUpdate() {
    CTraceScope scope(u"CPanelProducts::doUpdate() Enter\n", u"CPanelProducts::doUpdate() Leave\n");
    // Selection and picture are cleared before the tree is refilled from the freshly rescanned
    // store.
    picture->clearBitmap();
    selectedProduct = nullptr;
    vexa::P<core::CProductManager> manager = vexa::get<core::CProductManager>();
    manager->updateInstalledProducts();
    productTree->fillFromCategory(manager->getProductStore().get());
}

bool CPanelProducts::selectProduct(const CProduct& product) {
    return productTree->selectProduct(product);
}

void CPanelProducts::onProductTreeCtrlChanged(components::CProductTreeCtrl::CProductTreeCtrlEvent& event) {
    CTraceScope scope(u"CPanelProducts::onProductTreeCtrlChanged() Enter\n",
                      u"CPanelProducts::onProductTreeCtrlChanged() Leave\n");
    // Each selection change restarts the delay: passing three products within 200 ms leaves only
    // the last one to start a download.
    boxShotTimer.Stop();
    components::CProductTreeCtrl::CProductTreeCtrlData* data = event.getData();
    if (!data || data->isFolder()) {
        selectedProduct = nullptr;
        picture->clearBitmap();
        return;
    }
    selectedProduct = data->getProduct();
    if (selectedProduct && selectedProduct->hasBoxShotFile())
        showBoxShotOf(selectedProduct.get());
    else
        boxShotTimer.StartOnce(boxShotDelayMs);
}

void CPanelProducts::onBoxShotTimer(wxTimerEvent&) {
    CTraceScope scope(u"CPanelProducts::onBoxShotTimer() Enter\n", u"CPanelProducts::onBoxShotTimer() Leave\n");
    if (wxBitmap* loading = vexa::get<wxutil::CSkinManager>()->getBitmap("box_shot_loading.png"); loading &&
                                                                                                 loading->IsOk())
        picture->setBitmap(*loading);
    else
        picture->clearBitmap();
    // A product without an ID cannot be downloaded, so the loading picture stays.
    if (!selectedProduct || !selectedProduct->hasProductId()) return;
    vexa::P<clr::CClrClient> client = vexa::get<clr::CClrClient>();
    client->setTargetWindow(this);
    // Each download gets a new number, so events for earlier ones fail isCurrentBoxShot: with
    // request 4 started, a late finish for request 3 is ignored.
    ++requestNumber;
    client->startBoxShotDownload(requestNumber, selectedProduct);
}

bool CPanelProducts::isCurrentBoxShot(const clr::CClrClient::CClrClientEvent& event) const {
    return event.GetId() == requestNumber && event.getRequestKind() == clr::CClrClient::boxShotRequest &&
           event.getData() && event.getData()->getProduct();
}

void CPanelProducts::showBoxShotOf(CProduct* product) {
    if (wxBitmap* bitmap = product->getBoxShotBitmap(); bitmap && bitmap->IsOk())
        picture->setBitmap(*bitmap);
    else
        picture->clearBitmap();
}

void CPanelProducts::onClrClientFinished(clr::CClrClient::CClrClientEvent& event) {
    CTraceScope scope(u"CPanelProducts::onClrClientFinished() Enter\n",
                      u"CPanelProducts::onClrClientFinished() Leave\n");
    if (!isCurrentBoxShot(event)) return;
    // Shows the box shot of the product the event carries.
    showBoxShotOf(event.getData()->getProduct().get());
    try {
        vexa::get<core::CProductManager>()->save();
    } catch (const vexa::CException& error) {
        // The picture is shown; only remembering where it lies failed.
        vexa::get<vexa::ILogManager>()->error(vexa::String("plv"), error.getMessage());
    }
}

void CPanelProducts::onClrClientAborted(clr::CClrClient::CClrClientEvent& event) {
    CTraceScope scope(u"CPanelProducts::onClrClientAborted() Enter\n",
                      u"CPanelProducts::onClrClientAborted() Leave\n");
    if (!isCurrentBoxShot(event)) return;
    // Replaces the loading picture with whatever box shot the product already has, or clears it.
    showBoxShotOf(event.getData()->getProduct().get());
}

}  // namespace plv
