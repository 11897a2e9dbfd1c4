// The format registry: the registered format descriptors in registration
// order, which is the order in which a file is offered to them and the order
// of every list of formats.
#pragma once

#include <vector>

#include "formats/core/IFileFormat.h"
#include "framework/core/GlobalObjFactory.h"

namespace plv::core {

class CFileFormatFactory : public vexa::CObject {
public:
    CFileFormatFactory();
    ~CFileFormatFactory() override;
    CFileFormatFactory(const CFileFormatFactory&) = delete;
    CFileFormatFactory& operator=(const CFileFormatFactory&) = delete;

    // Appends the descriptor unless one with an equal GUID is registered: the
    // first registration of a GUID wins. Each format's registration function
    // calls this at start-up, in the order of the format table.
    void registerFormat(const vexa::P<IFileFormat>& format);

    // The project of the first format that accepts the file. A format that
    // accepts it but fails to load it ends the search with its error; no
    // accepting format raises CExceptionFormatNotFound.
    vexa::P<IProject> openFile(const vexa::P<vexa::IURI>& uri);
    // Raises CExceptionFormatNotFound for a GUID that no format has.
    vexa::P<IFileFormat> getFormatByGuid(const vexa::P<vexa::IGUID>& guid);
    // Every format whose flags contain all bits of the mask; 0 selects all.
    std::vector<vexa::P<IFileFormat>> getFormatsByFlags(uint32_t mask);

private:
    std::vector<vexa::P<IFileFormat>> formats;
};

// The registry singleton, created empty on first use.
vexa::P<CFileFormatFactory>& getFileFormatFactory();

}  // namespace plv::core
