/*
 * Converts between the toolkit's wide strings and UTF-16, and orders toolkit strings as their
 * UTF-16 forms would sort. toU16 splits each code point above U+FFFF into a surrogate pair, and
 * toWx joins valid pairs back into one character. compareUTF16Order maps units so that comparing
 * them agrees with comparing the UTF-16 encodings.
 */
#include "core/WxText.h"

#include <cstdint>

namespace plv::core {

namespace {

// In UTF-16 the supplementary characters are surrogates (0xD800-0xDFFF), so
// they sort below 0xE000-0xFFFF: lift that range above them.
uint32_t unitOrderKey(wchar_t c) {
    uint32_t code = uint32_t(c);
    return code >= 0xE000 && code <= 0xFFFF ? code + 0x200000 : code;
}

}  // namespace

std::u16string toU16(const wxString& text) {
    std::u16string out;
    out.reserve(text.length());
    const wchar_t* chars = text.wc_str();
    for (size_t i = 0, n = text.length(); i < n; ++i) {
        uint32_t code = uint32_t(chars[i]);
        if (code >= 0x10000 && code <= 0x10FFFF) {
            // Example: U+1F600 minus 0x10000 is 0xF600; its top ten bits, 0x3D, give 0xD83D, and
            // its low ten bits, 0x200, give 0xDE00.
            code -= 0x10000;
            out.push_back(char16_t(0xD800 + (code >> 10)));
            out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(char16_t(code));
        }
    }
    return out;
}

wxString toWx(std::u16string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out.push_back(wchar_t(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
            ++i;
        } else {
            out.push_back(wchar_t(c));
        }
    }
    return wxString(out);
}

int compareUTF16Order(const wxString& a, const wxString& b) {
    const wchar_t* left = a.wc_str();
    const wchar_t* right = b.wc_str();
    size_t leftLength = a.length();
    size_t rightLength = b.length();
    size_t common = leftLength < rightLength ? leftLength : rightLength;
    for (size_t i = 0; i < common; ++i) {
        if (left[i] == right[i]) continue;
        // Only the first differing unit decides. U+1F600 against U+FFFD compares 0x1F600 with
        // 0x20FFFD, so the supplementary character sorts first, as its surrogate would.
        return unitOrderKey(left[i]) < unitOrderKey(right[i]) ? -1 : 1;
    }
    if (leftLength == rightLength) return 0;
    return leftLength < rightLength ? -1 : 1;
}

}  // namespace plv::core
