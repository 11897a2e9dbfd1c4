/*
 * Builds the messages of the URI, file and stream errors. A constructor passes a message, or the
 * null string `absent`, to its base, sets an error name where it has one, then replaces the %FILE%
 * or %URI% placeholder of a localized text with the file's path or the URI's text. A URI is kept
 * only when CURIError gets both a non-null message and that URI; constructors that start from
 * `absent` keep none, even when their text names one.
 */
#include "framework/core/URIErrors.h"

#include "framework/core/System.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"

namespace vexa {

namespace {

// Passed where the constructor sets its own text afterwards; CURIError then returns early and
// keeps no URI.
const String absent{null};

String localized(const char* key, const char* english) {
    return localize(String(key), String(english));
}

String textOf(IURI* uri) {
    String text;
    uri->toString(text);
    return text;
}

// The path a person knows the file by; a URI that names no local path (or a
// malformed one) is shown as written.
String fileTextOf(IURI* uri) {
    // Conversion errors are swallowed and an empty path falls through too, so every URI gives some
    // text.
    try {
        String path;
        uriToPathViaSystem(path, uri, true);
        if (!path->isEmpty()) return path;
    } catch (const CError&) {
    }
    return textOf(uri);
}

String withFile(const char* key, const char* english, IURI* uri) {
    // The placeholder is replaced after localization, so a translated text without %FILE% does not
    // name the file.
    return localized(key, english).replace(String("%FILE%"), fileTextOf(uri));
}

String withURI(const char* key, const char* english, IURI* uri) {
    return localized(key, english).replace(String("%URI%"), textOf(uri));
}

}  // namespace

// CError gets the null message first; for a null message the early return leaves CError's text for
// it and keeps no URI.
CURIError::CURIError(const String& message, IURI* uri) : CError(message, absent) {
    if (message->isNull()) return;
    setMessage(message.replace(String("%URI%"), uri ? textOf(uri) : String("<uri unknown>")));
    if (uri) this->uri = uri->clone();
}

CURIError::CURIError(const CURIError& other) : CError(other), uri(other.uri) {}

CURIError::~CURIError() = default;

P<IURI> CURIError::getURI() const {
    return uri;
}

CFileError::CFileError(const String& message, IURI* uri) : CURIError(message, uri) {
    setName(String("FileError"));
}

CFileNotFoundError::CFileNotFoundError() : CFileError(absent) {
    setName(String("FileNotFoundError"));
    setMessage(localized("vexa.CFileNotFoundError.GeneralDesc", "The file was not found."));
}

CFileNotFoundError::CFileNotFoundError(IURI* uri) : CFileNotFoundError() {
    if (uri) setMessage(withFile("vexa.CFileNotFoundError.Desc", "The file '%FILE%' was not found.", uri));
}

CFileNotFoundError::CFileNotFoundError(const String& message) : CFileError(message) {
    setName(String("FileNotFoundError"));
}

CFileNotFoundError::CFileNotFoundError(const String& extra, IURI* uri) : CFileNotFoundError(uri) {
    // Runs after the delegated constructor has named the file, so extra "Retry." turns "The file
    // 'a.txt' was not found." into "The file 'a.txt' was not found. Retry."
    setMessage(getMessage() + " " + extra);
}

CFileAccessDeniedError::CFileAccessDeniedError(IURI* uri) : CFileError(absent) {
    setName(String("FileAccessDeniedError"));
    // Without a URI no message is set, so the text stays whatever CError makes of the null
    // message.
    if (uri)
        setMessage(withFile("vexa.CFileAccessDeniedError.Desc", "The access of the file '%FILE%' was denied.", uri));
}

CFileAccessDeniedError::CFileAccessDeniedError(const String& message, IURI* uri) : CFileError(message, uri) {
    setName(String("FileAccessDeniedError"));
}

CFileFormatNotSupportedError::CFileFormatNotSupportedError(IURI* uri) : CFileError(absent) {
    setName(String("FileFormatNotSupportedError"));
    if (uri)
        setMessage(
            withFile("vexa.CFileFormatNotSupportedError.Desc", "The format of file '%FILE%' is not supported.", uri));
    else
        setMessage(
            localized("vexa.CFileFormatNotSupportedError.Desc.FileUnknown", "The file format is not supported."));
}

// The URI goes only into the text; nullptr is passed on, so no copy is kept.
CURIFormatError::CURIFormatError(IURI* uri) : CURIError(absent, nullptr) {
    if (uri)
        setMessage(withURI("vexa.CURIFormatError.Desc", "The URI ('%URI%') has an invalid format.", uri));
    else
        setMessage(localized("vexa.CURIFormatError.GeneralDesc", "The URI has an invalid format."));
}

CURITypeNotSupportedError::CURITypeNotSupportedError(IURI* uri) : CURIError(absent, nullptr) {
    if (uri)
        setMessage(withURI("vexa.CURITypeNotSupportedError.Desc", "This type of URI ('%URI%') is not supported.", uri));
    else
        setMessage(localized("vexa.CURITypeNotSupportedError.GeneralDesc", "This type URI is not supported."));
}

CStreamError::CStreamError(const String& message, IURI* uri) : CURIError(message, uri) {}

// Only the text with a URI holds %URI%, which CURIError replaces; that URI is also kept.
CEndOfStreamError::CEndOfStreamError(IURI* uri)
    : CStreamError(
          uri ? String("Unexpected end of data stream (uri: '%URI%').") : String("Unexpected end of data stream."),
          uri) {}

CStreamClosedError::CStreamClosedError() : CStreamError(String("The stream has been closed.")) {}

}  // namespace vexa
