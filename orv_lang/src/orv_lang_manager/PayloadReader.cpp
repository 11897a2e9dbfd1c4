#include "orv_lang/src/orv_lang_manager/PayloadReader.h"

#include <algorithm>
#include <cstdint>

#include "framework/core/URIErrors.h"
#include "framework/services/Stream.h"

namespace orv_lang {

CPayloadReader::CPayloadReader(chf::IStream* payload, vexa::IURI* uri) : uri(uri) {
    // The size is that of a chunk already checked against the file, so it is
    // no larger than the file itself.
    bytes.resize(size_t(payload->getSize()));
    total = bytes.size();
    payload->seek(0);
    for (size_t done = 0; done < bytes.size();) {
        auto n = int32_t(std::min<size_t>(bytes.size() - done, size_t(1) << 30));
        payload->read(bytes.data() + done, n);
        done += size_t(n);
    }
}

CPayloadReader::CPayloadReader(vexa::IInStream* payload, vexa::IURI* uri) : source(payload), uri(uri) {
    int64_t left = payload ? payload->size() - payload->position() : 0;
    total = size_t(std::max<int64_t>(left, 0));
}

void CPayloadReader::require(size_t n) {
    if (bytes.size() - at >= n) return;
    // What is left of the window moves to its start, and the window is
    // filled up to at least n bytes from the stream.
    constexpr size_t window = size_t(64) << 10;
    size_t kept = bytes.size() - at;
    consumed += at;
    std::copy(bytes.begin() + ptrdiff_t(at), bytes.end(), bytes.begin());
    at = 0;
    size_t wanted = std::min(std::max(n, window), total - consumed);
    bytes.resize(wanted);
    for (size_t done = kept; done < wanted;) {
        auto step = int32_t(std::min<size_t>(wanted - done, size_t(1) << 30));
        source->readExact(bytes.data() + done, step);
        done += size_t(step);
    }
}

void CPayloadReader::throwTruncated() const {
    throw vexa::CEndOfStreamError(uri);
}

uint32_t CPayloadReader::readUInt32() {
    if (remaining() < 4) throwTruncated();
    require(4);
    const uint8_t* p = bytes.data() + at;
    at += 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

vexa::String CPayloadReader::readString() {
    uint32_t count = readUInt32();
    if (count == 0) return vexa::String(vexa::null);
    if (remaining() / 2 < count || count > uint32_t(INT32_MAX)) throwTruncated();
    require(size_t(count) * 2);
    const uint8_t* p = bytes.data() + at;
    at += size_t(count) * 2;
    units.resize(count - 1);
    for (uint32_t i = 0; i + 1 < count; ++i) units[i] = char16_t(p[2 * i] | p[2 * i + 1] << 8);
    return vexa::String::fromWCharText(units.data(), int32_t(units.size()));
}

}  // namespace orv_lang
