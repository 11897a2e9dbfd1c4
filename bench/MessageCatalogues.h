// Real German user-interface texts for the benchmarks: the translations of
// the system's message catalogues (/usr/share/locale/de/LC_MESSAGES/*.mo),
// each with its English original.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "framework/core/String.h"

namespace plv::bench {

struct CatalogueText {
    std::u16string original, translation;
};

inline uint32_t catalogueWord(const std::string& data, uint64_t at) {
    uint32_t value = 0;
    if (at + 4 <= data.size()) std::memcpy(&value, data.data() + at, 4);
    return value;
}

// The first text of a catalogue string (plural forms follow after a NUL);
// line breaks become blanks so that one text is one line for the command-line
// tools the benchmarks compare with.
inline std::string catalogueString(const std::string& data, uint32_t length, uint32_t offset) {
    if (offset > data.size() || length > data.size() - offset) return {};
    std::string text = data.substr(offset, length);
    text = text.substr(0, text.find('\0'));
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Every text pair of every catalogue, in file-name order; empty when there
// are no catalogues.
inline std::vector<CatalogueText> germanCatalogueTexts() {
    std::vector<CatalogueText> texts;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator("/usr/share/locale/de/LC_MESSAGES", error))
        if (item.path().extension() == ".mo") files.push_back(item.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (catalogueWord(data, 0) != 0x950412de) continue;
        const uint32_t count = catalogueWord(data, 8);
        const uint64_t originals = catalogueWord(data, 12), translations = catalogueWord(data, 16);
        for (uint64_t i = 0; i < count && originals + 8 * i + 8 <= data.size() &&
                             translations + 8 * i + 8 <= data.size();
             ++i) {
            const std::string original = catalogueString(data, catalogueWord(data, originals + 8 * i),
                                                         catalogueWord(data, originals + 8 * i + 4));
            const std::string translation = catalogueString(data, catalogueWord(data, translations + 8 * i),
                                                            catalogueWord(data, translations + 8 * i + 4));
            // The catalogue's header has no original; it is no entry.
            if (original.empty() || translation.empty()) continue;
            texts.push_back(
                {vexa::String::fromUTF8(original).toU16(), vexa::String::fromUTF8(translation).toU16()});
        }
    }
    return texts;
}

// A folder of the benchmark's own, named after it, holding a copy of the
// German hunspell dictionary in "dictionary" and the registry stand-in's
// settings; empty when the machine has no German dictionary.
inline std::filesystem::path germanDictionaryFolder(const std::string& name) {
    namespace fs = std::filesystem;
    if (!fs::exists("/usr/share/hunspell/de_DE.dic")) return {};
    const fs::path folder = fs::temp_directory_path() / ("plv-" + name + "-" + std::to_string(::getpid()));
    fs::create_directories(folder / "dictionary");
    for (const char* extension : {".dic", ".aff"})
        fs::copy_file(fs::path("/usr/share/hunspell/de_DE") += extension,
                      folder / "dictionary" / (std::string("de_DE") + extension), fs::copy_options::overwrite_existing);
    ::setenv("PARLAVO_REGISTRY_USER", (folder / "user").c_str(), 0);
    ::setenv("PARLAVO_REGISTRY_MACHINE", (folder / "machine").c_str(), 0);
    return folder;
}

}  // namespace plv::bench
