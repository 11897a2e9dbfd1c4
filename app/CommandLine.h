// Reading the program's arguments: a file to open, a product whose
// translation is asked for, and the log level.
#pragma once

#include <wx/string.h>

#include <functional>
#include <optional>
#include <vector>

#include "orv_lang/src/orv_lang_manager/LanguageID.h"

namespace plv {

class CCommandLine {
public:
    // The product that "-prod", "-lang", "-syslang", "-folder" and "-name"
    // describe; a language that was not given or not valid stays empty.
    struct Product {
        wxString productId;
        std::optional<orv_lang::CLanguageID> targetLanguage;
        std::optional<orv_lang::CLanguageID> sourceLanguage;
        wxString installDir;
        wxString name;
        bool hasProductId() const { return !productId.empty(); }
    };

    struct Result {
        // The first argument that named an existing file; reading stopped there.
        wxString fileToOpen;
        // The level of the last "-log:" option before that file, when one was known.
        std::optional<int> logLevel;
        Product product;
        // Values refused because they could lead outside their folders; reported
        // in the log by the caller.
        std::vector<wxString> refused;
    };

    using FileExists = std::function<bool(const wxString&)>;

    // The arguments without the program's own name.
    static Result read(const std::vector<wxString>& arguments, const FileExists& fileExists);

    // A product id becomes part of file names, so only letters, digits, '.',
    // '_' and '-' are taken, and never "..".
    static bool isSafeProductId(const wxString& id);
    // An installation folder is taken only as an absolute path of an existing
    // folder without ".." steps.
    static bool isSafeFolder(const wxString& folder);
    // "debug", "info", "warning" or "error" in any case, from "-log:<level>[:...]".
    static std::optional<int> parseLogLevel(const wxString& argument);
};

}  // namespace plv
