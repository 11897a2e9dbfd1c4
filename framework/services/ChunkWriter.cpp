#include "framework/services/ChunkWriter.h"

#include "framework/core/Errors.h"
#include "framework/services/DataOutStream.h"
#include "framework/services/URI.h"

namespace vexa {

namespace {

P<IResetableOutStream> resetableTarget(IOutStream* out) {
    P<IResetableOutStream> target = interfaceCast<IResetableOutStream>(out);
    if (!target) throw CInvalidArgError(String("stream"), String("vexa::CChunkWriter::CChunkWriter"));
    return target;
}

}  // namespace

CChunkWriter::CChunkWriter(IOutStream* out, bool size32)
    : size32(size32), target(resetableTarget(out)), stream(createDataOutStream(out)) {
    payloadStart = stream->position();
}

CChunkWriter::CChunkWriter(CChunkId* id, IOutStream* out, bool size32)
    : size32(size32), target(resetableTarget(out)), stream(createDataOutStream(out)) {
    stream->writeUInt32(id ? id->getValue() : 0);
    sizeMarker = target->createMarker();
    if (size32)
        stream->writeUInt32(0);
    else
        stream->writeUInt64(0);
    payloadStart = stream->position();
}

CChunkWriter::~CChunkWriter() {
    if (subWriter && subWriter->isOpen()) {
        // Nothing can be raised from here; the size stays as far as it got.
        try {
            close();
        } catch (const std::exception&) {
        }
    }
}

void CChunkWriter::checkOpen() const {
    if (!open) throw CException(String("CChunkWriter already closed"), String());
}

P<CChunkWriter> CChunkWriter::openSubChunkWriter(CChunkId* id) {
    checkOpen();
    if (subWriter && subWriter->isOpen())
        throw CException(String("You already called (and closed) a SubChunkWriter."), String());
    subWriter = createChunkWriter(id, target.get(), size32);
    return subWriter;
}

void CChunkWriter::writeSize(IStreamMarker* at, int64_t start) {
    int64_t size = stream->position() - start;
    // A 32-bit size field cannot hold more; cutting the size would make the
    // chunk swallow or lose the bytes around it.
    if (size32 && size > int64_t(UINT32_MAX))
        throw CException(String("Chunk too large for a 32-bit size field"), String());
    P<IStreamMarker> end = target->createMarker();
    target->reset(at);
    if (size32)
        stream->writeUInt32(uint32_t(size));
    else
        stream->writeUInt64(uint64_t(size));
    target->reset(end.get());
}

void CChunkWriter::writeChunk(CChunkId* id, ISerializable* object) {
    checkOpen();
    stream->writeUInt32(id ? id->getValue() : 0);
    P<IStreamMarker> size = target->createMarker();
    if (size32)
        stream->writeUInt32(0);
    else
        stream->writeUInt64(0);
    int64_t start = stream->position();
    if (object) object->serialize(*stream);
    writeSize(size.get(), start);
}

void CChunkWriter::close() {
    // Closing again would measure from wherever the parent has written to
    // since, and overwrite the right size with a wrong one.
    if (!open) return;
    open = false;
    if (subWriter) {
        subWriter->close();
        subWriter = nullptr;
    }
    if (sizeMarker) writeSize(sizeMarker.get(), payloadStart);
}

P<CChunkWriter> createChunkWriter(CChunkId* id, IOutStream* stream, bool size32) {
    return makeObject<CChunkWriter>(id, stream, size32);
}

}  // namespace vexa
