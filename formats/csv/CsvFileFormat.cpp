/*
 * Describes the CSV export format with its name, extension, flags and the project class's format
 * GUID. openFile probes a file's content before reading it into a project. createProject gives
 * empty projects so others can be saved as CSV. registerCsvFileFormat registers the descriptor
 * with the format factory.
 */
#include "formats/csv/CsvFileFormat.h"

#include "formats/core/FileFormatFactory.h"
#include "formats/csv/CsvProject.h"
#include "formats/marbolt/LanguageTextFiles.h"
#include "formats/text/TextFile.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::csvfile {

namespace {

// No property can be edited; the file names its own languages; opened,
// saved and imported.
constexpr uint32_t csvFlags = core::FF_OWN_LANGUAGES | core::FF_SAVE | core::FF_OPEN | core::FF_IMPORT;
// Pins the combined flag value, so a change to any of these flag constants fails the build.
static_assert(csvFlags == 0x70400);

}  // namespace

CCsvFileFormat::CCsvFileFormat() : CFileFormatBase("CSV file", ".csv", csvFlags, CCsvPassoloFileProject::formatGuid) {}

vexa::P<core::IProject> CCsvFileFormat::openFile(const vexa::P<vexa::IURI>& uri) {
    // A file that canOpen refuses yields null before anything is read.
    if (!canOpen(uri)) return nullptr;
    const std::string bytes = readLanguageFile(uri.get());
    vexa::P<components::CTextFile> text = decodeLanguageFile(uri.get(), bytes);
    // The content probe: returning null lets other formats try the file.
    if (text->getLineCount() < 2 || !text->getLine(0).StartsWith(wxT("PSLCODE 223"))) return nullptr;
    auto project = vexa::makeObject<CCsvPassoloFileProject>();
    // Reads the already decoded text, so the file is decoded only once.
    project->read(*text);
    return project;
}

vexa::P<core::IProject> CCsvFileFormat::createProject() {
    return vexa::makeObject<CCsvPassoloFileProject>();
}

bool registerCsvFileFormat() {
    core::getFileFormatFactory()->registerFormat(vexa::makeObject<CCsvFileFormat>());
    return true;
}

}  // namespace plv::formats::csvfile
