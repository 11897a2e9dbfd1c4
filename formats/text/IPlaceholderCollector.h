// Finds the placeholders of a text.
#pragma once

#include <cstdint>

#include "formats/text/IPlaceholder.h"

namespace plv::core {

class IPlaceholderCollector : public virtual vexa::IBase {
public:
    // The placeholders of the text. No text is an error; an empty one has none.
    virtual PlaceholderList collect(const vexa::String& text) = 0;
    // What the last collect kept (collectors that build their list directly
    // keep nothing and answer 0).
    virtual int32_t getCount() = 0;
    // An index outside 0 to getCount() - 1 raises vexa::CInvalidArgError.
    virtual vexa::P<IPlaceholder> getAt(int32_t index) = 0;
    virtual PlaceholderList getAll() = 0;
};

}  // namespace plv::core
