/*
 * A GUID that prints as its fixed text, equals nothing and parses nothing.
 */
#include "core/EmptyGuid.h"

namespace plv::core {

vexa::String CEmptyGuid::toString() { return vexa::String(text); }

bool CEmptyGuid::equals(vexa::IGUID*) { return false; }

vexa::P<vexa::IGUID>& CEmptyGuid::parse(vexa::P<vexa::IGUID>& out, const vexa::String&) {
    out = nullptr;
    return out;
}

}  // namespace plv::core
