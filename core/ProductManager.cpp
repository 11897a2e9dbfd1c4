/*
 * Keeps the product store, with its two fixed categories of installed and additional products, and
 * the list of product translations found as description files in the products folder. Construction
 * makes both folders, builds the store and loads the translations; updateInstalledProducts
 * rebuilds the installed category from a read-only Windows registry scan and restores box-shot
 * references from the saved store file. createProductTranslation and removeProductTranslation
 * write and delete a translation's two files, always through productFilePath, and save writes the
 * store and rewrites modified translations.
 */
#include "core/ProductManager.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/FileCollector.h"
#include "core/ProductFiles.h"
#include "formats/core/IProject.h"
#include "framework/services/LogManager.h"
#include "framework/services/StringLocalizer.h"
#include "framework/win32/Pathes.h"
#include "platform/winapi/WinApi.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::core {

namespace {

using components::CProduct;
using components::CProductCategory;
using components::CProductStore;

const vexa::String component("plv");

void logDebug(const wxString& text) {
    vexa::get<vexa::ILogManager>()->debug(component, vexa::fromWxString(text));
}

std::u16string u16(const wxString& text) {
    return vexa::fromWxString(text).toU16();
}

// Registry access for the scan: read only, every handle closed on every path.
class CRegistryKey {
public:
    // A failed open leaves the handle null, which isOpen reports and the destructor skips.
    CRegistryKey(HKEY parent, const std::u16string& path) {
        if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) key = nullptr;
    }
    ~CRegistryKey() {
        if (key) RegCloseKey(key);
    }
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    bool isOpen() const { return key != nullptr; }
    HKEY handle() const { return key; }

    std::vector<std::u16string> subKeys() const {
        std::vector<std::u16string> names;
        // RegEnumKeyExW sets length to the name's units without terminator; any failure ends the
        // list, the end of the keys as well as a key name too long for 256 units.
        for (DWORD index = 0;; ++index) {
            WCHAR name[256];
            DWORD length = 256;
            if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            names.emplace_back(name, length);
        }
        return names;
    }

    // Empty when the value is missing or no text.
    wxString text(const std::u16string& name) const {
        // The first query only learns the type and byte size; the buffer gets one unit more than
        // that, so a value stored without a terminator still ends in one.
        DWORD type = 0, size = 0;
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return wxString();
        if ((type != REG_SZ && type != REG_EXPAND_SZ) || size == 0) return wxString();
        std::u16string buffer(size / sizeof(char16_t) + 1, u'\0');
        DWORD got = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &got) !=
            ERROR_SUCCESS)
            return wxString();
        // For a 10-byte value the buffer has 6 units; a read of 10 bytes cuts it to 5, and
        // trailing zero units, the terminator included, are then dropped.
        buffer.resize(std::min<size_t>(got / sizeof(char16_t), buffer.size()));
        while (!buffer.empty() && buffer.back() == u'\0') buffer.pop_back();
        return vexa::toWxString(vexa::String::fromU16(buffer));
    }

private:
    HKEY key = nullptr;
};

// "HKEY_LOCAL_MACHINE\SOFTWARE\Orvantis" as base key and path.
bool splitKeyPath(const wxString& keyPath, HKEY& base, std::u16string& path) {
    // Only these two hives are known, matched case-sensitively; a path that is just the hive name
    // gives an empty subkey path, anything else returns false.
    const struct {
        const char* name;
        HKEY key;
    } bases[] = {{"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKEY_CURRENT_USER", HKEY_CURRENT_USER}};
    wxString rest;
    for (const auto& candidate : bases) {
        if (keyPath == candidate.name || keyPath.StartsWith(wxString(candidate.name) + "\\", &rest)) {
            base = candidate.key;
            path = u16(rest);
            return true;
        }
    }
    return false;
}

wxString productIdOfKey(HKEY parent, const std::u16string& subKey) {
    CRegistryKey key(parent, subKey);
    // Product id from the "Product" value of the named subkey; empty when the key or value is
    // missing.
    return key.isOpen() ? key.text(u"Product") : wxString();
}

wxString productIdOfFolder(const wxString& folder) {
    const wxString file = wxFileName(folder, "product.xml").GetFullPath();
    if (!wxFileName::FileExists(file)) return wxString();
    wxXmlDocument document;
    if (!document.Load(file, "UTF-8") || !document.GetRoot()) return wxString();
    // The id is the "product" attribute of the root of "product.xml" in the install folder; empty
    // when the file is missing or does not parse.
    return document.GetRoot()->GetAttribute("product", wxString());
}

}  // namespace

CProductManager::CProductManager()
    : CProductManager(vexa::get<CProductFolders>()->getProductsFolder(),
                      vexa::get<CProductFolders>()->getBoxShotsFolder()) {}

CProductManager::CProductManager(const wxString& productsFolder, const wxString& boxShotsFolder)
    : productsFolder(productsFolder), boxShotsFolder(boxShotsFolder) {
    // Names of software that is no product to translate: old releases, trial
    // and demo editions, and the maker's own tools.
    blockList = {"1999", "2000", "2001", "2002", "2003", "Trial", "Demo", "Orvantis Updater", "Orvantis Parlavo"};
    // Each folder is made before use; makeFolder raises when it cannot, and then no manager is
    // built.
    makeFolder(productsFolder);
    productStoreFile = wxFileName(productsFolder, "productstore.xml").GetFullPath();
    makeFolder(boxShotsFolder);
    vexa::createObject(productStore);
    installedProducts = vexa::makeObject<CProductCategory>(
        vexa::localizeWx(vexa::String("plv.CProductManager.category.offline"), vexa::String("Installed Products")));
    additionalProducts = vexa::makeObject<CProductCategory>(vexa::localizeWx(
        vexa::String("plv.CProductManager.category.online"), vexa::String("additional products to install")));
    productStore->addCategory(installedProducts);
    productStore->addCategory(additionalProducts);
    loadProductDescriptions();
}

CProductManager::~CProductManager() = default;

void CProductManager::updateInstalledProducts() {
    // Cleared first, so each call replaces the list rather than adding to it.
    installedProducts->clear();
    for (const auto& product : findInstalledProducts("HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvantis"))
        if (isAllowed(*product)) installedProducts->addProduct(product);

    // Freshly scanned products carry no box shot; the reference is copied by id from the saved
    // store, which marks the product modified. A missing or unparsable store leaves them without
    // one.
    if (!wxFileName::FileExists(productStoreFile)) return;
    auto stored = vexa::makeObject<CProductStore>();
    if (!stored->load(productStoreFile)) return;
    for (int i = 0; i < installedProducts->getProductCount(); ++i) {
        vexa::P<CProduct> product = installedProducts->getProduct(i);
        if (vexa::P<CProduct> known = stored->findProduct(product->getProductId()))
            product->setBoxShotFile(known->getBoxShotFile());
    }
}

std::vector<vexa::P<CProduct>> CProductManager::findInstalledProducts(const wxString& keyPath) {
    logDebug("Start searching for products...");
    std::vector<vexa::P<CProduct>> found;
    // The toolkit's error messages stay off for the scan only, and come back
    // as they were.
    wxLogNull quiet;
    HKEY base = nullptr;
    std::u16string path;
    if (splitKeyPath(keyPath, base, path)) {
        CRegistryKey makerKey(base, path);
        if (makerKey.isOpen()) {
            // Each subkey is a candidate: it needs an existing "AppDir" folder and an id from the
            // "orv_inet" key, else the "infochannels" key, else the folder's product.xml; a subkey
            // lacking either is skipped.
            for (const std::u16string& subKeyName : makerKey.subKeys()) {
                const wxString name = vexa::toWxString(vexa::String::fromU16(subKeyName));
                logDebug("Found '" + name + "'");
                CRegistryKey subKey(makerKey.handle(), subKeyName);
                if (!subKey.isOpen()) continue;
                const wxString appDir = subKey.text(u"AppDir");
                if (appDir.empty() || !wxFileName::DirExists(appDir)) continue;
                wxString productId = productIdOfKey(subKey.handle(), u"orv_inet");
                if (productId.empty()) productId = productIdOfKey(subKey.handle(), u"infochannels");
                if (productId.empty()) productId = productIdOfFolder(appDir);
                if (productId.empty()) continue;
                wxString displayName = name;
                // The maker's name followed by a space is removed wherever it occurs in the key
                // name to give the display name.
                displayName.Replace("Orvantis ", wxString());
                // Products point at the installed category, though only the caller decides whether
                // to add them there.
                auto product = vexa::makeObject<CProduct>(installedProducts.get(), displayName, productId);
                product->setInstallDir(appDir);
                found.push_back(product);
            }
        }
    }
    logDebug("Start searching for products...Done");
    return found;
}

bool CProductManager::isAllowed(const CProduct& product) const {
    const wxString name = product.getName();
    for (const wxString& entry : blockList) {
        // A plain case-sensitive substring test: a name containing "2003" anywhere is blocked, one
        // containing "demo" in lower case is not.
        if (name.Find(entry) != wxNOT_FOUND) {
            logDebug("Found '" + name + "' in the blocklist");
            return false;
        }
    }
    return true;
}

void CProductManager::loadProductDescriptions() {
    components::CFileCollector collector;
    collector.setFileMask("*.pvproduct");
    collector.execute(productsFolder, 0);
    // The list is rebuilt only after collecting; every matching file gives a product, even one
    // that fails to parse and keeps its defaults.
    productTranslations.clear();
    for (const wxString& path : collector.getFiles()) {
        auto product = vexa::makeObject<CProduct>();
        vexa::P<vexa::IURI> uri;
        vexa::pathToUri(uri, vexa::fromWxString(path));
        product->loadFromFile(uri);
        productTranslations.push_back(product);
    }
}

void CProductManager::createProductTranslation(const vexa::P<CProduct>& product, IProject* project) {
    // Both names are checked before anything is written, so an id that fails the checks raises
    // with no file touched.
    const wxString name = productTranslationName(*product);
    const wxString projectFile = productFilePath(productsFolder, name + ".pvproj");
    const wxString descriptionFile = productFilePath(productsFolder, name + ".pvproduct");
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, vexa::fromWxString(projectFile));
    project->saveToFile(uri);
    // Only the file name is recorded, and before the description is saved, so the description
    // names its project file.
    product->setProjectFilename(wxFileName(projectFile).GetFullName());
    product->saveToFile(descriptionFile);
    productTranslations.push_back(product);
}

bool CProductManager::hasProductTranslation(const CProduct& product) const {
    // A translation is the same product id with both languages equal; the same id with another
    // target language is a different translation.
    for (const auto& translation : productTranslations)
        if (translation->getProductId() == product.getProductId() &&
            translation->getSourceLanguage().equals(product.getSourceLanguage()) &&
            translation->getTargetLanguage().equals(product.getTargetLanguage()))
            return true;
    return false;
}

void CProductManager::removeProductTranslation(const vexa::P<CProduct>& product) {
    // Found by identity, not by id: another object with the same id is not removed.
    auto listed = std::find(productTranslations.begin(), productTranslations.end(), product);
    if (listed == productTranslations.end()) return;
    // The files are those the translation was made with: its project file
    // name and its description file, which stay right after a change of the
    // product's id or languages. Names made from the id serve products that
    // recorded none.
    wxString projectName = product->getProjectFilename();
    // Only the file name is kept, so the file is always looked up in the products folder.
    wxString descriptionName = wxFileName(product->getDescriptionFile()).GetFullName();
    if (projectName.empty() || descriptionName.empty()) {
        const wxString name = productTranslationName(*product);
        if (projectName.empty()) projectName = name + ".pvproj";
        if (descriptionName.empty()) descriptionName = name + ".pvproduct";
    }
    // Either check may raise before any deletion, leaving the translation listed.
    const wxString projectFile = productFilePath(productsFolder, projectName);
    const wxString descriptionFile = productFilePath(productsFolder, descriptionName);
    {
        wxLogNull quiet;
        // Deletion failures are not reported; the translation leaves the list either way.
        if (wxFileName::FileExists(projectFile)) wxRemoveFile(projectFile);
        if (wxFileName::FileExists(descriptionFile)) wxRemoveFile(descriptionFile);
    }
    productTranslations.erase(listed);
}

void CProductManager::save() {
    // The store is written first; if that raises, no translation is saved.
    productStore->save(productStoreFile);
    for (const auto& product : productTranslations) {
        if (!product->isModified()) continue;
        // Only a translation whose description file exists is written, but the flag is cleared in
        // either case.
        product->saveIfFileExists();
        product->setModified(false);
    }
}

}  // namespace plv::core
