/*
 * Supplies the folders that hold product files and the checks that turn product ids into file
 * names inside them. Names pass a whitelist of ASCII characters; productFilePath also refuses a
 * link at the target and any path whose resolved parent differs from the resolved folder. Every
 * refusal goes through refuse, which raises CExceptionUnsafeProductFile with a localized message.
 */
#include "core/ProductFiles.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>

#include "core/Product.h"
#include "framework/core/System.h"
#include "framework/services/StringLocalizer.h"
#include "framework/win32/Pathes.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::core {

namespace {

// The application's own user data folder, as the application information
// names it.
wxString userDataFolder() {
    wxString base;
    // The environment value counts only when set and absolute; otherwise the data folder under the
    // home folder is used, as in the XDG base directory layout.
    if (!wxGetEnv("XDG_DATA_HOME", &base) || !wxFileName(base).IsAbsolute())
        base = wxFileName::GetHomeDir() + "/.local/share";
    return base + "/Orvantis Parlavo";
}

// Compares code points, so accented letters, other scripts, spaces and both path separators are
// refused.
bool isSafeCharacter(wxUniChar c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

[[noreturn]] void refuse(const char* key, const char* english, const wxString& name, const wxString& folder) {
    // The localized text for the key, with the English text given alongside, gets %NAME% and
    // %FOLDER% filled in.
    wxString text = vexa::toWxString(vexa::localize(vexa::String(key), vexa::String(english)));
    text.Replace("%NAME%", name);
    text.Replace("%FOLDER%", folder);
    throw CExceptionUnsafeProductFile(vexa::fromWxString(text));
}

std::filesystem::path resolved(const wxString& path) {
    std::error_code error;
    // Resolves links in the part of the path that exists and normalizes the rest; on an error the
    // path is only normalized lexically.
    std::filesystem::path result = std::filesystem::weakly_canonical(std::filesystem::path(path.utf8_string()), error);
    return error ? std::filesystem::path(path.utf8_string()).lexically_normal() : result;
}

}  // namespace

CProductFolders::CProductFolders() {
    productsFolder = userDataFolder() + "/products";
    boxShotsFolder = productsFolder + "/boxshots";
}

void CProductFolders::setFolders(const wxString& products, const wxString& boxShots) {
    productsFolder = products;
    boxShotsFolder = boxShots;
}

CExceptionUnsafeProductFile::CExceptionUnsafeProductFile(const vexa::String& message)
    : CExceptionBase(message, vexa::String("CExceptionUnsafeProductFile")) {}

CExceptionUnsafeProductFile::CExceptionUnsafeProductFile(const CExceptionUnsafeProductFile& other) = default;

bool isSafeFileNamePart(const wxString& text) {
    if (text.empty() || text.length() > 255 || text[0] == '.') return false;
    for (wxUniChar c : text)
        if (!isSafeCharacter(c)) return false;
    return true;
}

void checkProductId(const wxString& productId) {
    // An id of 101 allowed characters is refused here, though isSafeFileNamePart alone would take
    // it.
    if (productId.length() > 100 || !isSafeFileNamePart(productId))
        refuse("plv.core.CProductManager.exception.unsafe_product_id",
               "The product id \"%NAME%\" cannot be used in a file name: only letters, digits, \".\", \"-\" and "
               "\"_\" are allowed.",
               productId, wxString());
}

wxString productFilePath(const wxString& folder, const wxString& fileName) {
    const char* key = "plv.core.CProductManager.exception.outside_folder";
    const char* english = "The file \"%NAME%\" would not lie in the folder \"%FOLDER%\".";
    if (!isSafeFileNamePart(fileName)) refuse(key, english, fileName, folder);
    const wxString path = wxFileName(folder, fileName).GetFullPath();
    // A link in the folder, dangling or not, would carry a write or a delete
    // elsewhere.
    std::error_code error;
    // symlink_status does not follow the link. A linked folder is accepted: if the folder itself
    // links elsewhere, both sides resolve to the same target, so only a link at the file's own
    // place is refused.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path.utf8_string(), error)) ||
        resolved(path).parent_path() != resolved(folder))
        refuse(key, english, fileName, folder);
    return path;
}

wxString productTranslationName(const components::CProduct& product) {
    checkProductId(product.getProductId());
    // For id "X9" from de-DE to en-US this gives "X9_de-DE_en-US"; the language parts are not
    // checked here, but productFilePath checks the whole name when it is used.
    return product.getProductId() + "_" + vexa::toWxString(product.getSourceLanguage().toString()) + "_" +
           vexa::toWxString(product.getTargetLanguage().toString());
}

void makeFolder(const wxString& folder) {
    vexa::P<vexa::IURI> uri;
    wxString path = folder;
    // The trailing separator makes the converted URI end in a folder separator.
    if (!path.EndsWith("/")) path += "/";
    vexa::pathToUri(uri, vexa::fromWxString(path));
    vexa::get<vexa::ISystem>()->createFolderTree(uri.get(), false);
}

}  // namespace plv::core
