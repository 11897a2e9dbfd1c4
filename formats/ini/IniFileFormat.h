// The descriptor of the INI format and its registration.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace plv::formats::inifile {

class CIniFileFormat : public core::CFileFormatBase {
public:
    CIniFileFormat();
    ~CIniFileFormat() override;

    vexa::P<core::IProject> createProject() override;
};

// Registers the descriptor with the format registry; called at start-up, in
// the order of the format table. Returns true.
bool registerIniFileFormat();

}  // namespace plv::formats::inifile
