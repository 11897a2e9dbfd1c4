// Named fields between percent signs: "%FILE%", "%1%".
#pragma once

#include "formats/text/PlaceholderCollectorBase.h"

namespace plv::formats::orvlang {

class COrvLangPlaceholderCollector : public placeholders::CPlaceholderCollectorRegEx {
public:
    static constexpr int32_t kind = 1;
    // Compiled on first use, shared by every collector of this kind.
    static const placeholders::CPlaceholderPattern& pattern();

    COrvLangPlaceholderCollector();
};

}  // namespace plv::formats::orvlang
