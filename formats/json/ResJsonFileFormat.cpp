#include "formats/json/ResJsonFileFormat.h"

#include "formats/core/FileFormatFactory.h"
#include "formats/json/ResJsonFileProject.h"

namespace plv::formats::resjson {

namespace {

// Opened, saved, imported and exported; the languages come from the file
// names, so the program settles them as for any language file.
constexpr uint32_t resJsonFlags = core::FF_SAVE | core::FF_OPEN | core::FF_IMPORT | core::FF_EXPORT;
static_assert(resJsonFlags == 0xF0000);

}  // namespace

CResJsonFileFormat::CResJsonFileFormat()
    : CFileFormatBase("ResJson file", ".resjson", resJsonFlags, CResJsonFileProject::formatGuid) {}

CResJsonFileFormat::~CResJsonFileFormat() = default;

vexa::P<core::IProject> CResJsonFileFormat::createProject() {
    return newResJsonFileProject();
}

bool registerResJsonFileFormat() {
    core::getFileFormatFactory()->registerFormat(vexa::makeObject<CResJsonFileFormat>());
    return true;
}

}  // namespace plv::formats::resjson
