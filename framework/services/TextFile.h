// Text files: the reader that takes a whole file, recognises its byte-order
// mark and hands the decoded text out line by line or whole, and the writer
// that puts framework strings into a byte stream in one chosen encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/String.h"
#include "framework/services/Stream.h"

namespace vexa {

class IURI;

// The byte-order marks a reader recognises.
enum EBOMType : int32_t {
    bomNone = 0,
    bomUTF8 = 1,
    bomUTF16BigEndian = 2,
    bomUTF16LittleEndian = 3,
    bomUTF32BigEndian = 4,
    bomUTF32LittleEndian = 5,
    bomUTF7 = 6,
    bomUTF1 = 7,
    bomUTFEBCDIC = 8,
    bomSCSU = 9,
    bomBOCU1 = 10,
    bomGB18030 = 11,
};

// The encoding of text that has no byte-order mark.
enum ETextEncoding : int32_t {
    textEncodingCodePage = 0,
    textEncodingLatin1 = 1,
    textEncodingUTF8 = 2,
    textEncodingUTF16 = 3,
    textEncodingUTF32 = 4,
    // UTF-8 when the bytes are valid UTF-8, else the code page: for formats
    // that are UTF-8 today but were once written in the code page.
    textEncodingUTF8OrCodePage = 5,
};

// The number of bytes of the mark; -1 for a value that names no mark.
int32_t getBOMLength(int32_t type);
// The mark the bytes begin with. "+/" counts as the UTF-7 mark only when the
// whole four-byte signature follows, so text that merely begins with those two
// characters keeps them.
EBOMType detectBOMType(const uint8_t* data, size_t size);
// The text of the bytes: after a mark in the mark's encoding, without one in
// `encoding` (values beyond the table read as the code page). A mark of an
// encoding that cannot be decoded here raises an error unless the rest is
// plain UTF-8. UTF-16 and UTF-32 units that stand for no character, and bytes
// left over at the end, become U+FFFD; `replaced` (when given) is raised by
// their number.
String decodeText(const uint8_t* data, size_t size, int32_t encoding, int32_t* replaced = nullptr);
bool isValidUTF8(const uint8_t* data, size_t size);
// Everything the stream still holds. Text longer than a string can hold
// raises an error before it is read on.
std::string readAllBytes(IInStream* stream);
// The most bytes a text is read from: far beyond the largest language file,
// and low enough that the text's UTF-16 copies stay within the 32-bit lengths
// of the string layer.
constexpr int64_t maxTextFileBytes = int64_t(256) << 20;
// The error for a text beyond maxTextFileBytes.
[[noreturn]] void throwTextTooLarge();

class ITextFileReader : public virtual IBase {
public:
    virtual bool hasMoreLines() = 0;
    virtual void rewind() = 0;
    // The next line without its line break; past the last line an error.
    virtual String readLine() = 0;
    // The remaining lines joined by "\n"; empty lines before the first
    // non-empty one leave no trace.
    virtual String readToEnd() = 0;
    // The lines of the whole text, whatever has been read.
    virtual int32_t getLineCount() = 0;
    // The whole decoded text.
    virtual String getText() = 0;
};

class ITextFileWriter : public virtual IBase {
public:
    // The text with every line ended by the system's line break ("\r\n").
    virtual void writeLines(const String& text) = 0;
    // The text, preceded the first time by the byte-order mark.
    virtual void write(const String& text) = 0;
    virtual void flush() = 0;
    // Also chooses the encoding: no mark writes the code page, the UTF-16 mark
    // UTF-16, the UTF-32 mark UTF-32 and every other mark UTF-8.
    virtual void setBOMType(int32_t type) = 0;
};

// Reads and decodes the whole file when it is made.
class CTextFileReader : public CObject, public virtual ITextFileReader {
public:
    CTextFileReader(IURI* uri, int32_t encoding);
    CTextFileReader(IInStream* stream, int32_t encoding);
    ~CTextFileReader() override;

    bool hasMoreLines() override;
    void rewind() override;
    String readLine() override;
    String readToEnd() override;
    int32_t getLineCount() override;
    String getText() override { return text; }
    // How many characters of the file could not be decoded and were read as
    // U+FFFD: an editor says so before the file is saved again.
    int32_t getReplacedCount() const { return replaced; }

private:
    void read(IInStream* stream, int32_t encoding);
    const char* bytes() const;
    // The text of the bytes [from, to) without carriage returns; `share`
    // lets it be a view of the reader's text.
    String textOf(int32_t from, int32_t to, bool skipLeadingEmptyLines, bool share) const;

    String text;
    String utf8;
    int32_t position = 0;
    int32_t end = 0;
    int32_t replaced = 0;
};

class CTextFileWriter : public CObject, public virtual ITextFileWriter {
public:
    // Creates or replaces the file; writes the UTF-8 mark and UTF-8 text.
    CTextFileWriter(IURI* uri, bool flushAfterWrite);
    // No mark, UTF-8 text.
    CTextFileWriter(IOutStream* stream, bool flushAfterWrite);
    // Flushes the stream; an error there is logged, as a destructor cannot
    // raise it. Callers that must know call flush themselves.
    ~CTextFileWriter() override;

    void writeLines(const String& text) override;
    void write(const String& text) override;
    void flush() override;
    void setBOMType(int32_t type) override;

private:
    P<IOutStream> out;
    bool flushAfterWrite;
    bool bomHandled = false;
    int32_t bomType;
    int32_t stringEncoding = textEncodingUTF8;
};

}  // namespace vexa
