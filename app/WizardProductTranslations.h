// The wizard that starts a new product translation: a product, then the
// source and target languages; finishing builds a project of the editor's
// own format with one component per language file of the product and hands
// it to the product manager.
#pragma once

#include <wx/arrstr.h>

#include "core/Product.h"
#include "framework/core/Object.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"
#include "ui/common/Wizard.h"
#include "ui/components/IStatus.h"

namespace plv {

class CPanelLanguageSelect;
class CPanelProducts;

namespace core {
class IProject;
}

class CWizardPagePTProducts : public common::dialog::wx::CWizardPageBase {
public:
    explicit CWizardPagePTProducts(common::dialog::wx::CWizard* wizard);

    // Next needs a product, not a category.
    bool canGoOn() const;
    bool isComplete() override { return canGoOn(); }
    vexa::P<components::CProduct> getSelectedProduct() const;
    bool selectProduct(const components::CProduct& product);

    CPanelProducts* getPanel() const { return panel; }

private:
    CPanelProducts* panel;
};

class CWizardPagePTLanguageSelect : public common::dialog::wx::CWizardPageBase {
public:
    explicit CWizardPagePTLanguageSelect(common::dialog::wx::CWizard* wizard);

    // A whole language and country on both sides, and two different ones.
    bool canGoOn() const;
    bool isComplete() override { return canGoOn(); }
    orv_lang::CLanguageID getSourceLanguage() const;
    orv_lang::CLanguageID getTargetLanguage() const;
    void setProduct(components::CProduct* product);
    wxArrayString getTranslationFiles(const orv_lang::CLanguageID& language) const;

    CPanelLanguageSelect* getPanel() const { return panel; }

private:
    CPanelLanguageSelect* panel;
};

class CWizardProductTranslations : public common::dialog::wx::CWizard {
public:
    // The product, when given, is selected on the first page; it is not
    // counted and must outlive the wizard.
    CWizardProductTranslations(wxWindow* parent, components::CProduct* preselectedProduct = nullptr);
    ~CWizardProductTranslations() override;

    // False when the user cancelled; true when the wizard was finished,
    // whether or not a product translation was made (it already existed, or
    // building it failed and the user was told why).
    bool run();

    // Builds and stores the product translation of the product for the
    // languages set on it, from its files that the language page found.
    // Errors pass through; the status window is hidden on every path.
    void buildProductTranslation(const vexa::P<components::CProduct>& product);

    CWizardPagePTProducts* getProductsPage() const { return productsPage; }
    CWizardPagePTLanguageSelect* getLanguagePage() const { return languagePage; }

private:
    vexa::P<core::IStatus> status;
    components::CProduct* preselectedProduct;
    CWizardPagePTProducts* productsPage = nullptr;
    CWizardPagePTLanguageSelect* languagePage = nullptr;
};

}  // namespace plv
