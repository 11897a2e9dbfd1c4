/*
 * Converts between framework strings and numbers without the C library's locale-dependent parsers.
 * Each parser first copies the text into UTF-32 with charactersOf and then walks it by index. The
 * four integer parsers share parseInteger and differ only in the sign rule and the magnitude
 * limits they pass. parseDouble checks its grammar and rebuilds the accepted text as ASCII for
 * std::from_chars. Output comes from std::to_chars and is widened byte by byte into a String;
 * failures throw CParseError, and the message for doubles goes through the localizer.
 */
#include "framework/core/Number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "framework/core/Errors.h"
#include "framework/services/StringLocalizer.h"

namespace vexa {

namespace {

// The characters of a text, read through the string interface.
std::u32string charactersOf(const String& text) {
    std::u32string out;
    int32_t n = text->length();
    out.reserve(size_t(n));
    IString::Position position = IString::begin;
    // Reads as many characters as length() reports, each nextChar call advancing position from
    // IString::begin.
    for (int32_t i = 0; i < n; ++i) out.push_back(char32_t(text->nextChar(position)));
    return out;
}

[[noreturn]] void integerError() {
    throw CParseError(String("Error parsing integer."));
}

// Letters of either case count from 10, so 'z' and 'Z' are 35. Any other character gives -1, and
// the caller rejects a value at or above its base.
int32_t digitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return int32_t(c - U'0');
    if (c >= U'a' && c <= U'z') return int32_t(c - U'a') + 10;
    if (c >= U'A' && c <= U'Z') return int32_t(c - U'A') + 10;
    return -1;
}

// The magnitude must stay within `positiveLimit`, or `negativeLimit` after a
// "-"; the result is the value in two's complement of 64 bits.
uint64_t parseInteger(const String& text, int32_t base, bool allowSign, uint64_t positiveLimit,
                      uint64_t negativeLimit) {
    std::u32string chars = charactersOf(text);
    size_t i = 0;
    bool negative = false;
    // Only the first character may be a sign; a lone sign leaves no digits and fails below.
    if (allowSign && !chars.empty() && (chars[0] == U'-' || chars[0] == U'+')) {
        negative = chars[0] == U'-';
        i = 1;
    }
    // For the signed types the negative limit is one larger, so the most negative value fits.
    uint64_t limit = negative ? negativeLimit : positiveLimit;
    uint64_t value = 0;
    size_t digits = 0;
    for (; i < chars.size(); ++i, ++digits) {
        int32_t digit = digitValue(chars[i]);
        if (digit < 0 || digit >= base) break;
        // Checked before the multiplication, so value never wraps. Example for parseInt
        // "2147483648": at the last digit value is 214748364 and (2147483647 - 8) / 10 is
        // 214748363, so it throws. For "-2147483648" the limit is 2147483648, the bound is
        // 214748364, and the digit is accepted.
        if (value > (limit - uint64_t(digit)) / uint64_t(base)) integerError();
        value = value * uint64_t(base) + uint64_t(digit);
    }
    // Rejects an empty text, a lone sign, and any character that stopped the loop, such as a space
    // or a digit too large for the base.
    if (digits == 0 || i != chars.size()) integerError();
    // Negating in unsigned arithmetic gives the two's complement, so the callers' casts to the
    // narrower type yield the negative value.
    return negative ? uint64_t(0) - value : value;
}

constexpr uint64_t int32Max = uint64_t(std::numeric_limits<int32_t>::max());
constexpr uint64_t int64Max = uint64_t(std::numeric_limits<int64_t>::max());

String asciiToString(const char* text, size_t length) {
    std::u16string wide(text, text + length);
    return String::fromWCharText(wide.c_str(), int32_t(wide.size()));
}

[[noreturn]] void doubleError() {
    throw CParseError(localize(String("vexa.CDouble.parseError"), String("Error parsing floating point value.")));
}

bool isAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

}  // namespace

int32_t parseInt(const String& text, int32_t base) {
    return int32_t(parseInteger(text, base, true, int32Max, int32Max + 1));
}

uint32_t parseUInt(const String& text, int32_t base) {
    // With allowSign false a leading "+" or "-" is not a digit, so it fails, and the zero negative
    // limit never applies.
    return uint32_t(parseInteger(text, base, false, std::numeric_limits<uint32_t>::max(), 0));
}

int64_t parseInt64(const String& text, int32_t base) {
    return int64_t(parseInteger(text, base, true, int64Max, int64Max + 1));
}

uint64_t parseUInt64(const String& text, int32_t base) {
    return parseInteger(text, base, false, std::numeric_limits<uint64_t>::max(), 0);
}

int32_t parseIntOr(const String& text, int32_t defaultValue, int32_t base) {
    try {
        return parseInt(text, base);
    } catch (const CException&) {
        return defaultValue;
    }
}

bool isDigits(const String& text) {
    std::u32string chars = charactersOf(text);
    // The empty text is not a run of digits.
    if (chars.empty()) return false;
    for (char32_t c : chars)
        if (!isAsciiDigit(c)) return false;
    return true;
}

String intToString(int32_t value) {
    // The longest int32 text, "-2147483648", is eleven characters and fits.
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return asciiToString(buffer, size_t(result.ptr - buffer));
}

String int64ToString(int64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return asciiToString(buffer, size_t(result.ptr - buffer));
}

double parseDouble(const String& text) {
    std::u32string chars = charactersOf(text);
    // The accepted grammar, copied into an ASCII form that from_chars reads.
    std::string ascii;
    size_t i = 0;
    auto isSign = [&](size_t at) { return at < chars.size() && (chars[at] == U'-' || chars[at] == U'+'); };
    if (isSign(i)) {
        // Only a minus is copied, since from_chars accepts no leading '+'.
        if (chars[i] == U'-') ascii += '-';
        ++i;
    }
    size_t digits = 0;
    // Tracks the place of the first nonzero digit. Each digit before the point, counted from the
    // first nonzero one, raises it, and each leading zero after the point lowers it. For "120" it
    // ends at 3; for "0.001" it ends at -2.
    int64_t magnitude = 0;  // decimal places before the point, for out-of-range results
    bool significant = false;
    auto digitRun = [&](bool beforePoint) {
        while (i < chars.size() && isAsciiDigit(chars[i])) {
            if (chars[i] != U'0') significant = true;
            if (beforePoint && significant) ++magnitude;
            if (!beforePoint && !significant) --magnitude;
            ascii += char(chars[i]);
            ++i;
            ++digits;
        }
    };
    digitRun(true);
    if (i < chars.size() && chars[i] == U'.') {
        ascii += '.';
        ++i;
        digitRun(false);
    }
    if (digits == 0) doubleError();
    int64_t exponent = 0;
    // 'd' and 'D' are written into the copy as 'e', the only exponent letter from_chars reads.
    if (i < chars.size() && (chars[i] == U'e' || chars[i] == U'E' || chars[i] == U'd' || chars[i] == U'D')) {
        ++i;
        bool negativeExponent = false;
        if (isSign(i)) {
            negativeExponent = chars[i] == U'-';
            ++i;
        }
        std::string exponentDigits;
        while (i < chars.size() && isAsciiDigit(chars[i])) exponentDigits += char(chars[i++]);
        if (!exponentDigits.empty()) {
            ascii += negativeExponent ? "e-" : "e";
            ascii += exponentDigits;
            // Stops growing once it reaches 100000, so a long run of exponent digits cannot
            // overflow; such a value is already far outside the range of double.
            for (char c : exponentDigits) exponent = exponent < 100000 ? exponent * 10 + (c - '0') : exponent;
            if (negativeExponent) exponent = -exponent;
        }
    }
    if (i != chars.size()) doubleError();

    double value = 0;
    auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large becomes infinity and too small zero, as the C library does.
        bool negative = !ascii.empty() && ascii[0] == '-';
        // Without a nonzero digit the result is zero whatever the exponent. Example: "1e400" gives
        // 1 + 400 > 0, so infinity; "1e-400" gives 1 - 400, so zero.
        value = significant && magnitude + exponent > 0 ? HUGE_VAL : 0.0;
        if (negative) value = -value;
    } else if (result.ec != std::errc()) {
        doubleError();
    }
    return value;
}

String doubleToString(double value) {
    char buffer[48];
    // General format with precision 6 matches "%g"; 48 bytes hold the longest such text.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return asciiToString(buffer, size_t(result.ptr - buffer));
}

}  // namespace vexa
