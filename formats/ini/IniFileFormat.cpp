#include "formats/ini/IniFileFormat.h"

#include "formats/core/FileFormatFactory.h"
#include "formats/ini/IniFileProject.h"

namespace plv::formats::inifile {

namespace {

// Only imported and exported: the file holds no languages and no properties,
// and the lines it keeps depend on settings asked anew every time.
constexpr uint32_t iniFlags = core::FF_IMPORT | core::FF_EXPORT;
static_assert(iniFlags == 0xC0000);

}  // namespace

CIniFileFormat::CIniFileFormat() : CFileFormatBase("INI file", ".ini", iniFlags, CIniFileProject::formatGuid) {}

CIniFileFormat::~CIniFileFormat() = default;

vexa::P<core::IProject> CIniFileFormat::createProject() {
    return newIniFileProject();
}

bool registerIniFileFormat() {
    core::getFileFormatFactory()->registerFormat(vexa::makeObject<CIniFileFormat>());
    return true;
}

}  // namespace plv::formats::inifile
