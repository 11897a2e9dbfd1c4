/*
 * Turns MAC address text into six bytes and back. The text constructor accepts 17 characters split
 * by one delimiter, or 12 bare hexadecimal digits. It decodes each pair through parsePair and
 * throws through parseFailure on any mismatch. toString writes the bytes as upper-case pairs
 * joined by hyphens.
 */
#include "framework/core/MacAddress.h"

#include <cstring>

#include "framework/core/Exception.h"
#include "framework/core/StringTokenizerEnum.h"

namespace vexa {

namespace {

// Gives the value of one hexadecimal digit in either case, or -1 so the caller can reject the
// text.
int32_t hexDigit(int32_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

[[noreturn]] void parseFailure(const String& text) {
    throw CException(String("Could not parse mac address '") + text + "'", String(""));
}

// A character outside the hexadecimal digits fails the whole text rather
// than turn into a wrong byte.
uint8_t parsePair(const String& text, int32_t high, int32_t low) {
    int32_t hi = hexDigit(high);
    int32_t lo = hexDigit(low);
    if (hi < 0 || lo < 0) parseFailure(text);
    // Pairs 'f' and 'F' give 15 * 16 + 15 = 255.
    return uint8_t(hi * 16 + lo);
}

}  // namespace

CMacAddress::CMacAddress(const uint8_t* source) {
    std::memcpy(bytes, source, size);
}

CMacAddress::CMacAddress(const String& text) {
    std::u16string chars = text.toU16();
    // 17 characters is six pairs plus five delimiters. A hyphen anywhere wins over a colon, so
    // mixed delimiters leave a token such as "BB:CC" that fails the length check.
    if (chars.size() == 17) {
        char16_t delimiter = 0;
        if (chars.find(u'-') != std::u16string::npos) {
            delimiter = u'-';
        } else if (chars.find(u':') != std::u16string::npos) {
            delimiter = u':';
        } else {
            parseFailure(text);
        }
        CStringTokenizerEnum tokens(text, delimiter);
        int32_t n = 0;
        while (tokens.hasMoreElements()) {
            String token = tokens.nextToken();
            // Checking n before the write keeps a seventh token from running past the six bytes.
            if (n >= size || token->length() != 2) parseFailure(text);
            bytes[n++] = parsePair(text, token->charAt(0), token->charAt(1));
        }
        if (n != size) parseFailure(text);
    } else if (chars.size() == 12) {
        for (int32_t i = 0; i < size; ++i) bytes[i] = parsePair(text, chars[size_t(2 * i)], chars[size_t(2 * i + 1)]);
    } else {
        parseFailure(text);
    }
}

String& CMacAddress::toString(String& out) {
    static const char digits[] = "0123456789ABCDEF";
    // Three slots are used per byte, so 0x3A becomes "3A-". Passing length 17 cuts the hyphen
    // after the sixth pair.
    char16_t text[3 * size];
    for (int32_t i = 0; i < size; ++i) {
        text[3 * i] = char16_t(digits[bytes[i] >> 4]);
        text[3 * i + 1] = char16_t(digits[bytes[i] & 15]);
        text[3 * i + 2] = u'-';
    }
    out = String::fromWCharText(text, 3 * size - 1);
    return out;
}

}  // namespace vexa
