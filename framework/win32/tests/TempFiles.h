// A temporary folder of real files for the tests of the file layer; the
// desktop's recycle bin and the registry hives are moved into it for the
// test's lifetime.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/services/URI.h"

namespace vexa::test {

// SetUp must run before any helper, since folder is empty until then. TearDown puts back every
// redirected environment variable and then deletes the whole folder, so files a test leaves behind
// never reach the next one.
class TempFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process id, so test processes running side by side get
        // separate folders. remove_all first clears whatever an earlier run with the same id left
        // there.
        folder = std::filesystem::temp_directory_path() / ("plv-files-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        redirect("XDG_DATA_HOME", folder / "share");
        redirect("PARLAVO_REGISTRY_USER", folder / "registry" / "user");
        redirect("PARLAVO_REGISTRY_MACHINE", folder / "registry" / "machine");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::filesystem::remove_all(folder);
    }

    // Where the test's files live; "" is the folder itself.
    std::filesystem::path at(const std::string& name) { return folder / "data" / name; }
    std::filesystem::path trash() { return folder / "share" / "Trash"; }
    P<IURI> uriOf(const std::string& name) {
        return createURIFromComponents(String("file"), String::fromUTF8(at(name).string()), String(), String(null),
                                       String(null), String(null), String(null));
    }
    // Parent folders are created so that nested names such as "a/b.txt" work. An existing file is
    // overwritten, and binary mode writes the bytes exactly as given.
    void put(const std::string& name, const std::string& content) {
        std::filesystem::create_directories(at(name).parent_path());
        std::ofstream(at(name), std::ios::binary) << content;
    }
    // A missing file gives an empty string, because the failed stream yields an empty range.
    std::string contentOf(const std::string& name) {
        std::ifstream in(at(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder;

private:
    void redirect(const std::string& name, const std::filesystem::path& to) {
        const char* previous = std::getenv(name.c_str());
        // An unset variable is saved as nullopt, so TearDown can tell it from one set to an empty
        // value and unset it again.
        saved.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
        ::setenv(name.c_str(), to.c_str(), 1);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace vexa::test
