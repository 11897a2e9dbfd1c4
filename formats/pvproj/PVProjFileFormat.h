// The descriptor of the project-file format and its registration.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace plv::formats::pvproj {

class CPVProjFileFormat : public core::CFileFormatBase {
public:
    CPVProjFileFormat();
    ~CPVProjFileFormat() override;

    vexa::P<core::IProject> createProject() override;
};

// Registers the descriptor with the format registry; called at start-up, in
// the order of the format table (this format first). Returns true.
bool registerPVProjFileFormat();

}  // namespace plv::formats::pvproj
