/*
 * Turns byte streams into text and writes text back out. decodeText picks a decoder from the
 * byte-order mark at the start and falls back to the caller's encoding code when there is none; it
 * counts substituted units through an optional counter. CTextFileReader reads a whole stream with
 * readAllBytes, decodes it, and keeps it as UTF-8, handing out lines by byte offsets into that
 * buffer. CTextFileWriter encodes each write in the encoding its mark kind chose, and puts any
 * pending mark before the first text.
 */
#include "framework/services/TextFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/core/CharEncoding.h"
#include "framework/core/Errors.h"
#include "framework/core/StringFormat.h"
#include "framework/core/System.h"
#include "framework/services/Log.h"
#include "framework/services/StreamManager.h"
#include "framework/services/StringInStream.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"

namespace vexa {

namespace {

// The UTF-16 units of a string, for appending to a buffer.
std::u16string_view unitsOf(const String& text, String& holder) {
    holder = toWCharString(text);
    auto length = size_t(holder->getByteLength() / 2);
    if (length == 0) return {};
    return {static_cast<const char16_t*>(holder->getData()), length};
}

constexpr auto maxTextBytes = size_t(maxTextFileBytes);
constexpr int32_t readBlockSize = 64 * 1024;

// The localised message keeps its %ENCODING% placeholder, which is filled with the given name
// before raising.
[[noreturn]] void throwNotReadable(const char* encodingName) {
    String message = localize(String("vexa.CTextFileReader.EncodingNotSupported"),
                              String("The text is encoded in %ENCODING%, which cannot be read."));
    throw CError(message.replace(String("%ENCODING%"), String(encodingName)), String(null));
}

// For U+1F600, 0x1F600 - 0x10000 = 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
// 0xDE00. Values past U+10FFFF become U+FFFD here without being counted.
void appendCodePoint(std::u16string& out, uint32_t c) {
    if (c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x10000) {
        out.push_back(char16_t(c));
    } else {
        c -= 0x10000;
        out.push_back(char16_t(0xD800 + (c >> 10)));
        out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    }
}

// A unit that is half of a pair without its other half, and a byte left
// over at the end, each become U+FFFD: the text shows where something was,
// instead of losing it without a trace.
String decodeUTF16(const uint8_t* data, size_t size, bool bigEndian, int32_t* replaced) {
    size_t units = size / 2;
    // One slot per unit, plus one for an odd last byte. The slots are filled in place, so the
    // result keeps the input's unit count.
    std::u16string text(units + (size % 2), u'\0');
    auto unitAt = [&](size_t i) {
        // Big-endian takes the first byte of each pair as the high byte; little-endian takes the
        // second.
        return char16_t(bigEndian ? data[2 * i] << 8 | data[2 * i + 1] : data[2 * i + 1] << 8 | data[2 * i]);
    };
    int32_t bad = 0;
    for (size_t i = 0; i < units; ++i) {
        char16_t u = unitAt(i);
        if (u >= 0xD800 && u <= 0xDFFF) {
            // A high surrogate pairs only with a low one right after it. A low surrogate on its
            // own, or a high one at the end, falls through to U+FFFD.
            bool pairs = u <= 0xDBFF && i + 1 < units && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) <= 0xDFFF;
            if (pairs) {
                text[i] = u;
                text[i + 1] = unitAt(i + 1);
                ++i;
                continue;
            }
            u = 0xFFFD;
            ++bad;
        }
        text[i] = u;
    }
    if (size % 2) {
        text[units] = 0xFFFD;
        ++bad;
    }
    // The counter is added to, not reset, so one counter can sum several decodes.
    if (replaced) *replaced += bad;
    return String::fromU16(text);
}

String decodeUTF32(const uint8_t* data, size_t size, bool bigEndian, int32_t* replaced) {
    std::u16string text;
    text.reserve(size / 4);
    int32_t bad = 0;
    // Takes whole 4-byte groups only. Any 1 to 3 bytes left over give a single U+FFFD below.
    for (size_t i = 0; i + 4 <= size; i += 4) {
        const uint8_t* b = data + i;
        uint32_t c = bigEndian ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
                               : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
        // Out-of-range and surrogate values are replaced and counted here, so appendCodePoint's
        // own range check never fires on this path.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = 0xFFFD;
            ++bad;
        }
        appendCodePoint(text, c);
    }
    if (size % 4) {
        text.push_back(u'\uFFFD');
        ++bad;
    }
    if (replaced) *replaced += bad;
    return String::fromU16(text);
}

// The base64 alphabet value of a byte, or -1 for any other byte, which ends a UTF-7 run.
int base64Value(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// UTF-7: plain bytes stand for themselves; "+" opens a run of base64 that
// carries UTF-16 units and ends at the first other byte, a "-" there being
// absorbed; "+-" is a plus sign. The mark is the encoded U+FEFF at the start.
String decodeUTF7(const uint8_t* data, size_t size) {
    std::u16string text;
    text.reserve(size);
    size_t i = 0;
    while (i < size) {
        uint8_t c = data[i++];
        if (c != '+') {
            // A byte outside a run becomes the unit of the same value, including bytes from 0x80
            // up.
            text.push_back(char16_t(c));
            continue;
        }
        if (i < size && data[i] == '-') {
            text.push_back(u'+');
            ++i;
            continue;
        }
        uint32_t bits = 0;
        int bitCount = 0;
        while (i < size) {
            int value = base64Value(data[i]);
            if (value < 0) break;
            ++i;
            // Keeps only the low 22 bits: after each unit is emitted fewer than 16 bits remain,
            // and 6 more still fit.
            bits = (bits << 6 | uint32_t(value)) & 0x3FFFFF;
            bitCount += 6;
            if (bitCount >= 16) {
                bitCount -= 16;
                // For example, in "+AGE-" the letters A, G and E give 0, 6 and 4. After 18 bits
                // the value is 388, and 388 >> 2 = 97 emits "a". The 2 leftover bits are dropped
                // when the run ends.
                text.push_back(char16_t(bits >> bitCount));
            }
        }
        if (i < size && data[i] == '-') ++i;
    }
    // Only a mark at the very start is dropped.
    if (!text.empty() && text[0] == u'\uFEFF') text.erase(0, 1);
    return String::fromU16(text);
}

String decodeWithoutMark(const uint8_t* data, size_t size, int32_t encoding, int32_t* replaced) {
    const char* bytes = reinterpret_cast<const char*>(data);
    switch (encoding) {
        case textEncodingLatin1:
            return String::fromLatin1Text(bytes, int32_t(size));
        case textEncodingUTF8:
            return String::fromUTF8Text(data, int32_t(size));
        case textEncodingUTF16:
            return decodeUTF16(data, size, false, replaced);
        case textEncodingUTF32:
            return decodeUTF32(data, size, false, replaced);
        case textEncodingUTF8OrCodePage:
            // The bytes are tried as UTF-8 first and read in the code page only when that check
            // fails.
            if (isValidUTF8(data, size)) return String::fromUTF8Text(data, int32_t(size));
            return String::fromCPText(bytes, int32_t(size));
        default:
            // Any other encoding code falls back to the code page.
            return String::fromCPText(bytes, int32_t(size));
    }
}

}  // namespace

// The byte length of each mark kind, or -1 for a value that is no kind.
int32_t getBOMLength(int32_t type) {
    switch (type) {
        case bomNone:
            return 0;
        case bomUTF8:
        case bomUTF1:
        case bomSCSU:
            return 3;
        case bomUTF32BigEndian:
        case bomUTF32LittleEndian:
        case bomUTFEBCDIC:
        case bomGB18030:
            return 4;
        case bomUTF16BigEndian:
        case bomUTF16LittleEndian:
        case bomUTF7:
        case bomBOCU1:
            return 2;
        default:
            return -1;
    }
}

EBOMType detectBOMType(const uint8_t* data, size_t size) {
    // Missing bytes read as zero. Each group of tests below runs only when n holds enough real
    // bytes.
    size_t n = std::min<size_t>(size, 4);
    uint8_t b[4] = {0, 0, 0, 0};
    std::copy(data, data + n, b);
    auto is = [&](uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
        return b[0] == b0 && b[1] == b1 && b[2] == b2 && b[3] == b3;
    };
    // The four-byte marks come first because FF FE 00 00 starts with the UTF-16 little-endian
    // mark; FF FE followed by anything else is UTF-16 little-endian. A failed match after lead
    // byte 00, DD, 84 or 2B returns no mark at once, since no shorter mark starts with those
    // bytes.
    if (n == 4) {
        switch (b[0]) {
            case 0x00:
                return is(0x00, 0x00, 0xFE, 0xFF) ? bomUTF32BigEndian : bomNone;
            case 0xFF:
                if (b[1] != 0xFE) return bomNone;
                return b[2] == 0 && b[3] == 0 ? bomUTF32LittleEndian : bomUTF16LittleEndian;
            case 0xDD:
                return is(0xDD, 0x73, 0x66, 0x73) ? bomUTFEBCDIC : bomNone;
            case 0x84:
                return is(0x84, 0x31, 0x95, 0x33) ? bomGB18030 : bomNone;
            case 0x2B:
                // Only these four fourth bytes are accepted. "+/v" followed by anything else, or
                // with no fourth byte, is no mark.
                if (b[1] == 0x2F && b[2] == 0x76 && (b[3] == 0x38 || b[3] == 0x39 || b[3] == 0x2B || b[3] == 0x2F))
                    return bomUTF7;
                return bomNone;
            default:
                break;
        }
    }
    if (n >= 3) {
        if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return bomUTF8;
        if (b[0] == 0xF7 && b[1] == 0x64 && b[2] == 0x4C) return bomUTF1;
        if (b[0] == 0x0E && b[1] == 0xFE && b[2] == 0xFF) return bomSCSU;
    }
    if (n >= 2) {
        if (b[0] == 0xFE && b[1] == 0xFF) return bomUTF16BigEndian;
        if (b[0] == 0xFF && b[1] == 0xFE) return bomUTF16LittleEndian;
        if (b[0] == 0xFB && b[1] == 0xEE) return bomBOCU1;
    }
    return bomNone;
}

bool isValidUTF8(const uint8_t* data, size_t size) {
    size_t i = 0;
    while (i < size) {
        // Texts are mostly ASCII: eight bytes at a time while no high bit is set.
        for (uint64_t word; i + 8 <= size; i += 8) {
            std::memcpy(&word, data + i, 8);
            if (word & 0x8080808080808080u) break;
        }
        if (i >= size) break;
        uint8_t c = data[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t minimum;
        uint32_t value;
        // The lead byte fixes the sequence length and the smallest value that length may encode. A
        // continuation byte (10xxxxxx), or F8 to FF, as a lead byte fails.
        if ((c & 0xE0) == 0xC0) {
            length = 2, minimum = 0x80, value = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, minimum = 0x800, value = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, minimum = 0x10000, value = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the data fails.
        if (size - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            uint8_t next = data[i + k];
            if ((next & 0xC0) != 0x80) return false;
            value = value << 6 | (next & 0x3F);
        }
        // Rejects overlong forms, values past U+10FFFF and surrogates; for example, C0 80 decodes
        // to 0, below the two-byte minimum of 0x80. An empty input passes.
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

String decodeText(const uint8_t* data, size_t size, int32_t encoding, int32_t* replaced) {
    static const uint8_t none = 0;
    // A null pointer reads as empty text.
    if (!data) data = &none, size = 0;
    // A mark in the data overrides the encoding argument, which only counts when there is no mark.
    EBOMType bom = detectBOMType(data, size);
    size_t skip = size_t(getBOMLength(bom));
    const uint8_t* rest = data + skip;
    size_t restSize = size - skip;
    switch (bom) {
        case bomNone:
            return decodeWithoutMark(data, size, encoding, replaced);
        case bomUTF8:
            return String::fromUTF8Text(rest, int32_t(restSize));
        case bomUTF16BigEndian:
            return decodeUTF16(rest, restSize, true, replaced);
        case bomUTF16LittleEndian:
            return decodeUTF16(rest, restSize, false, replaced);
        case bomUTF32BigEndian:
            return decodeUTF32(rest, restSize, true, replaced);
        case bomUTF32LittleEndian:
            return decodeUTF32(rest, restSize, false, replaced);
        case bomUTF7:
            // The UTF-7 mark is base64 inside the text itself, so decoding starts at the first
            // byte and decodeUTF7 drops the U+FEFF it yields.
            return decodeUTF7(data, size);
        default:
            break;
    }
    // No decoder for these here; text after the mark that is plain UTF-8 (all
    // ASCII, say) still reads correctly, anything else would be garbled.
    if (isValidUTF8(rest, restSize)) return String::fromUTF8Text(rest, int32_t(restSize));
    // Reached only for the UTF-1, UTF-EBCDIC, SCSU, BOCU-1 and GB18030 marks. Of the kinds
    // detectBOMType returns, GB18030 is the only one left for the default case.
    switch (bom) {
        case bomUTF1:
            throwNotReadable("UTF-1");
        case bomUTFEBCDIC:
            throwNotReadable("UTF-EBCDIC");
        case bomSCSU:
            throwNotReadable("SCSU");
        case bomBOCU1:
            throwNotReadable("BOCU-1");
        default:
            throwNotReadable("GB-18030");
    }
}

void throwTextTooLarge() {
    String message = localize(String("vexa.CTextFileReader.TooLarge"),
                              String("The text is too large to be read (more than 256 MB)."));
    throw CError(message, String(null));
}

// Reads from the stream's current position to its end.
std::string readAllBytes(IInStream* stream) {
    if (!stream) throw CInvalidArgError(String("stream"), String("readAllBytes"));
    auto tooLarge = [] { throwTextTooLarge(); };
    std::string bytes;
    int64_t size = stream->size();
    // A stream that reports no size gives -1, which skips the preallocated read.
    int64_t expected = size >= 0 ? size - stream->position() : -1;
    // A size known at the start is refused before anything is read.
    if (expected > int64_t(maxTextBytes)) tooLarge();
    // Reads straight into the preallocated string, asking for at most 1 GiB per call so the count
    // fits an int32_t. A stream that runs short leaves the string cut to what was filled.
    if (expected > 0) {
        bytes.resize(size_t(expected));
        size_t filled = 0;
        while (filled < bytes.size() && !stream->isEnd()) {
            int32_t n = readForCopy(*stream, reinterpret_cast<uint8_t*>(bytes.data()) + filled,
                                    int32_t(std::min<size_t>(bytes.size() - filled, size_t(1) << 30)), nullptr);
            if (n == 0) break;
            filled += size_t(n);
        }
        bytes.resize(filled);
    }
    std::vector<uint8_t> block;
    // Catches streams of unknown size and any bytes beyond the reported size. The block buffer is
    // allocated only when such a read happens, and each block is checked against the limit before
    // it is appended.
    while (!stream->isEnd()) {
        if (block.empty()) block.resize(readBlockSize);
        int32_t n = readForCopy(*stream, block.data(), readBlockSize, nullptr);
        if (n == 0) break;
        if (bytes.size() + size_t(n) > maxTextBytes) tooLarge();
        bytes.append(reinterpret_cast<const char*>(block.data()), size_t(n));
    }
    return bytes;
}

// ---- reader ------------------------------------------------------------------

CTextFileReader::CTextFileReader(IURI* uri, int32_t encoding) {
    // The stream lives only through this constructor. read consumes it fully, and others may read
    // and write the file meanwhile.
    P<IInStream> stream = openInStream(uri, streamShareReadWrite);
    read(stream.get(), encoding);
}

CTextFileReader::CTextFileReader(IInStream* stream, int32_t encoding) {
    read(stream, encoding);
}

CTextFileReader::~CTextFileReader() = default;

// The stream is not kept: nothing reads it again, and a file opened by URI is
// closed as soon as its text is in memory.
void CTextFileReader::read(IInStream* stream, int32_t encoding) {
    std::string bytes = readAllBytes(stream);
    // The decoders add their U+FFFD substitutions to replaced.
    text = decodeText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), encoding, &replaced);
    // Frees the raw bytes before the UTF-8 copy is built.
    std::string().swap(bytes);
    // Lines are cut from the UTF-8 bytes, each line converted once.
    utf8 = toUTF8String(text);
    const char* data = static_cast<const char*>(utf8->getData());
    size_t size = size_t(utf8->getByteLength());
    // The text ends at its first NUL; carriage returns are no part of any
    // line, so the lines end with the last other character.
    if (const void* nul = data ? std::memchr(data, 0, size) : nullptr) size = size_t(static_cast<const char*>(nul) - data);
    while (size > 0 && data[size - 1] == '\r') --size;
    // end, position and every offset passed to textOf are byte offsets into utf8.
    end = int32_t(size);
}

const char* CTextFileReader::bytes() const {
    return static_cast<const char*>(utf8->getData());
}

// from and to are byte offsets into the UTF-8 text, with to exclusive.
String CTextFileReader::textOf(int32_t from, int32_t to, bool skipLeadingEmptyLines, bool share) const {
    const char* data = bytes();
    size_t a = size_t(from);
    size_t b = size_t(to);
    if (skipLeadingEmptyLines)
        while (a < b && (data[a] == '\n' || data[a] == '\r')) ++a;
    if (a >= b) return String();
    size_t carriageReturns = 0;
    // Carriage returns are counted first so the copy below can reserve the exact size.
    for (const char* at = data + a; (at = static_cast<const char*>(std::memchr(at, '\r', b - size_t(at - data))));
         ++at)
        ++carriageReturns;
    if (carriageReturns == 0 && share) {
        // The rest of a whole file is a view of the reader's text, not a copy.
        const ICharEncoding& encoding = *get<CUTF8CharEncoding>();
        auto bytes = reinterpret_cast<const uint8_t*>(data);
        // A slice needs both character and byte positions. The characters before a, and those from
        // a to b, are counted in the UTF-8 bytes.
        int32_t from = encoding.countChars(bytes, int32_t(a), 0);
        int32_t count = encoding.countChars(bytes + a, int32_t(b - a), 0);
        return String(utf8->slice(IString::Position{from, int32_t(a)}, IString::Position{from + count, int32_t(b)}));
    }
    if (carriageReturns == 0) return String::fromUTF8Text(data + a, int32_t(b - a));
    std::string kept;
    kept.reserve(b - a - carriageReturns);
    for (size_t i = a; i < b; ++i)
        if (data[i] != '\r') kept.push_back(data[i]);
    // For example, bytes "a\r\nb" from 0 to 4 give "a\nb".
    return String::fromUTF8(kept);
}

bool CTextFileReader::hasMoreLines() {
    return position < end;
}

void CTextFileReader::rewind() {
    position = 0;
}

String CTextFileReader::readLine() {
    // Reading past the end raises, unlike readToEnd, which returns an empty string.
    if (position >= end) throw CException(String("Error readline. No more lines to read"), String());
    const char* data = bytes();
    auto* lineEnd = static_cast<const char*>(std::memchr(data + position, '\n', size_t(end - position)));
    int32_t stop = lineEnd ? int32_t(lineEnd - data) : end;
    // textOf drops carriage returns inside the line, and an empty line gives String().
    String line = textOf(position, stop, false, false);
    // For example, with "x\n\ny" and end 4: "x" leaves position at 2, the empty line moves it to
    // 3, and "y" moves it to 4, where hasMoreLines turns false.
    position = lineEnd ? stop + 1 : end;
    return line;
}

// The remaining lines joined by "\n": the remaining text without its empty
// lines at the start and without the break of its last line.
String CTextFileReader::readToEnd() {
    if (position >= end) return String();
    int32_t stop = end;
    // Only one final line feed goes. position < end ensures stop - 1 is a valid index.
    if (bytes()[stop - 1] == '\n') --stop;
    String rest = textOf(position, stop, true, true);
    position = end;
    return rest;
}

// Counts over the whole text whatever the read position: each line feed ends a line, and a last
// line without one counts too. For example, "a\nb" gives 2 and "a\n" gives 1.
int32_t CTextFileReader::getLineCount() {
    if (end == 0) return 0;
    const char* data = bytes();
    int32_t count = 0;
    for (const char* at = data; (at = static_cast<const char*>(std::memchr(at, '\n', size_t(end - (at - data)))));
         ++at)
        ++count;
    return data[end - 1] == '\n' ? count : count + 1;
}

// ---- writer ------------------------------------------------------------------

CTextFileWriter::CTextFileWriter(IURI* uri, bool flushAfterWrite)
    : out(openOutStream(uri, streamShareNone, streamCreateAlways, false)),
      flushAfterWrite(flushAfterWrite),
      bomType(bomUTF8) {}

CTextFileWriter::CTextFileWriter(IOutStream* stream, bool flushAfterWrite)
    : out(stream), flushAfterWrite(flushAfterWrite), bomType(bomNone) {
    // The stream form starts with no mark; setBOMType can ask for one before the first write.
    if (!stream) throw CInvalidArgError(String("stream"), String("CTextFileWriter::CTextFileWriter"));
}

CTextFileWriter::~CTextFileWriter() {
    try {
        // Only CException errors from this final flush are caught. They are logged and do not
        // leave the destructor.
        out->flush();
    } catch (const CException& error) {
        logException(String("CTextFileWriter"), error);
    }
}

void CTextFileWriter::setBOMType(int32_t type) {
    // The mark kind also picks the encoding: no mark means the code page, the UTF-16 and UTF-32
    // little-endian kinds use their own encodings, and any other kind uses UTF-8. Once the first
    // write is done, a new kind changes only the encoding, since the mark is handled once.
    bomType = type;
    switch (type) {
        case bomNone:
            stringEncoding = textEncodingCodePage;
            break;
        case bomUTF16LittleEndian:
            stringEncoding = textEncodingUTF16;
            break;
        case bomUTF32LittleEndian:
            stringEncoding = textEncodingUTF32;
            break;
        default:
            stringEncoding = textEncodingUTF8;
            break;
    }
}

void CTextFileWriter::write(const String& text) {
    if (!bomHandled && bomType != bomNone) {
        // Handled even when the kind cannot be written, so that the next
        // write goes on without a mark instead of failing again.
        bomHandled = true;
        // Only the UTF-8 and UTF-16 little-endian marks have bytes here. Any other kind, UTF-32
        // little-endian among them, raises on the first write.
        if (bomType == bomUTF8) {
            out->write("\xEF\xBB\xBF", 3);
        } else if (bomType == bomUTF16LittleEndian) {
            out->write("\xFF\xFE", 2);
        } else {
            CStringFormat message(String("CTextFileWriter::write: BOM Type not supported (%d)"));
            message.doInt(bomType, true);
            throw CException(message.getResult(), String());
        }
    }
    String encoded;
    switch (stringEncoding) {
        case textEncodingCodePage:
            encoded = toCPString(text);
            break;
        case textEncodingLatin1:
            encoded = toLatin1String(text);
            break;
        case textEncodingUTF8:
            encoded = toUTF8String(text);
            break;
        case textEncodingUTF16:
            encoded = toUTF16String(text);
            break;
        case textEncodingUTF32:
            encoded = toUTF32String(text);
            break;
        default: {
            CStringFormat message(String("CTextFileWriter::write: String encoding not supported (%d)"));
            message.doInt(stringEncoding, true);
            throw CException(message.getResult(), String());
        }
    }
    int32_t byteLength = encoded->getByteLength();
    // An empty encoding writes nothing, but any pending mark has already gone out above, and the
    // flush still happens when asked.
    if (byteLength > 0) out->write(encoded->getData(), byteLength);
    if (flushAfterWrite) out->flush();
}

// Every line of the text, up to its first NUL and without carriage returns,
// ended by the system's line break; a break at the very end starts no line.
void CTextFileWriter::writeLines(const String& text) {
    // holder keeps the UTF-8 bytes alive while data points into them.
    String holder = toUTF8String(text);
    const char* data = static_cast<const char*>(holder->getData());
    size_t size = data ? size_t(holder->getByteLength()) : 0;
    if (const void* nul = size ? std::memchr(data, 0, size) : nullptr) size = size_t(static_cast<const char*>(nul) - data);
    while (size > 0 && data[size - 1] == '\r') --size;
    const std::string lineEnd = get<ISystem>()->getLineBreak().toUTF8();
    size_t lines = 0;
    // The size check keeps memchr off a null pointer for empty text.
    for (const char* at = data; size && (at = static_cast<const char*>(std::memchr(at, '\n', size - size_t(at - data))));
         ++at)
        ++lines;
    if (size > 0 && data[size - 1] != '\n') ++lines;
    // This is an upper bound, since carriage returns inside lines are dropped below; the extra
    // byte holds the closing NUL. For example, "a\r\nb" with a "\r\n" break has size 4 and 2
    // lines, giving room for 8; 6 bytes are written, "a\r\nb\r\n".
    size_t capacity = size + lines * lineEnd.size();
    auto* joined = new char[capacity + 1];
    size_t length = 0;
    for (size_t from = 0; from < size;) {
        auto* lineEndAt = static_cast<const char*>(std::memchr(data + from, '\n', size - from));
        size_t stop = lineEndAt ? size_t(lineEndAt - data) : size;
        for (size_t i = from; i < stop; ++i)
            if (data[i] != '\r') joined[length++] = data[i];
        std::memcpy(joined + length, lineEnd.data(), lineEnd.size());
        length += lineEnd.size();
        from = stop + 1;
    }
    joined[length] = '\0';
    // An empty text still goes through write, so a pending mark is written even then.
    write(String::adoptUTF8Buffer(joined, int32_t(length)));
}

void CTextFileWriter::flush() {
    // Flushes even when flushAfterWrite is off.
    out->flush();
}

}  // namespace vexa
