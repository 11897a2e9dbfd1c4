#include "platform/winapi/WinApi.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstring>

// The ANSI code page is Windows-1252 whatever the process locale says, so text
// written by one installation reads the same on every other.

namespace {

// Bytes 0x80-0x9F; every other byte is the code point of the same value. The
// five bytes the code page leaves unassigned map to the C1 controls of the
// same value, as the Windows tables do.
constexpr std::array<char16_t, 32> cp1252High{{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
}};

constexpr char32_t replacementCharacter = 0xFFFD;

char16_t cp1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? cp1252High[byte - 0x80] : byte;
}

// The byte for a code point, or -1 when the code page has none.
int unicodeToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < cp1252High.size(); ++i)
        if (cp1252High[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

// Counts what a conversion produces and writes it while the buffer has room;
// a buffer of size 0 only counts.
template <class Unit>
class Output {
public:
    Output(Unit* buffer, int capacity) : buffer_(buffer), capacity_(static_cast<std::size_t>(capacity)) {}

    void put(Unit unit) {
        if (capacity_ != 0 && count_ < capacity_) buffer_[count_] = unit;
        ++count_;
    }

    // The count to answer, or 0 with the last error set.
    int result() const {
        if (capacity_ != 0 && count_ > capacity_) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        if (count_ > static_cast<std::size_t>(INT_MAX)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return static_cast<int>(count_);
    }

private:
    Unit* buffer_;
    std::size_t capacity_;
    std::size_t count_ = 0;
};

void putUtf16(Output<WCHAR>& out, char32_t c) {
    if (c > 0xFFFF) {
        c -= 0x10000;
        out.put(static_cast<WCHAR>(0xD800 | (c >> 10)));
        out.put(static_cast<WCHAR>(0xDC00 | (c & 0x3FF)));
    } else {
        out.put(static_cast<WCHAR>(c));
    }
}

void putUtf8(Output<char>& out, char32_t c) {
    if (c < 0x80) {
        out.put(static_cast<char>(c));
    } else if (c < 0x800) {
        out.put(static_cast<char>(0xC0 | (c >> 6)));
        out.put(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.put(static_cast<char>(0xE0 | (c >> 12)));
        out.put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.put(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.put(static_cast<char>(0xF0 | (c >> 18)));
        out.put(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.put(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one well-formed UTF-8 sequence at s[i]; an ill-formed one gives
// U+FFFD for its longest valid beginning, so damaged text keeps the characters
// around the damage.
char32_t decodeUtf8(const unsigned char* s, std::size_t length, std::size_t& i) {
    const unsigned char lead = s[i++];
    if (lead < 0x80) return lead;
    int trailing = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        c = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        else if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        c = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;  // overlong
        else if (lead == 0xF4)
            high = 0x8F;  // above U+10FFFF
    } else {
        return replacementCharacter;
    }
    for (int k = 0; k < trailing; ++k) {
        if (i >= length || s[i] < low || s[i] > high) return replacementCharacter;
        c = (c << 6) | (s[i++] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return c;
}

// Decodes one code point at s[i]; a lone surrogate gives U+FFFD.
char32_t decodeUtf16(const WCHAR* s, std::size_t length, std::size_t& i) {
    const char32_t unit = s[i++];
    if (unit >= 0xD800 && unit <= 0xDBFF && i < length && s[i] >= 0xDC00 && s[i] <= 0xDFFF)
        return 0x10000 + ((unit - 0xD800) << 10) + (s[i++] - 0xDC00);
    if (unit >= 0xD800 && unit <= 0xDFFF) return replacementCharacter;
    return unit;
}

template <class Unit>
bool validArguments(UINT codePage, const void* src, int srcLen, const Unit* dst, int dstLen) {
    if ((codePage != CP_ACP && codePage != CP_UTF8) || !src || srcLen == 0 || srcLen < -1 || dstLen < 0 ||
        (dstLen > 0 && !dst)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

std::size_t lengthOf(const WCHAR* s) {
    std::size_t n = 0;
    while (s[n]) ++n;
    return n;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, const char* src, int srcLen, WCHAR* dst, int dstLen) {
    if (!validArguments(codePage, src, srcLen, dst, dstLen)) return 0;
    // The flags ask for composed or decomposed forms; neither code page holds
    // combining characters, so they change nothing. -1 converts up to and
    // including the terminator.
    const std::size_t length = srcLen == -1 ? std::strlen(src) + 1 : static_cast<std::size_t>(srcLen);
    const auto* bytes = reinterpret_cast<const unsigned char*>(src);
    Output<WCHAR> out(dst, dstLen);
    if (codePage == CP_ACP) {
        for (std::size_t i = 0; i < length; ++i) out.put(cp1252ToUnicode(bytes[i]));
    } else {
        for (std::size_t i = 0; i < length;) putUtf16(out, decodeUtf8(bytes, length, i));
    }
    return out.result();
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefault) {
    if (!validArguments(codePage, src, srcLen, dst, dstLen)) return 0;
    // UTF-8 can write every character, so a default character makes no sense
    // there, and asking for one is a caller's mistake.
    if (codePage == CP_UTF8 && (defaultChar || usedDefault)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (usedDefault) *usedDefault = FALSE;
    const std::size_t length = srcLen == -1 ? lengthOf(src) + 1 : static_cast<std::size_t>(srcLen);
    Output<char> out(dst, dstLen);
    for (std::size_t i = 0; i < length;) {
        const char32_t c = decodeUtf16(src, length, i);
        if (codePage == CP_UTF8) {
            putUtf8(out, c);
            continue;
        }
        const int byte = unicodeToCp1252(c);
        if (byte >= 0) {
            out.put(static_cast<char>(byte));
        } else {
            out.put(defaultChar ? *defaultChar : '?');
            if (usedDefault) *usedDefault = TRUE;
        }
    }
    return out.result();
}
