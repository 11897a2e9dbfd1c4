/*
 * Splits a tag's text at each dash into parts, keeping a leading "x-" with the part after it, and
 * counts the leading parts two tags share, ignoring case.
 */
#include "orv_lang/src/orv_lang_manager/LanguageTag.h"

#include <string>

#include "framework/core/UnicodeTables.h"

namespace orv_lang {

namespace {

// Compares one character at a time after lower-casing; texts of different length never match.
bool equalIgnoringCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (vexa::toLowerChar(a[i]) != vexa::toLowerChar(b[i])) return false;
    return true;
}

}  // namespace

// A null text is stored as the empty string, so getText never returns a null.
CLanguageTag::CLanguageTag(const vexa::String& tag) : text(tag->isNull() ? vexa::String() : tag) {
    std::u16string all = text.toU16();
    if (all.empty()) return;
    size_t from = 0;
    // For "x-klingon-KL" the first search starts at index 2, finds the dash at 9 and gives
    // "x-klingon"; the next part is "KL".
    size_t skipPrivate = all.size() >= 2 && (all[0] == u'x' || all[0] == u'X') && all[1] == u'-' ? 2 : 0;
    for (;;) {
        size_t dash = all.find(u'-', from + skipPrivate);
        skipPrivate = 0;
        if (dash == std::u16string::npos) {
            // The rest after the last dash is always added, so "de-" gives the parts "de" and an
            // empty one.
            parts.push_back(vexa::String::fromU16(std::u16string_view(all).substr(from)));
            break;
        }
        parts.push_back(vexa::String::fromU16(std::u16string_view(all).substr(from, dash - from)));
        from = dash + 1;
    }
}

int32_t CLanguageTag::countMatchingParts(const CLanguageTag& other) const {
    int32_t n = 0;
    // Stops at the first difference: "de-DE" against "DE-at" gives 1, and "de" against "de-DE"
    // gives 1.
    while (n < getPartCount() && n < other.getPartCount() &&
           equalIgnoringCase(parts[size_t(n)].toU16(), other.parts[size_t(n)].toU16()))
        ++n;
    return n;
}

}  // namespace orv_lang
