// Shared pieces of the products page's and the wizard's tests: installed
// products in a registry of the test's own, their folders, the product
// manager's folders, a skin with the loading picture and a local box-shot
// server.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/AppTestSupport.h"
#include "core/ClrClient.h"
#include "core/DownloadFile.h"
#include "core/ProductFiles.h"
#include "core/ProductManager.h"
#include "ui/components/ProductTreeCtrl.h"
#include "wxutil/src/wxutil/SkinManager.h"

extern char** environ;

namespace plv::test {

// The box-shot server script on a port the system picks, ended with the object.
class CBoxShotServer {
public:
    CBoxShotServer() {
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::string python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
        std::string script = std::string(PLV_TEST_DATA) + "/products/boxshot_server.py";
        char* argv[] = {python.data(), script.data(), nullptr};
        const int spawned = ::posix_spawnp(&pid, python.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input = in[1];
        std::string line;
        char c;
        while (spawned == 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        if (line.empty()) throw std::runtime_error("the box-shot server did not start");
        port = std::stoi(line);
    }
    ~CBoxShotServer() {
        ::close(input);
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    CBoxShotServer(const CBoxShotServer&) = delete;
    CBoxShotServer& operator=(const CBoxShotServer&) = delete;

    wxString address() const { return wxString::Format("http://127.0.0.1:%d", port); }
    // The product ids asked for so far, one a line.
    std::string askedIds() const {
        return components::CDownloadFile(address() + "/queries").downloadToString().utf8_string();
    }

private:
    pid_t pid = 0;
    int input = -1;
    int port = 0;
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
