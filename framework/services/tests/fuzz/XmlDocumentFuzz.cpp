// Arbitrary bytes as an XML file; whatever loads and saves must load and save
// again. Damaged files may raise the framework's errors; nothing else may
// happen.
#include <string>

#include "framework/core/Exception.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/XmlDocument.h"
#include "testsupport/FuzzTarget.h"

namespace {

using namespace vexa;

std::string saved(CXmlDocument* document) {
    P<CMemoryIOStream> out = createMemoryIOStream();
    document->save(out.get());
    P<IMemoryBlock> block = out->getMemoryBlock();
    return std::string(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize()));
}

P<CXmlDocument> loaded(const void* data, size_t size) {
    P<CXmlDocument> document = makeObject<CXmlDocument>(String("utf-8"), String("1.0"));
    P<CMemoryIOStream> in = createMemoryIOStream(createMemoryBlock(int32_t(size), data).get());
    document->load(in.get());
    return document;
}

}  // namespace

PLV_FUZZ_TARGET(XmlDocument) {
    std::string first;
    try {
        first = saved(loaded(data, size).get());
    } catch (const CException&) {
        return;
    }
    // What the program writes it must be able to read and write again.
    try {
        saved(loaded(first.data(), first.size()).get());
    } catch (const CException&) {
        __builtin_trap();
    }
}
