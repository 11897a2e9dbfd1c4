/*
 * Each applyTo passes the base class's headers to a client, then sets its URL and, where needed,
 * the method and form parts; the request is left unchanged and may be applied again.
 */
#include "core/net/HTTPRequest.h"

#include "core/net/CURLBase.h"
#include "core/net/HTTPClient.h"
#include "framework/core/Errors.h"
#include "framework/services/StreamManager.h"

namespace curlpp::http {

void CHTTPBaseRequest::setHeader(const vexa::String& name, const vexa::String& value) {
    headers[name] = value;
}

void CHTTPBaseRequest::applyTo(IHTTPClient* client) {
    for (const auto& [name, value] : headers) client->addHeader(name, value);
}

CHTTPGetRequest::CHTTPGetRequest(vexa::IURI* url) {
    if (!url) throw vexa::CInvalidArgError(vexa::String("url"), vexa::String("CHTTPGetRequest"));
    // The request keeps a clone, so later changes to the caller's URI do not reach it.
    this->url = url->clone();
}

void CHTTPGetRequest::applyTo(IHTTPClient* client) {
    CHTTPBaseRequest::applyTo(client);
    client->setURL(url.get());
    client->setMethod(0);
}

CHTTPFormPostRequest::CHTTPFormPostRequest(vexa::IURI* url) {
    if (!url) throw vexa::CInvalidArgError(vexa::String("url"), vexa::String("CHTTPFormPostRequest"));
    this->url = url->clone();
}

void CHTTPFormPostRequest::addField(const vexa::String& name, const vexa::String& value) {
    fields.emplace_back(name, value);
}

void CHTTPFormPostRequest::addFile(vexa::IURI* file, const vexa::String& name) {
    // The stream is opened before anything else, so a file that cannot be opened throws with
    // nothing added; an empty file name is left unescaped.
    vexa::P<vexa::IInStream> stream = vexa::openInStream(file, 2);
    vexa::String fileName = file->getFileName();
    if (!fileName->isEmpty()) fileName = escape(fileName);
    vexa::String extension = file->getExtension();
    vexa::String subtype = extension->isEmpty() ? vexa::String("") : vexa::String(extension->slice(1));
    vexa::CMimeType mimeType(vexa::String("application/") + subtype);
    files.push_back(FileRecord{stream, fileName, name, mimeType});
}

void CHTTPFormPostRequest::applyTo(IHTTPClient* client) {
    CHTTPBaseRequest::applyTo(client);
    client->setURL(url.get());
    // The method (1, a POST in the client's list) is set only when there is something to send;
    // otherwise the client's method stays as it was.
    if (!fields.empty() || !files.empty()) client->setMethod(method);
    for (const auto& [name, value] : fields) client->addFormField(name, value);
    for (const FileRecord& file : files) client->addFormFile(file.stream.get(), file.partName, file.fileName, file.mimeType);
}

}  // namespace curlpp::http
