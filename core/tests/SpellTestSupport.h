// Shared pieces of the spelling tests: a temporary folder of the test's own,
// copies of Debian's dictionaries, and zip packages built on the spot.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/CharEncoding.h"

namespace plv::test {

namespace fs = std::filesystem;

// The locale continuous integration runs in, for the life of the object:
// nothing here may depend on the process locale.
class ClassicLocale {
public:
    ClassicLocale() : saved(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "C"); }
    ~ClassicLocale() { std::setlocale(LC_ALL, saved.c_str()); }
    ClassicLocale(const ClassicLocale&) = delete;
    ClassicLocale& operator=(const ClassicLocale&) = delete;

private:
    std::string saved;
};

inline const fs::path kSystemDictionaries = "/usr/share/hunspell";

inline std::u16string u16(const fs::path& path) {
    return vexa::utf8ToWideStdString(path.native());
}

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A fresh folder below the temporary folder, removed with the object. Its
// name holds non-ASCII letters, so that every path the code builds is tested
// against a locale that cannot spell them.
class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        path = fs::temp_directory_path() /
               ("plv-" + name + "-" + std::to_string(::getpid()) + "-W\xC3\xB6rterb\xC3\xBC" "cher");
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    fs::path operator/(const std::string& name) const { return path / name; }
    // The names of the files in the folder, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path path;
};

// Copies a dictionary of the system ("de_DE", "en_US") under another name.
inline void copyDictionary(const std::string& language, const fs::path& folder, const std::string& as,
                           bool withAffix = true) {
    fs::copy_file(kSystemDictionaries / (language + ".dic"), folder / (as + ".dic"),
                  fs::copy_options::overwrite_existing);
    if (withAffix)
        fs::copy_file(kSystemDictionaries / (language + ".aff"), folder / (as + ".aff"),
                      fs::copy_options::overwrite_existing);
}

inline bool haveSystemDictionaries() {
    return fs::exists(kSystemDictionaries / "de_DE.dic") && fs::exists(kSystemDictionaries / "en_US.dic");
}

// Writes a zip archive of (entry name, content) pairs, in that order.
inline void writeZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 1),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, content.data(), unsigned(content.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

}  // namespace plv::test
