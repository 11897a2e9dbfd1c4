// A Kivra file over any bytes: the first byte says whether the rest is cut
// into an index and the language file. A damaged file may raise the load
// error; nothing else may happen, and whatever was read must be usable.
#include <string>

#include "formats/core/ProjectExceptions.h"
#include "formats/kivra/KivraProject.h"
#include "formats/marbolt/LanguageTextFiles.h"
#include "framework/core/Create.h"
#include "testsupport/FuzzTarget.h"

PLV_FUZZ_TARGET(Kivra) {
    using namespace plv::formats;
    if (size == 0 || size > (1 << 20)) return;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool withIndex = data[0] % 2;
    const std::string index = withIndex ? rest.substr(0, rest.size() / 2) : std::string();
    const std::string own = withIndex ? rest.substr(rest.size() / 2) : rest;
    vexa::P<vexa::IURI> uri = uriOfLocalPath(u"/nowhere/de-DE.kivra");
    vexa::P<vexa::IURI> indexUri = uriOfLocalPath(u"/nowhere/index.txt");
    auto project = vexa::makeObject<kivra::CKivraProject>();
    try {
        project->read(uri.get(), own, indexUri.get(), withIndex ? &index : nullptr);
    } catch (const plv::core::CExceptionErrorLoadingFile&) {
        if (project->getTranslationCount() != 0) __builtin_trap();
        return;
    }
    for (int32_t i = 0; i < project->getTranslationCount(); ++i) project->getTranslationAt(i)->getPlaceholders();
    project->clone();
}
