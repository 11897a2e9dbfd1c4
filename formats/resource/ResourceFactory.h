// Makes the resources of the chunked language files; one per process,
// obtained with vexa::get<CResourceFactory>().
#pragma once

#include "formats/resource/IResource.h"
#include "framework/core/Array.h"

namespace parlavo::resource {

class CResourceFactory : public vexa::CObject {
public:
    // Empty properties and locations.
    vexa::P<IStringResource> createStringResource(const vexa::String& id, const vexa::String& text,
                                                  const vexa::String& comment);
    // The array of IStringResource elements is taken over, not copied.
    vexa::P<IStringArrayResource> createStringArrayResource(const vexa::String& id, vexa::IArray* elements,
                                                            const vexa::String& comment);
};

}  // namespace parlavo::resource
