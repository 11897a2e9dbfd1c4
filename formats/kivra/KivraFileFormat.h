// The descriptors of the three Kivra versions and their registration.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace plv::formats::kivra {

class CKivraFileFormat3 : public core::CFileFormatBase {
public:
    CKivraFileFormat3();
    vexa::P<core::IProject> createProject() override;
};

class CKivraFileFormat2 : public core::CFileFormatBase {
public:
    CKivraFileFormat2();
    vexa::P<core::IProject> createProject() override;
};

class CKivraFileFormat : public core::CFileFormatBase {
public:
    CKivraFileFormat();
    vexa::P<core::IProject> createProject() override;
};

// Each registers its descriptor with the format registry; called at
// start-up in the order of the format table (3, 2, then the first version).
bool registerKivra3FileFormat();
bool registerKivra2FileFormat();
bool registerKivraFileFormat();

}  // namespace plv::formats::kivra
