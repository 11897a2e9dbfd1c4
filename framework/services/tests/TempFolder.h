// A folder of real files for the tests that read and write by URI.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/services/URI.h"

namespace vexa::test {

// Owns one folder under the system temp directory for the life of the object; copying is deleted
// so that no two objects remove the same folder.
class CTempFolder {
public:
    explicit CTempFolder(const std::string& name)
        : folder(std::filesystem::temp_directory_path() / ("plv-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~CTempFolder() { std::filesystem::remove_all(folder); }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    std::filesystem::path at(const std::string& name) const { return folder / name; }
    P<IURI> uriOf(const std::string& name) const {
        return createURIFromComponents(String("file"), String::fromUTF8(at(name).string()), String(), String(null),
                                       String(null), String(null), String(null));
    }
    void put(const std::string& name, const std::string& content) const {
        std::ofstream(at(name), std::ios::binary) << content;
    }
    std::string contentOf(const std::string& name) const {
        std::ifstream in(at(name), std::ios::binary);
        // A file that cannot be opened gives an empty string rather than an error.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path folder;
};

}  // namespace vexa::test
