// The errors about resources named by URIs: files, URIs themselves and streams.
#pragma once

#include "framework/core/Exception.h"

namespace vexa {

class IURI;

class CURIError : public CError {
public:
    // Every "%URI%" of the message becomes the URI's text, or "<uri unknown>"
    // without a URI; the error keeps a copy of the URI. A null message gives
    // "Unspecified error" and keeps no URI.
    CURIError(const String& message, IURI* uri);
    CURIError(const CURIError& other);
    ~CURIError() override;
    // Null when no URI was kept.
    virtual P<IURI> getURI() const;
    VEXA_EXCEPTION_CLONE(CURIError)

private:
    P<IURI> uri;
};

class CFileError : public CURIError {
public:
    explicit CFileError(const String& message, IURI* uri = nullptr);
    VEXA_EXCEPTION_CLONE(CFileError)
};

class CFileNotFoundError : public CFileError {
public:
    // "The file was not found."
    CFileNotFoundError();
    // Names the file by its path; keeps no URI.
    explicit CFileNotFoundError(IURI* uri);
    // The caller's own message, as CURIError without a URI.
    explicit CFileNotFoundError(const String& message);
    // The text that names the file, a blank, then the extra text.
    CFileNotFoundError(const String& extra, IURI* uri);
    VEXA_EXCEPTION_CLONE(CFileNotFoundError)
};

class CFileAccessDeniedError : public CFileError {
public:
    explicit CFileAccessDeniedError(IURI* uri);
    CFileAccessDeniedError(const String& message, IURI* uri);
    VEXA_EXCEPTION_CLONE(CFileAccessDeniedError)
};

class CFileFormatNotSupportedError : public CFileError {
public:
    explicit CFileFormatNotSupportedError(IURI* uri = nullptr);
    VEXA_EXCEPTION_CLONE(CFileFormatNotSupportedError)
};

class CURIFormatError : public CURIError {
public:
    explicit CURIFormatError(IURI* uri = nullptr);
    VEXA_EXCEPTION_CLONE(CURIFormatError)
};

class CURITypeNotSupportedError : public CURIError {
public:
    explicit CURITypeNotSupportedError(IURI* uri = nullptr);
    VEXA_EXCEPTION_CLONE(CURITypeNotSupportedError)
};

class CStreamError : public CURIError {
public:
    explicit CStreamError(const String& message, IURI* uri = nullptr);
    VEXA_EXCEPTION_CLONE(CStreamError)
};

class CEndOfStreamError : public CStreamError {
public:
    // With a URI the text names it and the error keeps a copy.
    explicit CEndOfStreamError(IURI* uri = nullptr);
    VEXA_EXCEPTION_CLONE(CEndOfStreamError)
};

class CStreamClosedError : public CStreamError {
public:
    CStreamClosedError();
    VEXA_EXCEPTION_CLONE(CStreamClosedError)
};

}  // namespace vexa
