// The descriptor of the XML format and its registration.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace plv::formats::xml {

class CXmlFileFormat : public core::CFileFormatBase {
public:
    CXmlFileFormat();

    vexa::P<core::IProject> createProject() override;
};

// Registers the descriptor with the format registry; called at start-up, in
// the order of the format table. Returns true.
bool registerXmlFileFormat();

}  // namespace plv::formats::xml
