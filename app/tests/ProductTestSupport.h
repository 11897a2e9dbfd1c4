// Shared pieces of the product tests: the local stand-in for the maker's
// box-shot server and translation service, product files on disk, and for the
// products page's and the wizard's tests installed products in a registry of
// the test's own, the product manager's folders and a skin with the loading
// picture.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <wx/base64.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/string.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/tests/AppTestSupport.h"
#include "core/ClrClient.h"
#include "core/DownloadFile.h"
#include "core/Product.h"
#include "core/ProductFiles.h"
#include "core/ProductManager.h"
#include "formats/registry/FormatRegistration.h"
#include "ui/components/ProductTreeCtrl.h"
#include "wxutil/src/wxutil/SkinManager.h"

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

// The maker's servers played by the test data's script, started for one test
// with the arguments given; its first line of output holds its port and
// process id. It is terminated when the test is done with it.
class MakerServer {
public:
    explicit MakerServer(const std::string& arguments = std::string()) {
        // Loopback must never be sent through a proxy the environment names.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        // Debian's interpreter directly: a wrapper found first on the PATH may
        // take seconds to start.
        const std::string python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
        const std::string command =
            "exec " + python + " '" + std::string(PLV_TEST_DATA) + "/maker_server.py' " + arguments;
        pipe = ::popen(command.c_str(), "r");
        char line[64] = {};
        if (pipe && std::fgets(line, sizeof line, pipe)) std::sscanf(line, "%d %d", &port, &pid);
    }
    ~MakerServer() { stop(); }
    MakerServer(const MakerServer&) = delete;
    MakerServer& operator=(const MakerServer&) = delete;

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
class UploadServer : public MakerServer {
public:
    UploadServer(const std::string& expectJson, int forcedStatus = 0, int delaySeconds = 0)
        : MakerServer(arguments(expectJson, forcedStatus, delaySeconds)) {}
    std::string report() {
        wait();
        return readAll(reportPath());
    }

private:
    static std::filesystem::path folder() { return useTemporaryHome() / "server"; }
    static std::filesystem::path reportPath() { return folder() / "report.json"; }
    static std::string arguments(const std::string& expectJson, int forcedStatus, int delaySeconds) {
        std::filesystem::create_directories(folder());
        std::filesystem::remove(reportPath());
        std::ofstream(folder() / "expect.json") << expectJson;
        return "'" + (folder() / "expect.json").string() + "' '" + reportPath().string() + "' " +
               std::to_string(forcedStatus) + " " + std::to_string(delaySeconds);
    }
};

// The box-shot server: every product id has a 120 x 90 picture, red in its
// middle; NOPIC has none, and ids starting with SLOW are answered after two
// seconds.
class BoxShotServer : public MakerServer {
public:
    // The product ids asked for so far, one a line.
    std::string askedIds() const {
        return components::CDownloadFile(address() + "/queries").downloadToString().utf8_string();
    }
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

// A test of product translations that starts with none in the products
// folder.
class ProductFilesTest : public ShellTest<> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped()) return;
        formats::registerFormats();
        std::filesystem::remove_all(productsFolder());
    }
    void TearDown() override { wxTheApp->ProcessIdle(); }
};

class ProductTest : public ShellTest<> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped()) return;
        static int run = 0;
        root = useTemporaryHome() / ("products-" + std::to_string(++run));
        std::filesystem::remove_all(root);
        for (const char* sub : {"registry", "products", "skin", "installed"})
            std::filesystem::create_directories(root / sub);
        ::setenv("PARLAVO_REGISTRY_MACHINE", (root / "registry").c_str(), 1);
        registryResetForTesting();
        products = root / "products";
        vexa::get<core::CProductFolders>()->setFolders(products.string(), (products / "boxshots").string());
        wxImage loading(20, 20);
        loading.SetRGB(wxRect(0, 0, 20, 20), 0, 0, 255);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        loading.SaveFile((root / "skin" / "box_shot_loading.png").string(), wxBITMAP_TYPE_PNG);
        vexa::get<wxutil::CSkinManager>()->setSkinFolder((root / "skin").string());
        // Never the maker's server: a closed local port, unless a test starts
        // its own.
        vexa::get<clr::CClrClient>()->setServerAddress("http://127.0.0.1:9");
        frame = new wxFrame(nullptr, wxID_ANY, "products", wxDefaultPosition, wxSize(700, 500));
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        frame = nullptr;
        if (wxTheApp) wxTheApp->ProcessIdle();
        ::setenv("PARLAVO_REGISTRY_MACHINE", (useTemporaryHome() / "registry/machine").c_str(), 1);
        registryResetForTesting();
        std::filesystem::remove_all(root);
    }

    // An installed product: its registry key under the maker's key with its
    // folder and id; the folder is made.
    std::filesystem::path installProduct(const std::string& keyName, const std::string& id) {
        const std::filesystem::path folder = root / "installed" / keyName;
        std::filesystem::create_directories(folder);
        const std::u16string key = u"SOFTWARE\\Orvantis\\" + vexa::String::fromUTF8(keyName).toU16();
        setValue(key, u"AppDir", vexa::String::fromUTF8(folder.string()).toU16());
        setValue(key + u"\\orv_inet", u"Product", vexa::String::fromUTF8(id).toU16());
        return folder;
    }
    static void setValue(const std::u16string& path, const std::u16string& name, const std::u16string& value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
        RegCloseKey(key);
    }

    static vexa::P<components::CProduct> catalogued(const char* id) {
        return vexa::get<core::CProductManager>()->getProductStore()->findProduct(id);
    }

    // The colour in the middle of what the picture window shows.
    static wxColour shownColour(components::CPicture* picture) {
        wxBitmap canvas(100, 100, 24);
        {
            wxMemoryDC dc(canvas);
            picture->draw(dc, wxSize(100, 100));
        }
        const wxImage image = canvas.ConvertToImage();
        return wxColour(image.GetRed(50, 50), image.GetGreen(50, 50), image.GetBlue(50, 50));
    }

    // Runs the GUI thread's events until the condition holds or time is up.
    static bool runUntil(const std::function<bool()>& done, int milliseconds = 10000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            runFor(10);
        }
        return true;
    }
    // Runs the event loop, timers included, for the time given.
    static void runFor(int milliseconds) {
        wxGUIEventLoop loop;
        wxTimer stop;
        stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(0); });
        stop.StartOnce(milliseconds);
        loop.Run();
    }

    std::filesystem::path root;
    std::filesystem::path products;
    wxFrame* frame = nullptr;
};

}  // namespace plv::test
