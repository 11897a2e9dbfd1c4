/*
 * Describes the three Kivra file versions to the format registry. Each descriptor passes the same
 * flags to CFileFormatBase, along with its own display name, extension and project format GUID,
 * and createProject returns an empty project of the matching version class. Each register function
 * adds one new descriptor to the shared factory and returns true.
 */
#include "formats/kivra/KivraFileFormat.h"

#include "formats/core/FileFormatFactory.h"
#include "formats/kivra/KivraProject.h"

namespace plv::formats::kivra {

namespace {

// Author, mail and the target language with country can be edited; language
// files of installed products, opened, saved and imported.
constexpr uint32_t kivraFlags = core::FF_AUTHOR | core::FF_MAIL | core::FF_TARGET_LANGUAGE | core::FF_TARGET_COUNTRY |
                                core::FF_SAVE | core::FF_OPEN | core::FF_IMPORT | core::FF_TRANSLATION_FILE;
// Pins the combined flag value, so adding or dropping a flag fails the build until this value is
// updated too.
static_assert(kivraFlags == 0x1700A5);

}  // namespace

CKivraFileFormat3::CKivraFileFormat3()
    : CFileFormatBase("Orvantis Kivra Format 3", ".kivra3", kivraFlags, CKivraProject3::formatGuid) {}

// A fresh project with no translations until loadFromFile or assign fills it.
vexa::P<core::IProject> CKivraFileFormat3::createProject() {
    return vexa::makeObject<CKivraProject3>();
}

CKivraFileFormat2::CKivraFileFormat2()
    : CFileFormatBase("Orvantis Kivra Format 2", ".kivra2", kivraFlags, CKivraProject2::formatGuid) {}

vexa::P<core::IProject> CKivraFileFormat2::createProject() {
    return vexa::makeObject<CKivraProject2>();
}

CKivraFileFormat::CKivraFileFormat()
    : CFileFormatBase("Orvantis Kivra Format", ".kivra", kivraFlags, CKivraProject::formatGuid) {}

vexa::P<core::IProject> CKivraFileFormat::createProject() {
    return vexa::makeObject<CKivraProject>();
}

bool registerKivra3FileFormat() {
    core::getFileFormatFactory()->registerFormat(vexa::makeObject<CKivraFileFormat3>());
    return true;
}

bool registerKivra2FileFormat() {
    core::getFileFormatFactory()->registerFormat(vexa::makeObject<CKivraFileFormat2>());
    return true;
}

bool registerKivraFileFormat() {
    core::getFileFormatFactory()->registerFormat(vexa::makeObject<CKivraFileFormat>());
    return true;
}

}  // namespace plv::formats::kivra
