// Arbitrary bytes as a serialised memory block: what reads back must write
// the very bytes it was read from. A damaged length may raise the
// framework's errors; nothing else may happen.
#include <cstring>

#include "framework/core/Exception.h"
#include "framework/services/DataInStream.h"
#include "framework/services/DataOutStream.h"
#include "framework/services/MemoryBlock.h"
#include "framework/services/MemoryStream.h"
#include "testsupport/FuzzTarget.h"

PLV_FUZZ_TARGET(MemoryBlock) {
    using namespace vexa;
    P<CMemoryIOStream> in = createMemoryIOStream(createMemoryBlock(int32_t(size), data).get());
    P<IMemoryBlock> block = createMemoryBlock(0);
    try {
        P<IDataInStream> reader = createDataInStream(in.get());
        if (!block->deserialize(*reader)) return;
    } catch (const CException&) {
        return;
    }
    P<CMemoryIOStream> out = createMemoryIOStream();
    P<IDataOutStream> writer = createDataOutStream(out.get());
    block->serialize(*writer);
    writer->flush();
    P<IMemoryBlock> written = out->getMemoryBlock();
    const size_t n = size_t(written->getSize());
    if (n > size || std::memcmp(written->getData(), data, n) != 0) __builtin_trap();
}
