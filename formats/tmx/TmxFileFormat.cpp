#include "formats/tmx/TmxFileFormat.h"

#include "formats/core/FileFormatFactory.h"
#include "formats/tmx/TmxProject.h"

namespace plv::formats::tmx {
namespace {

// The file carries its own languages; the target language and country stay
// editable. Opened, saved and imported; not an export target.
constexpr uint32_t formatFlags =
    core::FF_TARGET_LANGUAGE | core::FF_TARGET_COUNTRY | core::FF_OWN_LANGUAGES | core::FF_SAVE | core::FF_OPEN |
    core::FF_IMPORT;
static_assert(formatFlags == 0x704A0);

}  // namespace

CTmxFileFormat::CTmxFileFormat()
    : CFileFormatBase("Translation Memory eXchange", ".tmx", formatFlags, CTmxProject::formatGuid) {}

vexa::P<core::IProject> CTmxFileFormat::createProject() { return newTmxProject(); }

bool registerTmxFileFormat() {
    core::getFileFormatFactory()->registerFormat(vexa::makeObject<CTmxFileFormat>());
    return true;
}

}  // namespace plv::formats::tmx
