/*
 * Implements the format registry on a single vector kept in registration order. registerFormat
 * stores descriptors that have a unique GUID. openFile walks the vector until a format returns a
 * project. getFormatByGuid and getFormatsByFlags search the same vector linearly. A descriptor
 * without a GUID is never stored.
 */
#include "formats/core/FileFormatFactory.h"

#include "formats/core/ProjectExceptions.h"
#include "framework/services/URI.h"

namespace plv::core {

CFileFormatFactory::CFileFormatFactory() = default;

CFileFormatFactory::~CFileFormatFactory() = default;

// A null descriptor or a null GUID is dropped without notice. For a duplicate GUID the
// registration already stored is kept and the new descriptor is discarded.
void CFileFormatFactory::registerFormat(const vexa::P<IFileFormat>& format) {
    if (!format) return;
    vexa::P<vexa::IGUID> guid = format->getGuid();
    if (!guid) return;
    for (const auto& registered : formats) {
        vexa::P<vexa::IGUID> registeredGuid = registered->getGuid();
        if (registeredGuid && registeredGuid->equals(guid.get())) return;
    }
    formats.push_back(format);
}

vexa::P<IProject> CFileFormatFactory::openFile(const vexa::P<vexa::IURI>& uri) {
    // A copy: a format's loading may register further formats.
    const std::vector<vexa::P<IFileFormat>> candidates = formats;
    for (const auto& format : candidates) {
        if (vexa::P<IProject> project = format->openFile(uri)) return project;
    }
    // Also reached when no format is registered.
    throw CExceptionFormatNotFound(uri.get());
}

vexa::P<IFileFormat> CFileFormatFactory::getFormatByGuid(const vexa::P<vexa::IGUID>& guid) {
    if (guid) {
        for (const auto& format : formats) {
            vexa::P<vexa::IGUID> formatGuid = format->getGuid();
            if (formatGuid && formatGuid->equals(guid.get())) return format;
        }
    }
    // A null GUID also raises, and the exception then carries a null.
    throw CExceptionFormatNotFound(guid.get());
}

std::vector<vexa::P<IFileFormat>> CFileFormatFactory::getFormatsByFlags(uint32_t mask) {
    std::vector<vexa::P<IFileFormat>> selected;
    for (const auto& format : formats) {
        // Example: a mask of FF_SAVE|FF_OPEN (0x30000) against a format's flags of 0x20000 gives
        // 0x20000, which is not the mask, so the format is left out. A mask of 0 passes every
        // format because x & 0 == 0.
        if ((format->getFlags() & mask) == mask) selected.push_back(format);
    }
    return selected;
}

vexa::P<CFileFormatFactory>& getFileFormatFactory() {
    return vexa::get<CFileFormatFactory>();
}

}  // namespace plv::core
