// The products page of the product-translations wizard: the maker's products
// as a tree of categories beside the selected product's box shot, which is
// downloaded in the background when it is not cached yet.
#pragma once

#include <wx/timer.h>

#include "app/PanelProductsBase.h"
#include "core/ClrClient.h"
#include "core/Product.h"
#include "ui/components/ProductTreeCtrl.h"

namespace plv {

class CPanelProducts : public CPanelProductsBase {
public:
    static constexpr wxWindowID productTreeId = 6000;
    static constexpr wxWindowID boxShotTimerId = 6001;
    // Moving quickly through the tree starts no download for every product
    // passed.
    static constexpr int boxShotDelayMs = 200;

    explicit CPanelProducts(wxWindow* parent);
    // Saves the product store: a download may have set new box-shot files.
    ~CPanelProducts() override;

    // Fills the tree anew from the product manager, installed products
    // rescanned.
    void doUpdate();

    vexa::P<components::CProduct> getSelectedProduct() const { return selectedProduct; }
    bool hasSelectedProduct() const { return selectedProduct != nullptr; }
    // The tree's answer.
    bool selectProduct(const components::CProduct& product);

    int getRequestNumber() const { return requestNumber; }
    components::CProductTreeCtrl* getProductTree() const { return productTree; }
    components::CPicture* getPicture() const { return picture; }
    const wxTimer& getBoxShotTimer() const { return boxShotTimer; }

protected:
    void onUpdateClick(wxCommandEvent& event) override;

private:
    void onProductTreeCtrlChanged(components::CProductTreeCtrl::CProductTreeCtrlEvent& event);
    void onClrClientFinished(clr::CClrClient::CClrClientEvent& event);
    void onClrClientAborted(clr::CClrClient::CClrClientEvent& event);
    void onBoxShotTimer(wxTimerEvent& event);
    bool isCurrentBoxShot(const clr::CClrClient::CClrClientEvent& event) const;
    void showBoxShotOf(components::CProduct* product);

    int requestNumber = 0;
    wxTimer boxShotTimer;
    components::CPicture* picture = nullptr;
    components::CProductTreeCtrl* productTree = nullptr;
    vexa::P<components::CProduct> selectedProduct;
};

}  // namespace plv
