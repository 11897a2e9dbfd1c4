// The descriptor of the resource JSON format and its registration.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace plv::formats::resjson {

class CResJsonFileFormat : public core::CFileFormatBase {
public:
    CResJsonFileFormat();
    ~CResJsonFileFormat() override;

    vexa::P<core::IProject> createProject() override;
};

// Registers the descriptor with the format registry; called at start-up, in
// the order of the format table. Returns true.
bool registerResJsonFileFormat();

}  // namespace plv::formats::resjson
