// A dictionary folder of the test's own with Debian's German dictionary in
// it, loaded into the test's spell-check manager, and the registry moved
// into a folder of the test's own.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include <wx/filename.h>

#include "core/SpellCheckManager.h"
#include "framework/core/Create.h"
#include "wxutil/src/wxutil/tests/RegistryTestFolder.h"

namespace plv::test {

class GermanSpelling {
public:
    static bool available() { return std::filesystem::exists("/usr/share/hunspell/de_DE.dic"); }

    GermanSpelling() {
        folder = std::filesystem::temp_directory_path() / ("plv-spelling-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const char* extension : {".dic", ".aff"})
            std::filesystem::copy_file(std::string("/usr/share/hunspell/de_DE") + extension,
                                       folder / (std::string("de_DE") + extension));
        vexa::get<core::CSpellCheckManager>()->loadDictionaries(
            wxFileName::DirName(wxString::FromUTF8(folder.native())));
    }
    ~GermanSpelling() { std::filesystem::remove_all(folder); }
    GermanSpelling(const GermanSpelling&) = delete;
    GermanSpelling& operator=(const GermanSpelling&) = delete;

    static orv_lang::CLanguageID german() { return orv_lang::CLanguageID(vexa::String("de-DE"), orv_lang::ByLanguageTag); }

    wxutil::test::RegistryTestFolder registry;
    std::filesystem::path folder;
};

}  // namespace plv::test
