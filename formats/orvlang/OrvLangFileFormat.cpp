/*
 * Registers the orvlang format with the file-format factory, giving its display name, extension,
 * capability flags and project guid, and makes each new project through newOrvLangProject.
 */
#include "formats/orvlang/OrvLangFileFormat.h"

#include "formats/core/FileFormatFactory.h"
#include "formats/orvlang/OrvLangProject.h"

namespace plv::formats::orvlang {

namespace {

// Every project property can be edited and entries hidden; language files
// of installed products, opened, saved and imported.
constexpr uint32_t orvLangFlags = core::FF_AUTHOR | core::FF_COMMENT | core::FF_MAIL | core::FF_VERSION | core::FF_NAME |
                           core::FF_TARGET_LANGUAGE | core::FF_LANGUAGE_NAME | core::FF_TARGET_COUNTRY |
                           core::FF_COUNTRY_NAME | core::FF_HIDE_ENTRIES | core::FF_SAVE | core::FF_OPEN |
                           core::FF_IMPORT | core::FF_TRANSLATION_FILE;
// Pins the combined value, so adding or removing a flag above must change this number too.
static_assert(orvLangFlags == 0x1703FF);

}  // namespace

COrvLangFileFormat::COrvLangFileFormat()
    : CFileFormatBase("Orvantis OrvLang Format", ".orvlang", orvLangFlags, COrvLangProject::formatGuid) {}

COrvLangFileFormat::~COrvLangFileFormat() = default;

vexa::P<core::IProject> COrvLangFileFormat::createProject() {
    return newOrvLangProject();
}

// Always yields true, and each call registers a further new format object.
bool registerOrvLangFileFormat() {
    core::getFileFormatFactory()->registerFormat(vexa::makeObject<COrvLangFileFormat>());
    return true;
}

}  // namespace plv::formats::orvlang
