// Writing chunked data: chunks from serialisable objects, and nested chunks
// whose size is filled in when their writer closes.
#pragma once

#include <cstdint>

#include "framework/services/ChunkId.h"
#include "framework/services/DataStream.h"

namespace vexa {

// The stream must be resettable: sizes are written into their place once the
// payload is known, so the data goes out in one pass without buffering.
class CChunkWriter : public CObject {
public:
    // A writer without a header over the whole stream.
    CChunkWriter(IOutStream* stream, bool size32);
    // A nested chunk: writes the id and a size placeholder at once.
    CChunkWriter(CChunkId* id, IOutStream* stream, bool size32);
    // A writer destroyed while its sub-writer is still open closes both.
    ~CChunkWriter() override;

    // A writer for a nested chunk inside this one. Raises CException when
    // this writer is closed or the sub-writer handed out before is still open.
    P<CChunkWriter> openSubChunkWriter(CChunkId* id);
    // One complete chunk whose payload is what the object writes of itself
    // (nothing for a null object).
    void writeChunk(CChunkId* id, ISerializable* object);
    // Closes the sub-writer, then writes this chunk's size; the stream then
    // stands at the end of the chunk. A second close does nothing.
    void close();
    bool isOpen() const { return open; }

private:
    void checkOpen() const;
    void writeSize(IStreamMarker* at, int64_t payloadStart);

    bool open = true;
    bool size32;
    int64_t payloadStart = 0;
    P<IStreamMarker> sizeMarker;
    P<CChunkWriter> subWriter;
    P<IResetableOutStream> target;
    P<IDataOutStream> stream;
};

P<CChunkWriter> createChunkWriter(CChunkId* id, IOutStream* stream, bool size32);

}  // namespace vexa
