/*
 * Holds an id, a comment, a property map, an array of string-resource elements and a location
 * list. Copying clones each element, so clone and cloneEmpty share no element with the original.
 */
#include "formats/resource/StringArrayResource.h"

namespace parlavo::resource {

// A null array is replaced by a new empty CArray, so getCount and getAt never see a null array.
CStringArrayResource::CStringArrayResource(const vexa::String& id, vexa::IArray* given, const vexa::String& comment)
    : id(id),
      comment(comment),
      properties(vexa::createVariantMap()),
      elements(given ? vexa::P<vexa::IArray>(given) : vexa::P<vexa::IArray>(vexa::makeObject<vexa::CArray>(10))),
      locations(vexa::makeObject<CResourceLocationList>()) {}

CStringArrayResource::CStringArrayResource(const CStringArrayResource& other)
    : vexa::CObject(other),
      IBase(),
      id(other.id),
      comment(other.comment),
      properties(vexa::createVariantMapFrom(other.properties.get())),
      elements(vexa::makeObject<vexa::CArray>(10)),
      locations(other.locations->clone()) {
    // Elements are cloned one by one. Where the cast gives null, the copy holds null at that
    // position; an element that is not a string resource raises CCastError.
    for (int32_t i = 0, n = other.elements->getCount(); i < n; ++i) {
        auto* element = vexa::interfaceCastOrThrow<IStringResource>(other.elements->get(i));
        elements->add(element ? element->clone().get() : nullptr);
    }
}

vexa::P<IResource> CStringArrayResource::clone() {
    return vexa::makeObject<CStringArrayResource>(*this);
}

vexa::P<IResource> CStringArrayResource::cloneEmpty() {
    auto copy = vexa::makeObject<CStringArrayResource>(*this);
    // Only the elements' texts are emptied; their ids and comments stay.
    for (int32_t i = 0, n = copy->getCount(); i < n; ++i)
        if (IStringResource* element = copy->getAt(i)) element->setString(vexa::String());
    return copy;
}

// True as soon as one element has empty text. An array with no elements, or only null ones, is not
// empty.
bool CStringArrayResource::isEmpty() {
    for (int32_t i = 0, n = getCount(); i < n; ++i) {
        IStringResource* element = getAt(i);
        if (element && element->isEmpty()) return true;
    }
    return false;
}

IStringResource* CStringArrayResource::getAt(int32_t index) {
    if (index < 0 || index >= elements->getCount()) return nullptr;
    // Null for a position out of range or for an element that is not a string resource.
    return vexa::interfaceCast<IStringResource>(elements->get(index));
}

}  // namespace parlavo::resource
