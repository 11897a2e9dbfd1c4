// The HTTP client: one libcurl easy handle performing one request at a time.
//
// Use (one client per thread; make a new one per worker):
//     vexa::P<curlpp::http::CHTTPClient> client = vexa::makeObject<curlpp::http::CHTTPClient>();
//     auto request = vexa::makeObject<curlpp::http::CHTTPGetRequest>(uri);
//     vexa::P<curlpp::http::IHTTPResponse> response = client->send(request.get());
//     int32_t status = response->getHeader()->getStatusCode();
// or, with the body going into a stream of the caller:
//     auto response = vexa::makeObject<curlpp::http::CHTTPResponse>(fileStream);
//     int32_t status = client->execute(request.get(), response.get());
//
// Failures of the transfer (no connection, TLS refused, timeout, too many
// redirects, cancellation) raise curlpp::CURLException; HTTP error statuses
// (4xx, 5xx) are results, returned like any other status, for the caller to
// judge.
//
// Every transfer is made safely: TLS peers and host names are verified against
// the system's CA store (setCAFile replaces it, for tests); only https and
// http are spoken; redirects are followed at most maxRedirects times and never
// from https down to http; the connection must be made within the connect
// timeout and the whole transfer end within the transfer timeout; HTTP/1.1 is
// used throughout. cancel() ends a running transfer from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "core/net/CURLBase.h"
#include "core/net/HTTPHeader.h"
#include "core/net/HTTPRequest.h"
#include "core/net/HTTPResponse.h"
#include "framework/core/FrailArray.h"
#include "framework/core/MimeType.h"
#include "framework/services/URI.h"

namespace curlpp::http {

class IHTTPListener : public virtual vexa::IBase {
public:
    // True lets the next listener be told as well.
    virtual bool onRedirect(vexa::IURI* target) = 0;
    virtual void onURLChanged(vexa::IURI* uri) = 0;
    // direction 0 download, 1 upload; false aborts the transfer.
    virtual bool onProgress(int32_t direction, int64_t total, int64_t now, int64_t bytesPerSecond) = 0;
};

// Progress for callers that want it without a listener. Every connected
// callable is called in order, under the signal's mutex; a callable must not
// connect to or call the same signal.
class CProgressSignal {
public:
    using Callable = std::function<bool(int64_t total, int64_t now, int64_t bytesPerSecond)>;

    CProgressSignal();
    void connect(Callable callable);
    bool isEmpty();
    // The last callable's answer; true when there is none.
    bool operator()(int64_t total, int64_t now, int64_t bytesPerSecond);

private:
    vexa::P<vexa::IMutex> mutex;
    bool callAll = true;
    std::vector<Callable> callables;
};

class IHTTPClient : public virtual vexa::IBase {
public:
    virtual void setUserAgent(const vexa::String& agent) = 0;
    // 0 GET, 1 POST, 2 PUT, 3 DELETE; any other value is a GET.
    virtual void setMethod(int32_t method) = 0;
    // An empty URI removes the proxy; a scheme other than http, https, socks4,
    // socks4a, socks5 and socks5h becomes http.
    virtual void setProxy(vexa::IURI* proxy) = 0;
    // Sent as name=value pairs joined by "&", exactly as given: the caller
    // escapes names and values. Cannot be mixed with form fields.
    virtual void addPostData(const vexa::String& name, const vexa::String& value) = 0;
    virtual void addFormField(const vexa::String& name, const vexa::String& value) = 0;
    virtual void addHeader(const vexa::String& name, const vexa::String& value) = 0;
    virtual void addFormFile(vexa::IInStream* stream, const vexa::String& partName, const vexa::String& fileName,
                             vexa::CMimeType mimeType) = 0;
    // Kept for every later execute, which sends it from its start when the
    // stream can seek.
    virtual void setRequestBody(vexa::IInStream* stream) = 0;
    virtual void setURL(vexa::IURI* url) = 0;
    virtual vexa::P<vexa::IURI> getEffectiveURL() = 0;
    // The status code of the last response block (0 when none was parsed).
    virtual int32_t execute(IHTTPRequest* request, IHTTPResponse* response) = 0;
    // execute with a new memory-backed CHTTPResponse, which is returned.
    virtual vexa::P<IHTTPResponse> send(IHTTPRequest* request) = 0;
    // The client keeps no reference: the listener removes itself before it goes.
    virtual void addListener(IHTTPListener* listener) = 0;
    virtual void addOwnedListener(IHTTPListener* listener) = 0;
    virtual bool removeListener(IHTTPListener* listener) = 0;
    virtual void setBasicAuth(const vexa::String& user, const vexa::String& password) = 0;

    CProgressSignal progressSignal;
};

class CHTTPClient : public CURLBase, public virtual IHTTPClient {
public:
    static constexpr int32_t maxRedirects = 10;
    static constexpr int32_t defaultConnectTimeoutMillis = 15000;
    static constexpr int32_t defaultTransferTimeoutMillis = 300000;

    CHTTPClient();
    ~CHTTPClient() override;

    void setUserAgent(const vexa::String& agent) override;
    void setMethod(int32_t method) override;
    void setProxy(vexa::IURI* proxy) override;
    void addPostData(const vexa::String& name, const vexa::String& value) override;
    void addFormField(const vexa::String& name, const vexa::String& value) override;
    void addHeader(const vexa::String& name, const vexa::String& value) override;
    void addFormFile(vexa::IInStream* stream, const vexa::String& partName, const vexa::String& fileName,
                     vexa::CMimeType mimeType) override;
    void setRequestBody(vexa::IInStream* stream) override;
    void setURL(vexa::IURI* url) override;
    vexa::P<vexa::IURI> getEffectiveURL() override;
    int32_t execute(IHTTPRequest* request, IHTTPResponse* response) override;
    vexa::P<IHTTPResponse> send(IHTTPRequest* request) override;
    void addListener(IHTTPListener* listener) override;
    void addOwnedListener(IHTTPListener* listener) override;
    bool removeListener(IHTTPListener* listener) override;
    void setBasicAuth(const vexa::String& user, const vexa::String& password) override;

    // A file of trusted CA certificates (PEM) in place of the system's store;
    // an empty path returns to the system's store. Verification stays on.
    void setCAFile(const vexa::String& path);
    // Milliseconds; 0 or less keeps the default.
    void setTimeouts(int32_t connectMillis, int32_t transferMillis);
    // Ends the running transfer, and every later one of this client, with
    // CURLException CURLE_ABORTED_BY_CALLBACK. Safe from any thread.
    void cancel();
    bool isCancelled() const { return cancelled.load(); }

    vexa::P<vexa::IURI> getProxy() { return proxy; }

private:
    struct FormFile {
        vexa::P<vexa::IInStream> stream;
        vexa::String partName;
        vexa::String fileName;
        vexa::CMimeType mimeType;
    };
    using Pairs = std::vector<std::pair<vexa::String, vexa::String>>;

    static size_t writeCallback(char* data, size_t size, size_t count, void* client);
    static size_t headerCallback(char* data, size_t size, size_t count, void* client);
    static size_t readCallback(char* buffer, size_t size, size_t count, void* wrapper);
    static int seekCallback(void* wrapper, int64_t offset, int origin);
    static int transferInfoCallback(void* client, int64_t downloadTotal, int64_t downloadNow, int64_t uploadTotal,
                                    int64_t uploadNow);

    void applyOptions();
    void applyURLOptions();
    void buildRequest();
    void perform();
    void clearRequest();
    size_t onHeaderLine(const char* data, size_t length);
    bool onProgress(int64_t downloadTotal, int64_t downloadNow, int64_t uploadTotal, int64_t uploadNow);
    bool notifyProgress(int32_t direction, int64_t total, int64_t now, int64_t bytesPerSecond);
    void notifyRedirect(vexa::IURI* target);
    void notifyURLChanged(vexa::IURI* uri);
    // Keeps the first error a callback raised; it is raised again once libcurl
    // has returned, as no exception may cross libcurl's frames.
    void keepError();
    vexa::IInstanceWrapper* addStreamWrapper(vexa::IInStream* stream);

    vexa::P<IHTTPRequest> currentRequest;
    vexa::P<IHTTPResponse> currentResponse;
    vexa::P<CHTTPHeader> currentHeader;
    vexa::P<vexa::IInStream> requestBody;
    std::vector<vexa::IInstanceWrapper*> streamWrappers;
    vexa::TFrailArray<IHTTPListener> listeners;
    void* headerList = nullptr;
    void* form = nullptr;
    Pairs headers;
    Pairs postData;
    Pairs formFields;
    std::vector<FormFile> formFiles;
    vexa::P<vexa::IURI> proxy;

    vexa::String caFile;
    int32_t connectTimeoutMillis = defaultConnectTimeoutMillis;
    int32_t transferTimeoutMillis = defaultTransferTimeoutMillis;
    // The scheme of the address last set; http there allows redirects on http.
    bool plainHttp = false;
    std::exception_ptr callbackError;
    std::atomic<bool> cancelled{false};
    // The multi handle of the running transfer, for cancel to wake.
    vexa::P<vexa::IMutex> runningMutex;
    void* running = nullptr;
};

}  // namespace curlpp::http
