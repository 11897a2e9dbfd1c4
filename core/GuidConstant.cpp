#include "core/GuidConstant.h"

namespace plv::core {

vexa::IGUID* CGuidConstant::get() const {
    vexa::IGUID* known = guid.load(std::memory_order_acquire);
    if (known) return known;
    vexa::P<vexa::IGUID> made;
    vexa::get<vexa::IGUIDFactory>()->createGUIDFromString(made, vexa::String(text));
    // Two threads may race to make it; the loser's object goes away and both
    // use the winner's.
    if (guid.compare_exchange_strong(known, made.get(), std::memory_order_acq_rel)) return made.detach();
    return known;
}

}  // namespace plv::core
