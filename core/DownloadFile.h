// One HTTP GET into a text or a file, through the program's HTTP client.
#pragma once

#include <wx/string.h>

#include "core/ExceptionBase.h"
#include "framework/core/Object.h"

namespace plv::components {

// An answer with an HTTP error status: a failure, never content.
class CExceptionDownloadFailed : public core::CExceptionBase {
public:
    CExceptionDownloadFailed(const wxString& address, int status);
    CExceptionDownloadFailed(const CExceptionDownloadFailed& other);
    int getStatus() const { return status; }
    VEXA_EXCEPTION_CLONE(CExceptionDownloadFailed)

private:
    int status;
};

class CDownloadFile : public vexa::CObject {
public:
    explicit CDownloadFile(const wxString& address);

    // The body of a successful answer as text. Transfer failures raise the
    // HTTP client's error, answers other than 2xx CExceptionDownloadFailed.
    wxString downloadToString();
    // Replaces the file whole with the body of a successful answer; on any
    // failure the file stays as it was and the error is raised.
    void downloadToFile(const wxString& path);

private:
    wxString address;
};

}  // namespace plv::components
