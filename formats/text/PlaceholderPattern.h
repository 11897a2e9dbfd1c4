// A placeholder pattern compiled once over UTF-16 text. The compiled code is
// read-only, so every collector of one kind shares the same object; each
// search brings its own match data.
#pragma once

#include <cstdint>

#include "formats/text/IPlaceholder.h"

struct pcre2_real_code_16;

namespace plv::placeholders {

class CPlaceholderPattern {
public:
    // Unicode-aware (UTF and UCP). A pattern that does not compile finds
    // nothing; the patterns are the program's own, so that is a bug, not input.
    explicit CPlaceholderPattern(const char16_t* pattern, uint32_t pcre2Options = 0);
    ~CPlaceholderPattern();
    CPlaceholderPattern(const CPlaceholderPattern&) = delete;
    CPlaceholderPattern& operator=(const CPlaceholderPattern&) = delete;

    bool isValid() const { return code != nullptr; }
    // Every whole match, left to right and without overlap, as placeholders
    // of the kind; starts and lengths count UTF-16 units of the text.
    core::PlaceholderList findAll(const vexa::String& text, int32_t kind) const;

private:
    pcre2_real_code_16* code = nullptr;
};

}  // namespace plv::placeholders
