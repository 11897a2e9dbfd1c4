// Reading chunked data: finds chunks by identifier and hands out their
// payloads as streams or as readers of nested chunks.
#pragma once

#include <cstdint>

#include "framework/services/ChunkId.h"
#include "framework/services/DataStream.h"

namespace vexa {

// The stream must be resettable: the reader returns to the start of its range
// and to the start of the current payload through markers. Its range is
// everything from the stream's position at construction to its end.
class CChunkReader : public CObject {
public:
    // size32 selects 32-bit payload sizes instead of 64-bit ones.
    CChunkReader(IInStream* stream, bool size32);
    ~CChunkReader() override;

    // The next chunk with this id after the current one. False at the end of
    // the data, and from then on until nextChunk. A chunk whose size runs
    // past the end of the data raises CStreamError: the data is damaged.
    bool findChunk(CChunkId* id);
    // The first chunk with this id in the reader's whole range, whatever was
    // read before.
    bool nextChunk(CChunkId* id);
    // The current payload from its start, as a stream that ends with the
    // payload; null when the reader is closed, no chunk is current or the
    // payload is empty.
    P<IDataInStream> getChunkStream();
    // A reader of the chunks inside the current payload, or null as above.
    // Raises CException while the sub-reader handed out before is still open.
    P<CChunkReader> openSubReader();
    // Closes the sub-reader too.
    void close();
    bool isOpen() const { return open; }

    P<CChunkId> getCurrentId() const { return currentId; }
    uint64_t getCurrentSize() const { return currentSize; }

private:
    bool failSearch();

    bool size32;
    bool open = true;
    // Set when a search ran out of data; only nextChunk searches again.
    bool exhausted = false;
    uint64_t currentSize = 0;
    P<CChunkId> currentId;
    P<CChunkReader> subReader;
    P<IStreamMarker> startMarker;
    P<IStreamMarker> payloadMarker;
    P<IResetableInStream> source;
    P<IDataInStream> stream;
};

P<CChunkReader> createChunkReader(IInStream* stream, bool size32);

}  // namespace vexa
