// The descriptor of one file format and the capability flags that tell the
// program what the format allows.
#pragma once

#include <cstdint>

#include "formats/core/IProject.h"
#include "framework/core/Array.h"
#include "framework/core/GUID.h"
#include "framework/core/String.h"

namespace vexa {
class IURI;
}

namespace plv::core {

// Bits 0x1 to 0x100 say which project properties the user may edit; the
// others in which file operations the format takes part.
enum EFileFormatFlags : uint32_t {
    FF_AUTHOR = 0x1,
    FF_COMMENT = 0x2,
    FF_MAIL = 0x4,
    FF_VERSION = 0x8,
    FF_NAME = 0x10,
    FF_TARGET_LANGUAGE = 0x20,
    FF_LANGUAGE_NAME = 0x40,
    FF_TARGET_COUNTRY = 0x80,
    FF_COUNTRY_NAME = 0x100,
    FF_HIDE_ENTRIES = 0x200,
    // The file carries its own default texts and languages.
    FF_OWN_LANGUAGES = 0x400,
    FF_SAVE = 0x10000,
    FF_OPEN = 0x20000,
    FF_IMPORT = 0x40000,
    FF_EXPORT = 0x80000,
    // Language files of installed products, looked for by the file finder.
    FF_TRANSLATION_FILE = 0x100000,
    FF_PROJECT_FILE = 0x200000,
};

// Descriptors are stateless; the format registry owns them.
class IFileFormat : public virtual vexa::IBase {
public:
    virtual vexa::String getName() = 0;
    // Strings, each with its leading dot (".xml").
    virtual vexa::P<vexa::IArray> getExtensions() = 0;
    // A loaded project when the format accepts the file, else null; load
    // errors are thrown.
    virtual vexa::P<IProject> openFile(const vexa::P<vexa::IURI>& uri) = 0;
    // A new empty project, or null when the format cannot create one.
    virtual vexa::P<IProject> createProject() = 0;
    virtual vexa::P<vexa::IGUID> getGuid() = 0;
    virtual uint32_t getFlags() = 0;
};

}  // namespace plv::core
