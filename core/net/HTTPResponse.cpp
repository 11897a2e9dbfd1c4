/*
 * Keeps a response body in the caller's stream or in memory and reads it back for getBody.
 */
#include "core/net/HTTPResponse.h"

#include "framework/services/MemoryStream.h"
#include "framework/services/StringOutStream.h"

namespace curlpp::http {

CHTTPResponse::CHTTPResponse() : sink(vexa::createMemoryIOStream()) {}

CHTTPResponse::CHTTPResponse(vexa::IOutStream* stream) : sink(stream) {
    if (!sink) sink = vexa::createMemoryIOStream();
}

vexa::String CHTTPResponse::getBody() {
    auto* readable = vexa::interfaceCast<vexa::ISeekableInStream>(sink);
    if (!readable) return vexa::String("");
    // The position is saved, the stream rewound and read in 1024-byte chunks, then put back, also
    // on error, so later writes go on after what came before.
    int64_t remembered = readable->position();
    readable->seek(0);
    vexa::P<vexa::CStringOutStream> collected = vexa::createStringOutStream();
    uint8_t buffer[1024];
    try {
        for (int32_t got; (got = readable->read(buffer, sizeof buffer)) > 0;) collected->write(buffer, got);
    } catch (...) {
        readable->seek(remembered);
        throw;
    }
    readable->seek(remembered);
    return collected->getString();
}

int32_t CHTTPResponse::write(const void* data, int32_t length) {
    sink->write(data, length);
    // The client is told that the whole chunk was taken.
    return length;
}

}  // namespace curlpp::http
