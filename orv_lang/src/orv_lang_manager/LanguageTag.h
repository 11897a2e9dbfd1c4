// A language tag such as "de-DE" or "x-klingon-KL", split into its parts.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/String.h"

namespace orv_lang {

class CLanguageTag {
public:
    CLanguageTag() = default;
    // Split at every "-"; a leading private-use "x-" stays joined to the part
    // after it, so "x-klingon-KL" has the parts "x-klingon" and "KL". The
    // empty text has no parts.
    explicit CLanguageTag(const vexa::String& text);

    const vexa::String& getText() const { return text; }
    int32_t getPartCount() const { return int32_t(parts.size()); }
    const vexa::String& getPart(int32_t index) const { return parts[size_t(index)]; }
    // How many leading parts of both tags are equal, ignoring case.
    int32_t countMatchingParts(const CLanguageTag& other) const;

private:
    vexa::String text;
    std::vector<vexa::String> parts;
};

}  // namespace orv_lang
