/*
 * Keeps id, text and comment directly, and keeps properties and locations in an Extras block made
 * on first request. The copy constructor copies only the parts that exist, and the getters create
 * what is missing.
 */
#include "formats/resource/StringResource.h"

namespace parlavo::resource {

CStringResource::CStringResource(const vexa::String& id, const vexa::String& text, const vexa::String& comment)
    : id(id), comment(comment), text(text) {}

CStringResource::CStringResource(const CStringResource& other)
    : vexa::CObject(other), IBase(), id(other.id), comment(other.comment), text(other.text) {
    // A source that never made Extras gives a copy without them, so hasProperties stays false on
    // the copy.
    if (!other.extras) return;
    extras = std::make_unique<Extras>();
    if (other.extras->properties) extras->properties = vexa::createVariantMapFrom(other.extras->properties.get());
    if (other.extras->locations) extras->locations = other.extras->locations->clone();
}

CStringResource::Extras& CStringResource::ensureExtras() {
    if (!extras) extras = std::make_unique<Extras>();
    return *extras;
}

// This creates Extras but not the property map, so hasProperties is not changed by asking for
// locations.
vexa::P<CResourceLocationList> CStringResource::getLocations() {
    Extras& own = ensureExtras();
    if (!own.locations) own.locations = vexa::makeObject<CResourceLocationList>();
    return own.locations;
}

vexa::P<vexa::CVariantMap> CStringResource::getProperties() {
    Extras& own = ensureExtras();
    if (!own.properties) own.properties = vexa::createVariantMap();
    return own.properties;
}

vexa::P<IResource> CStringResource::clone() {
    return vexa::makeObject<CStringResource>(*this);
}

vexa::P<IResource> CStringResource::cloneEmpty() {
    auto copy = vexa::makeObject<CStringResource>(*this);
    // Comment, properties and locations come over as in clone; only the text is cleared.
    copy->text = vexa::String();
    return copy;
}

}  // namespace parlavo::resource
