/*
 * Creates the two kinds of resource, passing the arguments to the concrete constructors unchanged.
 * Callers get back only the interfaces, so this is the one place that picks the concrete string
 * and string-array classes.
 */
#include "formats/resource/ResourceFactory.h"

#include "formats/resource/StringArrayResource.h"
#include "formats/resource/StringResource.h"

namespace parlavo::resource {

vexa::P<IStringResource> CResourceFactory::createStringResource(const vexa::String& id, const vexa::String& text,
                                                                const vexa::String& comment) {
    return vexa::makeObject<CStringResource>(id, text, comment);
}

vexa::P<IStringArrayResource> CResourceFactory::createStringArrayResource(const vexa::String& id,
                                                                          vexa::IArray* elements,
                                                                          const vexa::String& comment) {
    return vexa::makeObject<CStringArrayResource>(id, elements, comment);
}

}  // namespace parlavo::resource
