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
    // How the bytes of a text input become the units the steps see.
    enum class ETextForm {
        // Units as they are, low byte first; the input ends with the stream.
        units,
        utf16LittleEndian,
        utf16BigEndian,
        // Bytes that are not UTF-8 become U+FFFD.
        utf8,
        // Bytes that are not UTF-8 raise CNotUTF8, for readers that then
        // read the text again in the code page.
        utf8Only,
        codePage,
        latin1,
    };
    // Raised by the utf8Only form; no CError, so that the grammar's handlers
    // pass it on.
    struct CNotUTF8 {};

    // The input is read in blocks into the parser's own buffer, so that the
    // steps, which go one character at a time, never call into the stream. In
    // every form but `units` the text ends at its first NUL, and UTF-16 units
    // that stand for no character and a byte left over become U+FFFD.
    void setInput(IInStream* stream, ETextForm form = ETextForm::units);
    // Reads what the stream holds after the text, so that a utf8Only input
    // raises CNotUTF8 for bytes anywhere in it.
    void checkRestOfInput();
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
    // False at the end of the stream.
    bool readBlock();
    void decodeBlock(const uint8_t* data, size_t size);
    void decodeUTF8(const uint8_t* data, size_t size);
    void decodeUTF16(const uint8_t* data, size_t size);
    // The stream has ended: bytes waiting for their partners are no character.
    void endOfBytes();

    P<IInStream> input;
    ETextForm form = ETextForm::units;
    // No more units come: the stream or the text has ended.
    bool textEnded = false;
    bool streamEnded = false;
    std::vector<uint8_t> block;
    // The start of a character whose other bytes are in the next block.
    std::vector<uint8_t> carry;
    std::u16string units;
    size_t next = 0;
    // Byte position of units[0].
    int64_t bufferStart = 0;
};

}  // namespace vexa
