/*
 * Describes the project-file format to the format registry: its display name, its ".pvproj"
 * extension, its capability flags and its format GUID. It also creates empty projects of the
 * format. Registration adds one descriptor instance to the factory.
 */
#include "formats/pvproj/PVProjFileFormat.h"

#include "formats/core/FileFormatFactory.h"
#include "formats/pvproj/PVProject.h"

namespace plv::formats::pvproj {

namespace {

// Every project property can be edited and entries hidden; the format opens
// and saves project files.
constexpr uint32_t formatFlags = core::FF_AUTHOR | core::FF_COMMENT | core::FF_MAIL | core::FF_VERSION | core::FF_NAME |
                           core::FF_TARGET_LANGUAGE | core::FF_LANGUAGE_NAME | core::FF_TARGET_COUNTRY |
                           core::FF_COUNTRY_NAME | core::FF_HIDE_ENTRIES | core::FF_SAVE | core::FF_OPEN |
                           core::FF_PROJECT_FILE;
// Pins the combined value of the flags, so any change to the list or to a flag constant fails to
// compile until this value is updated.
static_assert(formatFlags == 0x2303FF);

}  // namespace

CPVProjFileFormat::CPVProjFileFormat() : CFileFormatBase("Parlavo Project", ".pvproj", formatFlags, CPVProject::formatGuid) {}

CPVProjFileFormat::~CPVProjFileFormat() = default;

vexa::P<core::IProject> CPVProjFileFormat::createProject() {
    // A full project (not structure-only) at the current file version, which a later load then
    // fills.
    return newPVProject();
}

bool registerPVProjFileFormat() {
    core::getFileFormatFactory()->registerFormat(vexa::makeObject<CPVProjFileFormat>());
    return true;
}

}  // namespace plv::formats::pvproj
