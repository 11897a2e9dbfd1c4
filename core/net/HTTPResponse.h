// Responses, which receive the body and the parsed header of a transfer, and
// the input stream through which libcurl reads an upload body.
#pragma once

#include <cstdint>

#include "core/net/HTTPHeader.h"
#include "framework/services/Stream.h"

namespace curlpp::http {

class IHTTPResponse : public virtual vexa::IBase {
public:
    virtual void setHeader(IHTTPHeader* header) = 0;
    // Null before the transfer has ended.
    virtual vexa::P<IHTTPHeader> getHeader() = 0;
    virtual vexa::String getBody() = 0;
    // Takes one received chunk of the body; the number of bytes taken.
    virtual int32_t write(const void* data, int32_t length) = 0;
    // Called by the client after the transfer.
    virtual void finish() = 0;
};

class CHTTPBaseResponse : public vexa::CObject, public virtual IHTTPResponse {
public:
    void setHeader(IHTTPHeader* value) override { header = value; }
    vexa::P<IHTTPHeader> getHeader() override { return header; }

private:
    vexa::P<IHTTPHeader> header;
};

// The body goes into the caller's stream, or into memory when none is given.
class CHTTPResponse : public CHTTPBaseResponse {
public:
    CHTTPResponse();
    explicit CHTTPResponse(vexa::IOutStream* sink);

    // The whole body decoded as UTF-8, as often as asked, also while more
    // arrives; empty for a sink that cannot be read back.
    vexa::String getBody() override;
    int32_t write(const void* data, int32_t length) override;
    void finish() override {}

private:
    vexa::P<vexa::IOutStream> sink;
};

// Hands every operation to the wrapped stream.
class CHTTPInStream : public vexa::CObject, public virtual vexa::IInStream {
public:
    explicit CHTTPInStream(vexa::IInStream* stream) : stream(stream) {}

    int64_t position() override { return stream->position(); }
    int64_t size() override { return stream->size(); }
    bool isClosed() override { return stream->isClosed(); }
    void close() override { stream->close(); }
    vexa::P<vexa::IURI> uri() override { return stream->uri(); }
    void readExact(void* buffer, int32_t count) override { stream->readExact(buffer, count); }
    int32_t read(void* buffer, int32_t count) override { return stream->read(buffer, count); }
    int32_t readSome(void* buffer, int32_t count) override { return stream->readSome(buffer, count); }
    void skipExact(int64_t count) override { stream->skipExact(count); }
    int64_t skip(int64_t count) override { return stream->skip(count); }
    int64_t skipSome(int64_t count) override { return stream->skipSome(count); }
    bool isEnd() override { return stream->isEnd(); }
    vexa::IInStream* getStream() { return stream.get(); }

private:
    vexa::P<vexa::IInStream> stream;
};

}  // namespace curlpp::http
