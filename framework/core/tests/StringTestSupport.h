// The same text held in every encoding, so that one table of cases checks
// every string class.
#pragma once

#include <string>
#include <vector>

#include "framework/core/String.h"
#include "framework/core/StringClasses.h"

namespace vexa::test {

struct Held {
    const char* how;
    String text;
};

inline bool fitsLatin1(std::u16string_view text) {
    for (char16_t c : text)
        if (c > 0xFF) return false;
    return true;
}

// The code page reads 0x80-0x9F as other characters than Latin-1 does.
inline bool fitsCodePage(std::u16string_view text) {
    for (char16_t c : text)
        if (c > 0xFF || (c >= 0x80 && c < 0xA0)) return false;
    return true;
}

inline std::vector<Held> inEveryEncoding(std::u16string_view text) {
    String utf8 = String::fromU16(text);
    std::vector<Held> out{
        {"UTF-8", toUTF8String(utf8)},
        {"wide", String::fromU16(text)},
        {"UTF-16", toUTF16String(utf8)},
        {"UTF-32", toUTF32String(utf8)},
        // A slice views the middle of a larger text, without a terminator.
        {"slice", String((String(u"<") + utf8 + u">")->slice(1, int32_t(utf8->length()) + 1))},
    };
    if (fitsLatin1(text)) out.push_back({"Latin-1", toLatin1String(utf8)});
    if (fitsCodePage(text)) out.push_back({"code page", toCPString(utf8)});
    return out;
}

// Narrow arguments are read as Latin-1.
inline std::string latin1(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out.push_back(char(c));
    return out;
}

}  // namespace vexa::test
