// A resource holding an ordered list of string resources, each with its own
// id, text and comment.
#pragma once

#include "formats/resource/IResource.h"
#include "formats/resource/ResourceLocation.h"
#include "framework/core/Array.h"

namespace parlavo::resource {

class CStringArrayResource : public vexa::CObject, public virtual IStringArrayResource {
public:
    // The array of IStringResource elements is kept as it is, not copied;
    // without one the resource starts empty.
    CStringArrayResource(const vexa::String& id, vexa::IArray* elements, const vexa::String& comment);
    // Every element cloned, the property map copied, the location objects
    // shared. An element that is no string resource raises CCastError.
    CStringArrayResource(const CStringArrayResource& other);
    CStringArrayResource& operator=(const CStringArrayResource&) = delete;

    vexa::String getId() override { return id; }
    vexa::String getComment() override { return comment; }
    void setComment(const vexa::String& text) override { comment = text; }
    int32_t getKind() override { return ResourceKindStringArray; }
    vexa::P<CResourceLocationList> getLocations() override { return locations; }
    vexa::P<vexa::CVariantMap> getProperties() override { return properties; }
    bool hasProperties() override { return true; }
    vexa::P<IResource> clone() override;
    vexa::P<IResource> cloneEmpty() override;
    bool isEmpty() override;

    int32_t getCount() override { return elements->getCount(); }
    IStringResource* getAt(int32_t index) override;

private:
    vexa::String id;
    vexa::String comment;
    vexa::P<vexa::CVariantMap> properties;
    vexa::P<vexa::IArray> elements;
    vexa::P<CResourceLocationList> locations;
};

}  // namespace parlavo::resource
