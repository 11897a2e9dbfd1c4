// A placeholder: a part of a text that the translated application fills in at
// run time ("%s", "%FILE%"), which a translation has to keep.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/Object.h"
#include "framework/core/String.h"

namespace plv::core {

class IPlaceholder : public virtual vexa::IBase {
public:
    virtual vexa::String getText() = 0;
    // Start and length count UTF-16 units of the searched text.
    virtual int32_t getStart() = 0;
    virtual int32_t getLength() = 0;
    // The family of the collector that found it: printf-style conversions and
    // the text formats' own patterns are 0, named fields between percent
    // signs are 1.
    virtual int32_t getKind() = 0;
};

using PlaceholderList = std::vector<vexa::P<IPlaceholder>>;

}  // namespace plv::core
