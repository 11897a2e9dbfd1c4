// Character encodings: every string reads and writes its characters through
// one of these stateless singletons.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/GlobalObjFactory.h"

namespace vexa {

// A 32-bit value whose four bytes, in memory order, spell the code.
constexpr uint32_t makeTypeCode(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

// Offsets and lengths are in bytes; a failed or empty result is -1.
class ICharEncoding : public virtual IBase {
public:
    virtual uint32_t getTypeCode() const = 0;
    virtual const char* getName() const = 0;
    virtual int32_t getMaxCharSize() const = 0;
    // The offset after the written bytes, or pos when nothing was written.
    virtual int32_t encodeChar(int32_t c, uint8_t* buffer, int32_t len, int32_t pos) const = 0;
    // Bytes encodeChar writes for c; 0 when c cannot be encoded.
    virtual int32_t getEncodedSize(int32_t c) const = 0;
    virtual int32_t getCharSizeAt(const uint8_t* data, int32_t len, int32_t pos) const = 0;
    virtual int32_t countChars(const uint8_t* data, int32_t len, int32_t pos) const = 0;
    virtual int32_t getTerminatedByteLength(const uint8_t* data) const = 0;
    virtual int32_t getByteOffsetOfChar(const uint8_t* data, int32_t len, int32_t n) const = 0;
    virtual int32_t findValidPosition(const uint8_t* data, int32_t len, int32_t pos) const = 0;
    // Strict: the character that starts exactly at pos.
    virtual int32_t decodeCharAt(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const = 0;
    // Lenient: the first valid character at or after pos; invalid bytes are skipped.
    virtual int32_t decodeNextChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const = 0;
    virtual bool canReadBackward() const = 0;
    virtual int32_t getPreviousPosition(const uint8_t* data, int32_t len, int32_t pos) const = 0;
    virtual int32_t decodeCharBefore(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const = 0;
    virtual int32_t decodePreviousChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const = 0;
    virtual int32_t decodeChars(int32_t* codes, int32_t n, int32_t& count, const uint8_t* data, int32_t len,
                                int32_t pos, int32_t* offsets) const = 0;
    virtual int32_t decodeCharsBackward(int32_t* codes, int32_t n, int32_t& count, const uint8_t* data, int32_t len,
                                        int32_t pos, int32_t* offsets) const = 0;
};

// Shared bodies of countChars, decodeChars and decodeCharsBackward.
class CCharEncodingBase : public CObject, public virtual ICharEncoding {
public:
    int32_t countChars(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeChars(int32_t* codes, int32_t n, int32_t& count, const uint8_t* data, int32_t len, int32_t pos,
                        int32_t* offsets) const override;
    int32_t decodeCharsBackward(int32_t* codes, int32_t n, int32_t& count, const uint8_t* data, int32_t len,
                                int32_t pos, int32_t* offsets) const override;
    int32_t getTerminatedByteLength(const uint8_t* data) const override;
};

// The system ANSI code page (Windows-1252): decodes every byte, encodes only
// U+0000-U+00FF, reads forward only.
class CCPCharEncoding : public CCharEncodingBase {
public:
    static constexpr uint32_t typeCode = makeTypeCode("CDPG");
    uint32_t getTypeCode() const override { return typeCode; }
    const char* getName() const override { return "CodePage"; }
    int32_t getMaxCharSize() const override { return 1; }
    int32_t encodeChar(int32_t c, uint8_t* buffer, int32_t len, int32_t pos) const override;
    int32_t getEncodedSize(int32_t c) const override;
    int32_t getCharSizeAt(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t countChars(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t getByteOffsetOfChar(const uint8_t* data, int32_t len, int32_t n) const override;
    int32_t findValidPosition(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeCharAt(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeNextChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    bool canReadBackward() const override { return false; }
    int32_t getPreviousPosition(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeCharBefore(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodePreviousChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeCharsBackward(int32_t* codes, int32_t n, int32_t& count, const uint8_t* data, int32_t len,
                                int32_t pos, int32_t* offsets) const override;
};

class CUTF8CharEncoding : public CCharEncodingBase {
public:
    static constexpr uint32_t typeCode = makeTypeCode("UTF8");
    uint32_t getTypeCode() const override { return typeCode; }
    const char* getName() const override { return "UTF-8"; }
    int32_t getMaxCharSize() const override { return 4; }
    int32_t encodeChar(int32_t c, uint8_t* buffer, int32_t len, int32_t pos) const override;
    int32_t getEncodedSize(int32_t c) const override;
    int32_t getCharSizeAt(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t countChars(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t getByteOffsetOfChar(const uint8_t* data, int32_t len, int32_t n) const override;
    int32_t findValidPosition(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeCharAt(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeNextChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    bool canReadBackward() const override { return true; }
    int32_t getPreviousPosition(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeCharBefore(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodePreviousChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
};

class CUTF16CharEncoding : public CCharEncodingBase {
public:
    static constexpr uint32_t typeCode = makeTypeCode("UF16");
    uint32_t getTypeCode() const override { return typeCode; }
    const char* getName() const override { return "UTF-16"; }
    int32_t getMaxCharSize() const override { return 4; }
    int32_t encodeChar(int32_t c, uint8_t* buffer, int32_t len, int32_t pos) const override;
    int32_t getEncodedSize(int32_t c) const override;
    int32_t getCharSizeAt(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t countChars(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t getTerminatedByteLength(const uint8_t* data) const override;
    int32_t getByteOffsetOfChar(const uint8_t* data, int32_t len, int32_t n) const override;
    int32_t findValidPosition(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeCharAt(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeNextChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    bool canReadBackward() const override { return true; }
    int32_t getPreviousPosition(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeCharBefore(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodePreviousChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
};

// Every four bytes are one character, taken as they are.
class CUTF32CharEncoding : public CCharEncodingBase {
public:
    static constexpr uint32_t typeCode = makeTypeCode("UF32");
    uint32_t getTypeCode() const override { return typeCode; }
    const char* getName() const override { return "UTF-32"; }
    int32_t getMaxCharSize() const override { return 4; }
    int32_t encodeChar(int32_t c, uint8_t* buffer, int32_t len, int32_t pos) const override;
    int32_t getEncodedSize(int32_t) const override { return 4; }
    int32_t getCharSizeAt(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t countChars(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t getTerminatedByteLength(const uint8_t* data) const override;
    int32_t getByteOffsetOfChar(const uint8_t* data, int32_t len, int32_t n) const override;
    int32_t findValidPosition(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeCharAt(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeNextChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    bool canReadBackward() const override { return true; }
    int32_t getPreviousPosition(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeCharBefore(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodePreviousChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
};

// One byte per character; characters above U+00FF are written as "?".
class CLatin1CharEncoding : public CCharEncodingBase {
public:
    static constexpr uint32_t typeCode = makeTypeCode("LAT1");
    uint32_t getTypeCode() const override { return typeCode; }
    const char* getName() const override { return "Latin-1"; }
    int32_t getMaxCharSize() const override { return 1; }
    int32_t encodeChar(int32_t c, uint8_t* buffer, int32_t len, int32_t pos) const override;
    int32_t getEncodedSize(int32_t) const override { return 1; }
    int32_t getCharSizeAt(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t countChars(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t getByteOffsetOfChar(const uint8_t* data, int32_t len, int32_t n) const override;
    int32_t findValidPosition(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeCharAt(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeNextChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    bool canReadBackward() const override { return true; }
    int32_t getPreviousPosition(const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodeCharBefore(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
    int32_t decodePreviousChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const override;
};

// Re-encoding between UTF-8 and UTF-16 (little-endian bytes) in one plain
// loop, as the string's converting copy does it character by character:
// bytes that start no character are skipped, and characters the target cannot
// hold are left out. `out` null only measures. Returns the bytes written;
// `chars` receives the characters.
int32_t transcodeUTF8ToUTF16(const uint8_t* data, int32_t len, uint8_t* out, int32_t& chars);
int32_t transcodeUTF16ToUTF8(const uint8_t* data, int32_t len, uint8_t* out, int32_t& chars);

// Length of the UTF-8 sequence a lead byte starts: 1 to 4, or -1.
int utf8SequenceLength(uint8_t leadByte);

// A new NUL-terminated UTF-8 buffer (delete[]) from UTF-16; byteLength -1 means
// up to the first zero unit.
char* wideToUTF8(const char16_t* text, int32_t byteLength, int32_t* outLength = nullptr);
std::string wideToUTF8StdString(const std::u16string& text);
// A new UTF-16 buffer (delete[]) ending with one zero unit; outByteLength is
// the size in bytes without the terminator.
char16_t* utf8ToWide(const char* text, int32_t byteLength, int32_t* outByteLength = nullptr);
std::u16string utf8ToWideStdString(const std::string& text);
// The UTF-16 unit index at which the UTF-8 form of the text reaches exactly
// utf8Bytes bytes; -1 when no index up to the length does.
int32_t wideIndexOfUTF8Offset(const char16_t* text, int32_t length, int32_t utf8Bytes);

}  // namespace vexa
