/*
 * Stores locations in an array that is made only on the first add; until then the list reads as
 * count zero.
 */
#include "formats/resource/ResourceLocation.h"

namespace parlavo::resource {

CResourceLocationList::CResourceLocationList() = default;

void CResourceLocationList::add(CResourceLocation* location) {
    if (!locations) locations = vexa::makeObject<vexa::CArray>(10);
    locations->add(location);
}

int32_t CResourceLocationList::getCount() {
    return locations ? locations->getCount() : 0;
}

CResourceLocation* CResourceLocationList::getAt(int32_t index) {
    // The index is checked against getCount, which is zero without an array, so the array is never
    // read while it is null.
    if (index < 0 || index >= getCount()) return nullptr;
    return vexa::interfaceCast<CResourceLocation>(locations->get(index));
}

vexa::P<CResourceLocationList> CResourceLocationList::clone() {
    auto copy = vexa::makeObject<CResourceLocationList>();
    if (locations) {
        copy->locations = vexa::makeObject<vexa::CArray>(10);
        // The clone gets its own array but holds the same location objects.
        copy->locations->addAll(locations.get());
    }
    return copy;
}

}  // namespace parlavo::resource
