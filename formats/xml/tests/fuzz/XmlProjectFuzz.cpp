// Reads arbitrary bytes as an XML language file, walks its entries and writes
// it again. A damaged file raises the load error; nothing else may happen.
#include "formats/core/ProjectExceptions.h"
#include "formats/xml/XmlProject.h"
#include "framework/core/Exception.h"
#include "framework/services/MemoryStream.h"
#include "testsupport/FuzzTarget.h"

PLV_FUZZ_TARGET(XmlProject) {
    vexa::P<vexa::CMemoryIOStream> in = vexa::createMemoryIOStream(vexa::createMemoryBlock(int32_t(size), data).get());
    vexa::P<plv::core::IProject> project = plv::formats::xml::newXmlProject();
    try {
        project->loadFromStream(in.get());
    } catch (const plv::core::CProjectExceptionErrorLoadingFromStream&) {
        return;
    }
    for (int32_t i = 0; i < project->getTranslationCount(); ++i) {
        vexa::P<plv::core::ITranslation> entry = project->getTranslationAt(i);
        entry->setTranslation(entry->getTranslation() + u"x");
    }
    vexa::P<vexa::CMemoryIOStream> out = vexa::createMemoryIOStream();
    try {
        project->saveToStream(out.get());
    } catch (const vexa::CException&) {
        // A character the declared encoding cannot hold is refused, not written.
    }
}
