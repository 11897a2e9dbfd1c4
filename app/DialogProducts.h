// The overview of the product translations in work: the translator opens a
// product's translation project, starts a new one with the wizard, removes
// one, or sends one's translated files to the vendor. In the start-up mode
// the recent files are offered as well.
#pragma once

#include "app/DialogProductsBase.h"
#include "core/Product.h"
#include "ui/components/ProductList.h"

namespace plv {

class CDialogProducts : public CDialogProductsBase {
public:
    // What ShowModal answers besides wxID_CANCEL.
    static constexpr int openProduct = 6001;
    static constexpr int openRecentFile = 6002;
    static constexpr int productListId = 6000;
    static constexpr const char* showAtStartupKey = "/windows/showproductsatstartup";

    // The product may be empty. With autoAdd the wizard opens for it as soon
    // as the dialog shows.
    CDialogProducts(wxWindow* parent, const vexa::P<components::CProduct>& product, bool autoAdd, bool startupMode);
    ~CDialogProducts() override;

    int ShowModal() override;

    // The full path of the chosen project or recent file.
    wxString getFileName() const { return fileName; }
    vexa::P<components::CProduct> getSelectedProduct() const;
    // For openProduct the file becomes the selected product's project in the
    // products folder; a product without a project there is reported and the
    // dialog stays open.
    void endWithResult(int code);

    components::CProductList* getProductList() const { return productList; }

    // A row of the product list was selected: Open now means that product.
    void onProductRowSelected();

protected:
    void onSendClick(wxCommandEvent& event) override;
    void onSelectionUpdateUI(wxUpdateUIEvent& event) override;
    void onRemoveProductClick(wxCommandEvent& event) override;
    void onAddProductClick(wxCommandEvent& event) override;
    void onOpenClick(wxCommandEvent& event) override;
    void onCancelClick(wxCommandEvent& event) override;

private:
    void onProductListActivated(components::CProductList::CProductListEvent& event);
    void onRecentFileSelected(wxCommandEvent& event);
    void onRecentFileDoubleClicked(wxCommandEvent& event);

    // The selected product's project file in the products folder; empty,
    // with the reason shown under the title, when it cannot be one.
    wxString projectFileOf(const components::CProduct& product, const wxString& title);
    void showError(const wxString& message, const wxString& title);

    wxString fileName;
    int resultCode = openProduct;
    bool startupMode;
    bool autoAdd;
    vexa::P<components::CProduct> product;
    components::CProductList* productList = nullptr;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace plv
