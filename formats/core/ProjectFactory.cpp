/*
 * Opens a file through the format registry and then overwrites the project's creation tool and
 * version with the values given to setCreationTool, which are empty strings until that call is
 * made.
 */
#include "formats/core/ProjectFactory.h"

#include "formats/core/FileFormatFactory.h"

namespace plv::core {

CProjectFactory::CProjectFactory() = default;

CProjectFactory::~CProjectFactory() = default;

vexa::P<IProject> CProjectFactory::openProject(const vexa::P<vexa::IURI>& uri) {
    vexa::P<CFileFormatFactory> registry = getFileFormatFactory();
    vexa::P<IProject> project = registry->openFile(uri);
    applyCreationTool(project);
    return project;
}

void CProjectFactory::setCreationTool(const vexa::String& name, const vexa::String& version) {
    creationTool = name;
    creationToolVersion = version;
}

void CProjectFactory::applyCreationTool(const vexa::P<IProject>& project) {
    // A null project, such as a failed open might give, is passed over without stamping.
    if (!project) return;
    project->setCreationTool(creationTool);
    project->setCreationToolVersion(creationToolVersion);
}

}  // namespace plv::core
