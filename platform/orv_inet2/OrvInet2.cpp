/*
 * Implements the services library's C functions on one process-wide, mutex-guarded Library record.
 * The product setters copy their strings into it, the problem report calls gather a file list
 * there, and oinet_ProblemReportSend writes that list and the product strings into a new folder
 * under the user's data folder. Menu, link and version calls answer fixed values; each string
 * handed out is allocated with new[] so that oinet_FreeWideString and oinet_FreeString can release
 * it. libraryFunctions bundles these functions into the table the program calls through.
 */
#include "platform/orv_inet2/OrvInet2.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/winapi/Utf16.h"

namespace {

namespace fs = std::filesystem;

// Shared state of the calls; each reader and writer takes mutex first. started is set by
// oinet_Init and cleared by oinet_Shutdown.
struct Library {
    std::mutex mutex;
    bool started = false;
    std::u16string productID, productName, version, language;
    std::vector<std::u16string> reportFiles;

    static Library& instance() {
        static Library library;
        return library;
    }
};

// XDG_DATA_HOME is used only when set and non-empty, otherwise $HOME/.local/share. With neither,
// the empty path makes oinet_ProblemReportSend answer 1.
fs::path reportsFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (data && *data)
        base = data;
    else if (const char* home = std::getenv("HOME"))
        base = fs::path(home) / ".local" / "share";
    else
        return {};
    return base / "parlavo" / "problemreports";
}

// Copies text into a new[] array with a NUL after it, matching the delete[] in
// oinet_FreeWideString; an empty string gives a one-unit array holding only the terminator.
char16_t* copyWide(const std::u16string& text) {
    auto* out = new char16_t[text.size() + 1];
    std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
    out[text.size()] = 0;
    return out;
}

// The member pointer picks which Library string to replace, e.g. &Library::productID; a null text
// stores an empty string.
void store(std::u16string Library::*field, const char16_t* text) {
    Library& library = Library::instance();
    std::lock_guard<std::mutex> lock(library.mutex);
    library.*field = text ? std::u16string(text) : std::u16string();
}

}  // namespace

extern "C" {

void oinet_Init(int) {
    Library& library = Library::instance();
    std::lock_guard<std::mutex> lock(library.mutex);
    library.started = true;
}

void oinet_SetBaseFolder(const char16_t*) {}
void oinet_SetRegistryKey(HKEY, const char16_t*) {}
void oinet_SetUserRegistryKey(HKEY, const char16_t*) {}
void oinet_SetProductFile(const char16_t*) {}

void oinet_SetProductID(const char16_t* id) {
    store(&Library::productID, id);
}

void oinet_SetProductName(const char16_t* name) {
    store(&Library::productName, name);
}

void oinet_SetProductVersion(const char16_t* version) {
    store(&Library::version, version);
}

void oinet_SetProductLang(const char16_t* language) {
    store(&Library::language, language);
}

void oinet_SetOption(int, int) {}

int oinet_GetMenuItemsCount(int) {
    return 0;
}

int oinet_GetMenuItemsID(int, int) {
    return 0;
}

const char16_t* oinet_GetMenuItemsText(int, int) {
    // With no menu entries a fresh string is still returned, so the caller can free it with
    // oinet_FreeWideString as usual.
    return copyWide(u"");
}

HICON oinet_GetMenuItemsImage(int, int) {
    return nullptr;
}

int oinet_ProcessMenuItem(HWND, int) {
    return 0;
}

void oinet_ProblemReportClearFiles() {
    Library& library = Library::instance();
    std::lock_guard<std::mutex> lock(library.mutex);
    library.reportFiles.clear();
}

void oinet_ProblemReportAddFile(const char16_t* path) {
    // Null and empty paths are ignored; the same path added twice is listed twice.
    if (!path || !path[0]) return;
    Library& library = Library::instance();
    std::lock_guard<std::mutex> lock(library.mutex);
    library.reportFiles.emplace_back(path);
}

int oinet_ProblemReportSend(HWND) {
    Library& library = Library::instance();
    // The lock is held for the whole send, so the file list and product strings cannot change
    // while the report is written.
    std::lock_guard<std::mutex> lock(library.mutex);
    fs::path base = reportsFolder();
    if (base.empty()) return 1;
    std::error_code error;
    fs::create_directories(base, error);
    if (error) return 1;
    // A new folder per report; an existing one is never written into.
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    fs::path folder;
    for (int n = 0;; ++n) {
        folder = base / (std::string("report-") + stamp + "-" + std::to_string(n));
        // create_directory returns false without an error when the folder exists, so a second
        // report in the same second gets suffix -1 after -0; a real error or n passing 1000 gives
        // up.
        if (fs::create_directory(folder, error)) break;
        if (error || n > 1000) return 1;
    }
    // A report that cannot be made whole is not left behind in part.
    auto fail = [&] {
        fs::remove_all(folder, error);
        return 1;
    };
    std::ofstream text(folder / "report.txt", std::ios::binary);
    text << "Product: " << plv::winapi::utf8Of(library.productName) << "\r\n"
         << "Product ID: " << plv::winapi::utf8Of(library.productID) << "\r\n"
         << "Version: " << plv::winapi::utf8Of(library.version) << "\r\n"
         << "Language: " << plv::winapi::utf8Of(library.language) << "\r\n";
    for (const std::u16string& file : library.reportFiles) text << "File: " << plv::winapi::utf8Of(file) << "\r\n";
    text.close();
    // Closing flushes the text first, so a failed write shows in the stream state checked here.
    if (!text) return fail();
    for (const std::u16string& file : library.reportFiles) {
        fs::path source = plv::winapi::utf8Of(file);
        fs::path name = source.filename();
        // Two files of one name, or one called like the report, keep apart.
        for (int n = 1; name.empty() || name == "report.txt" || fs::exists(folder / name); ++n)
            name = std::to_string(n) + "-" + source.filename().string();
        // The renaming loop above makes the target new, so copy_options::none never meets an
        // existing file; e.g. a second parlavo.log becomes 1-parlavo.log, a third 2-parlavo.log. A
        // missing or unreadable source removes the whole report folder.
        fs::copy_file(source, folder / name, fs::copy_options::none, error);
        if (error) return fail();
    }
    return 0;
}

const char* oinet_MakeLinkTargetURL(const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                                    const char16_t*, const char16_t*) {
    // A single NUL: an empty link, still released with oinet_FreeString.
    auto* out = new char[1];
    out[0] = 0;
    return out;
}

int oinet_LanguageSupportIsEnabled() {
    return 1;
}

const char16_t* oinet_GetProductDisplayVersion(const char16_t* version) {
    // Hands back a copy of the version unchanged; null gives an empty string.
    return copyWide(version ? std::u16string(version) : std::u16string());
}

void oinet_FreeWideString(const char16_t* text) {
    delete[] text;
}

void oinet_FreeString(const char* text) {
    delete[] text;
}

void oinet_Shutdown(int) {
    Library& library = Library::instance();
    std::lock_guard<std::mutex> lock(library.mutex);
    library.started = false;
    // Product strings are kept; only the started flag and the file list are reset.
    library.reportFiles.clear();
}

}  // extern "C"

namespace plv::orvinet {

const OrvInetFunctions& libraryFunctions() {
    // Initialised by position, so the order must follow the fields of OrvInetFunctions; built
    // once, on the first call.
    static const OrvInetFunctions functions = {
        oinet_Init,
        oinet_SetBaseFolder,
        oinet_SetRegistryKey,
        oinet_SetUserRegistryKey,
        oinet_SetProductFile,
        oinet_SetProductID,
        oinet_SetProductName,
        oinet_SetProductVersion,
        oinet_SetProductLang,
        oinet_SetOption,
        oinet_GetMenuItemsCount,
        oinet_GetMenuItemsID,
        oinet_GetMenuItemsText,
        oinet_GetMenuItemsImage,
        oinet_ProcessMenuItem,
        oinet_ProblemReportClearFiles,
        oinet_ProblemReportAddFile,
        oinet_ProblemReportSend,
        oinet_MakeLinkTargetURL,
        oinet_LanguageSupportIsEnabled,
        oinet_GetProductDisplayVersion,
        oinet_FreeWideString,
        oinet_FreeString,
        oinet_Shutdown,
    };
    return functions;
}

}  // namespace plv::orvinet
