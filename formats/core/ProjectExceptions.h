// The errors of the project model and the format readers. Their messages are
// English only: they carry no localisation key and an empty name.
#pragma once

#include <string>

#include "core/ExceptionBase.h"
#include "framework/core/GUID.h"

namespace vexa {
class IURI;
}

namespace plv::core {

class IProject;

// No registered format accepts a file, or none has a GUID.
class CExceptionFormatNotFound : public CExceptionBase {
public:
    // "A file format for the <path> was not found."
    explicit CExceptionFormatNotFound(vexa::IURI* uri);
    // "A Format with the GUID <guid> was not found."
    explicit CExceptionFormatNotFound(vexa::IGUID* guid);
    CExceptionFormatNotFound(const CExceptionFormatNotFound& other);
    VEXA_EXCEPTION_CLONE(CExceptionFormatNotFound)

    // Empty when made from a GUID.
    const std::u16string& getFileName() const { return fileName; }
    // Null when made from a URI.
    vexa::P<vexa::IGUID> getGuid() const { return guid; }

private:
    std::u16string fileName;
    vexa::P<vexa::IGUID> guid;
};

// A format could not read a file: "Error while loading file '<file>'."
class CExceptionErrorLoadingFile : public CExceptionBase {
public:
    explicit CExceptionErrorLoadingFile(const vexa::String& fileName);
    // Names the file by the URI's local path.
    explicit CExceptionErrorLoadingFile(vexa::IURI* uri);
    CExceptionErrorLoadingFile(const CExceptionErrorLoadingFile& other);
    VEXA_EXCEPTION_CLONE(CExceptionErrorLoadingFile)

    const std::u16string& getFileName() const { return fileName; }

private:
    std::u16string fileName;
};

class CProjectException : public CExceptionBase {
public:
    // The project is not counted and may be null.
    CProjectException(IProject* project, const vexa::String& message);
    CProjectException(const CProjectException& other);
    VEXA_EXCEPTION_CLONE(CProjectException)

    IProject* getProject() const { return project; }

private:
    IProject* project;
};

// Stands for any error raised while a project reads a stream.
class CProjectExceptionErrorLoadingFromStream : public CProjectException {
public:
    explicit CProjectExceptionErrorLoadingFromStream(IProject* project);
    CProjectExceptionErrorLoadingFromStream(const CProjectExceptionErrorLoadingFromStream& other);
    VEXA_EXCEPTION_CLONE(CProjectExceptionErrorLoadingFromStream)
};

// The user cancelled a format's settings dialog: the load or save ends
// without reading or writing anything, and the shell shows no error for it.
class CExceptionCancelled : public CExceptionBase {
public:
    CExceptionCancelled();
    CExceptionCancelled(const CExceptionCancelled& other);
    VEXA_EXCEPTION_CLONE(CExceptionCancelled)
};

// An operation the format cannot perform, named "Class::operation".
class CExceptionMethodNotSupported : public CExceptionBase {
public:
    explicit CExceptionMethodNotSupported(const vexa::String& operation);
    CExceptionMethodNotSupported(const CExceptionMethodNotSupported& other);
    VEXA_EXCEPTION_CLONE(CExceptionMethodNotSupported)
};

// The local file path of a URI, as the readers open it. A URI that has no
// such path (another scheme, a malformed one) is named by its own text, so
// that an error message about it can always be made.
vexa::String localPathOf(vexa::IURI* uri);

}  // namespace plv::core
