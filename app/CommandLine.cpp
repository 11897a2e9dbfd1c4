/*
 * Parses the program's arguments from left to right, where each option takes the next argument as
 * its value. The first argument naming an existing file ends the parse. Product ids and folders
 * pass through isSafeProductId and isSafeFolder, and refused values are collected for the caller.
 * The file check is supplied by the caller, so the parse itself never touches the disk.
 */
#include "app/CommandLine.h"

#include <wx/filename.h>

#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

// The text is parsed as a language tag. An invalid or empty result gives nullopt, so the option
// leaves any earlier value in place.
std::optional<orv_lang::CLanguageID> languageTag(const wxString& text) {
    orv_lang::CLanguageID language(vexa::fromWxString(text), orv_lang::ByLanguageTag);
    if (!language.isValid() || language.isEmpty()) return std::nullopt;
    return language;
}

}  // namespace

bool CCommandLine::isSafeProductId(const wxString& id) {
    // The ".." check comes before the character check. "a..b" is refused even though each of its
    // characters is allowed, while "a.b" is taken.
    if (id.empty() || id.Contains("..")) return false;
    for (wxUniChar c : id) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

bool CCommandLine::isSafeFolder(const wxString& folder) {
    if (folder.empty()) return false;
    const wxFileName name = wxFileName::DirName(folder);
    if (!name.IsAbsolute()) return false;
    // Relative paths are refused before this loop runs, so only absolute paths have their steps
    // checked.
    for (const wxString& step : name.GetDirs())
        if (step == "..") return false;
    return wxFileName::DirExists(folder);
}

std::optional<int> CCommandLine::parseLogLevel(const wxString& argument) {
    // For example, "-log:Warning:x" has its colon at 4. Mid(5) gives "Warning:x", BeforeFirst
    // gives "Warning", and lowering gives "warning", so the result is 2.
    const int colon = argument.Find(':');
    if (colon == wxNOT_FOUND) return std::nullopt;
    const wxString level = argument.Mid(colon + 1).BeforeFirst(':').Lower();
    static const char* const names[] = {"debug", "info", "warning", "error"};
    for (int i = 0; i < 4; ++i)
        if (level == names[i]) return i;
    return std::nullopt;
}

CCommandLine::Result CCommandLine::read(const std::vector<wxString>& arguments, const FileExists& fileExists) {
    Result result;
    const size_t count = arguments.size();
    // An option that stands last takes an empty value.
    auto valueAfter = [&](size_t& i) {
        ++i;
        return i < count ? arguments[i] : wxString();
    };
    for (size_t i = 0; i < count; ++i) {
        const wxString option = arguments[i].Lower();
        // A missing or empty path still uses up the value, and reading goes on.
        if (option == "-open") {
            const wxString path = valueAfter(i);
            if (!path.empty() && fileExists(path)) {
                result.fileToOpen = path;
                break;
            }
        } else if (option == "-prod") {
            const wxString id = valueAfter(i);
            if (isSafeProductId(id))
                result.product.productId = id;
            else
                result.refused.push_back(id);
        } else if (option == "-lang") {
            if (auto language = languageTag(valueAfter(i))) result.product.targetLanguage = language;
        } else if (option == "-syslang") {
            if (auto language = languageTag(valueAfter(i))) result.product.sourceLanguage = language;
        } else if (option == "-folder") {
            const wxString folder = valueAfter(i);
            if (isSafeFolder(folder))
                result.product.installDir = folder;
            else
                result.refused.push_back(folder);
        } else if (option == "-name") {
            result.product.name = valueAfter(i);
        } else if (option == "-version") {
            // The version value is used up and dropped.
            valueAfter(i);
        } else if (option.StartsWith("-log:")) {
            if (auto level = parseLogLevel(arguments[i])) result.logLevel = level;
        } else if (!arguments[i].empty() && fileExists(arguments[i])) {
            result.fileToOpen = arguments[i];
            break;
        }
    }
    return result;
}

}  // namespace plv
