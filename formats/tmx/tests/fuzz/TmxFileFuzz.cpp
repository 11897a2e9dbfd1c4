// Reads arbitrary bytes as a TMX document and prints what was read. A damaged
// file may raise the framework's errors; nothing else may happen.
#include "formats/tmx/TmxFile.h"
#include "framework/core/Exception.h"
#include "framework/services/MemoryStream.h"
#include "testsupport/FuzzTarget.h"

PLV_FUZZ_TARGET(TmxFile) {
    vexa::P<vexa::CMemoryIOStream> in = vexa::createMemoryIOStream(vexa::createMemoryBlock(int32_t(size), data).get());
    vexa::P<plv::formats::tmx::CTmxFile> document = plv::formats::tmx::newTmxFile();
    try {
        document->read(in.get());
    } catch (const vexa::CException&) {
        return;
    }
    document->collectLanguages();
    vexa::P<vexa::CMemoryIOStream> out = vexa::createMemoryIOStream();
    document->write(out.get());
}
