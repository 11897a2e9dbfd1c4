/*
 * Wraps the services library's function table for the program: the constructor starts the library,
 * points it at the program's folder, registry keys, product file and product data, and fills the
 * table from link index to link ID. Later calls pass through to the library, copy each returned
 * string before handing it back to be freed, and turn icon handles into icon objects;
 * processMenuItem and sendProblemReport turn the library's answer into a bool through isSuccess.
 */
#include "core/net/OrvInetManager.h"

#include <string>

#include "framework/win32/Icons.h"
#include "framework/win32/Pathes.h"

namespace orv_manager2 {

namespace {

// The library takes NUL-terminated UTF-16 that lives through the call.
struct Wide {
    explicit Wide(const vexa::String& text) : units(text.toU16()) {}
    // The pointer lives as long as the Wide; a temporary Wide built in a call's argument list
    // lasts to the end of that full expression, so the library can read it throughout the call.
    operator const char16_t*() const { return units.c_str(); }
    std::u16string units;
};

// Every answer other than 1 and 7 counts as success, 0 and negative ones included.
bool isSuccess(int answer) {
    return answer != 1 && answer != 7;
}

}  // namespace

COrvInetManager::COrvInetManager(HWND window, const vexa::String& productName, const vexa::String& productID,
                                 const vexa::String& version, const vexa::String& additionalLinkText,
                                 const vexa::String& registryKey, const vexa::String& language,
                                 const vexa::String& baseFolder, const plv::orvinet::OrvInetFunctions& library)
    : library(library),
      window(window),
      productID(productID),
      productName(productName),
      version(version),
      additionalLinkText(additionalLinkText),
      language(language),
      registryKey(registryKey),
      baseFolder(baseFolder) {
    library.init(3);
    library.setBaseFolder(Wide(baseFolder));
    // The same subkey name is used below both the machine and the user hive.
    vexa::String libraryKey = registryKey + "\\orv_inet";
    library.setRegistryKey(HKEY_LOCAL_MACHINE, Wide(libraryKey));
    library.setUserRegistryKey(HKEY_CURRENT_USER, Wide(libraryKey));
    std::u16string productFile = baseFolder.toU16();
    // A slash is added only when missing: "C:/App" and "C:/App/" both give "C:/App/product.xml";
    // an empty folder gives "/product.xml".
    if (productFile.empty() || productFile.back() != u'/') productFile += u'/';
    productFile += u"product.xml";
    library.setProductFile(productFile.c_str());
    library.setProductID(Wide(productID));
    library.setProductName(Wide(productName));
    library.setProductVersion(Wide(version));
    library.setProductLang(Wide(language));

    const std::pair<int32_t, const char*> links[] = {
        {3, "friend"},   {4, "advertising"},  {5, "newsletter"},  {6, "homepage"},
        {7, "products"}, {8, "support"},      {9, "update"},      {12, "myorvantis"},
        {13, "translation"}, {14, "product"}, {16, "moredownloads"}, {17, "marketplace"}};
    // Indexes not listed here have no entry; openLink looks its index up in this table.
    for (const auto& [index, id] : links) linkTable[index] = vexa::String(id);
}

bool COrvInetManager::processMenuItem(int32_t id) {
    return isSuccess(library.processMenuItem(window, id));
}

vexa::String COrvInetManager::getProductDisplayVersion(const vexa::String& text) {
    const char16_t* answer = library.getProductDisplayVersion(Wide(text));
    // A null answer gives an empty string and nothing is freed.
    if (!answer) return vexa::String("");
    vexa::String copy = vexa::String::fromU16(answer);
    library.freeWideString(answer);
    return copy;
}

void COrvInetManager::shutdown(int32_t flags) {
    if (isShutDown) return;
    // The flag is set before the call, so a repeated call returns at once.
    isShutDown = true;
    library.shutdown(flags);
}

int32_t COrvInetManager::getMenuItemCount(int32_t group) {
    return library.getMenuItemsCount(group);
}

int32_t COrvInetManager::getMenuItemID(int32_t group, int32_t index) {
    return library.getMenuItemsID(group, index);
}

vexa::String COrvInetManager::getMenuItemText(int32_t group, int32_t index) {
    const char16_t* text = library.getMenuItemsText(group, index);
    if (!text) return vexa::String("");
    // Copied before the library gets its string back.
    vexa::String copy = vexa::String::fromU16(text);
    library.freeWideString(text);
    return copy;
}

vexa::P<vexa::IIcon> COrvInetManager::getMenuItemImage(int32_t group, int32_t index) {
    return makeMenuItemImage(library.getMenuItemsImage(group, index));
}

vexa::P<vexa::IIcon> COrvInetManager::makeMenuItemImage(HICON handle) {
    if (!handle) return nullptr;
    return vexa::win32::createIconFromHandle(handle, true);
}

void COrvInetManager::clearProblemReportFiles() {
    library.problemReportClearFiles();
}

void COrvInetManager::addProblemReportFile(vexa::IURI* file) {
    vexa::String path;
    vexa::uriToPath(path, file, false);
    library.problemReportAddFile(Wide(path));
}

bool COrvInetManager::sendProblemReport() {
    return isSuccess(library.problemReportSend(window));
}

void COrvInetManager::setOption(int32_t option, bool on) {
    library.setOption(option, on ? 1 : 0);
}

bool COrvInetManager::isLanguageSupportEnabled() {
    return library.languageSupportIsEnabled() != 0;
}

vexa::P<vexa::IURI> COrvInetManager::makeLinkURL(const vexa::String& linkID, const vexa::String& extra) {
    const char* answer = library.makeLinkTargetURL(Wide(linkID), Wide(productID), Wide(version),
                                                   Wide(additionalLinkText), Wide(language), Wide(extra));
    // A null answer becomes empty text; only a string the library handed out is given back with
    // freeString.
    vexa::String text = vexa::String::fromCPText(answer ? answer : "");
    if (answer) library.freeString(answer);
    return vexa::createURIFromString(text);
}

bool COrvInetManager::openLink(int32_t index) {
    // An index without a table entry adds an empty one, so an empty link ID goes to the library.
    vexa::P<vexa::IURI> uri = makeLinkURL(linkTable[index], vexa::String(""));
    // The shell would run a program or open a local file as readily as a web
    // page; only web addresses go to the browser.
    bool web = uri && (uri->isScheme(vexa::String("https")) || uri->isScheme(vexa::String("http"))) &&
               uri->hasHost() && !uri->getHost()->isEmpty();
    if (!web) return false;
    std::u16string text = uri->toASCIIString().toU16();
    HINSTANCE result = ShellExecuteW(nullptr, u"open", text.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteW reports success with a value above 32; lower values are error codes.
    return reinterpret_cast<std::intptr_t>(result) > 32;
}

}  // namespace orv_manager2
