#define PCRE2_CODE_UNIT_WIDTH 16
#include "formats/text/PlaceholderPattern.h"

#include <pcre2.h>

#include <memory>
#include <string>

#include "formats/text/Placeholder.h"
#include "framework/core/Create.h"

namespace plv::placeholders {

namespace {

struct MatchDataRelease {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A text may carry a lone surrogate (a damaged file, a cut string), which a
// UTF search refuses. Each one becomes U+FFFD: one unit for one, so every
// position still counts units of the original text.
std::u16string withoutLoneSurrogates(std::u16string text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            text[i] = u'\uFFFD';
        }
    }
    return text;
}

}  // namespace

CPlaceholderPattern::CPlaceholderPattern(const char16_t* pattern, uint32_t pcre2Options) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                         pcre2Options | PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
}

CPlaceholderPattern::~CPlaceholderPattern() {
    pcre2_code_free(code);
}

core::PlaceholderList CPlaceholderPattern::findAll(const vexa::String& text, int32_t kind) const {
    core::PlaceholderList found;
    if (!code || text->isEmpty()) return found;
    std::unique_ptr<pcre2_match_data, MatchDataRelease> data(pcre2_match_data_create_from_pattern(code, nullptr));
    if (!data) return found;

    const std::u16string original = text.toU16();
    std::u16string repaired;
    const std::u16string* subject = &original;
    uint32_t options = 0;
    PCRE2_SIZE offset = 0;
    while (offset <= subject->size()) {
        const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject->data()), subject->size(), offset,
                                   options, data.get(), nullptr);
        if (rc <= PCRE2_ERROR_UTF16_ERR1 && rc >= PCRE2_ERROR_UTF16_ERR3 && options == 0) {
            repaired = withoutLoneSurrogates(original);
            subject = &repaired;
            options = PCRE2_NO_UTF_CHECK;
            continue;
        }
        if (rc < 0) break;
        // The subject was checked whole by the first search.
        options = PCRE2_NO_UTF_CHECK;
        const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data.get());
        const PCRE2_SIZE start = vector[0], end = vector[1];
        if (end > start) {
            found.push_back(vexa::makeObject<CPlaceholder>(
                vexa::String::fromU16(std::u16string_view(original).substr(start, end - start)), int32_t(start),
                int32_t(end - start), kind));
            offset = end;
        } else {
            // An empty match: step over one character, a surrogate pair whole.
            offset = end + (end + 1 < subject->size() && isHighSurrogate((*subject)[end]) ? 2 : 1);
        }
    }
    return found;
}

}  // namespace plv::placeholders
