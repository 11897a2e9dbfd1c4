// The descriptor of the GLO format and its registration.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace plv::formats::glofile {

class CGloFileFormat : public core::CFileFormatBase {
public:
    CGloFileFormat();
    ~CGloFileFormat() override;

    vexa::P<core::IProject> createProject() override;
};

// Registers the descriptor with the format registry; called at start-up, in
// the order of the format table. Returns true.
bool registerGloFileFormat();

}  // namespace plv::formats::glofile
