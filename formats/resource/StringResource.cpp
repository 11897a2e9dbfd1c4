#include "formats/resource/StringResource.h"

namespace parlavo::resource {

CStringResource::CStringResource(const vexa::String& id, const vexa::String& text, const vexa::String& comment)
    : id(id), comment(comment), text(text) {}

CStringResource::CStringResource(const CStringResource& other)
    : vexa::CObject(other),
      IBase(),
      id(other.id),
      comment(other.comment),
      text(other.text),
      properties(other.properties ? vexa::createVariantMapFrom(other.properties.get()) : nullptr),
      locations(other.locations ? other.locations->clone() : nullptr) {}

vexa::P<CResourceLocationList> CStringResource::getLocations() {
    if (!locations) locations = vexa::makeObject<CResourceLocationList>();
    return locations;
}

vexa::P<vexa::CVariantMap> CStringResource::getProperties() {
    if (!properties) properties = vexa::createVariantMap();
    return properties;
}

vexa::P<IResource> CStringResource::clone() {
    return vexa::makeObject<CStringResource>(*this);
}

vexa::P<IResource> CStringResource::cloneEmpty() {
    auto copy = vexa::makeObject<CStringResource>(*this);
    copy->text = vexa::String();
    return copy;
}

}  // namespace parlavo::resource
