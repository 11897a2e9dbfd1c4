// Reads arbitrary bytes as a project file and writes what was read. A damaged
// file may raise the framework's errors; nothing else may happen. No language
// format is registered, so no location a file names can be opened.
#include "formats/pvproj/PVProject.h"
#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/MemoryStream.h"
#include "testsupport/FuzzTarget.h"

PLV_FUZZ_TARGET(PVProjFile) {
    vexa::CPrivateObjFactoryScope scope;
    vexa::P<vexa::CMemoryIOStream> in = vexa::createMemoryIOStream(vexa::createMemoryBlock(int32_t(size), data).get());
    vexa::P<plv::formats::pvproj::CPVProject> project = plv::formats::pvproj::newPVProject();
    try {
        project->loadFromStream(in);
    } catch (const vexa::CException&) {
        return;
    }
    project->getTranslationCount();
    project->saveToStream(vexa::createMemoryIOStream());
}
