/*
 * Implements the products dialog on top of its layout base. The constructor fills in the title
 * panel and puts a product list into the base's empty panel. In start-up mode it also fills the
 * recent-files list; otherwise it hides that list and the start-up check box. The product list and
 * the recent-files list compete for one selection: each selecting handler records in resultCode
 * which list was touched last and clears the other, and onOpenClick uses that to choose between
 * openProduct and openRecentFile. Each path that ends by opening something sets fileName first,
 * and endWithResult keeps the dialog open when a product has no usable project file. Remove and
 * Add change the products in place and then refresh the list.
 */
#include "app/DialogProducts.h"

#include <wx/msgdlg.h>

#include "app/AppInfo.h"
#include "app/DialogTitle.h"
#include "app/WizardProductTranslations.h"
#include "core/ConfigManager.h"
#include "core/ProductFiles.h"
#include "core/ProductManager.h"
#include "core/RecentFiles.h"
#include "framework/core/GlobalObjFactory.h"
#include "ui/common/DialogHelpers.h"

namespace plv {

namespace {

// The product list of the dialog: it tells the dialog when a row is
// selected, so that Open follows the control the translator used last.
class CDialogProductList : public components::CProductList {
public:
    // The fixed id productListId is what the event table's item-activated entry matches, so
    // activating a row reaches onProductListActivated.
    CDialogProductList(CDialogProducts* owner, wxWindow* parent)
        : CProductList(parent, CDialogProducts::productListId, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxHSCROLL | wxBORDER_SUNKEN, "CProductList"),
          owner(owner) {}

protected:
    // The base handler runs first, then the owner is told, which makes Open mean this product and
    // clears the recent-files selection.
    void onSelectionChanged(int row) override {
        CProductList::onSelectionChanged(row);
        owner->onProductRowSelected();
    }

private:
    // The dialog that created this list; it is used only to report row selections.
    CDialogProducts* owner;
};

// wxString::Replace replaces every occurrence by default, so each %VENDOR% placeholder is filled;
// a label without one comes back unchanged.
wxString withVendor(wxString text) {
    text.Replace("%VENDOR%", "Orvantis");
    return text;
}

using ProductListEventFunction = void (wxEvtHandler::*)(components::CProductList::CProductListEvent&);

}  // namespace

// Declares an event-table entry whose handler takes a CProductListEvent, cast to the
// member-function type that the table stores for wxEvtHandler.
#define PLV_EVT_PRODUCTLIST(type, id, fn) wx__DECLARE_EVT1(type, id, wxEVENT_HANDLER_CAST(ProductListEventFunction, fn))

// clang-format off
wxBEGIN_EVENT_TABLE(CDialogProducts, CDialogProductsBase)
    PLV_EVT_PRODUCTLIST(components::EVT_PRODUCTLIST_ITEM_ACTIVATED, CDialogProducts::productListId,
                        CDialogProducts::onProductListActivated)
    EVT_LISTBOX(wxID_ANY, CDialogProducts::onRecentFileSelected)
    EVT_LISTBOX_DCLICK(wxID_ANY, CDialogProducts::onRecentFileDoubleClicked)
wxEND_EVENT_TABLE()
// clang-format on

CDialogProducts::CDialogProducts(wxWindow* parent, const vexa::P<components::CProduct>& product, bool autoAdd,
                                 bool startupMode)
    : CDialogProductsBase(parent, wxID_ANY, localized("plv.CDialogProducts.title", "Product Translations"),
                          wxDefaultPosition, wxSize(611, 436), wxDEFAULT_DIALOG_STYLE),
      startupMode(startupMode),
      autoAdd(autoAdd),
      product(product) {
    // Start-up mode replaces the title given to the base and uses its own title-panel text; the
    // other branch sets the normal title again.
    if (startupMode) {
        SetTitle(localized("plv.CDialogProducts.startup.title", "What do you want to do?"));
        insertTitlePanel(this, mainSizer, localized("plv.CDialogProducts.startup.title.caption", "Overview"),
                         localized("plv.CDialogProducts.startup.title.text",
                                   "In this dialog you see a list of your products and recent files on which you "
                                   "are working."),
                         "32x32_product_translations.png");
    } else {
        SetTitle(localized("plv.CDialogProducts.title", "Product Translations"));
        insertTitlePanel(this, mainSizer, localized("plv.CDialogProducts.title.caption", "Product overview"),
                         localized("plv.CDialogProducts.title.text",
                                   "In this dialog you see a list of your products on which you are working."),
                         "32x32_product_translations.png");
    }
    // The Send label from the base layout carries a %VENDOR% placeholder, filled in here.
    sendButton->SetLabel(withVendor(sendButton->GetLabel()));

    // Created in the constructor body because the base only leaves an empty panel and sizer for
    // it.
    productList = new CDialogProductList(this, productPanel);

    // Recent files are listed in the order the recent-files store returns them. Outside start-up
    // mode their panel and the start-up box are hidden, so only products are offered.
    if (startupMode) {
        auto& recentFiles = vexa::get<core::CRecentFiles>();
        for (int i = 0; i < recentFiles->getCount(); ++i) recentFilesList->Append(recentFiles->getFile(i).GetFullPath());
    } else {
        recentFilesPanel->Hide();
        showAtStartup->Hide();
    }

    // The list is added, the panel laid out, the list filled, and the whole dialog laid out again
    // so hidden panels give up their space.
    productPanelSizer->Add(productList, 1, wxEXPAND | wxALL, 5);
    productPanel->Layout();
    productList->updateProducts();
    Layout();
}

CDialogProducts::~CDialogProducts() {
    // Written on every close in either mode; outside start-up mode the hidden box still holds the
    // true set by the base layout.
    vexa::get<core::CConfigManager>()->writeBool(showAtStartupKey, showAtStartup->GetValue());
}

int CDialogProducts::ShowModal() {
    // A product that is not yet in the list (findProduct gives -1) gets a queued Add click.
    // QueueEvent takes ownership of the heap event, which is handled once the modal loop below
    // runs, so the wizard opens over the shown dialog.
    if (product && autoAdd && productList->findProduct(product) == -1) {
        auto* click = new wxCommandEvent(wxEVT_BUTTON, addButton->GetId());
        click->SetEventObject(addButton);
        addButton->GetEventHandler()->QueueEvent(click);
    }
    return CDialogProductsBase::ShowModal();
}

vexa::P<components::CProduct> CDialogProducts::getSelectedProduct() const {
    return productList->getSelectedProduct();
}

// On a CException the error is shown under the given title and an empty string is returned, which
// every caller takes as a reason to stop.
wxString CDialogProducts::projectFileOf(const components::CProduct& chosen, const wxString& title) {
    // The name comes from a description file that may have been made
    // elsewhere: it must name a file right in the products folder.
    try {
        return core::productFilePath(vexa::get<core::CProductManager>()->getProductsFolder(),
                                     chosen.getProjectFilename());
    } catch (const vexa::CException& error) {
        wxString message = localized("plv.CDialogProducts.message.error.opening_product.text",
                                     "An error occurred while opening the product \"%PRODUCT%\".\n\nError:\n%ERROR%");
        // Both placeholders are replaced after localization, so a translated text must keep
        // %PRODUCT% and %ERROR% for them to appear.
        message.Replace("%PRODUCT%", chosen.getName());
        message.Replace("%ERROR%", vexa::toWxString(error.getMessage()));
        showError(message, title);
        return wxString();
    }
}

// For openProduct, no selection or an empty path returns without ending, so the dialog stays open.
// Other codes end at once with the fileName their caller set.
void CDialogProducts::endWithResult(int code) {
    if (code == openProduct) {
        vexa::P<components::CProduct> chosen = getSelectedProduct();
        if (!chosen) return;
        const wxString path =
            projectFileOf(*chosen, localized("plv.CDialogProducts.message.error.opening_product.title", "Error"));
        if (path.empty()) return;
        fileName = path;
    }
    common::dialog::wx::endDialog(*this, code);
}

void CDialogProducts::onProductRowSelected() {
    resultCode = openProduct;
    recentFilesList->SetSelection(wxNOT_FOUND);
}

// The base binds this to Send and Remove only, so both are enabled just while a product row is
// selected; Add and Open stay enabled.
void CDialogProducts::onSelectionUpdateUI(wxUpdateUIEvent& event) {
    event.Enable(productList->hasSelection());
}

void CDialogProducts::onOpenClick(wxCommandEvent&) {
    // The control that holds the selection decides: choosing a product row
    // after a recent file opens the product, and the other way round.
    if (resultCode == openProduct && productList->hasSelection()) {
        endWithResult(openProduct);
        return;
    }
    // Reached when the product list was not the last one used or has no selection. A selected
    // recent file then wins: choosing a file after a row opens the file.
    if (const int recent = recentFilesList->GetSelection(); recent != wxNOT_FOUND) {
        fileName = recentFilesList->GetString(static_cast<unsigned>(recent));
        endWithResult(openRecentFile);
        return;
    }
    // resultCode can still say openRecentFile when no file is selected; a selected product is
    // opened then.
    if (productList->hasSelection()) {
        endWithResult(openProduct);
        return;
    }
    // With nothing selected, the dialog stays open and says what to choose; only the start-up
    // wording mentions recent files.
    const wxString message =
        startupMode ? localized("plv.CDialogProducts.message.information.please_select_a_product_or_a_recent_file."
                                "message",
                                "Please select a product or a recent file from the list.")
                    : localized("plv.CDialogProducts.message.information.please_select_a_product.message",
                                "Please select a product from the list.");
    wxMessageDialog(this, message, localized("plv.CDialogProducts.message.information.please_select.title", "Message"),
                    wxOK | wxICON_INFORMATION)
        .ShowModal();
}

void CDialogProducts::onCancelClick(wxCommandEvent&) {
    common::dialog::wx::endDialog(*this, wxID_CANCEL);
}

// An activated row opens its product through the same project-file check as Open.
void CDialogProducts::onProductListActivated(components::CProductList::CProductListEvent&) {
    endWithResult(openProduct);
}

// The event carries the chosen string, so fileName is set at once; setSelection(-1) clears the
// product rows so only one list shows a selection.
void CDialogProducts::onRecentFileSelected(wxCommandEvent& event) {
    resultCode = openRecentFile;
    fileName = event.GetString();
    productList->setSelection(-1);
}

// Ends at once with the clicked file; endWithResult is not needed because it checks only products.
void CDialogProducts::onRecentFileDoubleClicked(wxCommandEvent& event) {
    fileName = event.GetString();
    common::dialog::wx::endDialog(*this, openRecentFile);
}

// Refuses to remove the product open in the application, then asks for confirmation before asking
// the manager to remove it.
void CDialogProducts::onRemoveProductClick(wxCommandEvent&) {
    vexa::P<components::CProduct> selected = getSelectedProduct();
    if (!selected) return;
    auto& appInfo = vexa::get<CAppInfo>();
    vexa::P<components::CProduct> open = appInfo->getCurrentProduct();
    // A description read again is another object for the same files.
    const bool isOpen = open && (selected == open || (!open->getProjectFilename().empty() &&
                                                      open->getProjectFilename() == selected->getProjectFilename()));
    // A product counts as open when it is the same object, or when both have the same non-empty
    // project file name; an empty name matches only by pointer.
    if (isOpen) {
        wxMessageDialog(this,
                        localized("plv.CDialogProducts.message.warning.could_not_remove_product.text",
                                  "The product, that you are trying to delete is still open. Please close the project "
                                  "first or choose an other product."),
                        localized("plv.CDialogProducts.message.warning.could_not_remove_product.title", "Remove Product"),
                        wxOK | wxICON_EXCLAMATION)
            .ShowModal();
        return;
    }
    const int answer =
        wxMessageDialog(this,
                        localized("plv.CDialogProducts.message.question.remove_product.text",
                                  "Do you want to remove the product from your product translations?"),
                        localized("plv.CDialogProducts.message.question.remove_product.title", "Remove Product"),
                        wxYES_NO | wxICON_QUESTION)
            .ShowModal();
    // Any answer but Yes leaves the product untouched.
    if (answer != wxID_YES) return;
    try {
        // The manager deletes only files right in the products folder.
        vexa::get<core::CProductManager>()->removeProductTranslation(selected);
    } catch (const vexa::CException& error) {
        showError(vexa::toWxString(error.getMessage()),
                  localized("plv.CDialogProducts.message.question.remove_product.title", "Remove Product"));
    }
    // Refreshed after a failed removal as well.
    productList->updateProducts();
}

void CDialogProducts::onAddProductClick(wxCommandEvent&) {
    // The wizard lives in its own block, so it is destroyed before the list is refreshed.
    bool finished = false;
    {
        // Passes the dialog's product as a raw pointer, null when the dialog was given none.
        CWizardProductTranslations wizard(this, product.get());
        wizard.CentreOnParent(wxBOTH);
        try {
            finished = wizard.run();
        } catch (const vexa::CException& error) {
            // The wizard reports what it knows; anything else still must not
            // end the program with the translator's work open.
            showError(vexa::toWxString(error.getMessage()),
                      localized("plv.CDialogProducts.message.error.opening_product.title", "Error"));
            // After an error the list is still refreshed, as after a finished wizard.
            finished = true;
        }
    }
    // When run returns false, the list is left as it is.
    if (finished) productList->updateProducts();
}

void CDialogProducts::showError(const wxString& message, const wxString& title) {
    wxMessageDialog(this, message, title, wxOK | wxICON_ERROR).ShowModal();
}

}  // namespace plv
