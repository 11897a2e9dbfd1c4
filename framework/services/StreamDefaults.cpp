// The copy loops that every input and output stream shares.
#include <memory>

#include "framework/core/Errors.h"
#include "framework/core/Thread.h"
#include "framework/services/Stream.h"
#include "framework/services/StreamManager.h"

namespace vexa {

namespace {

// A source that keeps answering "nothing yet" without ever reaching its end
// would hold a copy forever; after this many empty reads in a row, each
// followed by a pause of a millisecond, the copy gives up as if the source
// had failed.
constexpr int32_t maxEmptyReadsInARow = 30000;

[[noreturn]] void throwReadError() {
    throw CException(String("Input stream read error"), String());
}

void copyBlocks(IInStream& source, IOutStream& target, uint8_t* buffer, int32_t bufferSize, IAbortCheck* abort,
                const char* method) {
    if (bufferSize < 1) throw CInvalidArgError(String("bufferSize"), String(method));
    std::unique_ptr<uint8_t[]> owned;
    if (!buffer) {
        owned.reset(new uint8_t[size_t(bufferSize)]);
        buffer = owned.get();
    }
    while (!source.isEnd()) {
        if (abort && abort->shouldAbort()) return;
        int32_t n = readForCopy(source, buffer, bufferSize, abort);
        if (n == 0) return;
        target.write(buffer, n);
    }
}

}  // namespace

int32_t readForCopy(IInStream& source, uint8_t* buffer, int32_t count, IAbortCheck* abort) {
    P<IThreadManager> threads;
    for (int32_t emptyReads = 0;;) {
        int32_t n = source.read(buffer, count);
        if (n < 0) throwReadError();
        if (n > 0) return n;
        if (source.isEnd() || (abort && abort->shouldAbort())) return 0;
        if (++emptyReads >= maxEmptyReadsInARow) throwReadError();
        if (!threads) threads = get<IThreadManager>();
        threads->yield(true);
    }
}

void IInStream::copyTo(IOutStream* target, uint8_t* buffer, int32_t bufferSize, IAbortCheck* abort) {
    if (!target) throw CInvalidArgError(String("target"), String("IInStream::copyTo"));
    copyBlocks(*this, *target, buffer, bufferSize, abort, "IInStream::copyTo");
}

void IOutStream::writeFrom(IInStream* source, uint8_t* buffer, int32_t bufferSize, IAbortCheck* abort) {
    if (!source) throw CInvalidArgError(String("source"), String("IOutStream::writeFrom"));
    copyBlocks(*source, *this, buffer, bufferSize, abort, "IOutStream::writeFrom");
}

}  // namespace vexa
