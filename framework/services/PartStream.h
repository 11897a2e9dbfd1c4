// A byte range of another input stream presented as a stream of its own, so
// that code reading a chunk's payload cannot run past its end. Nothing is
// copied and no position is kept: everything follows from the wrapped
// stream's position.
#pragma once

#include <cstdint>

#include "framework/services/Stream.h"
#include "framework/services/URI.h"

namespace vexa {

// The operations both forms share. Made while the source stands at `start`.
template <class Source>
class TPartInStream : public CObject, public virtual Source {
public:
    TPartInStream(Source* source, int64_t start, int64_t length);

    // Relative to the start of the part.
    int64_t position() override { return source->position() - start; }
    int64_t size() override { return length; }
    bool isClosed() override { return source->isClosed(); }
    void close() override { source->close(); }
    P<IURI> uri() override { return source->uri(); }
    // Never past the part's end, whatever the source holds behind it.
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    void readExact(void* buffer, int32_t count) override;
    int64_t skip(int64_t count) override;
    int64_t skipSome(int64_t count) override { return skip(count); }
    void skipExact(int64_t count) override;
    // The part's own end; the source's is not asked.
    bool isEnd() override { return position() >= length; }

protected:
    // What is left of the part; never negative, also when someone moved the
    // source beyond the part's end.
    int64_t remaining();

    P<Source> source;
    int64_t start;
    int64_t length;
};

extern template class TPartInStream<IInStream>;
extern template class TPartInStream<IResetableInStream>;

class CPartInStream : public TPartInStream<IInStream> {
public:
    using TPartInStream::TPartInStream;
};

// Over a resettable source, whose markers are the part's markers.
class CResetablePartInStream : public TPartInStream<IResetableInStream> {
public:
    using TPartInStream::TPartInStream;
    P<IStreamMarker> createMarker() override { return source->createMarker(); }
    void reset(IStreamMarker* marker) override { source->reset(marker); }
};

P<IInStream> createPartInStream(IInStream* source, int64_t start, int64_t length);
P<IResetableInStream> createResetablePartInStream(IResetableInStream* source, int64_t start, int64_t length);

}  // namespace vexa
