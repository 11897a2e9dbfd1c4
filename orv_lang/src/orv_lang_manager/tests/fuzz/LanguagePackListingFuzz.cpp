// Arbitrary bytes as the one pack of a language folder, listed as the
// language manager lists packs: a damaged pack is left out of the list,
// a readable one is described; nothing else may happen.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/core/Exception.h"
#include "framework/services/URI.h"
#include "orv_lang/src/orv_lang_manager/LanguagePack.h"
#include "testsupport/FuzzTarget.h"

namespace {

// One folder per process, its pack written anew for every input.
const std::filesystem::path& packFolder() {
    static const struct Holder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("plv-fuzz-listing-" + std::to_string(::getpid()));
        Holder() { std::filesystem::create_directories(path); }
        ~Holder() { std::filesystem::remove_all(path); }
    } holder;
    return holder.path;
}

}  // namespace

PLV_FUZZ_TARGET(LanguagePackListing) {
    {
        std::ofstream out(packFolder() / "app-de-DE.orvlang", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    vexa::P<vexa::IURI> folder =
        vexa::createURIFromComponents(vexa::String("file"), vexa::String::fromUTF8(packFolder().string() + "/"),
                                      vexa::String(), vexa::String(vexa::null), vexa::String(vexa::null),
                                      vexa::String(vexa::null), vexa::String(vexa::null));
    try {
        vexa::P<orv_lang::CLanguagePack> pack = orv_lang::createLanguagePack(folder.get(), vexa::String("app"));
        for (int32_t i = 0, n = pack->getLanguageFileCount(); i < n; ++i) {
            vexa::P<orv_lang::CLanguageFile> file = pack->getLanguageFile(i);
            (void)file->getLanguage().toString();
            (void)file->getAuthor();
            (void)file->getComment();
            (void)file->getPackLanguageName();
        }
    } catch (const vexa::CException&) {
    }
}
