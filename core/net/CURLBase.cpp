/*
 * Implements the libcurl base layer. The two exception types keep their numeric code through
 * copies, and the text helpers turn libcurl codes into strings. CCURLInitializer guards the single
 * curl_global_init behind a mutex. globalInit reaches that initialiser through the global object
 * factory. Every CURLBase constructor calls it before curl_easy_init, so no easy handle is made on
 * an uninitialised library. Each CURLBase ties its error buffer to its handle and restores that
 * link after reset.
 */
#include "core/net/CURLBase.h"

#include <curl/curl.h>

#include <string>

namespace curlpp {

CURLException::CURLException(int32_t code, const vexa::String& message, const vexa::String& name)
    : vexa::CException(message, name), code(code) {}

CURLException::CURLException(const CURLException& other) : vexa::CException(other), code(other.code) {}

namespace http {

CHTTPException::CHTTPException(int32_t statusCode, const vexa::String& message, const vexa::String& name)
    : vexa::CException(message, name), statusCode(statusCode) {}

CHTTPException::CHTTPException(const CHTTPException& other) : vexa::CException(other), statusCode(other.statusCode) {}

}  // namespace http

vexa::String getErrorText(int32_t code) {
    // libcurl owns the returned text, so it is copied into a vexa::String.
    return vexa::String::fromCPText(curl_easy_strerror(CURLcode(code)));
}

vexa::String getFormErrorText(int32_t code) {
    static const char* const texts[] = {"OK",   "Memory",         "Option Twice",  "NULL",
                                        "Unknown option", "Incomplete", "Illegal array", "Disable"};
    // Only the eight codes in the table have a text. A negative or larger code raises an exception
    // instead of indexing past the array.
    if (code < 0 || code > 7)
        throw vexa::CException(vexa::String::fromUTF8("Unknown CURLFORMCode (" + std::to_string(code) + ")"),
                               vexa::String(""));
    return vexa::String(texts[code]);
}

vexa::String escape(const vexa::String& text) {
    std::string utf8 = text.toUTF8();
    // libcurl escapes bytes, so the text is converted to UTF-8 first. A null result is reported as
    // out of memory. The escaped text is copied before curl_free releases libcurl's buffer.
    char* escaped = curl_escape(utf8.c_str(), int(utf8.size()));
    if (!escaped) throw CURLException(CURLE_OUT_OF_MEMORY, getErrorText(CURLE_OUT_OF_MEMORY), curlExceptionName);
    vexa::String result = vexa::String::fromCPText(escaped);
    curl_free(escaped);
    return result;
}

void checkOption(int32_t result) {
    if (result != CURLE_OK) throw CURLException(result, getErrorText(result), curlExceptionName);
}

CCURLInitializer::CCURLInitializer() : mutex(vexa::createMutex()) {}

CCURLInitializer::~CCURLInitializer() {
    // Cleanup runs only when initialize succeeded, so there is one global cleanup for one
    // successful init.
    if (initialized) curl_global_cleanup();
}

void CCURLInitializer::initialize() {
    vexa::CMutexLock lock(mutex);
    // Under the lock, a second caller waits for the first to finish, then sees the flag and
    // returns.
    if (initialized) return;
    // A failed initialisation must not pass for a working one: the flag is set
    // only on success, and the caller learns of the failure.
    CURLcode result = curl_global_init(CURL_GLOBAL_ALL);
    if (result != CURLE_OK) throw CURLException(result, getErrorText(result), curlExceptionName);
    initialized = true;
}

bool CCURLInitializer::isInitialized() {
    vexa::CMutexLock lock(mutex);
    return initialized;
}

void globalInit() {
    vexa::get<CCURLInitializer>()->initialize();
}

CURLBase::CURLBase() {
    // The buffer starts empty, so getErrorBuffer reads as empty before any failure.
    errorBuffer[0] = 0;
    // Global initialisation has to happen before curl_easy_init may be called.
    globalInit();
    handle = curl_easy_init();
    if (!handle) throw CURLException(CURLE_FAILED_INIT, vexa::String("Failed to initilize Curl"), curlExceptionName);
    CURLcode result = curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    // The handle is freed here before the exception is raised, because the destructor does not run
    // for a constructor that throws.
    if (result != CURLE_OK) {
        curl_easy_cleanup(handle);
        handle = nullptr;
        checkOption(result);
    }
}

CURLBase::~CURLBase() {
    if (handle) curl_easy_cleanup(handle);
}

void CURLBase::reset() {
    // curl_easy_reset keeps the connection and caches but drops every option.
    curl_easy_reset(handle);
    // The reset forgets the error buffer too; later failures still need their text.
    errorBuffer[0] = 0;
    checkOption(curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer));
}

vexa::String CURLBase::getErrorBuffer() const {
    return vexa::String::fromCPText(errorBuffer);
}

}  // namespace curlpp
