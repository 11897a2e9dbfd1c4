#include "formats/xml/XmlFileFormat.h"

#include "formats/core/FileFormatFactory.h"
#include "formats/xml/XmlProject.h"

namespace plv::formats::xml {
namespace {

// Opened, saved and imported; the file carries no languages of its own.
constexpr uint32_t formatFlags = core::FF_SAVE | core::FF_OPEN | core::FF_IMPORT;
static_assert(formatFlags == 0x70000);

}  // namespace

CXmlFileFormat::CXmlFileFormat() : CFileFormatBase("XML File", ".xml", formatFlags, CXmlProject::formatGuid) {}

vexa::P<core::IProject> CXmlFileFormat::createProject() { return newXmlProject(); }

bool registerXmlFileFormat() {
    core::getFileFormatFactory()->registerFormat(vexa::makeObject<CXmlFileFormat>());
    return true;
}

}  // namespace plv::formats::xml
