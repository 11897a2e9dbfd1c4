/*
 * Limits a source stream to a part of `length` bytes: each read or skip is clamped to what the
 * part still has, counted from `position()`, and passed to the source. `readExact` and `skipExact`
 * repeat their calls until the whole count is done, raising at the first round that gets nothing.
 * The template is built for plain and resetable sources, one factory each.
 */
#include "framework/services/PartStream.h"

#include <algorithm>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"

namespace vexa {

template <class Source>
TPartInStream<Source>::TPartInStream(Source* stream, int64_t from, int64_t count)
    : source(stream), start(from), length(count) {
    // A missing source or a negative length is refused at once.
    if (!source) throw CInvalidArgError(String("source"), String("CPartInStream::CPartInStream"));
    if (length < 0) throw CInvalidArgError(String("length"), String("CPartInStream::CPartInStream"));
}

template <class Source>
int64_t TPartInStream<Source>::remaining() {
    // Never below 0, even when the position has passed the part's length.
    return std::max<int64_t>(length - position(), 0);
}

template <class Source>
int32_t TPartInStream<Source>::read(void* buffer, int32_t count) {
    // For example, length 100, position 90 and count 20 read at most 10 bytes.
    int32_t n = int32_t(std::clamp<int64_t>(count, 0, remaining()));
    return n > 0 ? source->read(buffer, n) : 0;
}

// A source may hand out fewer bytes than it has; only a source with nothing
// more to give, or the end of the part, makes the read short.
template <class Source>
void TPartInStream<Source>::readExact(void* buffer, int32_t count) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        // Each round asks only for the bytes still missing.
        int32_t n = read(bytes + done, count - done);
        if (n <= 0) throw CEndOfStreamError();
        done += n;
    }
}

template <class Source>
int64_t TPartInStream<Source>::skip(int64_t count) {
    int64_t n = std::clamp<int64_t>(count, 0, remaining());
    return n > 0 ? source->skip(n) : 0;
}

template <class Source>
void TPartInStream<Source>::skipExact(int64_t count) {
    int64_t done = 0;
    while (done < count) {
        int64_t n = skip(count - done);
        // A skip of 0 means the source or the part is exhausted.
        if (n <= 0) throw CEndOfStreamError();
        done += n;
    }
}

// Built here so the bodies in this file exist for the two sources the factories use.
template class TPartInStream<IInStream>;
template class TPartInStream<IResetableInStream>;

P<IInStream> createPartInStream(IInStream* source, int64_t start, int64_t length) {
    P<IInStream> stream;
    return createObjectAs<CPartInStream>(stream, source, start, length);
}

P<IResetableInStream> createResetablePartInStream(IResetableInStream* source, int64_t start, int64_t length) {
    P<IResetableInStream> stream;
    return createObjectAs<CResetablePartInStream>(stream, source, start, length);
}

}  // namespace vexa
