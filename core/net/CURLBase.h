// The base layer over libcurl: the process-wide initialisation, the owner of
// one easy handle, the texts of libcurl's result codes, URL escaping and the
// layer's two exceptions.
//
// Start-up: the application calls curlpp::globalInit() once on the GUI thread
// before any transfer. Nothing initialises libcurl from a static initialiser,
// and workers never initialise or clean up libcurl themselves; the
// initialiser held by the global object factory cleans up at process end.
#pragma once

#include <cstdint>

#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/Mutex.h"

namespace curlpp {

inline constexpr const char* curlExceptionName = "curlpp.curl.exception";
inline constexpr const char* curlFormExceptionName = "curlpp.curl.form.exception";

// A libcurl error (or a multipart-form error, by its name) with its code.
class CURLException : public vexa::CException {
public:
    CURLException(int32_t code, const vexa::String& message, const vexa::String& name);
    CURLException(const CURLException& other);
    int32_t getCode() const { return code; }
    VEXA_EXCEPTION_CLONE(CURLException)

private:
    int32_t code;
};

namespace http {

// An error raised again after a transfer, with the response's HTTP status.
// Its clone is a plain vexa::CException (name and message only).
class CHTTPException : public vexa::CException {
public:
    CHTTPException(int32_t statusCode, const vexa::String& message, const vexa::String& name);
    CHTTPException(const CHTTPException& other);
    int32_t getStatusCode() const { return statusCode; }

private:
    int32_t statusCode;
};

}  // namespace http

// The text of a libcurl result code (curl_easy_strerror).
vexa::String getErrorText(int32_t code);
// The fixed text of a multipart-form result code 0 to 7; any other code
// raises vexa::CException "Unknown CURLFORMCode (<code>)".
vexa::String getFormErrorText(int32_t code);
// The text's UTF-8 bytes, percent-escaped as in a URL.
vexa::String escape(const vexa::String& text);

// Raises the option error when a curl_easy_setopt or curl_easy_getinfo
// result is not 0.
void checkOption(int32_t result);

// The one libcurl initialisation of the process.
class CCURLInitializer : public vexa::CObject {
public:
    CCURLInitializer();
    ~CCURLInitializer() override;

    // Initialises libcurl on the first successful call; later calls do
    // nothing. A failed initialisation raises CURLException and is tried
    // again by the next call.
    void initialize();
    bool isInitialized();

private:
    vexa::P<vexa::IMutex> mutex;
    bool initialized = false;
};

// The explicit start-up call: initialises libcurl for the process through the
// initialiser. Safe to call again; there is no cleanup for the caller to make.
void globalInit();

class ICURLBase : public virtual vexa::IBase {
public:
    // The libcurl easy handle, for code that sets further options.
    virtual void* getHandle() = 0;
};

// Owns one easy handle and its error buffer; used by one thread at a time.
class CURLBase : public vexa::CObject, public virtual ICURLBase {
public:
    // Makes sure libcurl is initialised, then creates the handle; a handle
    // that cannot be made raises CURLException "Failed to initilize Curl"
    // with code 2.
    CURLBase();
    ~CURLBase() override;
    CURLBase(const CURLBase&) = delete;
    CURLBase& operator=(const CURLBase&) = delete;

    // Every option of the handle returns to libcurl's default; the error
    // buffer stays set.
    virtual void reset();
    vexa::String getErrorBuffer() const;
    void* getHandle() override { return handle; }

protected:
    void* handle = nullptr;
    char errorBuffer[256];
};

}  // namespace curlpp
