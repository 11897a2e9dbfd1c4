#include "formats/resource/ResourceLocation.h"

namespace parlavo::resource {

CResourceLocationList::CResourceLocationList() : locations(vexa::makeObject<vexa::CArray>(10)) {}

void CResourceLocationList::add(CResourceLocation* location) {
    locations->add(location);
}

int32_t CResourceLocationList::getCount() {
    return locations->getCount();
}

CResourceLocation* CResourceLocationList::getAt(int32_t index) {
    if (index < 0 || index >= locations->getCount()) return nullptr;
    return vexa::interfaceCast<CResourceLocation>(locations->get(index));
}

vexa::P<CResourceLocationList> CResourceLocationList::clone() {
    auto copy = vexa::makeObject<CResourceLocationList>();
    copy->locations->addAll(locations.get());
    return copy;
}

}  // namespace parlavo::resource
