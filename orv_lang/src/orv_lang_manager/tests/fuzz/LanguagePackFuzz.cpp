// Loads arbitrary bytes as a UI language pack, header and texts, through a
// file as the language manager does. Damaged packs may raise the framework's
// errors; nothing else may happen.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/core/Exception.h"
#include "orv_lang/src/orv_lang_manager/ResourceFileReader.h"
#include "testsupport/FuzzTarget.h"

namespace {

// One file per process, written anew for every input.
const std::filesystem::path& packPath() {
    static const struct Holder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("plv-fuzz-pack-" + std::to_string(::getpid()) + ".orvlang");
        ~Holder() { std::filesystem::remove(path); }
    } holder;
    return holder.path;
}

}  // namespace

PLV_FUZZ_TARGET(LanguagePack) {
    {
        std::ofstream out(packPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    vexa::String path = vexa::String::fromUTF8(packPath().string());
    try {
        orv_lang::CResourceFileReader reader;
        reader.loadHeader(path);
        reader.load(path);
        size_t units = 0;
        for (const orv_lang::CStringTable::Entry& entry : reader.getStrings())
            units += size_t(entry.key->length()) + size_t(entry.text->length());
        (void)units;
        (void)reader.getAuthor();
    } catch (const vexa::CException&) {
    }
}
