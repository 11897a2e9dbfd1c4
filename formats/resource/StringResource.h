// A resource holding one text.
#pragma once

#include <memory>

#include "formats/resource/IResource.h"
#include "formats/resource/ResourceLocation.h"

namespace parlavo::resource {

class CStringResource : public vexa::CObject, public virtual IStringResource {
public:
    // Empty properties and locations, made when first asked for.
    CStringResource(const vexa::String& id, const vexa::String& text, const vexa::String& comment);
    // Its own copy of the property map; the location objects are shared.
    CStringResource(const CStringResource& other);
    CStringResource& operator=(const CStringResource&) = delete;

    vexa::String getId() override { return id; }
    vexa::String getComment() override { return comment; }
    void setComment(const vexa::String& text) override { comment = text; }
    int32_t getKind() override { return ResourceKindString; }
    vexa::P<CResourceLocationList> getLocations() override;
    vexa::P<vexa::CVariantMap> getProperties() override;
    bool hasProperties() override { return extras && extras->properties; }
    vexa::P<IResource> clone() override;
    vexa::P<IResource> cloneEmpty() override;
    bool isEmpty() override { return text->isEmpty(); }

    vexa::String getString() override { return text; }
    void setString(const vexa::String& value) override { text = value; }

private:
    vexa::String id;
    vexa::String comment;
    vexa::String text;
    // Few resources of a file have either: one pointer holds the room for
    // both, made when one is first asked for.
    struct Extras {
        vexa::P<vexa::CVariantMap> properties;
        vexa::P<CResourceLocationList> locations;
    };
    Extras& ensureExtras();
    std::unique_ptr<Extras> extras;
};

}  // namespace parlavo::resource
