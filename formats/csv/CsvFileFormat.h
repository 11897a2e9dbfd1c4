// The descriptor of the CSV exports and its registration.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace plv::formats::csvfile {

class CCsvFileFormat : public core::CFileFormatBase {
public:
    CCsvFileFormat();

    // Only files of at least two lines whose first line begins with
    // "PSLCODE 223"; others are left to other formats (null). A ".csv" file
    // that cannot be read raises CExceptionErrorLoadingFile.
    vexa::P<core::IProject> openFile(const vexa::P<vexa::IURI>& uri) override;
    // An empty project, so that another project can be saved as CSV.
    vexa::P<core::IProject> createProject() override;
};

// Registers the descriptor with the format registry; called at start-up, in
// the order of the format table (last). Returns true.
bool registerCsvFileFormat();

}  // namespace plv::formats::csvfile
