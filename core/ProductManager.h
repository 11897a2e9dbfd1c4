// The process-wide owner of the products: the product store with the
// installed products (found in the registry) and the additional products,
// and the product translations in work, one description file each beside
// the translation's project in the products folder.
#pragma once

#include <wx/string.h>

#include <vector>

#include "core/Product.h"
#include "framework/core/GlobalObjFactory.h"

namespace plv::core {

class IProject;

class CProductManager : public vexa::CObject {
public:
    // The folders of CProductFolders, made to exist.
    CProductManager();
    CProductManager(const wxString& productsFolder, const wxString& boxShotsFolder);
    ~CProductManager() override;
    CProductManager(const CProductManager&) = delete;
    CProductManager& operator=(const CProductManager&) = delete;

    vexa::P<components::CProductStore> getProductStore() const { return productStore; }
    wxString getProductsFolder() const { return productsFolder; }
    wxString getBoxShotsFolder() const { return boxShotsFolder; }

    // Rebuilds the installed products from the registry; their box-shot
    // references come from the product store file.
    void updateInstalledProducts();
    // New products for the sub-keys of the key ("HKEY_LOCAL_MACHINE\..."),
    // in the registry's order.
    std::vector<vexa::P<components::CProduct>> findInstalledProducts(const wxString& keyPath);
    bool isAllowed(const components::CProduct& product) const;

    void loadProductDescriptions();
    int getProductTranslationCount() const { return static_cast<int>(productTranslations.size()); }
    vexa::P<components::CProduct> getProductTranslation(int index) const { return productTranslations.at(index); }

    // Saves the project as "<id>_<source>_<target>.pvproj" and the product
    // beside it as ".pvproduct". An id that cannot be part of a file name is
    // refused with CExceptionUnsafeProductFile and nothing is written; other
    // errors of either save pass through.
    void createProductTranslation(const vexa::P<components::CProduct>& product, IProject* project);
    bool hasProductTranslation(const components::CProduct& product) const;
    // Deletes the project and description files of a listed product, named
    // as when the translation was made, and forgets it. Unsafe names are
    // refused before anything is deleted.
    void removeProductTranslation(const vexa::P<components::CProduct>& product);

    // Writes the product store file and every modified product description
    // that still has its file; a failed write is raised.
    void save();

private:
    wxString productStoreFile;
    vexa::P<components::CProductStore> productStore;
    vexa::P<components::CProductCategory> installedProducts;
    vexa::P<components::CProductCategory> additionalProducts;
    std::vector<vexa::P<components::CProduct>> productTranslations;
    std::vector<wxString> blockList;
    wxString productsFolder;
    wxString boxShotsFolder;
};

}  // namespace plv::core
