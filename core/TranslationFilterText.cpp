#include "core/TranslationFilterText.h"

#include "core/WxText.h"
#include "formats/core/ITranslation.h"
#include "framework/core/UnicodeTables.h"

namespace plv::filter {

using vexa::P;

namespace {

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The unit at `at` of the upper-case form of `text`. Simple case mappings
// keep every character in its plane, so the upper-case form has the same
// length and positions as the text.
char16_t upperUnitAt(std::u16string_view text, size_t at) {
    char16_t c = text[at];
    if (c < 0x80) return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    if (isHighSurrogate(c) && at + 1 < text.size() && isLowSurrogate(text[at + 1])) {
        int32_t code = 0x10000 + ((c - 0xD800) << 10) + (text[at + 1] - 0xDC00);
        return char16_t(0xD800 + ((vexa::toUpperChar(code) - 0x10000) >> 10));
    }
    if (isLowSurrogate(c) && at > 0 && isHighSurrogate(text[at - 1])) {
        int32_t code = 0x10000 + ((text[at - 1] - 0xD800) << 10) + (c - 0xDC00);
        return char16_t(0xDC00 + ((vexa::toUpperChar(code) - 0x10000) & 0x3FF));
    }
    if (isHighSurrogate(c) || isLowSurrogate(c)) return c;
    int32_t upper = vexa::toUpperChar(c);
    return upper <= 0xFFFF ? char16_t(upper) : c;
}

// Where the upper-case form of `text` holds `upperNeedle` from `from` on,
// as find over the folded text would say, without folding the text first:
// a unit is folded only when the search looks at it, and most units are
// passed over on the first unit of the needle alone.
size_t findFolded(std::u16string_view text, std::u16string_view upperNeedle, size_t from) {
    const size_t n = upperNeedle.size();
    if (n == 0) return from <= text.size() ? from : std::u16string_view::npos;
    if (text.size() < n) return std::u16string_view::npos;
    const char16_t first = upperNeedle[0];
    // The ASCII letter whose upper-case form the first unit is, if any.
    const char16_t firstLower = first >= u'A' && first <= u'Z' ? char16_t(first + (u'a' - u'A')) : first;
    for (size_t at = from, last = text.size() - n; at <= last; ++at) {
        char16_t c = text[at];
        if (c < 0x80) {
            if (c != first && c != firstLower) continue;
        } else if (upperUnitAt(text, at) != first) {
            continue;
        }
        size_t k = 1;
        while (k < n && upperUnitAt(text, at + k) == upperNeedle[k]) ++k;
        if (k == n) return at;
    }
    return std::u16string_view::npos;
}

}  // namespace

CTranslationFilterText::CTranslationFilterText()
    : CTranslationFilterBase(kind.get()), separators(u" (){}[].,:;-+*~#\"'=") {}

void CTranslationFilterText::setSearchText(const wxString& text) {
    searchText = text;
    search = core::toU16(text);
    upperSearch.resize(search.size());
    for (size_t i = 0; i < search.size(); ++i) upperSearch[i] = upperUnitAt(search, i);
}

bool CTranslationFilterText::matches(const P<core::ITranslation>& translation) {
    if (!CTranslationFilterBase::matches(translation)) return false;
    if (searchDefaultText && hits(translation->getDefaultText())) return true;
    if (searchTranslation && hits(translation->getTranslation())) return true;
    if (searchId && hits(translation->getId())) return true;
    if (searchComment && hits(translation->getComment())) return true;
    return false;
}

bool CTranslationFilterText::isSeparator(char16_t c) const {
    return separators.find(c) != std::u16string::npos;
}

bool CTranslationFilterText::hits(const std::u16string& field) const {
    std::u16string_view text(field);
    std::u16string_view needle(search);
    // Without match case both sides are compared in upper case; positions
    // stay those of the field.
    if (!matchCase) needle = upperSearch;
    for (size_t from = 0; from <= text.size();) {
        size_t at = matchCase ? text.find(needle, from) : findFolded(text, needle, from);
        if (at == std::u16string_view::npos) return false;
        if (!matchWholeWord) return true;
        size_t end = at + needle.size();
        bool startsWord = at == 0 || isSeparator(text[at - 1]);
        bool endsWord = end == text.size() || isSeparator(text[end]);
        if (startsWord && endsWord) return true;
        // "concatenate cat" holds the word cat although its first
        // occurrence lies inside another word: look on.
        from = at + 1;
    }
    return false;
}

}  // namespace plv::filter
