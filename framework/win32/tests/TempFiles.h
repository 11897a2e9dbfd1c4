// A temporary folder of real files for the tests of the file layer; the
// desktop's recycle bin is moved into it for the test's lifetime.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/services/URI.h"

namespace vexa::test {

class TempFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("plv-files-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        const char* previous = std::getenv("XDG_DATA_HOME");
        hadDataHome = previous != nullptr;
        savedDataHome = previous ? previous : "";
        ::setenv("XDG_DATA_HOME", (folder / "share").c_str(), 1);
    }
    void TearDown() override {
        if (hadDataHome)
            ::setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(folder);
    }

    // Where the test's files live; "" is the folder itself.
    std::filesystem::path at(const std::string& name) { return folder / "data" / name; }
    std::filesystem::path trash() { return folder / "share" / "Trash"; }
    P<IURI> uriOf(const std::string& name) {
        return createURIFromComponents(String("file"), String::fromUTF8(at(name).string()), String(), String(null),
                                       String(null), String(null), String(null));
    }
    void put(const std::string& name, const std::string& content) {
        std::filesystem::create_directories(at(name).parent_path());
        std::ofstream(at(name), std::ios::binary) << content;
    }
    std::string contentOf(const std::string& name) {
        std::ifstream in(at(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder;

private:
    std::string savedDataHome;
    bool hadDataHome = false;
};

}  // namespace vexa::test
