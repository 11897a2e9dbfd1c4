// The value object behind ITextHighlighting.
#pragma once

#include "formats/core/ITextHighlighting.h"

namespace plv::core {

// A fixed span of text: start, length and kind keep the values given to the constructor;
// updateDiff creates these with kind 1 to 3, or -1.
class CTextHighlighting : public vexa::CObject, public virtual ITextHighlighting {
public:
    CTextHighlighting(int32_t start, int32_t length, int32_t kind) : start(start), length(length), kind(kind) {}

    int32_t getStart() override { return start; }
    int32_t getLength() override { return length; }
    int32_t getKind() override { return kind; }

private:
    int32_t start;
    int32_t length;
    int32_t kind;
};

}  // namespace plv::core
