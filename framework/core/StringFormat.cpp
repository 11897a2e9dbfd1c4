/*
 * Formats a printf-like template one argument at a time. The constructor copies the literal text
 * before the first field and parses that field into the per-field state (kind, conversion, width,
 * precision, flags). Each push either fills a pending "*" width or precision, or formats its value
 * into the result and then calls goToNextFormatField to copy the next literal and parse the next
 * field. The scan position, the growing result and one reusable byte buffer are shared by all
 * steps. Malformed templates and mismatched arguments throw CInvalidArgError quoting the template.
 */
#include "framework/core/StringFormat.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "framework/core/Errors.h"

namespace vexa {

namespace {

// Widths and precisions beyond this are refused: the work buffer of a field
// (up to twice this plus a few bytes) and a field of this many characters in
// any encoding must stay within the 32-bit sizes of buffers and strings.
constexpr int64_t maxFieldSize = (INT32_MAX - 400) / 4;

bool isDigit(int32_t c) {
    return c >= '0' && c <= '9';
}

// The exponent of a number written by to_chars in scientific style.
int32_t exponentOf(const char* first, const char* last) {
    // With no 'e' the pointer is the end and the loop reads nothing, giving 0; a '+' sign is
    // skipped, so "1.5e-07" gives -7 and "2e+03" gives 3.
    const char* e = std::find(first, last, 'e');
    int32_t exponent = 0;
    bool negative = false;
    for (const char* p = e + 1; p < last; ++p) {
        if (*p == '-')
            negative = true;
        else if (isDigit(*p))
            exponent = exponent * 10 + (*p - '0');
    }
    return negative ? -exponent : exponent;
}

// Removes the zeros that end the fraction of a mantissa, and a point left bare.
void stripTrailingZeros(std::string& text) {
    // Zeros are only stripped when the mantissa has a point, so "100" stays whole while
    // "1.2500e+03" becomes "1.25e+03" with its exponent kept.
    size_t e = text.find('e');
    std::string exponent = e == std::string::npos ? std::string() : text.substr(e);
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    }
    text = mantissa + exponent;
}

void ensurePoint(std::string& text) {
    size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    // The point goes before any exponent: "3" becomes "3." and "1e+05" becomes "1.e+05".
    if (mantissa.find('.') == std::string::npos) text.insert(e == std::string::npos ? text.size() : e, ".");
}

}  // namespace

CStringFormat::CStringFormat(const String& format) : format(format), position(IString::begin), result(u"") {
    goToNextFormatField();
}

CStringFormat::~CStringFormat() = default;

void CStringFormat::fail(const char* method, const char* what) const {
    // Each message text ends in an opening quote, so the template appears quoted after it.
    throw CInvalidArgError(String(what) + format + "'", String(method));
}

void CStringFormat::checkFieldSize(int64_t value, const char* method) const {
    // Called after every digit, so a value is refused as soon as it passes the limit and never
    // grows large enough to overflow.
    if (value > maxFieldSize) fail(method, "field width or precision too large in '");
}

void CStringFormat::resetField() {
    fieldKind = none;
    conversion = 0;
    widthFromArgument = precisionFromArgument = false;
    width = precision = -1;
    zeroPad = leftAlign = alternate = showPlus = spaceSign = false;
}

int32_t CStringFormat::readNumber(int32_t& c, const char* method) {
    int64_t value = 0;
    // On return c holds the first character after the digits, already read from the position: for
    // "12d" the value goes 1, 12 and c is 'd'. No digits at all gives 0.
    while (isDigit(c)) {
        value = value * 10 + (c - '0');
        checkFieldSize(value, method);
        c = format->nextChar(position);
    }
    return int32_t(value);
}

void CStringFormat::append(const char* ascii) {
    result = String(result->append(ascii));
}

void CStringFormat::goToNextFormatField() {
    static const char* const method = "CStringFormat::goToNextFormatField";
    // Once the end is reached further calls do nothing, and fieldKind stays none from the last
    // reset, which is what lets toString succeed.
    if (position.isEnd()) return;
    // Clearing first keeps flags and sizes of the previous field from carrying over.
    resetField();

    IString::Position literal = position;
    IString::Position found;
    for (;;) {
        found = format->find('%', position);
        if (found.isEnd()) break;
        IString::Position after = found;
        format->nextChar(after);
        IString::Position pair = after;
        if (format->nextChar(pair) != '%') break;
        // "%%" stands for one "%": the literal text runs up to the first of them.
        result = String(result->append(*format->slice(literal, after)));
        position = literal = pair;
    }
    // When no field is left the slice runs to the end of the template, so its trailing literal is
    // copied too.
    result = String(result->append(*format->slice(literal, found)));
    if (found.isEnd()) {
        position = IString::end;
        return;
    }

    position = found;
    // Skips the '%'; c then holds the first character of the field.
    format->nextChar(position);
    int32_t c = format->nextChar(position);
    int32_t flags = 0;
    for (;; c = format->nextChar(position)) {
        bool* flag = c == '-'   ? &leftAlign
                     : c == '+' ? &showPlus
                     : c == '0' ? &zeroPad
                     : c == ' ' ? &spaceSign
                     : c == '#' ? &alternate
                                : nullptr;
        if (!flag) break;
        // Repeats count, so "%------d" fails even though it names one flag.
        if (++flags > 5) fail(method, "too many field flags specified in '");
        *flag = true;
    }
    // A width cannot begin with '0' because that character was already taken as a flag.
    if (c == '*') {
        widthFromArgument = true;
        c = format->nextChar(position);
    } else if (isDigit(c)) {
        width = readNumber(c, method);
    }
    if (c == '.') {
        // A point with no digits gives precision 0: "%.f" prints no fraction.
        c = format->nextChar(position);
        if (c == '*') {
            precisionFromArgument = true;
            c = format->nextChar(position);
        } else {
            precision = readNumber(c, method);
        }
    }
    // Length modifiers say nothing here: every value is pushed 64 bits wide.
    switch (c) {
        // Accepts one or two of the same letter, as in "l", "ll", "h" or "hh".
        case 'l':
        case 'h': {
            const int32_t modifier = c;
            c = format->nextChar(position);
            if (c == modifier) c = format->nextChar(position);
            break;
        }
        case 'L':
        case 'z':
        case 'j':
        case 't':
            c = format->nextChar(position);
            break;
        case 'I':
            // Only the three characters "I64" are accepted as this modifier.
            if (format->nextChar(position) != '6' || format->nextChar(position) != '4')
                fail(method, "invalid format string in '");
            c = format->nextChar(position);
            break;
        default:
            break;
    }
    switch (c) {
        case 'c':
        case 'C':
            fieldKind = character;
            break;
        case 'd':
        case 'i':
        case 'o':
        case 'x':
        case 'X':
        case 'u':
            fieldKind = integer;
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
            fieldKind = floatingPoint;
            break;
        case 's':
        case 'S':
            fieldKind = string;
            break;
        default:
            fail(method, "invalid format string in '");
    }
    // Kept for the formatting steps, which tell bases, case and float styles apart by it.
    conversion = char(c);
}

// ---- pushing arguments -------------------------------------------------------

CStringFormat& CStringFormat::doInt(int64_t value, bool isSigned) {
    static const char* const method = "CStringFormat::doInt";
    // A pending "*" consumes this integer instead of printing it; width is filled before
    // precision, so "%*.*f" takes width, then precision, then the double. Negative values count as
    // zero.
    if (widthFromArgument || precisionFromArgument) {
        int32_t argument = value < 0 ? 0 : int32_t(uint32_t(uint64_t(value)));
        checkFieldSize(argument, method);
        if (widthFromArgument) {
            width = argument;
            widthFromArgument = false;
        } else {
            precision = argument;
            precisionFromArgument = false;
        }
        return *this;
    }
    switch (fieldKind) {
        case floatingPoint:
            // An integer pushed into a float field is converted, unsigned values through uint64_t
            // so they stay non-negative.
            return doDouble(isSigned ? double(value) : double(uint64_t(value)));
        case character:
            return doChar(unsigned(uint64_t(value)));
        case integer:
            appendFormattedInt(value, isSigned);
            goToNextFormatField();
            return *this;
        default:
            fail(method, "argument does not match the field's format specification for '");
    }
}

CStringFormat& CStringFormat::doChar(unsigned value) {
    // A character may fill an integer field or give a "*" value.
    if (fieldKind == integer || widthFromArgument || precisionFromArgument) return doInt(int64_t(value), true);
    if (fieldKind != character)
        fail("CStringFormat::doChar", "argument does not match the field's format specification for '");
    if (value < 0x80) {
        appendFormattedChar(value);
        goToNextFormatField();
        return *this;
    }
    // Beyond ASCII the character goes the string way, flags and all.
    const uint32_t code[] = {value};
    // Switching the field kind lets doString accept the text, so width and precision then count
    // this character as one.
    fieldKind = string;
    return doString(String::fromUTF32Text(code, 1));
}

CStringFormat& CStringFormat::doDouble(double value) {
    static const char* const method = "CStringFormat::doDouble";
    // Only integers and characters may give a "*" value; a double at that point throws.
    if (widthFromArgument) fail(method, "expected integer value (field width) in '");
    if (precisionFromArgument) fail(method, "expected integer value (field precision) in '");
    if (fieldKind != floatingPoint) fail(method, "argument does not match the field's format specification for '");
    appendFormattedDouble(value);
    goToNextFormatField();
    return *this;
}

CStringFormat& CStringFormat::doString(const String& value) {
    static const char* const method = "CStringFormat::doString";
    if (widthFromArgument) fail(method, "expected integer value (field width) in '");
    if (precisionFromArgument) fail(method, "expected integer value (field precision) in '");
    if (fieldKind != string) fail(method, "argument does not match the field's format specification for '");
    appendPadded(value);
    goToNextFormatField();
    return *this;
}

CStringFormat& CStringFormat::pushString(const String& value) {
    return doString(value);
}

String& CStringFormat::toString(String& out) {
    if (fieldKind != none || widthFromArgument || precisionFromArgument)
        throw CInvalidObjectStateError(String("CStringFormat: not all parameters have been pushed in yet."));
    out = result;
    return out;
}

String CStringFormat::getResult() {
    String out;
    return toString(out);
}

// ---- formatting --------------------------------------------------------------

void CStringFormat::appendPadded(const String& text) {
    const int32_t n = text->length();
    // Width and precision count characters of the text, not bytes. A "0" flag fills with zeros
    // here too: width 5 and "ab" with "0" give "000ab".
    if (precision >= 0 && n > precision) {
        // Cut to the precision, and then never filled, even below the width.
        result = String(result->append(*text->slice(0, precision)));
        return;
    }
    if (width <= n) {
        result = String(result->append(*text));
        return;
    }
    std::string fill(size_t(width - n), zeroPad ? '0' : ' ');
    if (leftAlign) {
        result = String(result->append(*text));
        append(fill.c_str());
    } else {
        append(fill.c_str());
        result = String(result->append(*text));
    }
}

void CStringFormat::growBuffer(int64_t size) {
    // The buffer only grows; its old contents are dropped, which is fine because every caller
    // writes it afresh.
    if (size <= bufferSize) return;
    buffer.reset(new char[size_t(size)]);
    bufferSize = int32_t(size);
}

void CStringFormat::appendFormattedChar(unsigned value) {
    // As the C library prints %c: the "0" flag is ignored, spaces fill.
    const int32_t size = std::max(width, 1);
    growBuffer(int64_t(size) + 21);
    char* out = buffer.get();
    if (leftAlign) {
        out[0] = char(value);
        std::fill(out + 1, out + size, ' ');
    } else {
        std::fill(out, out + size - 1, ' ');
        out[size - 1] = char(value);
    }
    out[size] = 0;
    // A NUL character ends the text early, as it does for the C library's
    // string functions.
    append(out);
}

void CStringFormat::appendFormattedDouble(double value) {
    // Written with to_chars, which never follows the process locale: numbers
    // always use a decimal point, whatever the toolkit set.
    const bool scientificOnly = conversion == 'e' || conversion == 'E';
    // Sized for the longest body to_chars may write: fixed style needs room for the integer digits
    // of large values, the precision adds fraction digits, and the extra bytes cover point, sign
    // and exponent.
    int64_t size = std::max<int64_t>(scientificOnly ? 1 : 308, width) + (precision < 0 ? 20 : precision) + 1 + 21;
    if (conversion != 'f') size += 21;
    growBuffer(size);
    char* first = buffer.get();
    char* last = first + bufferSize;

    const bool upper = conversion == 'E' || conversion == 'G';
    const bool finite = std::isfinite(value);
    // No precision means six digits, as in the C library.
    const int32_t p = precision < 0 ? 6 : precision;
    std::string body;
    if (std::isnan(value)) {
        body = upper ? "NAN" : "nan";
    } else if (std::isinf(value)) {
        body = upper ? "INF" : "inf";
    } else {
        // The sign is added separately from signbit, so -0.0 prints as "-0.000000".
        const double magnitude = std::fabs(value);
        auto write = [&](std::chars_format style, int32_t digits) {
            return std::string(first, std::to_chars(first, last, magnitude, style, digits).ptr);
        };
        if (conversion == 'f') {
            body = write(std::chars_format::fixed, p);
            if (alternate) ensurePoint(body);
        } else if (scientificOnly) {
            body = write(std::chars_format::scientific, p);
            if (alternate) ensurePoint(body);
        } else {
            // General style: P significant digits (0 counts as 1); the scientific write gives the
            // exponent X after rounding, and P > X >= -4 switches to fixed with P-1-X decimals.
            // With P 6, 1234.5 gives X 3, fixed with 2 decimals "1234.50", stripped to "1234.5";
            // 0.00001 gives X -5 and stays "1e-05".
            const int32_t significant = p == 0 ? 1 : p;
            body = write(std::chars_format::scientific, significant - 1);
            const int32_t exponent = exponentOf(body.data(), body.data() + body.size());
            if (exponent < significant && exponent >= -4)
                body = write(std::chars_format::fixed, significant - 1 - exponent);
            if (alternate)
                ensurePoint(body);
            else
                stripTrailingZeros(body);
        }
        if (upper) std::replace(body.begin(), body.end(), 'e', 'E');
    }

    // Minus wins over "+", and "+" over a space.
    std::string sign = std::signbit(value) ? "-" : showPlus ? "+" : spaceSign ? " " : "";
    std::string text;
    const int64_t length = int64_t(sign.size() + body.size());
    // Zeros go between sign and digits and are never used for inf or nan: "%08.2f" of -3.5 gives
    // "-0003.50".
    if (width > length) {
        const auto fill = size_t(width - length);
        if (leftAlign)
            text = sign + body + std::string(fill, ' ');
        else if (zeroPad && finite)
            text = sign + std::string(fill, '0') + body;
        else
            text = std::string(fill, ' ') + sign + body;
    } else {
        text = sign + body;
    }
    append(text.c_str());
}

void CStringFormat::appendFormattedInt(int64_t value, bool isSigned) {
    // Decimal is the default, so 'd', 'i' and 'u' all take base 10.
    const int base = conversion == 'x' || conversion == 'X' ? 16 : conversion == 'o' ? 8 : 10;
    // Hexadecimal and octal always show the 64-bit pattern, so a negative
    // 32-bit argument shows its 64-bit two's complement.
    const bool negative = base == 10 && isSigned && value < 0;
    // Subtracting in unsigned arithmetic avoids overflow for the smallest int64, whose magnitude
    // 2^63 fits in uint64_t.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    const char* digitChars = conversion == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";

    char reversed[64];
    int32_t count = 0;
    // Zero yields no digits here; the zero fill below supplies one when no precision is set, and
    // precision 0 prints nothing for zero.
    for (uint64_t rest = magnitude; rest != 0; rest /= uint64_t(base)) reversed[count++] = digitChars[rest % base];

    // The precision is a minimum digit count: "%.5d" of 42 gives "00042".
    int32_t digits = precision < 0 ? std::max(count, 1) : std::max(count, precision);
    std::string prefix;
    if (alternate && base == 16) prefix = conversion == 'x' ? "0x" : "0X";
    if (alternate && base == 8) prefix = "0";
    // The prefix counts in the width; the sign does not.
    digits += int32_t(prefix.size());
    int32_t leading = 0;
    int32_t trailing = 0;
    if (digits < width) {
        if (leftAlign)
            trailing = width - digits;
        else if (zeroPad)
            digits = width;
        else
            leading = width - digits;
    }
    std::string sign;
    if (negative)
        sign = "-";
    else if (base == 10 && conversion != 'u' && showPlus)
        sign = "+";
    else if (base == 10 && conversion != 'u' && spaceSign)
        sign = " ";

    std::string text(size_t(leading), ' ');
    text += sign;
    text += prefix;
    // Zeros fill the gap between the prefix and the digits: "%#06x" of 255 has 2 digits, 4 with
    // "0x", padded to 6, giving "0x00ff".
    text.append(size_t(digits - int32_t(prefix.size()) - count), '0');
    for (int32_t i = count - 1; i >= 0; --i) text.push_back(reversed[i]);
    text.append(size_t(trailing), ' ');
    append(text.c_str());
}

}  // namespace vexa
