// A Marbolt file over any bytes: the first byte says whether the rest is cut
// into an English file and the file itself. A damaged file may raise the
// load error; nothing else may happen, and whatever was read must be usable.
#include <string>

#include "formats/core/ProjectExceptions.h"
#include "formats/marbolt/LanguageTextFiles.h"
#include "formats/marbolt/MarboltProject.h"
#include "framework/core/Create.h"
#include "testsupport/FuzzTarget.h"

PLV_FUZZ_TARGET(Marbolt) {
    using namespace plv::formats;
    if (size == 0 || size > (1 << 20)) return;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool withEnglish = data[0] % 2;
    const std::string english = withEnglish ? rest.substr(0, rest.size() / 2) : std::string();
    const std::string own = withEnglish ? rest.substr(rest.size() / 2) : rest;
    vexa::P<vexa::IURI> uri = uriOfLocalPath(u"/nowhere/app-de-DE.marbolt");
    vexa::P<vexa::IURI> englishUri = uriOfLocalPath(u"/nowhere/app-en-US.marbolt");
    auto project = vexa::makeObject<marbolt::CMarboltProject>();
    try {
        project->read(uri.get(), own, englishUri.get(), withEnglish ? &english : nullptr);
    } catch (const plv::core::CExceptionErrorLoadingFile&) {
        if (project->getTranslationCount() != 0) __builtin_trap();
        return;
    }
    for (int32_t i = 0; i < project->getTranslationCount(); ++i) {
        auto translation = project->getTranslationAt(i);
        translation->getPlaceholders();
        if (translation->getId().empty()) __builtin_trap();
    }
    project->clone();
}
