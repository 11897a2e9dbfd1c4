// Shared pieces of the sending and products-dialog tests: the local stand-ins
// for the maker's translation service and box-shot server, and product files
// on disk.
#pragma once

#include <signal.h>

#include <wx/base64.h>
#include <wx/string.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/tests/AppTestSupport.h"
#include "core/Product.h"
#include "core/ProductFiles.h"

namespace plv::test {

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string base64(const std::string& data) {
    return wxBase64Encode(data.data(), data.size()).ToStdString();
}

// A python server started for one test; its first line of output holds its
// port and process id. It is terminated when the test is done with it.
class LocalServer {
public:
    explicit LocalServer(const std::string& command) {
        pipe = ::popen(command.c_str(), "r");
        char line[64] = {};
        if (pipe && std::fgets(line, sizeof line, pipe)) std::sscanf(line, "%d %d", &port, &pid);
    }
    ~LocalServer() { stop(); }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    wxString address() const { return wxString::Format("http://127.0.0.1:%d", port); }
    // Waits for a server that ends on its own.
    void wait() {
        if (pipe) ::pclose(pipe);
        pipe = nullptr;
    }
    void stop() {
        if (pipe && pid > 0) ::kill(pid, SIGTERM);
        wait();
    }
    int port = 0;

private:
    int pid = 0;
    FILE* pipe = nullptr;
};

// The translation service: one form post, whose fields and zip entries are
// checked against what the test expects.
class UploadServer : public LocalServer {
public:
    UploadServer(const std::string& expectJson, int forcedStatus = 0, int delaySeconds = 0)
        : LocalServer(command(expectJson, forcedStatus, delaySeconds)) {}
    std::string report() {
        wait();
        return readAll(reportPath());
    }

private:
    static std::filesystem::path folder() { return useTemporaryHome() / "server"; }
    static std::filesystem::path reportPath() { return folder() / "report.json"; }
    static std::string command(const std::string& expectJson, int forcedStatus, int delaySeconds) {
        std::filesystem::create_directories(folder());
        std::filesystem::remove(reportPath());
        std::ofstream(folder() / "expect.json") << expectJson;
        return "exec python3 '" + std::string(PLV_TEST_DATA) + "/upload_server.py' '" +
               (folder() / "expect.json").string() + "' '" + reportPath().string() + "' " +
               std::to_string(forcedStatus) + " " + std::to_string(delaySeconds);
    }
};

// The box-shot server: every product id has a 120 x 90 picture.
class BoxShotServer : public LocalServer {
public:
    BoxShotServer()
        : LocalServer("exec python3 '" + std::string(PLV_TEST_DATA) + "/product-road/boxshot_server.py'") {}
};

// A product's folder with its English and German language file, as the
// maker's installation leaves them.
inline std::filesystem::path writeProductFolder(const std::string& name, const std::vector<Entry>& entries) {
    const std::filesystem::path folder = useTemporaryHome() / "apps" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "lang");
    std::vector<Entry> english;
    for (const Entry& entry : entries) english.push_back({entry.id, entry.source, entry.source});
    writeOrvLang(folder / "lang" / "app_en-US.orvlang", "en-US", english);
    writeOrvLang(folder / "lang" / "app_de-DE.orvlang", "de-DE", entries);
    return folder;
}

inline std::filesystem::path productsFolder() {
    return std::filesystem::path(vexa::get<core::CProductFolders>()->getProductsFolder().utf8_string());
}

// A product translation in work, as the wizard leaves it: a project that
// includes the product's language files, and the product's description
// beside it. The project file name may be given to play a damaged
// description. Call before the product manager is first asked for.
inline vexa::P<components::CProduct> writeProductTranslation(const std::string& id, const std::string& name,
                                                             const std::filesystem::path& folder,
                                                             std::string projectFile = std::string()) {
    const std::string base = id + "_en-US_de-DE";
    if (projectFile.empty()) projectFile = base + ".pvproj";
    std::filesystem::create_directories(productsFolder());
    write(productsFolder() / (base + ".pvproj"),
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<project pvversion=\"7\" name=\"" + name +
              "\" source_language=\"en-US\" target_language=\"de-DE\"><component working_dir=\"" + folder.string() +
              "/\" include_source_language_filename=\"lang/app_en-US.orvlang\" "
              "include_target_language_filename=\"lang/app_de-DE.orvlang\"/></project>");
    auto product = vexa::makeObject<components::CProduct>();
    product->setProductId(wxString::FromUTF8(id));
    product->setName(wxString::FromUTF8(name));
    product->setInstallDir(wxString::FromUTF8(folder.string()));
    product->setSourceLanguage(orv_lang::CLanguageID(vexa::String("en-US"), orv_lang::ByLanguageTag));
    product->setTargetLanguage(orv_lang::CLanguageID(vexa::String("de-DE"), orv_lang::ByLanguageTag));
    product->setProjectFilename(wxString::FromUTF8(projectFile));
    product->saveToFile(wxString::FromUTF8((productsFolder() / (base + ".pvproduct")).string()));
    return product;
}

}  // namespace plv::test
