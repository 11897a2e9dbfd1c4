// The character steps of hand-written recursive-descent parsers over UTF-16
// text: expect a character, skip blanks, peek, test for digits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Create.h"
#include "framework/services/Stream.h"

namespace vexa {

// Every failure of a step is a CParseError; positions in its messages are
// byte positions of the input.
class CParserBase : public CObject {
public:
    CParserBase();
    ~CParserBase() override;
    CParserBase(const CParserBase&) = delete;
    CParserBase& operator=(const CParserBase&) = delete;

protected:
    // The input delivers 16-bit code units, two bytes each, low byte first. It
    // is read in blocks into the parser's own buffer, so that the steps, which
    // go one character at a time, never call into the stream.
    void setInput(IInStream* stream);
    // The text up to its first NUL.
    void setInputText(const String& text);

    // Consumes the next unit, which must be c.
    char16_t expectChar(char16_t c);
    // Accepts the upper- or the lower-case form of c.
    char16_t expectCharEitherCase(char16_t c);
    // Consumes TAB, LF, CR and space; the input ending there is an error.
    void skipBlanks();
    bool hasMore();
    // The next unit, not consumed.
    char16_t peekChar();
    // Consumes n units; fewer left: CEndOfStreamError.
    void advance(int32_t n);
    // 0-9 for the digits, else -1, or an error when a digit is required.
    static int32_t digitValue(char16_t c, bool required);
    bool isNextZero();
    bool isNextDigit();
    bool isNextNonZeroDigit();
    // Consumes one unit; at the end CEndOfStreamError.
    char16_t readChar();
    // Consumes up to n units; the number taken.
    int32_t readChars(char16_t* out, int32_t n);
    // Bytes consumed, counted from where the input stood when it was set.
    int64_t getPosition() const;

private:
    // True when at least n units are buffered ahead.
    bool ensure(size_t n);

    P<IInStream> input;
    std::vector<uint8_t> block;
    std::u16string units;
    size_t next = 0;
    // Byte position of units[0].
    int64_t bufferStart = 0;
    // A byte read without its partner, waiting for the next block.
    int32_t pendingByte = -1;
};

}  // namespace vexa
