// The placeholder value the collectors hand out.
#pragma once

#include "formats/text/IPlaceholder.h"

namespace plv::placeholders {

// An immutable match: all four values are fixed at construction, and text is the matched slice of
// the searched text.
class CPlaceholder : public vexa::CObject, public virtual core::IPlaceholder {
public:
    CPlaceholder(const vexa::String& text, int32_t start, int32_t length, int32_t kind)
        : text(text), start(start), length(length), kind(kind) {}

    vexa::String getText() override { return text; }
    int32_t getStart() override { return start; }
    int32_t getLength() override { return length; }
    int32_t getKind() override { return kind; }

private:
    const vexa::String text;
    const int32_t start;
    const int32_t length;
    const int32_t kind;
};

}  // namespace plv::placeholders
