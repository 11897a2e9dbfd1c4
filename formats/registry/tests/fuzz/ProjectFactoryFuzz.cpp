// The project factory over any file: the first byte picks the extension
// (and with it the format that reads the file), the rest is the file. It
// opens, or ends with the framework's error; what opens can be walked.
#include <fstream>
#include <string>

#include "formats/core/ProjectFactory.h"
#include "formats/registry/FormatRegistration.h"
#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/tests/TempFolder.h"
#include "testsupport/FuzzTarget.h"

PLV_FUZZ_TARGET(ProjectFactory) {
    if (size == 0 || size > (1 << 20)) return;
    static const char* const extensions[] = {".orvlang", ".pvproj", ".ORVLANG", ".txt"};
    const std::string name = std::string("input") + extensions[data[0] % 4];

    vexa::CPrivateObjFactoryScope scope;
    plv::formats::registerFormats();
    vexa::test::CTempFolder folder{"project-factory-fuzz"};
    folder.put(name, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    try {
        vexa::P<plv::core::IProject> project = vexa::get<plv::core::CProjectFactory>()->openProject(folder.uriOf(name));
        if (!project) __builtin_trap();
        for (int32_t i = 0; i < project->getTranslationCount(); ++i) {
            vexa::P<plv::core::ITranslation> entry = project->getTranslationAt(i);
            entry->getId();
            entry->getDefaultText();
            entry->getTranslation();
            entry->getPlaceholders();
        }
    } catch (const vexa::CException&) {
        // A file the formats refuse; the message is what the user sees.
    }
}
