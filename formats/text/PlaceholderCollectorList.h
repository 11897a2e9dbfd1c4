// Several collectors asked in turn, their findings merged.
#pragma once

#include <vector>

#include "formats/text/PlaceholderCollectorBase.h"

namespace plv::placeholders {

// Keeps no list of its own: getCount is always 0.
class CPlaceholderCollectorList : public CPlaceholderCollectorBase {
public:
    void add(core::IPlaceholderCollector* collector);

    // The collectors' findings in the order of add, each collector's in its
    // own order. A placeholder that starts inside one already taken, or right
    // where one ends, is dropped: "%NAME%s" is the field, not also "%s".
    core::PlaceholderList collect(const vexa::String& text) override;

private:
    std::vector<vexa::P<core::IPlaceholderCollector>> collectors;
};

}  // namespace plv::placeholders
