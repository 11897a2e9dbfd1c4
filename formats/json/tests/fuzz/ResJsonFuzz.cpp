// The resource JSON format over any file. A file that loads must save and
// read back as the same entries; one that does not must raise the
// framework's error.
#include <string>
#include <vector>

#include "formats/json/ResJsonFileProject.h"
#include "framework/core/Exception.h"
#include "framework/services/tests/TempFolder.h"
#include "testsupport/FuzzTarget.h"

namespace {

std::vector<std::u16string> describe(plv::core::IProject& project) {
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < project.getTranslationCount(); ++i) {
        auto entry = project.getTranslationAt(i);
        out.push_back(entry->getId());
        out.push_back(entry->getTranslation());
        out.push_back(entry->getComment());
    }
    return out;
}

}  // namespace

PLV_FUZZ_TARGET(ResJson) {
    if (size > (1 << 20)) return;
    vexa::CPrivateObjFactoryScope scope;
    vexa::test::CTempFolder folder("resjson-fuzz");
    folder.put("Fuzz de-de.resjson", std::string(reinterpret_cast<const char*>(data), size));
    auto project = plv::formats::resjson::newResJsonFileProject();
    try {
        project->loadFromFile(folder.uriOf("Fuzz de-de.resjson"));
    } catch (const vexa::CException&) {
        return;
    }
    project->saveToFile(folder.uriOf("Fuzz de-de.resjson"));
    auto back = plv::formats::resjson::newResJsonFileProject();
    back->loadFromFile(folder.uriOf("Fuzz de-de.resjson"));
    if (describe(*back) != describe(*project)) __builtin_trap();
}
