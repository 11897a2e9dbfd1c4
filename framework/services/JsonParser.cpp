/*
 * Turns JSON text into a variant tree by recursive descent over the base class's character reader.
 * Each entry point replaces the input. parseDocument then finds the root, and parseObject and
 * parseArray call parseValue for their members, passing down a depth that caps nesting. parseBytes
 * chooses the text form from a byte-order mark or the caller's encoding, and reruns a failed UTF-8
 * guess as the code page. Numbers become 64-bit integers when whole and in range, otherwise
 * doubles.
 */
#include "framework/services/JsonParser.h"

#include <cstdint>
#include <limits>
#include <string>

#include "framework/core/Errors.h"
#include "framework/core/Number.h"
#include "framework/core/StringFormat.h"
#include "framework/core/URIErrors.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/StreamManager.h"
#include "framework/services/TextFile.h"

namespace vexa {

namespace {

constexpr int32_t maxExponent = 1000000000;

int32_t hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

CJsonParserError::CJsonParserError(const String& message) : CError(message, String("JSONParser Error")) {}

CJsonParser::CJsonParser() = default;

P<IVariant> CJsonParser::parse(IInStream* stream) {
    if (!stream) throw CInvalidArgError(String("stream"), String("CJsonParser::parse"), this);
    setInput(stream);
    return parseDocument();
}

P<IVariant> CJsonParser::parseText(const String& text) {
    if (text->isEmpty()) return nullptr;
    setInputText(text);
    return parseDocument();
}

P<IVariant> CJsonParser::parseFile(IURI* uri) {
    // JSON files are UTF-8, and this program's own are written without a
    // byte-order mark; only bytes that cannot be UTF-8 are older code-page text.
    P<IInStream> stream = openInStream(uri, streamShareReadWrite);
    return parseBytes(stream.get(), textEncodingUTF8OrCodePage);
}

// The text is never held whole, neither as bytes nor decoded: a file of
// nothing but "[" ends at the nesting limit after a block has been read. Text
// that may be UTF-8 or the code page is read as UTF-8 until a byte says
// otherwise, then once more from the start as the code page.
P<IVariant> CJsonParser::parseBytes(IInStream* stream, int32_t encoding) {
    if (!stream) throw CInvalidArgError(String("stream"), String("CJsonParser::parseBytes"));
    int64_t size = stream->size();
    // A negative size skips this check. Otherwise only the bytes from the current position count,
    // so a 100-byte stream standing at 40 is measured as 60.
    if (size >= 0 && size - stream->position() > maxTextFileBytes) throwTextTooLarge();
    P<IInStream> source(stream);
    P<ISeekableInStream> seekable(interfaceCast<ISeekableInStream>(stream));
    // A stream that cannot seek is copied into a memory stream, so the head can be re-read and a
    // failed UTF-8 attempt can rewind.
    if (!seekable) {
        std::string bytes = readAllBytes(stream);
        P<CMemoryIOStream> memory =
            makeObject<CMemoryIOStream>(createMemoryBlock(int32_t(bytes.size()), bytes.data()).get(), nullptr);
        source = memory;
        seekable = memory;
    }
    int64_t start = source->position();
    uint8_t head[4] = {0, 0, 0, 0};
    int32_t headSize = 0;
    while (headSize < 4 && !source->isEnd()) {
        int32_t n = readForCopy(*source, head + headSize, 4 - headSize, nullptr);
        if (n <= 0) break;
        headSize += n;
    }
    EBOMType bom = detectBOMType(head, size_t(headSize));
    seekable->seek(start + getBOMLength(bom));

    ETextForm form = ETextForm::codePage;
    // UTF-32 and the rare marks are decoded whole, as the text reader does.
    bool whole = false;
    switch (bom) {
        case bomNone:
            // Without a mark the caller's encoding decides. The UTF-8-or-code-page choice becomes
            // utf8Only so that a non-UTF-8 byte is caught below, and unknown encodings fall back
            // to the code page.
            form = encoding == textEncodingUTF8OrCodePage ? ETextForm::utf8Only
                   : encoding == textEncodingUTF8         ? ETextForm::utf8
                   : encoding == textEncodingUTF16        ? ETextForm::utf16LittleEndian
                   : encoding == textEncodingLatin1       ? ETextForm::latin1
                                                          : ETextForm::codePage;
            whole = encoding == textEncodingUTF32;
            break;
        case bomUTF8:
            form = ETextForm::utf8;
            break;
        case bomUTF16LittleEndian:
            form = ETextForm::utf16LittleEndian;
            break;
        case bomUTF16BigEndian:
            form = ETextForm::utf16BigEndian;
            break;
        default:
            whole = true;
            break;
    }
    if (whole) {
        // Rewinds to the start, mark included, and hands the decoded text to parseText, so an
        // empty decode gives null.
        seekable->seek(start);
        std::string bytes = readAllBytes(source.get());
        return parseText(decodeText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), encoding));
    }
    if (form == ETextForm::utf8Only) {
        // checkRestOfInput is inside the try as well, so a CNotUTF8 it raises after the document
        // also sends the stream through again as the code page.
        try {
            setInput(source.get(), form);
            if (!hasMore()) {
                checkRestOfInput();
                return nullptr;
            }
            P<IVariant> document = parseDocument();
            checkRestOfInput();
            return document;
        } catch (const CNotUTF8&) {
            seekable->seek(start);
            form = ETextForm::codePage;
        }
    }
    setInput(source.get(), form);
    if (!hasMore()) return nullptr;
    return parseDocument();
}

// Characters are skipped one at a time until a '{' or '[' opens the root at depth 1, so a bare
// top-level scalar is never parsed as a value.
P<IVariant> CJsonParser::parseDocument() {
    for (;;) {
        char16_t c = peekChar();
        if (c == u'{') return parseObject(1);
        if (c == u'[') return parseArray(1);
        advance(1);
    }
}

// The depth passes on unchanged except to a nested container, which gets depth + 1: in [[1]] the
// outer array is at 1 and the inner at 2. The first letter is matched in either case here; the
// words themselves are checked by parseBoolean and parseNull.
P<IVariant> CJsonParser::parseValue(int32_t depth) {
    skipBlanks();
    char16_t c = peekChar();
    switch (c) {
        case u'"':
            return createVariantString(parseString());
        case u'-':
            return parseNumber();
        case u't':
        case u'T':
        case u'f':
        case u'F':
            return parseBoolean();
        case u'n':
        case u'N':
            return parseNull();
        case u'[':
            return parseArray(depth + 1);
        case u'{':
            return parseObject(depth + 1);
        default:
            if (c >= u'0' && c <= u'9') return parseNumber();
            throw CJsonParserError(String("unknown object for parse value"));
    }
}

P<IVariant> CJsonParser::parseObject(int32_t depth) {
    // With maxDepth 256, the container at depth 257 throws before any of its characters is
    // consumed.
    if (depth > maxDepth) throw CJsonParserError(String("objects and arrays nested too deeply"));
    skipBlanks();
    expectChar(u'{');
    P<CVariantMap> map = createVariantMap();
    skipBlanks();
    // A value not followed by a comma ends the members, so a trailing comma makes parseString meet
    // '}' and throw.
    if (peekChar() == u'}') {
        advance(1);
        return map;
    }
    for (;;) {
        skipBlanks();
        String name = parseString();
        skipBlanks();
        expectChar(u':');
        skipBlanks();
        P<IVariant> value = parseValue(depth);
        map->set(name, value.get());
        skipBlanks();
        if (peekChar() != u',') break;
        advance(1);
    }
    skipBlanks();
    expectChar(u'}');
    return map;
}

P<IVariant> CJsonParser::parseArray(int32_t depth) {
    if (depth > maxDepth) throw CJsonParserError(String("objects and arrays nested too deeply"));
    skipBlanks();
    expectChar(u'[');
    skipBlanks();
    P<CVariantArray> array = createVariantArray();
    if (peekChar() == u']') {
        advance(1);
        return array;
    }
    array->add(parseValue(depth).get());
    skipBlanks();
    while (peekChar() == u',') {
        advance(1);
        array->add(parseValue(depth).get());
        skipBlanks();
    }
    expectChar(u']');
    return array;
}

String CJsonParser::parseString() {
    skipBlanks();
    expectChar(u'"');
    // The empty string needs this case because the loop only looks for the closing quote after it
    // has consumed a character.
    if (peekChar() == u'"') {
        advance(1);
        return String();
    }
    std::u16string text;
    bool escaped = false;
    while (hasMore()) {
        char16_t c = readChar();
        if (escaped) {
            escaped = false;
            switch (c) {
                case u'"':
                case u'/':
                case u'\\':
                    text.push_back(c);
                    break;
                case u'b':
                    text.push_back(u'\b');
                    break;
                case u'f':
                    text.push_back(u'\f');
                    break;
                case u'n':
                    text.push_back(u'\n');
                    break;
                case u'r':
                    text.push_back(u'\r');
                    break;
                case u't':
                    text.push_back(u'\t');
                    break;
                // Each escape yields one UTF-16 unit, so a surrogate pair written as two escapes
                // becomes a pair in the text.
                case u'u':
                case u'U':
                    text.push_back(parseHexUnit());
                    break;
                default: {
                    CStringFormat message(String("unknown char in excaped string: %s"));
                    message.doString(String::fromWCharText(&c, 1));
                    throw CJsonParserError(message.getResult());
                }
            }
        } else if (c == u'\\') {
            escaped = true;
            continue;
        } else {
            text.push_back(c);
        }
        // The end is found by peeking after each stored character. The continue above skips this
        // check, so the quote in \" is stored rather than taken as the end.
        if (peekChar() == u'"') {
            advance(1);
            return String::fromU16(text);
        }
    }
    throw CJsonParserError(String("unexspected end of stream"));
}

char16_t CJsonParser::parseHexUnit() {
    char16_t digits[4];
    if (readChars(digits, 4) < 4) throw CJsonParserError(String("stream size to small for reading unicode char"));
    int32_t value = 0;
    for (char16_t digit : digits) {
        int32_t nibble = hexValue(digit);
        if (nibble < 0) throw CJsonParserError(String("could not parse unicode escaped string"));
        // "00e9" shifts in 0, 0, 0xE, 0xE9. Four digits never exceed 0xFFFF, so the cast loses
        // nothing.
        value = value << 4 | nibble;
    }
    return char16_t(value);
}

// The digits are collected as written and converted once: summing them
// digit by digit would lose precision, an integer taken through a double would
// lose its low bits beyond 2^53, and an exponent applied one power of ten at
// a time would let "1e999999999" run for seconds.
P<IVariant> CJsonParser::parseNumber() {
    bool negative = false;
    if (peekChar() == u'-') {
        advance(1);
        negative = true;
    }
    std::string integerDigits;
    // A leading zero ends the integer part, so in 012 only the 0 is read and 12 is left for the
    // caller, whose separator check then throws.
    if (isNextZero()) {
        advance(1);
        integerDigits = "0";
    } else {
        while (isNextDigit()) integerDigits.push_back(char(readChar()));
    }
    std::string fractionDigits;
    if (hasMore() && peekChar() == u'.') {
        advance(1);
        while (isNextDigit()) fractionDigits.push_back(char(readChar()));
    }
    bool negativeExponent = false;
    std::string exponentDigits;
    int32_t exponent = 0;
    if (hasMore() && (peekChar() == u'e' || peekChar() == u'E')) {
        advance(1);
        if (hasMore() && peekChar() == u'-') {
            advance(1);
            negativeExponent = true;
        }
        if (hasMore() && peekChar() == u'+') advance(1);
        while (isNextDigit()) {
            char digit = char(readChar());
            exponentDigits.push_back(digit);
            // Past 100000000 the count jumps to maxExponent and stays there, so the int32 cannot
            // overflow. The count only steers the integer-or-double choice, as the double uses the
            // digits as written.
            exponent = exponent >= maxExponent / 10 ? maxExponent : exponent * 10 + (digit - '0');
        }
    }

    double fraction =
        fractionDigits.empty() ? 0.0 : parseDouble(String::fromLatin1Text(("0." + fractionDigits).c_str()));
    // Numbers that are whole for practical purposes (a fraction below
    // 0.00001, an exponent of at most 1) are integers.
    if (fraction < 0.00001 && exponent <= 1 && !negativeExponent) {
        // By the rule above, 2.000001 gives the integer 2 and 1.000001e1 the integer 10, with the
        // fraction dropped, while 1.5e1 and 1e2 become doubles.
        constexpr uint64_t maxMagnitude = std::numeric_limits<uint64_t>::max();
        uint64_t magnitude = 0;
        bool fits = true;
        for (char digit : integerDigits) {
            auto d = uint64_t(digit - '0');
            // Testing against (max - d) / 10 before multiplying keeps magnitude * 10 + d in range:
            // 18446744073709551615 fits, while 18446744073709551616 does not and is read as a
            // double.
            if (magnitude > (maxMagnitude - d) / 10) {
                fits = false;
                break;
            }
            magnitude = magnitude * 10 + d;
        }
        if (fits && exponent == 1) {
            if (magnitude > maxMagnitude / 10)
                fits = false;
            else
                magnitude *= 10;
        }
        // Negatives may reach one past INT64_MAX. -9223372036854775808 has magnitude 2^63, which 0
        // - magnitude turns into INT64_MIN, while the positive 9223372036854775808 becomes a
        // double.
        uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
        if (fits && magnitude <= limit)
            return createVariantInt64(negative ? int64_t(0 - magnitude) : int64_t(magnitude));
    }
    // An empty integer part becomes 0, so -.5 reads as -0.5. The exponent's own digits are used
    // rather than the clamped count.
    std::string text = negative ? "-" : "";
    text += integerDigits.empty() ? "0" : integerDigits;
    if (!fractionDigits.empty()) text += "." + fractionDigits;
    if (!exponentDigits.empty()) text += (negativeExponent ? "e-" : "e") + exponentDigits;
    return createVariantDouble(parseDouble(String::fromLatin1Text(text.c_str(), int32_t(text.size()))));
}

P<IVariant> CJsonParser::parseBoolean() {
    char16_t word[4];
    // Four characters are consumed and compared case-sensitively. false matches as fals plus a
    // peeked e, which is consumed only when present.
    if (readChars(word, 4) < 4) throw CEndOfStreamError();
    std::u16string_view text(word, 4);
    if (text == u"true") return createVariantBoolean(true);
    if (text == u"fals" && hasMore() && peekChar() == u'e') {
        advance(1);
        return createVariantBoolean(false);
    }
    throw CJsonParserError(String("could not parse boolean value"));
}

P<IVariant> CJsonParser::parseNull() {
    try {
        // The literal's terminating NUL is skipped by the if. Each letter matches in either case,
        // so NULL parses too.
        for (char16_t c : u"null") {
            if (c) expectCharEitherCase(c);
        }
    } catch (const CParseError& error) {
        throw CJsonParserError(error.getMessage());
    }
    return createVariantNull();
}

}  // namespace vexa
