/*
 * Builds the English messages of the project and format errors by filling a single %s pattern
 * through CStringFormat. Every exception passes an empty string as the second base argument.
 * Errors about URIs name their file through localPathOf, which falls back to the URI's own text,
 * so a message can be made even for a URI without a local path.
 */
#include "formats/core/ProjectExceptions.h"

#include "framework/core/StringFormat.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"

namespace plv::core {

namespace {

// Pushes one string, which fills the single %s that each pattern in this file carries.
vexa::String format(const char* pattern, const vexa::String& value) {
    vexa::CStringFormat formatter{vexa::String(pattern)};
    formatter.pushString(value);
    return formatter.getResult();
}

// A null GUID yields empty text, so the message is still built.
vexa::String guidText(vexa::IGUID* guid) {
    return guid ? guid->toString() : vexa::String();
}

}  // namespace

// A null URI gives an empty path. Only a vexa::CException from the conversion is caught; the URI's
// text then replaces the path, and other exception types pass through.
vexa::String localPathOf(vexa::IURI* uri) {
    if (!uri) return vexa::String();
    vexa::String path;
    try {
        vexa::uriToPath(path, uri, true);
    } catch (const vexa::CException&) {
        uri->toString(path);
    }
    return path;
}

// localPathOf runs twice, once for the message and once for the stored name; the GUID stays null.
CExceptionFormatNotFound::CExceptionFormatNotFound(vexa::IURI* uri)
    : CExceptionBase(format("A file format for the %s was not found.", localPathOf(uri)), vexa::String("")),
      fileName(localPathOf(uri).toU16()) {}

// The stored file name stays empty; the GUID pointer is kept.
CExceptionFormatNotFound::CExceptionFormatNotFound(vexa::IGUID* guid)
    : CExceptionBase(format("A Format with the GUID %s was not found.", guidText(guid)), vexa::String("")),
      guid(guid) {}

CExceptionFormatNotFound::CExceptionFormatNotFound(const CExceptionFormatNotFound& other) = default;

CExceptionErrorLoadingFile::CExceptionErrorLoadingFile(const vexa::String& fileName)
    : CExceptionBase(format("Error while loading file '%s'.", fileName), vexa::String("")),
      fileName(fileName.toU16()) {}

// Delegates, so the message and the stored file name come from the same path text.
CExceptionErrorLoadingFile::CExceptionErrorLoadingFile(vexa::IURI* uri)
    : CExceptionErrorLoadingFile(localPathOf(uri)) {}

CExceptionErrorLoadingFile::CExceptionErrorLoadingFile(const CExceptionErrorLoadingFile& other) = default;

// The project pointer is stored as given, without a reference being taken.
CProjectException::CProjectException(IProject* project, const vexa::String& message)
    : CExceptionBase(message, vexa::String("")), project(project) {}

CProjectException::CProjectException(const CProjectException& other) = default;

CProjectExceptionErrorLoadingFromStream::CProjectExceptionErrorLoadingFromStream(IProject* project)
    : CProjectException(project, vexa::String("Error loading from stream.")) {}

CProjectExceptionErrorLoadingFromStream::CProjectExceptionErrorLoadingFromStream(
    const CProjectExceptionErrorLoadingFromStream& other) = default;

CExceptionCancelled::CExceptionCancelled() : CExceptionBase(vexa::String("Cancelled by the user."), vexa::String("")) {}

CExceptionCancelled::CExceptionCancelled(const CExceptionCancelled& other) = default;

CExceptionMethodNotSupported::CExceptionMethodNotSupported(const vexa::String& operation)
    : CExceptionBase(format("The '%s' is not supported.", operation), vexa::String("")) {}

CExceptionMethodNotSupported::CExceptionMethodNotSupported(const CExceptionMethodNotSupported& other) = default;

}  // namespace plv::core
