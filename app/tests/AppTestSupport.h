// Shared set-up of the shell's tests: the user's folders and the registry
// moved into a fresh folder of the test program's own, and the toolkit's
// application with the program's names.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/orvlang/OrvLangFormat.h"
#include "formats/resource/Locale.h"
#include "formats/resource/ResourceCollection.h"
#include "formats/resource/ResourceFactory.h"
#include "formats/resource/ResourceMap.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"
#include "platform/winapi/WinApi.h"

namespace plv::test {

// Every user folder the program may touch lies below one temporary folder.
inline std::filesystem::path useTemporaryHome() {
    static const std::filesystem::path home = [] {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("plv-app-tests-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        for (const char* sub : {"config", "data", "cache", "tmp", "registry/user", "registry/machine"})
            std::filesystem::create_directories(folder / sub);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        ::setenv("TMPDIR", (folder / "tmp").c_str(), 1);
        ::setenv("PARLAVO_REGISTRY_USER", (folder / "registry/user").c_str(), 1);
        ::setenv("PARLAVO_REGISTRY_MACHINE", (folder / "registry/machine").c_str(), 1);
        std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                                     ("plv-app-tests-" + std::to_string(::getpid()))); });
        return folder;
    }();
    return home;
}

// One entry of a language file written by a test.
struct Entry {
    std::string id;
    std::string source;
    // Empty: the entry is left untranslated.
    std::string translation;
};

// An OrvLang language file with English source texts and the target
// language's translations.
inline void writeOrvLang(const std::filesystem::path& file, const char* targetTag, const std::vector<Entry>& entries) {
    using namespace parlavo;
    vexa::P<format::IFormat> document = format::orvlang::newOrvLangFormat();
    vexa::P<resource::CResourceCollection> resources = document->getResources();
    resources->setTargetLocale(resource::CLocale::fromString(vexa::String(targetTag)).get());
    // A file in the source language itself holds its texts once: its
    // translations are its source texts.
    const bool sourceFile = std::string(targetTag) == "en-US";
    auto source = vexa::makeObject<resource::CResourceMap>(resources->getSourceLocale().get());
    auto target = vexa::makeObject<resource::CResourceMap>(resources->getTargetLocale().get());
    resources->addMap(source.get());
    if (!sourceFile) resources->addMap(target.get());
    vexa::P<resource::CResourceFactory>& factory = vexa::get<resource::CResourceFactory>();
    for (const Entry& entry : entries) {
        const vexa::String id = vexa::String::fromUTF8(entry.id);
        const std::string& text = sourceFile ? entry.translation : entry.source;
        source->add(factory->createStringResource(id, vexa::String::fromUTF8(text), vexa::String()).get());
        if (!sourceFile && !entry.translation.empty())
            target->add(
                factory->createStringResource(id, vexa::String::fromUTF8(entry.translation), vexa::String()).get());
    }
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, vexa::String::fromUTF8(file.string()));
    document->save(uri.get());
}

// Without a window manager the display server gives typed keys to the
// window under the pointer: tests that type put the pointer there first.
inline void pointInto(wxWindow* window) {
    wxUIActionSimulator().MouseMove(window->GetScreenRect().GetPosition() + wxPoint(10, 10));
    for (int i = 0; i < 5; ++i) wxYield();
}

// One toolkit application per suite, named as the program names itself;
// every test is skipped without a display.
template <class App = wxApp>
class ShellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        useTemporaryHome();
        registryResetForTesting();
        wxApp::SetInstance(new App);
        static int argc = 1;
        static char name[] = "parlavo_tests";
        static char* argv[] = {name, nullptr};
        initializer = new wxInitializer(argc, argv);
        if (initializer->IsOk()) {
            // A failed toolkit check, such as a modal dialog a test expected
            // and never saw, fails the test instead of waiting on a message box.
            wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                                  const wxString& msg) {
                ADD_FAILURE_AT(file.utf8_str(), line) << func << ": " << cond << " " << msg;
            });
            delete wxLog::SetActiveTarget(new wxLogStderr);
            wxTheApp->SetVendorName("Orvantis");
            wxTheApp->SetAppName("Orvantis Parlavo");
        }
    }
    static void TearDownTestSuite() {
        delete initializer;
        initializer = nullptr;
    }
    void SetUp() override {
        if (!initializer->IsOk()) GTEST_SKIP() << "the toolkit needs a display";
    }

    static std::filesystem::path programFolder() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path();
    }

    static inline wxInitializer* initializer = nullptr;
    vexa::CPrivateObjFactoryScope scope;
};

}  // namespace plv::test
