/*
 * Describes the GLO format to the registry (name, extension, flags and format GUID) and creates
 * new, empty GLO projects for it.
 */
#include "formats/glo/GloFileFormat.h"

#include "formats/core/FileFormatFactory.h"
#include "formats/glo/GloFileProject.h"

namespace plv::formats::glofile {

namespace {

// The table names its own languages; opened, saved and imported.
constexpr uint32_t gloFlags = core::FF_OWN_LANGUAGES | core::FF_SAVE | core::FF_OPEN | core::FF_IMPORT;
// Pins the combined flag value, so a change to any of the four constants fails the build.
static_assert(gloFlags == 0x70400);

}  // namespace

CGloFileFormat::CGloFileFormat() : CFileFormatBase("GLO file", ".glo", gloFlags, CGloFileProject::formatGuid) {}

CGloFileFormat::~CGloFileFormat() = default;

vexa::P<core::IProject> CGloFileFormat::createProject() {
    return newGloFileProject();
}

bool registerGloFileFormat() {
    core::getFileFormatFactory()->registerFormat(vexa::makeObject<CGloFileFormat>());
    return true;
}

}  // namespace plv::formats::glofile
