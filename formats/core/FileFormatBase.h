// The behaviour that every format descriptor shares: a name, one extension,
// flags, a GUID, the accept test by extension and opening by loading a new
// project of the format.
#pragma once

#include "core/GuidConstant.h"
#include "formats/core/IFileFormat.h"

namespace plv::core {

class CFileFormatBase : public vexa::CObject, public virtual IFileFormat {
public:
    // The texts must outlive the descriptor (literals). The extension has its
    // leading dot.
    CFileFormatBase(const char* name, const char* extension, uint32_t flags, const CGuidConstant& guid);

    vexa::String getName() override { return vexa::String(name); }
    vexa::P<vexa::IArray> getExtensions() override;
    // Null unless canOpen accepts the file; otherwise a new project that has
    // read the file. A load error leaves here and the project is released.
    vexa::P<IProject> openFile(const vexa::P<vexa::IURI>& uri) override;
    vexa::P<vexa::IGUID> getGuid() override { return guid.get(); }
    uint32_t getFlags() override { return flags; }

    // True when the file's extension equals one of getExtensions(), ignoring case.
    virtual bool canOpen(const vexa::P<vexa::IURI>& uri);

private:
    const char* name;
    const char* extension;
    uint32_t flags;
    const CGuidConstant& guid;
};

}  // namespace plv::core
