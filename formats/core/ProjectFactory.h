// Opens files as projects through the format registry and stamps every
// opened project with the program's name and version as its creation tool.
#pragma once

#include "formats/core/IProject.h"
#include "framework/core/GlobalObjFactory.h"

namespace plv::core {

// A singleton: vexa::get<CProjectFactory>().
class CProjectFactory : public vexa::CObject {
public:
    CProjectFactory();
    ~CProjectFactory() override;
    CProjectFactory(const CProjectFactory&) = delete;
    CProjectFactory& operator=(const CProjectFactory&) = delete;

    // The project of the registry's openFile, stamped with the creation tool
    // (which replaces what the file recorded); its modified flag is untouched.
    vexa::P<IProject> openProject(const vexa::P<vexa::IURI>& uri);
    // The program's display name and its version without the build suffix;
    // set once at start-up.
    void setCreationTool(const vexa::String& name, const vexa::String& version);
    // Stamps a project again, before it is saved.
    void applyCreationTool(const vexa::P<IProject>& project);

private:
    vexa::String creationTool;
    vexa::String creationToolVersion;
};

}  // namespace plv::core
