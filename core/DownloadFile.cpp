/*
 * Fetches one address with an HTTP GET and turns any answer outside 2xx into
 * CExceptionDownloadFailed, whose message is a localized text with the status and address filled
 * in. downloadToString takes the whole answer from the client's send and checks the status in its
 * header. downloadToFile hands the output stream of a safe save to the response and checks the
 * status that execute returns, inside the save's callback. Each call builds a fresh client and
 * request.
 */
#include "core/DownloadFile.h"

#include "core/net/HTTPClient.h"
#include "framework/services/StringLocalizer.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/SafeSave.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

namespace {

// The localizer's text for this key, or the English default, with both placeholders replaced:
// status 404 gives "The server answered 404 for " followed by the address.
vexa::String failureText(const wxString& address, int status) {
    wxString text = vexa::toWxString(vexa::localize(vexa::String("plv.components.CDownloadFile.exception.status"),
                                                    vexa::String("The server answered %STATUS% for %URL%.")));
    text.Replace("%STATUS%", wxString::Format("%d", status));
    text.Replace("%URL%", address);
    return vexa::fromWxString(text);
}

// Only 200 to 299 pass, so 0 fails just like 404 or 500.
void checkStatus(const wxString& address, int status) {
    if (status < 200 || status > 299) throw CExceptionDownloadFailed(address, status);
}

// The address text becomes a framework URI, and the GET request is built on that URI.
vexa::P<curlpp::http::CHTTPGetRequest> getRequest(const wxString& address) {
    vexa::P<vexa::IURI> uri = vexa::createURIFromString(vexa::fromWxString(address));
    return vexa::makeObject<curlpp::http::CHTTPGetRequest>(uri.get());
}

}  // namespace

CExceptionDownloadFailed::CExceptionDownloadFailed(const wxString& address, int status)
    : CExceptionBase(failureText(address, status), vexa::String("CExceptionDownloadFailed")), status(status) {}

CExceptionDownloadFailed::CExceptionDownloadFailed(const CExceptionDownloadFailed& other) = default;

CDownloadFile::CDownloadFile(const wxString& address) : address(address) {}

wxString CDownloadFile::downloadToString() {
    auto client = vexa::makeObject<curlpp::http::CHTTPClient>();
    auto request = getRequest(address);
    vexa::P<curlpp::http::IHTTPResponse> response = client->send(request.get());
    vexa::P<curlpp::http::IHTTPHeader> header = response->getHeader();
    // An answer without a header has no status, and 0 makes the check fail rather than return an
    // unchecked body.
    checkStatus(address, header ? header->getStatusCode() : 0);
    return vexa::toWxString(response->getBody());
}

void CDownloadFile::downloadToFile(const wxString& path) {
    vexa::P<vexa::IURI> target;
    // pathToUri fills target with the file's URI, which the safe save writes to.
    vexa::pathToUri(target, vexa::fromWxString(path));
    // The body goes into a new file that replaces the old one only when the
    // whole answer arrived and was a success: a shorter picture never leaves
    // the end of a longer one behind, and an error page never becomes one.
    vexa::win32::saveFile(target.get(), [this](vexa::IOutStream& out) {
        auto client = vexa::makeObject<curlpp::http::CHTTPClient>();
        auto request = getRequest(address);
        // The response is given the save's output stream, so the body goes into the new file
        // rather than into a text.
        auto response = vexa::makeObject<curlpp::http::CHTTPResponse>(&out);
        // execute yields the status code, and it is checked inside the callback so a failing
        // status raises out of the save.
        checkStatus(address, client->execute(request.get(), response.get()));
    });
}

}  // namespace plv::components
