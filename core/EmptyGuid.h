// The GUID that stands in for a missing identifier.
#pragma once

#include "framework/core/GUID.h"
#include "framework/core/Object.h"

namespace plv::core {

// Equal to nothing, not even to another empty GUID, so a filter or note that
// was given no GUID never passes a test for a kind or an origin.
class CEmptyGuid : public vexa::CObject, public virtual vexa::IGUID {
public:
    static constexpr const char* text = "00000000-0000-0000-0000-000000000000";

    using vexa::CObject::toString;
    vexa::String toString() override;
    bool equals(vexa::IGUID* other) override;
    // Yields null whatever the text: an empty GUID makes no other GUIDs.
    vexa::P<vexa::IGUID>& parse(vexa::P<vexa::IGUID>& out, const vexa::String& text) override;
};

}  // namespace plv::core
