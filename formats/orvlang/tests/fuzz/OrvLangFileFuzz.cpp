// Reads arbitrary bytes as a language file and writes what was read. A
// damaged file may raise the framework's errors; nothing else may happen,
// and whatever could be read must be writable again.
#include <string>

#include "formats/orvlang/OrvLangFormat.h"
#include "framework/core/Exception.h"
#include "framework/services/MemoryStream.h"
#include "testsupport/FuzzTarget.h"

PLV_FUZZ_TARGET(OrvLangFile) {
    vexa::P<vexa::CMemoryIOStream> in = vexa::createMemoryIOStream(vexa::createMemoryBlock(int32_t(size), data).get());
    vexa::P<parlavo::format::IFormat> document = parlavo::format::orvlang::newOrvLangFormat();
    try {
        document->readFromStream(in.get());
    } catch (const vexa::CException&) {
        return;
    }
    vexa::P<vexa::CMemoryIOStream> out = vexa::createMemoryIOStream();
    document->writeToStream(out.get());
}
