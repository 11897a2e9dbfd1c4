#include "framework/services/ChunkReader.h"

#include "framework/core/Errors.h"
#include "framework/services/DataInStream.h"
#include "framework/services/PartStream.h"
#include "framework/services/URI.h"

namespace vexa {

CChunkReader::CChunkReader(IInStream* in, bool size32) : size32(size32) {
    source = interfaceCast<IResetableInStream>(in);
    if (!source) throw CInvalidArgError(String("stream"), String("vexa::CChunkReader::CChunkReader"));
    stream = createDataInStream(in);
    startMarker = source->createMarker();
}

CChunkReader::~CChunkReader() {
    if (subReader && subReader->isOpen()) close();
}

bool CChunkReader::failSearch() {
    currentId = nullptr;
    currentSize = 0;
    payloadMarker = nullptr;
    exhausted = true;
    return false;
}

bool CChunkReader::findChunk(CChunkId* wanted) {
    const int64_t headerSize = size32 ? 8 : 12;
    for (;;) {
        if (!open || exhausted) return false;
        if (payloadMarker) {
            source->reset(payloadMarker.get());
            payloadMarker = nullptr;
        }
        int64_t total = source->size();
        if (source->position() >= total) return false;
        // The size was checked against the data when it was read, so the
        // skip cannot run past the end.
        if (currentSize != 0) source->skipExact(int64_t(currentSize));
        // A header that exactly fills the rest is a last chunk with an empty
        // payload; it is found like any other.
        if (total - source->position() < headerSize) return failSearch();
        P<CChunkId> id = createChunkId();
        currentId = id;
        if (!id->deserialize(*stream)) return failSearch();
        uint64_t claimed = size32 ? stream->readUInt32() : stream->readUInt64();
        int64_t left = total - source->position();
        if (claimed > uint64_t(left)) {
            failSearch();
            throwChunkTooLarge(id->getValue(), claimed, left, source->uri().get());
        }
        currentSize = claimed;
        payloadMarker = source->createMarker();
        if (id->equal(wanted)) return true;
    }
}

bool CChunkReader::nextChunk(CChunkId* wanted) {
    if (!open) return false;
    source->reset(startMarker.get());
    currentSize = 0;
    currentId = nullptr;
    payloadMarker = nullptr;
    exhausted = false;
    return findChunk(wanted);
}

P<IDataInStream> CChunkReader::getChunkStream() {
    if (!open || !currentId || currentSize == 0 || !payloadMarker) return nullptr;
    // Always from the payload's start: a stream asked for after part of the
    // payload was read must still end where the chunk ends.
    source->reset(payloadMarker.get());
    return createDataInStream(createPartInStream(source.get(), source->position(), int64_t(currentSize)).get());
}

P<CChunkReader> CChunkReader::openSubReader() {
    if (subReader && subReader->isOpen())
        throw CException(String("Please close the last sub-reader before you want to use a new one."), String());
    if (!open || !currentId || currentSize == 0 || !payloadMarker) return nullptr;
    source->reset(payloadMarker.get());
    P<IResetableInStream> part = createResetablePartInStream(source.get(), source->position(), int64_t(currentSize));
    subReader = createChunkReader(part.get(), size32);
    return subReader;
}

void CChunkReader::close() {
    open = false;
    if (subReader) {
        subReader->close();
        subReader = nullptr;
    }
    currentId = nullptr;
    currentSize = 0;
    payloadMarker = nullptr;
}

P<CChunkReader> createChunkReader(IInStream* stream, bool size32) {
    return makeObject<CChunkReader>(stream, size32);
}

}  // namespace vexa
