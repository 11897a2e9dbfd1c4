// printf conversions: "%s", "%-10s", "%5.2f", "%ld", "%%".
#pragma once

#include "formats/text/PlaceholderCollectorBase.h"

namespace plv::placeholders {

class CPlaceholderCollectorCPP : public CPlaceholderCollectorRegEx {
public:
    static constexpr int32_t kind = 0;
    // Compiled on first use, shared by every collector of this kind.
    static const CPlaceholderPattern& pattern();

    CPlaceholderCollectorCPP();
};

}  // namespace plv::placeholders
