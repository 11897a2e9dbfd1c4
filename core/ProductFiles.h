// Where product files live, and the checks that keep file names made from
// product ids inside their folder. Product ids come from the registry, from
// product files, the product store, the command line and a web server; any
// of them may hold path parts.
#pragma once

#include <wx/string.h>

#include "core/ExceptionBase.h"
#include "framework/core/GlobalObjFactory.h"

namespace plv::components {
class CProduct;
}

namespace plv::core {

// The products folder ("products" in the application's user data folder) and
// its box-shot folder ("boxshots"). The application may set others; tests do.
class CProductFolders : public vexa::CObject {
public:
    CProductFolders();
    void setFolders(const wxString& products, const wxString& boxShots);
    wxString getProductsFolder() const { return productsFolder; }
    wxString getBoxShotsFolder() const { return boxShotsFolder; }

private:
    wxString productsFolder;
    wxString boxShotsFolder;
};

// A product id or a file name made from one that must not become a file
// name, or a file that would lie outside its folder.
class CExceptionUnsafeProductFile : public CExceptionBase {
public:
    explicit CExceptionUnsafeProductFile(const vexa::String& message);
    CExceptionUnsafeProductFile(const CExceptionUnsafeProductFile& other);
    VEXA_EXCEPTION_CLONE(CExceptionUnsafeProductFile)
};

// Letters, digits, ".", "-" and "_", at most 255 of them, not starting with
// "." (so neither "." nor ".." nor a hidden file).
bool isSafeFileNamePart(const wxString& text);
// Raises CExceptionUnsafeProductFile naming the id unless it is a safe name
// of at most 100 characters.
void checkProductId(const wxString& productId);

// The full path of the file in the folder. Raises CExceptionUnsafeProductFile
// unless the name is a safe plain file name and the path, links resolved,
// lies directly in the folder.
wxString productFilePath(const wxString& folder, const wxString& fileName);

// "<id>_<source>_<target>", the name of a product translation's project and
// description files without extension (languages as "de-DE", empty when
// unset). Raises CExceptionUnsafeProductFile for an id that cannot be part of
// a file name.
wxString productTranslationName(const components::CProduct& product);

// Makes the folder exist; raises when it cannot be made.
void makeFolder(const wxString& folder);

}  // namespace plv::core
