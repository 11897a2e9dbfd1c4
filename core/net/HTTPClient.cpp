/*
 * Runs one HTTP transfer at a time on the CURLBase handle. Callers queue headers, post fields,
 * form parts or a body stream, and set the URL, proxy and method. execute resets the handle,
 * reapplies the client-wide options and lets the request object configure the client. It then
 * builds the libcurl header list and MIME form, and drives the transfer through a multi handle so
 * that cancel, called from another thread, can wake it. Static callbacks route libcurl's data,
 * headers, reads and progress back to the client, and exceptions thrown inside them are kept and
 * rethrown once the transfer ends. clearRequest frees everything built for a transfer and empties
 * the queues, whether execute succeeds or throws.
 */
#include "core/net/HTTPClient.h"

#include <curl/curl.h>

#include <string>

#include "framework/core/ByteCodecs.h"
#include "framework/core/Errors.h"

namespace curlpp::http {

namespace {

std::string cpText(const vexa::String& text) {
    // The text is converted to the system code page. The byte length comes from the converted
    // string, not from a terminator.
    vexa::String cp = vexa::toCPString(text);
    return std::string(static_cast<const char*>(cp->getData()), size_t(cp->getByteLength()));
}

void setOption(void* handle, CURLoption option, long value) {
    checkOption(curl_easy_setopt(handle, option, value));
}

void setOption(void* handle, CURLoption option, const std::string& value) {
    checkOption(curl_easy_setopt(handle, option, value.c_str()));
}

// Pointer options go through a template so that the pointer's own type reaches curl_easy_setopt. A
// bare nullptr cannot deduce T, hence the explicit void argument where it is used.
template <class T>
void setPointer(void* handle, CURLoption option, T* value) {
    checkOption(curl_easy_setopt(handle, option, value));
}

// Cancellation is reported with CURLE_ABORTED_BY_CALLBACK, so callers can tell it apart from other
// failures by its code.
[[noreturn]] void raiseCancelled() {
    throw CURLException(CURLE_ABORTED_BY_CALLBACK, vexa::String("The transfer was cancelled."),
                        getErrorText(CURLE_ABORTED_BY_CALLBACK));
}

}  // namespace

CProgressSignal::CProgressSignal() : mutex(vexa::createMutex()) {}

void CProgressSignal::connect(Callable callable) {
    vexa::CMutexLock lock(mutex);
    callables.push_back(std::move(callable));
}

bool CProgressSignal::isEmpty() {
    vexa::CMutexLock lock(mutex);
    return callables.empty();
}

// The callables run in order under the lock, and the first false stops the run unless callAll is
// set. The result is that of the last callable run, so with callAll set, callables answering false
// then true give true.
bool CProgressSignal::operator()(int64_t total, int64_t now, int64_t bytesPerSecond) {
    vexa::CMutexLock lock(mutex);
    bool answer = true;
    for (Callable& callable : callables) {
        answer = callable(total, now, bytesPerSecond);
        if (!answer && !callAll) break;
    }
    return answer;
}

CHTTPClient::CHTTPClient() : runningMutex(vexa::createMutex()) {}

CHTTPClient::~CHTTPClient() {
    // Frees any header list, form or stream wrappers still held from a transfer that did not
    // complete.
    clearRequest();
}

void CHTTPClient::setUserAgent(const vexa::String& agent) {
    // execute's reset drops options set before it, so this takes effect when called during
    // request->applyTo. The queued header lasts only until clearRequest.
    setOption(handle, CURLOPT_USERAGENT, cpText(agent));
    addHeader(vexa::String("User-Agent"), agent);
}

void CHTTPClient::setMethod(int32_t method) {
    // 1 selects POST, 2 an upload (which libcurl sends as PUT) and 3 a DELETE request line. Any
    // other value selects GET.
    switch (method) {
    case 1:
        setOption(handle, CURLOPT_POST, 1L);
        break;
    case 2:
        setOption(handle, CURLOPT_UPLOAD, 1L);
        break;
    case 3:
        setOption(handle, CURLOPT_CUSTOMREQUEST, std::string("DELETE"));
        break;
    default:
        setOption(handle, CURLOPT_HTTPGET, 1L);
        break;
    }
}

void CHTTPClient::setProxy(vexa::IURI* uri) {
    if (!uri || uri->isEmpty()) {
        proxy = nullptr;
        return;
    }
    static const char* const kinds[] = {"http", "https", "socks4", "socks4a", "socks5", "socks5h"};
    // The scheme is compared in lower case, so "HTTPS" matches "https".
    std::string scheme = uri->getScheme().toLowerCase().toUTF8();
    for (const char* kind : kinds)
        if (scheme == kind) {
            proxy = uri->clone();
            return;
        }
    proxy = vexa::createURIFromComponents(vexa::String("http"), uri->getPath(), uri->getHost(), uri->getPortText(),
                                          uri->getUserInfo(), uri->getQuery(), uri->getFragment());
}

void CHTTPClient::addPostData(const vexa::String& name, const vexa::String& value) {
    postData.emplace_back(name, value);
}

void CHTTPClient::addFormField(const vexa::String& name, const vexa::String& value) {
    formFields.emplace_back(name, value);
}

void CHTTPClient::addHeader(const vexa::String& name, const vexa::String& value) {
    headers.emplace_back(name, value);
}

void CHTTPClient::addFormFile(vexa::IInStream* stream, const vexa::String& partName, const vexa::String& fileName,
                              vexa::CMimeType mimeType) {
    if (!stream) throw vexa::CInvalidArgError(vexa::String("stream"), vexa::String("CHTTPClient::addFormFile"));
    // The stream is only queued here. buildRequest turns it into a MIME part and clearRequest
    // drops it.
    formFiles.push_back(FormFile{stream, partName, fileName, mimeType});
}

void CHTTPClient::setRequestBody(vexa::IInStream* stream) {
    if (!stream) throw vexa::CInvalidArgError(vexa::String("stream"), vexa::String("CHTTPClient::setRequestBody"));
    // The stream stays held after the transfer, so a later execute sends it again.
    requestBody = stream;
    // Its Content-Length and size go out with each execute (buildRequest), as
    // the reset at the start of execute forgets options set here.
    checkOption(curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(stream->size())));
}

void CHTTPClient::setURL(vexa::IURI* url) {
    // plainHttp decides in applyURLOptions whether redirects may use http. A null URL sets an
    // empty URL.
    plainHttp = url && url->isScheme(vexa::String("http"));
    std::string text = url ? cpText(url->toASCIIString()) : std::string();
    setOption(handle, CURLOPT_URL, text);
}

vexa::P<vexa::IURI> CHTTPClient::getEffectiveURL() {
    char* text = nullptr;
    checkOption(curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &text));
    // A null effective URL gives a URI made from the empty string.
    return vexa::createURIFromString(vexa::String::fromCPText(text ? text : ""));
}

int32_t CHTTPClient::execute(IHTTPRequest* request, IHTTPResponse* response) {
    // The exception names whichever argument is missing, checking the request first.
    if (!request || !response)
        throw vexa::CInvalidArgError(vexa::String(request ? "response" : "request"),
                                     vexa::String("CHTTPClient::execute"));
    // reset wipes options left from the previous transfer. applyOptions runs after it and before
    // applyTo, so the request object can override the defaults.
    reset();
    applyOptions();
    // The request is published before applyTo, which may call back into the client.
    currentRequest = request;
    try {
        request->applyTo(this);
        applyURLOptions();
        buildRequest();
        // The response is set just before perform, since writeCallback writes the body into it.
        currentResponse = response;
        perform();
        response->setHeader(currentHeader.get());
        // When the response rejects the finished transfer, the error becomes a CHTTPException
        // carrying the status and the body text, raised after cleanup.
        try {
            response->finish();
        } catch (const vexa::CException& e) {
            clearRequest();
            throw CHTTPException(currentHeader->getStatusCode(),
                                 e.getMessage() + vexa::String("\n") + response->getBody(), e.getName());
        }
    } catch (...) {
        // Every other failure also frees the transfer's resources before the exception leaves.
        clearRequest();
        throw;
    }
    clearRequest();
    // After success, listeners get the final URL reached after any redirects.
    notifyURLChanged(getEffectiveURL().get());
    return currentHeader->getStatusCode();
}

vexa::P<IHTTPResponse> CHTTPClient::send(IHTTPRequest* request) {
    // A plain CHTTPResponse collects the answer, and execute fills it in.
    vexa::P<IHTTPResponse> response = vexa::makeObject<CHTTPResponse>();
    execute(request, response.get());
    return response;
}

void CHTTPClient::addListener(IHTTPListener* listener) {
    listeners.addFrail(listener);
}

void CHTTPClient::addOwnedListener(IHTTPListener* listener) {
    listeners.add(listener);
}

bool CHTTPClient::removeListener(IHTTPListener* listener) {
    return listeners.remove(listener);
}

void CHTTPClient::setBasicAuth(const vexa::String& user, const vexa::String& password) {
    std::string credentials = user.toUTF8() + ":" + password.toUTF8();
    // Up to the first zero byte, as the text would end there.
    credentials = credentials.c_str();
    // Basic credentials are "user:password" in Base64, so user "a" and password "b" give "YTpi".
    vexa::String encoded = vexa::base64Encode(reinterpret_cast<const uint8_t*>(credentials.data()),
                                              int32_t(credentials.size()));
    addHeader(vexa::String("Authorization"), vexa::String("Basic ") + encoded);
}

void CHTTPClient::setCAFile(const vexa::String& path) {
    caFile = path;
}

void CHTTPClient::setTimeouts(int32_t connectMillis, int32_t transferMillis) {
    // A zero or negative value falls back to the default. setTimeouts(0, 5000) keeps the default
    // connect timeout and sets a 5-second transfer timeout.
    connectTimeoutMillis = connectMillis > 0 ? connectMillis : defaultConnectTimeoutMillis;
    transferTimeoutMillis = transferMillis > 0 ? transferMillis : defaultTransferTimeoutMillis;
}

void CHTTPClient::cancel() {
    // The flag is set first, so a transfer that has not yet started sees it in perform. The lock
    // keeps running from being freed by perform mid-call, and the wakeup ends the poll at once.
    cancelled.store(true);
    vexa::CMutexLock lock(runningMutex);
    if (running) curl_multi_wakeup(static_cast<CURLM*>(running));
}

void CHTTPClient::applyOptions() {
    // Pointers left from the last transfer were already freed by clearRequest. This gives the new
    // transfer empty slots and a fresh header object.
    headerList = nullptr;
    form = nullptr;
    currentHeader = vexa::makeObject<CHTTPHeader>();
    callbackError = nullptr;

    // Only the web's two protocols; never file, ftp or the others libcurl knows.
    setOption(handle, CURLOPT_PROTOCOLS_STR, std::string("http,https"));
    // Without a proxy, no proxy option is set here, so libcurl's default after the reset applies.
    if (proxy) {
        vexa::String text;
        proxy->toString(text);
        setOption(handle, CURLOPT_PROXY, cpText(text));
    }
    // The header, write and progress callbacks receive the client itself.
    setPointer(handle, CURLOPT_HEADERDATA, this);
    checkOption(curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &CHTTPClient::headerCallback));
    setPointer(handle, CURLOPT_WRITEDATA, this);
    checkOption(curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CHTTPClient::writeCallback));
    // Read data starts null, so readCallback returns 0, an empty body, unless buildRequest sets a
    // body stream.
    setPointer<void>(handle, CURLOPT_READDATA, nullptr);
    checkOption(curl_easy_setopt(handle, CURLOPT_READFUNCTION, &CHTTPClient::readCallback));
    // The peer's certificate and its name are checked, against the system's
    // CA store unless a CA file is given.
    setOption(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    setOption(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile->isEmpty()) setOption(handle, CURLOPT_CAINFO, caFile.toUTF8());
    // Redirects are followed automatically, up to maxRedirects hops.
    setOption(handle, CURLOPT_FOLLOWLOCATION, 1L);
    setOption(handle, CURLOPT_MAXREDIRS, long(maxRedirects));
    setOption(handle, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeoutMillis));
    setOption(handle, CURLOPT_TIMEOUT_MS, long(transferTimeoutMillis));
    // Worker threads must not get signals from the name resolver.
    setOption(handle, CURLOPT_NOSIGNAL, 1L);
    // The header parser and the callers expect HTTP/1.x answers.
    setOption(handle, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Progress must be switched on for the transfer-info callback to run, and that callback is
    // also where cancellation and listener refusals abort the transfer.
    setOption(handle, CURLOPT_NOPROGRESS, 0L);
    checkOption(curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CHTTPClient::transferInfoCallback));
    setPointer(handle, CURLOPT_XFERINFODATA, this);
    // libcurl decodes compressed answers itself, so the response receives plain bytes.
    setOption(handle, CURLOPT_ACCEPT_ENCODING, std::string("gzip, deflate, identity"));
}

void CHTTPClient::applyURLOptions() {
    // A redirect may go from http to https, never from https down to http.
    setOption(handle, CURLOPT_REDIR_PROTOCOLS_STR, std::string(plainHttp ? "http,https" : "https"));
}

vexa::IInstanceWrapper* CHTTPClient::addStreamWrapper(vexa::IInStream* stream) {
    // Wrappers are kept and deleted by clearRequest, so the pointers handed to libcurl outlive the
    // transfer.
    auto* wrapper = new vexa::CInstanceWrapper(stream);
    streamWrappers.push_back(wrapper);
    return wrapper;
}

void CHTTPClient::buildRequest() {
    // URL-encoded post fields and multipart form fields cannot share one body, so mixing them
    // raises before anything is built.
    if (!postData.empty() && !formFields.empty())
        throw CURLException(34, vexa::String("It is not allowed to mix PostData and FormData"), curlExceptionName);

    curl_slist* list = nullptr;
    // Each append stores the grown list in headerList at once. If a later line throws,
    // clearRequest can still free the lines already added.
    auto appendLine = [&](const std::string& line) {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (!grown) throw CURLException(CURLE_OUT_OF_MEMORY, getErrorText(CURLE_OUT_OF_MEMORY), curlExceptionName);
        list = grown;
        headerList = list;
    };
    for (const auto& [name, value] : headers) appendLine(cpText(name) + ": " + cpText(value));
    // The length of the body is sent as an explicit header line alongside the size options set
    // below.
    if (requestBody) appendLine("Content-Length: " + std::to_string(requestBody->size()));
    if (list) setPointer(handle, CURLOPT_HTTPHEADER, list);

    if (!postData.empty()) {
        std::string text;
        // Pairs are joined in UTF-8 as given, without escaping, so a=1 and b=2 give "a=1&b=2".
        // COPYPOSTFIELDS makes libcurl keep its own copy of this local text.
        for (const auto& [name, value] : postData) {
            if (!text.empty()) text += '&';
            text += name.toUTF8() + "=" + value.toUTF8();
        }
        setOption(handle, CURLOPT_COPYPOSTFIELDS, text);
    }

    if (!formFields.empty() || !formFiles.empty()) {
        curl_mime* mime = curl_mime_init(handle);
        if (!mime) throw CURLException(CURLE_OUT_OF_MEMORY, getErrorText(CURLE_OUT_OF_MEMORY), curlFormExceptionName);
        // The form is recorded before parts are added, so clearRequest frees it if a part fails.
        form = mime;
        auto check = [](CURLcode result) {
            if (result != CURLE_OK) throw CURLException(result, getErrorText(result), curlFormExceptionName);
        };
        auto newPart = [&] {
            curl_mimepart* part = curl_mime_addpart(mime);
            // A part that cannot be made raises the form exception with the out-of-memory code.
            if (!part) check(CURLE_OUT_OF_MEMORY);
            return part;
        };
        for (const auto& [name, value] : formFields) {
            curl_mimepart* part = newPart();
            check(curl_mime_name(part, cpText(name).c_str()));
            std::string data = cpText(value);
            // curl_mime_data copies the bytes, so the local string may go out of scope.
            check(curl_mime_data(part, data.data(), data.size()));
        }
        for (const FormFile& file : formFiles) {
            curl_mimepart* part = newPart();
            check(curl_mime_name(part, cpText(file.partName).c_str()));
            vexa::String type;
            const_cast<vexa::CMimeType&>(file.mimeType).toString(type);
            check(curl_mime_type(part, cpText(type).c_str()));
            check(curl_mime_filename(part, cpText(file.fileName).c_str()));
            int64_t size = file.stream->size();
            // A negative stream size is passed as -1, an unknown length. The part is read through
            // readCallback and rewound through seekCallback, using a wrapper that lives until
            // clearRequest.
            check(curl_mime_data_cb(part, curl_off_t(size < 0 ? -1 : size), &CHTTPClient::readCallback,
                                    &CHTTPClient::seekCallback, nullptr, addStreamWrapper(file.stream.get())));
        }
    }

    if (requestBody) {
        // A body sent before goes out again from its start.
        if (auto* seekable = vexa::interfaceCast<vexa::ISeekableInStream>(requestBody)) seekable->seek(0);
        vexa::P<CHTTPInStream> body = vexa::makeObject<CHTTPInStream>(requestBody.get());
        setPointer(handle, CURLOPT_READDATA, addStreamWrapper(body.get()));
        // Both sizes are set so the length is right whether the method is an upload or a POST.
        checkOption(curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(requestBody->size())));
        checkOption(curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(requestBody->size())));
    }

    if (form) setPointer(handle, CURLOPT_MIMEPOST, static_cast<curl_mime*>(form));
}

void CHTTPClient::perform() {
    // A cancel that arrived before the transfer started ends it without contacting the server.
    if (cancelled.load()) raiseCancelled();
    CURLM* multi = curl_multi_init();
    if (!multi) throw CURLException(CURLE_OUT_OF_MEMORY, getErrorText(CURLE_OUT_OF_MEMORY), curlExceptionName);
    CURLMcode added = curl_multi_add_handle(multi, handle);
    // If the easy handle cannot join, the multi handle is freed before raising.
    if (added != CURLM_OK) {
        curl_multi_cleanup(multi);
        throw CURLException(CURLE_FAILED_INIT, vexa::String::fromCPText(curl_multi_strerror(added)), curlExceptionName);
    }
    {
        vexa::CMutexLock lock(runningMutex);
        // The multi handle is published under the lock so cancel can wake its poll.
        running = multi;
    }
    // The multi interface lets cancel wake the wait at once instead of at the
    // next progress call.
    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
        int active = 0;
        // A multi-interface failure ends the loop and is reported as CURLE_FAILED_INIT.
        CURLMcode step = curl_multi_perform(multi, &active);
        if (step != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        // A DONE message ends the loop with that transfer's result; the easy handle is the only
        // one in this multi handle.
        while (CURLMsg* message = curl_multi_info_read(multi, &active))
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                done = true;
            }
        if (done) break;
        if (cancelled.load()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Waits up to 1000 ms for socket activity. A curl_multi_wakeup from cancel ends the wait
        // early.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    {
        vexa::CMutexLock lock(runningMutex);
        // running is cleared before the multi handle is freed, so cancel never wakes a freed
        // handle.
        running = nullptr;
    }
    curl_multi_remove_handle(multi, handle);
    curl_multi_cleanup(multi);

    // An exception from a callback is raised first, because libcurl's result then only says that a
    // callback aborted.
    if (callbackError) {
        std::exception_ptr error = callbackError;
        callbackError = nullptr;
        std::rethrow_exception(error);
    }
    // An abort with the cancel flag set reports cancellation. An abort caused by a listener
    // refusing progress falls through to the general error.
    if (result == CURLE_ABORTED_BY_CALLBACK && cancelled.load()) raiseCancelled();
    if (result != CURLE_OK) {
        // libcurl's detailed message is used when it wrote one; otherwise the text of the result
        // code is used.
        vexa::String message = errorBuffer[0] ? getErrorBuffer() : getErrorText(result);
        throw CURLException(result, message, getErrorText(result));
    }
}

void CHTTPClient::clearRequest() {
    if (headerList) curl_slist_free_all(static_cast<curl_slist*>(headerList));
    headerList = nullptr;
    if (form) curl_mime_free(static_cast<curl_mime*>(form));
    form = nullptr;
    for (vexa::IInstanceWrapper* wrapper : streamWrappers) wrapper->deleteThis();
    streamWrappers.clear();
    if (handle) {
        // The handle must not keep pointers to the list, form and wrappers just freed.
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(handle, CURLOPT_MIMEPOST, nullptr);
        curl_easy_setopt(handle, CURLOPT_READDATA, nullptr);
    }
    // The queues are emptied so each execute sends only what was added for it.
    headers.clear();
    postData.clear();
    formFields.clear();
    formFiles.clear();
}

void CHTTPClient::keepError() {
    // Only the first exception is kept, since later ones usually follow from the first abort.
    if (!callbackError) callbackError = std::current_exception();
}

size_t CHTTPClient::writeCallback(char* data, size_t size, size_t count, void* user) {
    auto* client = static_cast<CHTTPClient*>(user);
    // Returning fewer bytes than offered makes libcurl stop the transfer with a write error.
    if (!client) return 0;
    try {
        size_t length = size * count;
        if (length == 0) return 0;
        // Whatever the response reports as written goes back to libcurl, and any shortfall aborts
        // the transfer.
        return size_t(client->currentResponse->write(data, int32_t(length)));
    } catch (...) {
        client->keepError();
        return 0;
    }
}

size_t CHTTPClient::headerCallback(char* data, size_t size, size_t count, void* user) {
    auto* client = static_cast<CHTTPClient*>(user);
    if (!client) return 0;
    try {
        return client->onHeaderLine(data, size * count);
    } catch (...) {
        client->keepError();
        return 0;
    }
}

size_t CHTTPClient::readCallback(char* buffer, size_t size, size_t count, void* user) {
    // user is always a wrapper made by addStreamWrapper, or null when no body is set.
    auto* wrapper = static_cast<vexa::CInstanceWrapper*>(static_cast<vexa::IInstanceWrapper*>(user));
    if (!wrapper) return 0;
    try {
        auto* stream = vexa::interfaceCast<vexa::IInStream>(wrapper->object);
        if (!stream) return CURL_READFUNC_ABORT;
        // A read is capped at 1 GiB so its length fits the stream's int32_t parameter. A zero or
        // negative result ends the body.
        int32_t got = stream->read(buffer, int32_t(std::min<size_t>(size * count, 1 << 30)));
        return got > 0 ? size_t(got) : 0;
    } catch (...) {
        return CURL_READFUNC_ABORT;
    }
}

int CHTTPClient::seekCallback(void* user, int64_t offset, int origin) {
    auto* wrapper = static_cast<vexa::CInstanceWrapper*>(static_cast<vexa::IInstanceWrapper*>(user));
    // Only absolute seeks are supported; libcurl asks for them when it rewinds a part to resend
    // it.
    if (!wrapper || origin != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
    try {
        auto* stream = vexa::interfaceCast<vexa::ISeekableInStream>(wrapper->object);
        if (!stream) return CURL_SEEKFUNC_CANTSEEK;
        stream->seek(offset);
        return CURL_SEEKFUNC_OK;
    } catch (...) {
        return CURL_SEEKFUNC_FAIL;
    }
}

int CHTTPClient::transferInfoCallback(void* user, int64_t downloadTotal, int64_t downloadNow, int64_t uploadTotal,
                                      int64_t uploadNow) {
    auto* client = static_cast<CHTTPClient*>(user);
    if (!client) return 1;
    // Any non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK.
    if (client->cancelled.load()) return 1;
    try {
        return client->onProgress(downloadTotal, downloadNow, uploadTotal, uploadNow) ? 0 : 1;
    } catch (...) {
        client->keepError();
        return 1;
    }
}

size_t CHTTPClient::onHeaderLine(const char* data, size_t length) {
    vexa::String line = vexa::String::fromCPText(data, int32_t(length));
    // A status line starts a new response block, so the header collected so far belongs to the
    // previous answer.
    if (length >= 5 && std::string_view(data, 5) == "HTTP/") {
        // A new response block: the one before it may have been a redirect.
        if (currentHeader->getStatusCode() == 302) {
            vexa::String location = currentHeader->getField(vexa::String("Location"));
            if (!location->isEmpty()) {
                vexa::P<vexa::IURI> target = vexa::createURIFromString(location);
                notifyRedirect(target.get());
                notifyURLChanged(target.get());
            }
        }
        // Each block gets a fresh header object, so the response ends up with the last block only.
        currentHeader = vexa::makeObject<CHTTPHeader>();
    }
    currentHeader->parse(line);
    return length;
}

bool CHTTPClient::onProgress(int64_t downloadTotal, int64_t downloadNow, int64_t uploadTotal, int64_t uploadNow) {
    // Download progress is reported once any bytes have arrived, with direction 0. Upload
    // progress, direction 1, is reported only after some bytes were sent. Otherwise the transfer
    // simply continues.
    if (downloadNow != 0) {
        curl_off_t speed = 0;
        checkOption(curl_easy_getinfo(handle, CURLINFO_SPEED_DOWNLOAD_T, &speed));
        return notifyProgress(0, downloadTotal, downloadNow, speed);
    }
    if (uploadNow <= 0) return true;
    curl_off_t speed = 0;
    checkOption(curl_easy_getinfo(handle, CURLINFO_SPEED_UPLOAD_T, &speed));
    return notifyProgress(1, uploadTotal, uploadNow, speed);
}

bool CHTTPClient::notifyProgress(int32_t direction, int64_t total, int64_t now, int64_t bytesPerSecond) {
    // The progress signal answers first, then each live listener. The first refusal stops the
    // notices and aborts the transfer.
    if (!progressSignal.isEmpty() && !progressSignal(total, now, bytesPerSecond)) return false;
    for (int32_t i = 0; i < listeners.getCount(); ++i) {
        vexa::PFrail<IHTTPListener> listener = listeners.getAt(i);
        if (listener && !listener->onProgress(direction, total, now, bytesPerSecond)) return false;
    }
    return true;
}

void CHTTPClient::notifyRedirect(vexa::IURI* target) {
    for (int32_t i = 0; i < listeners.getCount(); ++i) {
        vexa::PFrail<IHTTPListener> listener = listeners.getAt(i);
        // A listener returning false stops only the later redirect notices; the redirect itself
        // goes ahead.
        if (listener && !listener->onRedirect(target)) break;
    }
}

void CHTTPClient::notifyURLChanged(vexa::IURI* uri) {
    for (int32_t i = 0; i < listeners.getCount(); ++i) {
        vexa::PFrail<IHTTPListener> listener = listeners.getAt(i);
        if (listener) listener->onURLChanged(uri);
    }
}

}  // namespace curlpp::http
