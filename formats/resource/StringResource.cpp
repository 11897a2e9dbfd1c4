#include "formats/resource/StringResource.h"

namespace parlavo::resource {

CStringResource::CStringResource(const vexa::String& id, const vexa::String& text, const vexa::String& comment)
    : id(id),
      comment(comment),
      text(text),
      properties(vexa::createVariantMap()),
      locations(vexa::makeObject<CResourceLocationList>()) {}

CStringResource::CStringResource(const CStringResource& other)
    : vexa::CObject(other),
      IBase(),
      id(other.id),
      comment(other.comment),
      text(other.text),
      properties(vexa::createVariantMapFrom(other.properties.get())),
      locations(other.locations->clone()) {}

vexa::P<IResource> CStringResource::clone() {
    return vexa::makeObject<CStringResource>(*this);
}

vexa::P<IResource> CStringResource::cloneEmpty() {
    auto copy = vexa::makeObject<CStringResource>(*this);
    copy->text = vexa::String();
    return copy;
}

}  // namespace parlavo::resource
