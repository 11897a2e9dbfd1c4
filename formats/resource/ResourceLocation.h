// Where a resource is used. Nothing records locations yet: every resource
// carries an empty list, which is created, copied and released with it.
#pragma once

#include <cstdint>

#include "framework/core/Array.h"

namespace parlavo::resource {

class CResourceLocation : public vexa::CObject {};

class CResourceLocationList : public vexa::CObject {
public:
    CResourceLocationList();

    void add(CResourceLocation* location);
    int32_t getCount();
    CResourceLocation* getAt(int32_t index);
    // A new list holding the same location objects.
    vexa::P<CResourceLocationList> clone();

private:
    // Made by the first add: every resource has a list, and nearly all stay
    // empty.
    vexa::P<vexa::CArray> locations;
};

}  // namespace parlavo::resource
