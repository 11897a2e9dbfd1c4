// The descriptor of the Marbolt format and its registration.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace plv::formats::marbolt {

class CMarboltFileFormat : public core::CFileFormatBase {
public:
    CMarboltFileFormat();
    ~CMarboltFileFormat() override;

    vexa::P<core::IProject> createProject() override;
};

// Registers the descriptor with the format registry; called at start-up, in
// the order of the format table (after OrvLang). Returns true.
bool registerMarboltFileFormat();

}  // namespace plv::formats::marbolt
