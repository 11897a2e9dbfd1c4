// The errors of the project-file reader.
#pragma once

#include "formats/core/ProjectExceptions.h"

namespace plv::formats::pvproj {

// A "pvversion" above the newest version this program writes.
class CPVProjExceptionVersionNotSupported : public core::CProjectException {
public:
    explicit CPVProjExceptionVersionNotSupported(core::IProject* project);
    CPVProjExceptionVersionNotSupported(const CPVProjExceptionVersionNotSupported& other);
    VEXA_EXCEPTION_CLONE(CPVProjExceptionVersionNotSupported)
};

// A component of the earlier project-file format, which named one file.
class CPVProjExceptionOldProject : public core::CProjectException {
public:
    explicit CPVProjExceptionOldProject(core::IProject* project);
    CPVProjExceptionOldProject(const CPVProjExceptionOldProject& other);
    VEXA_EXCEPTION_CLONE(CPVProjExceptionOldProject)
};

// A file location of an included component that the project may not use:
// not on this computer, outside the component's folder, or not a language
// file. The location is named in the message.
class CPVProjExceptionFileRefused : public core::CProjectException {
public:
    enum EReason { notLocal, outsideFolder, notLanguageFile };

    CPVProjExceptionFileRefused(core::IProject* project, EReason reason, const vexa::String& location);
    CPVProjExceptionFileRefused(const CPVProjExceptionFileRefused& other);
    VEXA_EXCEPTION_CLONE(CPVProjExceptionFileRefused)
};

// The error of reading a project file. It is a loading error of the project
// model, but it keeps the message and name of the error that stopped the
// reading, so the user learns what was wrong (a newer version, a missing
// language file, an XML syntax error at a line) rather than only that
// loading failed.
class CPVProjExceptionErrorLoading : public core::CProjectExceptionErrorLoadingFromStream {
public:
    CPVProjExceptionErrorLoading(core::IProject* project, const vexa::CException& cause);
    CPVProjExceptionErrorLoading(const CPVProjExceptionErrorLoading& other);
    VEXA_EXCEPTION_CLONE(CPVProjExceptionErrorLoading)
};

}  // namespace plv::formats::pvproj
