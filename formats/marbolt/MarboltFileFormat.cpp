#include "formats/marbolt/MarboltFileFormat.h"

#include "formats/core/FileFormatFactory.h"
#include "formats/marbolt/MarboltProject.h"

namespace plv::formats::marbolt {

namespace {

// Author, comment, mail, name, target language with country and language
// name can be edited; language files of installed products, opened, saved
// and imported.
constexpr uint32_t marboltFlags = core::FF_AUTHOR | core::FF_COMMENT | core::FF_MAIL | core::FF_NAME |
                                  core::FF_TARGET_LANGUAGE | core::FF_LANGUAGE_NAME | core::FF_TARGET_COUNTRY |
                                  core::FF_SAVE | core::FF_OPEN | core::FF_IMPORT | core::FF_TRANSLATION_FILE;
static_assert(marboltFlags == 0x1700F7);

}  // namespace

CMarboltFileFormat::CMarboltFileFormat()
    : CFileFormatBase("Orvantis Marbolt Format", ".marbolt", marboltFlags, CMarboltProject::formatGuid) {}

CMarboltFileFormat::~CMarboltFileFormat() = default;

vexa::P<core::IProject> CMarboltFileFormat::createProject() {
    return vexa::makeObject<CMarboltProject>();
}

bool registerMarboltFileFormat() {
    core::getFileFormatFactory()->registerFormat(vexa::makeObject<CMarboltFileFormat>());
    return true;
}

}  // namespace plv::formats::marbolt
