// Requests: each configures a client for one transfer.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "framework/core/Create.h"
#include "framework/core/MimeType.h"
#include "framework/core/String.h"
#include "framework/services/Stream.h"
#include "framework/services/URI.h"

namespace curlpp::http {

class IHTTPClient;

class IHTTPRequest : public virtual vexa::IBase {
public:
    virtual vexa::P<vexa::IURI> getURL() = 0;
    // An equal name (case-sensitive) gets the new value.
    virtual void setHeader(const vexa::String& name, const vexa::String& value) = 0;
    // Configures the client for this request; the request itself is unchanged.
    virtual void applyTo(IHTTPClient* client) = 0;
};

class CHTTPBaseRequest : public vexa::CObject, public virtual IHTTPRequest {
public:
    void setHeader(const vexa::String& name, const vexa::String& value) override;
    // Hands the headers to the client, in the order of their names.
    void applyTo(IHTTPClient* client) override;

private:
    std::map<vexa::String, vexa::String> headers;
};

class CHTTPGetRequest : public CHTTPBaseRequest {
public:
    explicit CHTTPGetRequest(vexa::IURI* url);
    vexa::P<vexa::IURI> getURL() override { return url; }
    void applyTo(IHTTPClient* client) override;

private:
    vexa::P<vexa::IURI> url;
};

// A multipart form POST: the fields in the order they were added, then the
// files. Without fields and files the request is a GET.
class CHTTPFormPostRequest : public CHTTPBaseRequest {
public:
    explicit CHTTPFormPostRequest(vexa::IURI* url);
    vexa::P<vexa::IURI> getURL() override { return url; }
    void applyTo(IHTTPClient* client) override;

    void addField(const vexa::String& name, const vexa::String& value);
    // Opens the file for reading and adds it as the part `name`, with the
    // file's name URL-escaped and the type "application/<extension>". A file
    // that cannot be opened raises the stream error, one without an extension
    // the MIME type's error; nothing is added then.
    void addFile(vexa::IURI* file, const vexa::String& name);

private:
    struct FileRecord {
        vexa::P<vexa::IInStream> stream;
        vexa::String fileName;
        vexa::String partName;
        vexa::CMimeType mimeType;
    };

    vexa::P<vexa::IURI> url;
    int32_t method = 1;
    std::vector<FileRecord> files;
    std::vector<std::pair<vexa::String, vexa::String>> fields;
};

}  // namespace curlpp::http
