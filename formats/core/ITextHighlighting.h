// One highlighted range of a text shown to the translator.
#pragma once

#include <cstdint>

#include "framework/core/Object.h"

namespace plv::core {

class ITextHighlighting : public virtual vexa::IBase {
public:
    // Index of the first highlighted character (UTF-16 unit) of the display text.
    virtual int32_t getStart() = 0;
    virtual int32_t getLength() = 0;
    // 1 inserted, 2 removed, 3 changed words of a text difference; -1 anything else.
    virtual int32_t getKind() = 0;
};

}  // namespace plv::core
