// The descriptor of the TMX format and its registration.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace plv::formats::tmx {

class CTmxFileFormat : public core::CFileFormatBase {
public:
    CTmxFileFormat();

    vexa::P<core::IProject> createProject() override;
};

// Registers the descriptor with the format registry; called at start-up, in
// the order of the format table. Returns true.
bool registerTmxFileFormat();

}  // namespace plv::formats::tmx
