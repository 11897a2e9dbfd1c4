// A CSV export over any bytes. A damaged file may raise the load error;
// nothing else may happen, and whatever was read must be usable.
#include <string>

#include "formats/core/ProjectExceptions.h"
#include "formats/csv/CsvProject.h"
#include "formats/marbolt/LanguageTextFiles.h"
#include "framework/core/Create.h"
#include "testsupport/FuzzTarget.h"

PLV_FUZZ_TARGET(Csv) {
    using namespace plv::formats;
    if (size > (1 << 20)) return;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    vexa::P<vexa::IURI> uri = uriOfLocalPath(u"/nowhere/export.csv");
    auto project = vexa::makeObject<csvfile::CCsvPassoloFileProject>();
    try {
        project->read(uri.get(), bytes);
    } catch (const plv::core::CExceptionErrorLoadingFile&) {
        if (project->getTranslationCount() != 0) __builtin_trap();
        return;
    }
    for (int32_t i = 0; i < project->getTranslationCount(); ++i) project->getTranslationAt(i)->getId();
    project->clone();
}
