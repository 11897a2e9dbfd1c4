// The product model: one of the maker's applications with the settings of its
// translation and its box-shot picture, the named tree of categories that
// holds products, and the product store file that is written from that tree.
//
// Products are read and changed on the GUI thread only; the box-shot workers
// hand their results to the GUI thread, which applies them.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <memory>
#include <vector>

#include "framework/core/Object.h"
#include "framework/services/URI.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

class wxInputStream;
class wxXmlDocument;
class wxXmlNode;

namespace plv::components {

class CProductCategory;

class CProduct : public vexa::CObject {
public:
    CProduct();
    // The category is the one that creates the product; it is not counted.
    CProduct(CProductCategory* category, const wxString& name, const wxString& productId);
    ~CProduct() override;
    CProduct(const CProduct&) = delete;
    CProduct& operator=(const CProduct&) = delete;

    wxString getName() const { return name; }
    wxString getProductId() const { return productId; }
    wxString getInstallDir() const { return installDir; }
    wxString getProjectFilename() const { return projectFilename; }
    orv_lang::CLanguageID getSourceLanguage() const { return sourceLanguage; }
    orv_lang::CLanguageID getTargetLanguage() const { return targetLanguage; }
    // The picture's web address after the box-shot query, its local path
    // after the download, or empty.
    wxString getBoxShotFile() const { return boxShotFile; }
    wxString getDescriptionFile() const { return descriptionFile; }
    int getProgress() const { return progress; }
    bool supportsBoxShotLoad() const { return boxShotLoadable; }
    bool isModified() const { return modified; }
    bool hasProductId() const { return !productId.empty(); }

    // Each marks the product modified.
    void setName(const wxString& value);
    void setProductId(const wxString& value);
    void setInstallDir(const wxString& value);
    void setProjectFilename(const wxString& value);
    void setSourceLanguage(const orv_lang::CLanguageID& value);
    void setTargetLanguage(const orv_lang::CLanguageID& value);
    void setProgress(int value);
    void setBoxShotFile(const wxString& value);
    void setSupportsBoxShotLoad(bool value);
    void setModified(bool value) { modified = value; }

    // True when the box-shot reference names an existing file; a reference
    // that names none (a web address, a vanished file) is dropped, without
    // marking the product modified.
    bool hasBoxShotFile();
    // The box shot, or the skin's placeholder picture, loaded on the first
    // call that finds one and kept; null while neither can be loaded.
    wxBitmap* getBoxShotBitmap();

    // A file that does not parse leaves the product as it was.
    void loadFromFile(const vexa::P<vexa::IURI>& uri);
    // Reads the element whatever its name; absent attributes take their
    // defaults.
    void loadFromXml(const wxXmlNode* element);
    // Replaces the file whole or not at all; a failure is raised.
    void saveToFile(const wxString& path);
    void saveToXml(wxXmlNode* element) const;
    // Saves to the description file when it exists; false, writing nothing,
    // when it does not.
    bool saveIfFileExists();

private:
    wxString name;
    wxString descriptionFile;
    wxString projectFilename;
    wxString productId;
    wxString boxShotFile;
    orv_lang::CLanguageID sourceLanguage;
    orv_lang::CLanguageID targetLanguage;
    wxString installDir;
    std::unique_ptr<wxBitmap> boxShotBitmap;
    int lastSourceTranslationId = 0;
    int lastTargetTranslationId = 0;
    int progress = 0;
    bool boxShotLoadable = true;
    bool modified = false;
    CProductCategory* category = nullptr;
};

class CProductCategory : public vexa::CObject {
public:
    explicit CProductCategory(const wxString& name = wxString());
    ~CProductCategory() override;
    CProductCategory(const CProductCategory&) = delete;
    CProductCategory& operator=(const CProductCategory&) = delete;

    wxString getName() const { return name; }

    void addCategory(const vexa::P<CProductCategory>& category);
    void addProduct(const vexa::P<CProduct>& product);
    int getCategoryCount() const { return static_cast<int>(categories.size()); }
    vexa::P<CProductCategory> getCategory(int index) const { return categories.at(index); }
    int getProductCount() const { return static_cast<int>(products.size()); }
    vexa::P<CProduct> getProduct(int index) const { return products.at(index); }

    void clear();
    // Own products first, then each sub-category in order, depth first; the
    // id is compared exactly.
    vexa::P<CProduct> findProduct(const wxString& productId) const;

    // Appends what the element holds.
    void loadFromXml(const wxXmlNode* element);
    // Appends a "category" element to the parent.
    void saveToXml(wxXmlNode* parent) const;

private:
    wxString name;
    std::vector<vexa::P<CProductCategory>> categories;
    std::vector<vexa::P<CProduct>> products;
};

// The unnamed root category, written as the product store file.
class CProductStore : public CProductCategory {
public:
    CProductStore();

    // False when the file cannot be opened or does not parse; loading appends.
    bool load(const wxString& fileName);
    bool loadFromStream(wxInputStream& stream);
    void loadFromXml(const wxXmlNode* root);
    // Only categories are written. Replaces the file whole or not at all; a
    // failure is raised.
    void save(const wxString& fileName) const;
    void saveToXml(wxXmlNode* root) const;
};

// Writes the document (indentation step 1) through the program's saving
// helper; raises the helper's error.
void saveXmlDocument(const wxXmlDocument& document, const wxString& path);

}  // namespace plv::components
