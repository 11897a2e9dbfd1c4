// The descriptor of the OrvLang format and its registration.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace plv::formats::orvlang {

class COrvLangFileFormat : public core::CFileFormatBase {
public:
    COrvLangFileFormat();
    ~COrvLangFileFormat() override;

    vexa::P<core::IProject> createProject() override;
};

// Registers the descriptor with the format registry; called at start-up, in
// the order of the format table (second, after the project files). Returns
// true.
bool registerOrvLangFileFormat();

}  // namespace plv::formats::orvlang
