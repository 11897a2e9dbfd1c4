// A facade over a home of its own: the user's folders, the temporary folder,
// the locale and the registry all point into the test's temporary folder for
// the test's lifetime.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/core/GlobalObjFactory.h"
#include "framework/win32/System.h"
#include "framework/win32/tests/TempFiles.h"
#include "platform/winapi/tests/EnvironmentScope.h"

namespace vexa::test {

class SystemTest : public TempFilesTest {
protected:
    void SetUp() override {
        TempFilesTest::SetUp();
        for (const char* name : {"home", "config", "tmp"}) std::filesystem::create_directories(folder / name);
        environment.set("HOME", home().c_str());
        environment.set("XDG_CONFIG_HOME", (folder / "config").c_str());
        environment.set("TMPDIR", (folder / "tmp").c_str());
        registryResetForTesting();
        system = makeObject<win32::CSystem>();
    }
    void TearDown() override {
        system = nullptr;
        registryResetForTesting();
        TempFilesTest::TearDown();
    }

    std::filesystem::path home() { return folder / "home"; }
    std::filesystem::path temporaryFolder() { return folder / "tmp" / ("parlavo-" + std::to_string(::geteuid())); }
    static std::string textOf(IURI* uri) {
        if (!uri) return "(null)";
        String text;
        return uri->toString(text).toUTF8();
    }
    // The "file" URI text of a path.
    static std::string fileURI(const std::filesystem::path& path, bool folder = false) {
        String text;
        return createURIFromComponents(String("file"), String::fromUTF8(path.string() + (folder ? "/" : "")), String(),
                                       String(null), String(null), String(null), String(null))
            ->toString(text)
            .toUTF8();
    }

    plv::test::EnvironmentScope environment;
    P<win32::CSystem> system;
};

}  // namespace vexa::test
