// The frame's Product Translations command: the products dialog, and opening
// the product translation or recent file chosen there. The command line asks
// for it with a product through requestProductTranslations.
#include "app/AppInfo.h"
#include "app/DialogProducts.h"
#include "app/ParlavoFrame.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/LogManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

// The Product Translations command with the product it was asked for; the
// event holds its reference until it is handled or dropped.
class CProductTranslationsRequest : public wxCommandEvent {
public:
    explicit CProductTranslationsRequest(const vexa::P<components::CProduct>& product)
        : wxCommandEvent(wxEVT_MENU, idFileProductTranslations), product(product) {}
    vexa::P<components::CProduct> getProduct() const { return product; }
    wxEvent* Clone() const override { return new CProductTranslationsRequest(*this); }

private:
    vexa::P<components::CProduct> product;
};

}  // namespace

void CParlavoFrame::requestProductTranslations(const vexa::P<components::CProduct>& product) {
    auto* request = new CProductTranslationsRequest(product);
    request->SetEventObject(this);
    GetEventHandler()->QueueEvent(request);
}

void CParlavoFrame::onMenuFileProductTranslationsClick(wxCommandEvent& event) {
    vexa::get<vexa::ILogManager>()->info(vexa::String("plv"),
                                         vexa::String("CParlavoFrame::onMenuFileProductTranslationsClick"));
    if (!askSaveChanges()) return;

    auto& appInfo = vexa::get<CAppInfo>();
    vexa::P<components::CProduct> product;
    bool autoAdd = false;
    if (auto* request = dynamic_cast<CProductTranslationsRequest*>(&event); request && request->getProduct()) {
        product = request->getProduct();
        autoAdd = true;
    } else {
        product = appInfo->getCurrentProduct();
    }

    CDialogProducts dialog(this, product, autoAdd, false);
    dialog.CentreOnParent(wxBOTH);
    const int result = dialog.ShowModal();
    if (result != CDialogProducts::openProduct && result != CDialogProducts::openRecentFile) return;
    if (!askSaveChanges()) return;
    if (result == CDialogProducts::openProduct) {
        if (!loadFromFile(dialog.getFileName(), 1)) return;
        appInfo->setCurrentProduct(dialog.getSelectedProduct());
        appInfo->setCurrentFileName(dialog.getFileName());
        updateTitle();
    } else {
        loadFromFile(dialog.getFileName(), 0);
    }
}

}  // namespace plv
