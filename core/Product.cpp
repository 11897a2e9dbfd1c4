/*
 * Holds the product model and its XML form, read and written through wxWidgets. CProduct maps its
 * fields to attributes of one element plus a "boxshot" child, its setters raise the modified flag,
 * and it loads its box-shot picture lazily, falling back to the skin's placeholder.
 * CProductCategory nests categories and products recursively and rebuilds them from "category" and
 * "product" elements; CProductStore reads and writes only the categories under its root. Every
 * file write goes through saveXmlDocument, which serializes the whole document to memory before
 * handing the bytes to the saving helper.
 */
#include "core/Product.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include "core/PictureBitmap.h"
#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/SafeSave.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"
#include "wxutil/src/wxutil/XmlProps.h"

namespace plv::components {

namespace {

// Text form of a language as stored in the "sourcelanguage" and "targetlanguage" attributes;
// languageOfText reads it back as a language tag.
wxString languageText(const orv_lang::CLanguageID& language) {
    return vexa::toWxString(language.toString());
}

orv_lang::CLanguageID languageOfText(const wxString& text) {
    return orv_lang::CLanguageID(vexa::fromWxString(text), orv_lang::ByLanguageTag);
}

vexa::P<vexa::IURI> uriOfPath(const wxString& path) {
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, vexa::fromWxString(path));
    return uri;
}

}  // namespace

// Serializing into memory first means that a document the toolkit cannot write raises before the
// target file is opened.
void saveXmlDocument(const wxXmlDocument& document, const wxString& path) {
    wxMemoryOutputStream buffer;
    if (!document.Save(buffer, 1)) throw vexa::CError(vexa::fromWxString("Could not write " + path), vexa::String("Error"));
    const size_t size = buffer.GetLength();
    std::vector<char> bytes(size);
    buffer.CopyTo(bytes.data(), size);
    vexa::win32::saveFile(uriOfPath(path).get(),
                          [&](vexa::IOutStream& out) { out.write(bytes.data(), static_cast<int32_t>(bytes.size())); });
}

// ---- CProduct ------------------------------------------------------------------------------------

CProduct::CProduct() = default;

// The category pointer is stored raw; products built by the default constructor have none.
CProduct::CProduct(CProductCategory* category, const wxString& name, const wxString& productId)
    : name(name), productId(productId), category(category) {}

CProduct::~CProduct() = default;

void CProduct::setName(const wxString& value) {
    name = value;
    modified = true;
}

void CProduct::setProductId(const wxString& value) {
    productId = value;
    modified = true;
}

void CProduct::setInstallDir(const wxString& value) {
    installDir = value;
    modified = true;
}

void CProduct::setProjectFilename(const wxString& value) {
    projectFilename = value;
    modified = true;
}

void CProduct::setSourceLanguage(const orv_lang::CLanguageID& value) {
    sourceLanguage = value;
    modified = true;
}

void CProduct::setTargetLanguage(const orv_lang::CLanguageID& value) {
    targetLanguage = value;
    modified = true;
}

void CProduct::setProgress(int value) {
    progress = value;
    modified = true;
}

void CProduct::setBoxShotFile(const wxString& value) {
    boxShotFile = value;
    modified = true;
}

void CProduct::setSupportsBoxShotLoad(bool value) {
    boxShotLoadable = value;
    modified = true;
}

bool CProduct::hasBoxShotFile() {
    if (boxShotFile.empty()) return false;
    if (wxFileName::FileExists(boxShotFile)) return true;
    // The dropped reference is also what saveToXml writes next, as an empty "uri", if the product
    // is saved for another reason.
    boxShotFile.clear();
    return false;
}

wxBitmap* CProduct::getBoxShotBitmap() {
    if (boxShotBitmap) return boxShotBitmap.get();
    wxString path = boxShotFile;
    // An empty reference, a web address or a vanished file all fall back to the placeholder in the
    // skin folder; without that file there is nothing to show.
    if (path.empty() || !wxFileName::FileExists(path)) {
        wxFileName placeholder(vexa::get<wxutil::CSkinManager>()->getSkinFolder(), "box_shot_empty.png");
        path = placeholder.GetFullPath();
        if (!placeholder.FileExists()) return nullptr;
    }
    wxBitmap bitmap;
    {
        // The null log lives only in this block, so the toolkit's error messages about an
        // undecodable picture stay hidden here and return afterwards.
        wxLogNull quiet;
        bitmap = core::loadPictureBitmap(path);
    }
    // A failure is not cached: the next call tries to load again.
    if (!bitmap.IsOk()) return nullptr;
    boxShotBitmap = std::make_unique<wxBitmap>(bitmap);
    return boxShotBitmap.get();
}

void CProduct::loadFromFile(const vexa::P<vexa::IURI>& uri) {
    vexa::String path;
    vexa::uriToPath(path, uri.get(), false);
    // The path is recorded before any check, so an existing file that fails to parse is still the
    // file saveIfFileExists rewrites.
    descriptionFile = vexa::toWxString(path);
    wxXmlDocument document;
    wxLogNull quiet;
    if (!wxFileName::FileExists(descriptionFile) || !document.Load(descriptionFile, "UTF-8") || !document.GetRoot())
        return;
    loadFromXml(document.GetRoot());
}

void CProduct::loadFromXml(const wxXmlNode* element) {
    // An absent name keeps the current one, while an absent id becomes "0000" and the other
    // attributes become empty or zero, so reading over a filled product resets them.
    name = wxutil::getXmlPropString(element, "name", name);
    productId = wxutil::getXmlPropString(element, "prod-id", "0000");
    installDir = wxutil::getXmlPropString(element, "install_dir", wxString());
    lastSourceTranslationId = wxutil::getXmlPropInt(element, "last_source_translation_id", 0);
    lastTargetTranslationId = wxutil::getXmlPropInt(element, "last_target_translation_id", 0);
    sourceLanguage = languageOfText(wxutil::getXmlPropString(element, "sourcelanguage", wxString()));
    targetLanguage = languageOfText(wxutil::getXmlPropString(element, "targetlanguage", wxString()));
    projectFilename = wxutil::getXmlPropString(element, "project_filename", wxString());
    progress = wxutil::getXmlPropInt(element, "progress", 0);
    // Read with a default of false, though a new product starts with true: a description without
    // this attribute gives a product that does not support box-shot loading.
    boxShotLoadable = wxutil::getXmlPropBool(element, "SUPPORTS_LOAD_boxshot", false);
    // Without a "boxshot" child the reference stays as it was; with several, the last one wins.
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "boxshot")
            boxShotFile = wxutil::getXmlPropString(child, "uri", wxString());
}

void CProduct::saveToFile(const wxString& path) {
    // Recorded before writing, so later calls of saveIfFileExists aim at this path even when this
    // write raises.
    descriptionFile = path;
    wxXmlDocument document;
    // The document takes ownership of the root, and each node added below it belongs to its
    // parent.
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "product");
    document.SetRoot(root);
    saveToXml(root);
    saveXmlDocument(document, path);
}

void CProduct::saveToXml(wxXmlNode* element) const {
    wxutil::setXmlPropString(element, "name", name);
    wxutil::setXmlPropString(element, "prod-id", productId);
    wxutil::setXmlPropString(element, "install_dir", installDir);
    // Ids of zero or less are left out and read back as 0.
    if (lastSourceTranslationId > 0)
        wxutil::setXmlPropInt(element, "last_source_translation_id", lastSourceTranslationId);
    if (lastTargetTranslationId > 0)
        wxutil::setXmlPropInt(element, "last_target_translation_id", lastTargetTranslationId);
    wxutil::setXmlPropString(element, "sourcelanguage", languageText(sourceLanguage));
    wxutil::setXmlPropString(element, "targetlanguage", languageText(targetLanguage));
    wxutil::setXmlPropString(element, "project_filename", projectFilename);
    wxutil::setXmlPropInt(element, "progress", progress);
    wxutil::setXmlPropBool(element, "SUPPORTS_LOAD_boxshot", boxShotLoadable);
    // The "boxshot" child is always written, with an empty "uri" when there is no reference, which
    // loadFromXml reads back as empty.
    auto* boxShot = new wxXmlNode(wxXML_ELEMENT_NODE, "boxshot");
    wxutil::setXmlPropString(boxShot, "uri", boxShotFile);
    element->AddChild(boxShot);
}

bool CProduct::saveIfFileExists() {
    // Never creates a file: a product that was neither loaded from nor saved to a file has an
    // empty path and returns false.
    if (descriptionFile.empty() || !wxFileName::FileExists(descriptionFile)) return false;
    saveToFile(descriptionFile);
    return true;
}

// ---- CProductCategory ----------------------------------------------------------------------------

CProductCategory::CProductCategory(const wxString& name) : name(name) {}

CProductCategory::~CProductCategory() = default;

void CProductCategory::addCategory(const vexa::P<CProductCategory>& category) {
    categories.push_back(category);
}

void CProductCategory::addProduct(const vexa::P<CProduct>& product) {
    products.push_back(product);
}

void CProductCategory::clear() {
    // Sub-categories are emptied first, so any other holder of one of them sees it empty too.
    for (auto& category : categories) category->clear();
    products.clear();
    categories.clear();
}

vexa::P<CProduct> CProductCategory::findProduct(const wxString& productId) const {
    // For example, an id held both by this category and by a sub-category returns this category's
    // own product.
    for (const auto& product : products)
        if (product->getProductId() == productId) return product;
    for (const auto& category : categories)
        if (vexa::P<CProduct> found = category->findProduct(productId)) return found;
    return nullptr;
}

void CProductCategory::loadFromXml(const wxXmlNode* element) {
    // Text, comments and elements of other names are skipped; each child is read whole before it
    // is appended, in document order.
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName() == "category") {
            auto category = vexa::makeObject<CProductCategory>(wxutil::getXmlPropString(child, "name", wxString()));
            category->loadFromXml(child);
            addCategory(category);
        } else if (child->GetName() == "product") {
            auto product = vexa::makeObject<CProduct>(this, wxString(), wxString());
            product->loadFromXml(child);
            addProduct(product);
        }
    }
}

void CProductCategory::saveToXml(wxXmlNode* parent) const {
    // Sub-categories are written before products, so a read back keeps the order within each kind
    // but not how the two were interleaved in the file.
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, "category");
    wxutil::setXmlPropString(element, "name", name);
    for (const auto& category : categories) category->saveToXml(element);
    for (const auto& product : products) {
        auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, "product");
        product->saveToXml(child);
        element->AddChild(child);
    }
    parent->AddChild(element);
}

// ---- CProductStore -------------------------------------------------------------------------------

CProductStore::CProductStore() = default;

bool CProductStore::load(const wxString& fileName) {
    wxLogNull quiet;
    if (!wxFileName::FileExists(fileName)) return false;
    wxFileInputStream stream(fileName);
    if (!stream.IsOk()) return false;
    return loadFromStream(stream);
}

bool CProductStore::loadFromStream(wxInputStream& stream) {
    wxLogNull quiet;
    wxXmlDocument document;
    // The root's name is not checked; only its "category" children are read.
    if (!document.Load(stream, "UTF-8") || !document.GetRoot()) return false;
    loadFromXml(document.GetRoot());
    return true;
}

void CProductStore::loadFromXml(const wxXmlNode* root) {
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        // Products directly under the root are skipped, and loading appends, so loading the same
        // file twice doubles every category.
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "category") continue;
        auto category = vexa::makeObject<CProductCategory>(wxutil::getXmlPropString(child, "name", wxString()));
        category->loadFromXml(child);
        addCategory(category);
    }
}

void CProductStore::save(const wxString& fileName) const {
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "productsstore");
    document.SetRoot(root);
    saveToXml(root);
    saveXmlDocument(document, fileName);
}

void CProductStore::saveToXml(wxXmlNode* root) const {
    for (int i = 0; i < getCategoryCount(); ++i) getCategory(i)->saveToXml(root);
}

}  // namespace plv::components
