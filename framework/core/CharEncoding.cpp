/*
 * Implements the byte-level character encodings (an ANSI code page, UTF-8, little-endian UTF-16
 * and UTF-32, and Latin-1) behind ICharEncoding, plus free converters between UTF-8 and UTF-16.
 * All positions and results are byte offsets, with -1 meaning failure. Strict decoders
 * (decodeCharAt, decodeCharBefore) need a valid character exactly at the position, while lenient
 * ones (decodeNextChar, decodePreviousChar) skip bytes that start no character. CCharEncodingBase
 * builds countChars, decodeChars and decodeCharsBackward on the virtual per-character methods, so
 * an override of those methods changes the shared loops too. The free converters run a generic
 * transcode twice: first with a null output to measure, then to fill a buffer of exactly that
 * size.
 */
#include "framework/core/CharEncoding.h"

#include <cstring>

#include "framework/core/Errors.h"
#include "platform/winapi/WinApi.h"

namespace vexa {

namespace {

inline bool isContinuation(uint8_t b) {
    // Continuation bytes have the pattern 10xxxxxx; for example 0xA9 & 0xC0 is 0x80.
    return (b & 0xC0) == 0x80;
}

// Little-endian unit: the bytes 0x41, 0x00 give 0x0041. Callers must ensure that pos + 1 is inside
// the data.
inline uint16_t unitAt(const uint8_t* data, int32_t pos) {
    return uint16_t(data[pos] | data[pos + 1] << 8);
}
// Little-endian 32-bit read; all four bytes must be readable.
inline uint32_t word32At(const uint8_t* data, int32_t pos) {
    return uint32_t(data[pos]) | uint32_t(data[pos + 1]) << 8 | uint32_t(data[pos + 2]) << 16 |
           uint32_t(data[pos + 3]) << 24;
}
// High surrogates open a pair, and a low surrogate (0xDC00-0xDFFF) must follow.
inline bool isHighSurrogate(uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
inline bool isLowSurrogate(uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Strict UTF-8 decode of the sequence that starts at pos; -1 when none does.
int32_t utf8DecodeAt(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) {
    // A negative pos is refused before any byte is read.
    if (pos < 0) return -1;
    int32_t avail = len - pos;
    if (avail <= 0) return -1;
    uint8_t b = data[pos];
    if (b < 0x80) {
        c = b;
        return pos + 1;
    }
    // A continuation byte (0x80-0xBF) cannot start a sequence.
    if (b < 0xC0) return -1;
    if (b < 0xE0) {
        if (avail < 2 || b == 0xC0 || !isContinuation(data[pos + 1])) return -1;
        // Five payload bits come from the lead and six from the continuation: C3 A9 gives 0x03 <<
        // 6 | 0x29 = 0xE9.
        c = (b & 0x1F) << 6 | (data[pos + 1] & 0x3F);
        return pos + 2;
    }
    if (b < 0xF0) {
        if (avail < 3 || !isContinuation(data[pos + 1]) || !isContinuation(data[pos + 2])) return -1;
        // E2 82 AC gives 0x2 << 12 | 0x02 << 6 | 0x2C = 0x20AC.
        c = (b & 0x0F) << 12 | (data[pos + 1] & 0x3F) << 6 | (data[pos + 2] & 0x3F);
        return pos + 3;
    }
    if (b < 0xF8) {
        if (avail < 4 || !isContinuation(data[pos + 1]) || !isContinuation(data[pos + 2]) ||
            !isContinuation(data[pos + 3]))
            return -1;
        int32_t v =
            (b & 0x07) << 18 | (data[pos + 1] & 0x3F) << 12 | (data[pos + 2] & 0x3F) << 6 | (data[pos + 3] & 0x3F);
        // Leads F0-F7 can spell values past the Unicode range; F4 90 80 80 gives 0x110000 and is
        // refused.
        if (v > 0x10FFFF) return -1;
        c = v;
        return pos + 4;
    }
    // Leads 0xF8-0xFF never start a sequence.
    return -1;
}

// UTF-8 byte count for a code point, or 0 when it is negative or above 0x10FFFF; putUTF8 relies on
// this 1-4 range.
int32_t utf8Size(int32_t c) {
    if (c < 0) return 0;
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c <= 0xFFFF) return 3;
    if (c <= 0x10FFFF) return 4;
    return 0;
}

int32_t utf16Size(int32_t c) {
    // Surrogate values and out-of-range values get 0, which encodeChar and the transcoders treat
    // as "cannot encode".
    if (c < 0 || c > 0x10FFFF) return 0;
    if (c >= 0xD800 && c <= 0xDFFF) return 0;
    return c > 0xFFFF ? 4 : 2;
}

// Strict UTF-16 decode at pos.
int32_t utf16DecodeAt(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) {
    // At least one whole unit must remain.
    if (pos < 0 || len - pos < 2) return -1;
    uint32_t u = unitAt(data, pos);
    if (!isHighSurrogate(u) && !isLowSurrogate(u)) {
        c = int32_t(u);
        return pos + 2;
    }
    // A pair needs a high unit followed by a low unit: D83D DE00 gives 0x10000 + (0x3D << 10 |
    // 0x200) = 0x1F600.
    if (isHighSurrogate(u) && len - pos >= 4) {
        uint32_t low = unitAt(data, pos + 2);
        if (isLowSurrogate(low)) {
            c = int32_t(0x10000 + ((u & 0x3FF) << 10 | (low & 0x3FF)));
            return pos + 4;
        }
    }
    // A lone low surrogate, or a high one with no low after it, is not a character.
    return -1;
}

// Fixed-width byte encodings share their arithmetic.
inline int32_t byteOffsetOfChar(int32_t len, int32_t n, int32_t width) {
    if (n < 0) return -1;
    // The 64-bit product keeps a large n from wrapping. An offset equal to len is allowed (the
    // end): with width 4 and len 12, n = 3 gives 12 and n = 4 gives -1.
    int64_t offset = int64_t(n) * width;
    return offset > len ? -1 : int32_t(offset);
}

}  // namespace

// ---- shared bodies --------------------------------------------------------

int32_t CCharEncodingBase::countChars(const uint8_t* data, int32_t len, int32_t pos) const {
    // Characters are counted with getCharSizeAt. On an invalid byte, findValidPosition jumps to
    // the next decodable offset, and the skipped bytes are not counted.
    int32_t n = 0;
    if (pos < 0) pos = 0;
    while (pos < len) {
        int32_t s = getCharSizeAt(data, len, pos);
        if (s == -1) {
            pos = findValidPosition(data, len, pos);
            if (pos == -1) break;
            s = getCharSizeAt(data, len, pos);
        }
        pos += s;
        ++n;
    }
    return n;
}

int32_t CCharEncodingBase::decodeChars(int32_t* codes, int32_t n, int32_t& count, const uint8_t* data, int32_t len,
                                       int32_t pos, int32_t* offsets) const {
    // count is zeroed first; n <= 0 leaves pos unchanged and touches neither array.
    count = 0;
    if (n <= 0) return pos;
    do {
        // The slot is written before decoding, so it holds the position the lenient scan starts
        // from. It is also written on the final failed attempt, so offsets needs room for n
        // entries.
        if (offsets) offsets[count] = pos;
        int32_t next = decodeNextChar(codes[count], data, len, pos);
        if (next == -1) return pos;
        ++count;
        pos = next;
    } while (count < n);
    return pos;
}

// Walks back from pos with the lenient decodePreviousChar. offsets receives each character's
// start, and the return value is the start of the last character decoded.
int32_t CCharEncodingBase::decodeCharsBackward(int32_t* codes, int32_t n, int32_t& count, const uint8_t* data,
                                               int32_t len, int32_t pos, int32_t* offsets) const {
    count = 0;
    if (n <= 0) return pos;
    do {
        int32_t start = decodePreviousChar(codes[count], data, len, pos);
        if (start == -1) return pos;
        if (offsets) offsets[count] = start;
        ++count;
        pos = start;
    } while (count < n);
    return pos;
}

int32_t CCharEncodingBase::getTerminatedByteLength(const uint8_t* data) const {
    // Ends at the first zero byte; the UTF-16 and UTF-32 encodings override this to look for a
    // zero unit instead.
    return int32_t(std::strlen(reinterpret_cast<const char*>(data)));
}

// ---- code page -----------------------------------------------------------

int32_t CCPCharEncoding::encodeChar(int32_t c, uint8_t* buffer, int32_t len, int32_t pos) const {
    // Only what the C library's wide-to-multibyte conversion of the C locale
    // takes: U+0000-U+00FF, each to the byte of the same value.
    if (c < 0 || c > 0xFF || pos < 0 || len - pos < 1) return pos;
    buffer[pos] = uint8_t(c);
    return pos + 1;
}

// Matches encodeChar's accepted range, so a size of 0 means encodeChar would write nothing.
int32_t CCPCharEncoding::getEncodedSize(int32_t c) const {
    return c >= 0 && c <= 0xFF ? 1 : 0;
}

int32_t CCPCharEncoding::getCharSizeAt(const uint8_t*, int32_t len, int32_t pos) const {
    return pos >= 0 && pos < len ? 1 : -1;
}

int32_t CCPCharEncoding::countChars(const uint8_t*, int32_t len, int32_t pos) const {
    // Every byte is one character; a negative pos counts from 0, and a pos at or past len gives 0.
    return len > pos ? len - (pos < 0 ? 0 : pos) : 0;
}

int32_t CCPCharEncoding::getByteOffsetOfChar(const uint8_t*, int32_t len, int32_t n) const {
    return byteOffsetOfChar(len, n, 1);
}

int32_t CCPCharEncoding::findValidPosition(const uint8_t*, int32_t len, int32_t pos) const {
    return pos >= 0 && pos < len ? pos : -1;
}

int32_t CCPCharEncoding::decodeCharAt(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    // The byte goes through the system ANSI code page alone. A failed conversion yields code 0 but
    // still advances one byte, so forward scans never stall.
    if (pos < 0 || pos >= len) return -1;
    WCHAR unit = 0;
    if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, reinterpret_cast<const char*>(data + pos), 1, &unit, 1) != 1)
        unit = 0;
    c = unit;
    return pos + 1;
}

int32_t CCPCharEncoding::decodeNextChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    // Every byte decodes, so there is nothing to skip.
    return decodeCharAt(c, data, len, pos);
}

int32_t CCPCharEncoding::getPreviousPosition(const uint8_t*, int32_t, int32_t) const {
    // The backward methods throw, matching canReadBackward() being false; callers must check it
    // first.
    throw CMethodNotImplementedError(String());
}
int32_t CCPCharEncoding::decodeCharBefore(int32_t&, const uint8_t*, int32_t, int32_t) const {
    throw CMethodNotImplementedError(String());
}
int32_t CCPCharEncoding::decodePreviousChar(int32_t&, const uint8_t*, int32_t, int32_t) const {
    throw CMethodNotImplementedError(String());
}
// Overrides the shared backward loop so it throws before writing any output.
int32_t CCPCharEncoding::decodeCharsBackward(int32_t*, int32_t, int32_t&, const uint8_t*, int32_t, int32_t,
                                             int32_t*) const {
    throw CMethodNotImplementedError(String());
}

// ---- UTF-8 ---------------------------------------------------------------

namespace {

// Writes the code point as its `size` UTF-8 bytes (1 to 4, from utf8Size).
inline void putUTF8(uint8_t* out, int32_t c, int32_t size) {
    // The caller provides size from utf8Size and room for it. For example, 0x20AC with size 3
    // becomes E2 82 AC.
    switch (size) {
        case 1:
            out[0] = uint8_t(c);
            break;
        case 2:
            out[0] = uint8_t(0xC0 | c >> 6);
            out[1] = uint8_t(0x80 | (c & 0x3F));
            break;
        case 3:
            out[0] = uint8_t(0xE0 | c >> 12);
            out[1] = uint8_t(0x80 | ((c >> 6) & 0x3F));
            out[2] = uint8_t(0x80 | (c & 0x3F));
            break;
        default:
            out[0] = uint8_t(0xF0 | c >> 18);
            out[1] = uint8_t(0x80 | ((c >> 12) & 0x3F));
            out[2] = uint8_t(0x80 | ((c >> 6) & 0x3F));
            out[3] = uint8_t(0x80 | (c & 0x3F));
            break;
    }
}

}  // namespace

int32_t CUTF8CharEncoding::encodeChar(int32_t c, uint8_t* buffer, int32_t len, int32_t pos) const {
    // Either every byte fits or nothing is written and pos comes back unchanged.
    int32_t size = utf8Size(c);
    if (size == 0 || pos < 0 || len - pos < size) return pos;
    putUTF8(buffer + pos, c, size);
    return pos + size;
}

int32_t CUTF8CharEncoding::getEncodedSize(int32_t c) const {
    return utf8Size(c);
}

// Size of the strictly valid sequence at pos, or -1.
int32_t CUTF8CharEncoding::getCharSizeAt(const uint8_t* data, int32_t len, int32_t pos) const {
    int32_t c;
    int32_t next = utf8DecodeAt(c, data, len, pos);
    return next == -1 ? -1 : next - pos;
}

// The counting under every new UTF-8 string: ASCII goes eight bytes at a time.
int32_t CUTF8CharEncoding::countChars(const uint8_t* data, int32_t len, int32_t pos) const {
    // Invalid bytes are skipped one at a time and not counted, so a string of stray bytes counts
    // as fewer characters than its length.
    int32_t n = 0;
    if (pos < 0) pos = 0;
    while (pos < len) {
        while (len - pos >= 8) {
            uint64_t word;
            // memcpy reads eight possibly unaligned bytes; a high bit set in any of them sends the
            // loop back to per-byte decoding.
            std::memcpy(&word, data + pos, 8);
            if (word & 0x8080808080808080ull) break;
            pos += 8;
            n += 8;
        }
        if (pos >= len) break;
        if (data[pos] < 0x80) {
            ++pos;
            ++n;
            continue;
        }
        int32_t c;
        int32_t next = utf8DecodeAt(c, data, len, pos);
        if (next == -1) {
            ++pos;
            continue;
        }
        pos = next;
        ++n;
    }
    return n;
}

int32_t CUTF8CharEncoding::getByteOffsetOfChar(const uint8_t* data, int32_t len, int32_t n) const {
    // Walks n characters from offset 0, skipping undecodable bytes, and returns the offset just
    // after the nth. For A C3 A9 B and n = 2 this gives 3; n = 0 gives 0; -1 means fewer than n
    // characters.
    if (n < 0) return -1;
    int32_t q = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t c, next;
        while ((next = utf8DecodeAt(c, data, len, q)) == -1) {
            if (++q >= len) return -1;
        }
        q = next;
    }
    return q;
}

int32_t CUTF8CharEncoding::findValidPosition(const uint8_t* data, int32_t len, int32_t pos) const {
    // The first offset at or after pos where a strict decode succeeds.
    int32_t c;
    for (int32_t q = pos < 0 ? 0 : pos; q < len; ++q)
        if (utf8DecodeAt(c, data, len, q) != -1) return q;
    return -1;
}

int32_t CUTF8CharEncoding::decodeCharAt(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    return utf8DecodeAt(c, data, len, pos);
}

int32_t CUTF8CharEncoding::decodeNextChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    // The lenient scan writes c only when a decode succeeds, and returns the offset after that
    // character.
    for (int32_t q = pos < 0 ? 0 : pos; q < len; ++q) {
        int32_t next = utf8DecodeAt(c, data, len, q);
        if (next != -1) return next;
    }
    return -1;
}

int32_t CUTF8CharEncoding::getPreviousPosition(const uint8_t* data, int32_t len, int32_t pos) const {
    // Continuation bytes are stepped over. A lead byte counts only if its whole sequence fits
    // before pos, because pos is passed as the length. An incomplete tail such as A E2 82 with pos
    // 3 therefore yields 0, the A.
    if (pos > len) pos = len;
    int32_t c;
    for (int32_t q = pos - 1; q >= 0; --q) {
        uint8_t b = data[q];
        if (b < 0x80) return q;
        if (b >= 0xC0 && utf8DecodeAt(c, data, pos, q) != -1) return q;
    }
    return -1;
}

int32_t CUTF8CharEncoding::decodeCharBefore(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    // The strict form looks only at the first non-continuation byte before pos. For C3 A9 with pos
    // 2, the lead at 0 decodes to exactly 2, giving 0xE9; a sequence that ends anywhere else gives
    // -1.
    if (pos > len) pos = len;
    for (int32_t q = pos - 1; q >= 0; --q) {
        uint8_t b = data[q];
        if (b < 0x80) {
            c = b;
            return q;
        }
        if (b >= 0xC0) {
            int32_t code;
            if (utf8DecodeAt(code, data, len, q) != pos) return -1;
            c = code;
            return q;
        }
    }
    return -1;
}

int32_t CUTF8CharEncoding::decodePreviousChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    // Same backward scan as getPreviousPosition, also returning the code; a lead whose sequence
    // does not fit before pos is passed over and the scan goes on.
    if (pos > len) pos = len;
    for (int32_t q = pos - 1; q >= 0; --q) {
        uint8_t b = data[q];
        if (b < 0x80) {
            c = b;
            return q;
        }
        if (b >= 0xC0) {
            int32_t code;
            if (utf8DecodeAt(code, data, pos, q) != -1) {
                c = code;
                return q;
            }
        }
    }
    return -1;
}

// ---- UTF-16 --------------------------------------------------------------

int32_t CUTF16CharEncoding::encodeChar(int32_t c, uint8_t* buffer, int32_t len, int32_t pos) const {
    // Surrogate and out-of-range values are refused with pos unchanged.
    int32_t size = utf16Size(c);
    if (size == 0 || pos < 0 || len - pos < size) return pos;
    auto put = [&](int32_t at, uint32_t unit) {
        buffer[at] = uint8_t(unit & 0xFF);
        buffer[at + 1] = uint8_t(unit >> 8);
    };
    if (size == 4) {
        // 0x1F600 - 0x10000 = 0xF600, so 0xF600 >> 10 = 0x3D gives D83D and the low ten bits 0x200
        // give DE00. The bytes written are 3D D8 00 DE.
        put(pos, 0xD800 | uint32_t(c - 0x10000) >> 10);
        put(pos + 2, 0xDC00 | (uint32_t(c) & 0x3FF));
    } else {
        put(pos, uint32_t(c));
    }
    return pos + size;
}

int32_t CUTF16CharEncoding::getEncodedSize(int32_t c) const {
    return utf16Size(c);
}

int32_t CUTF16CharEncoding::getCharSizeAt(const uint8_t* data, int32_t len, int32_t pos) const {
    int32_t c;
    int32_t next = utf16DecodeAt(c, data, len, pos);
    return next == -1 ? -1 : next - pos;
}

// Unpaired surrogates are skipped a unit at a time and not counted; a trailing odd byte is
// ignored.
int32_t CUTF16CharEncoding::countChars(const uint8_t* data, int32_t len, int32_t pos) const {
    int32_t n = 0;
    if (pos < 0) pos = 0;
    while (len - pos >= 2) {
        uint32_t u = unitAt(data, pos);
        if (!isHighSurrogate(u) && !isLowSurrogate(u)) {
            ++n;
            pos += 2;
            continue;
        }
        int32_t c;
        int32_t next = utf16DecodeAt(c, data, len, pos);
        if (next == -1) {
            pos += 2;
            continue;
        }
        ++n;
        pos = next;
    }
    return n;
}

// Only a zero unit at an even offset ends the scan, so the data must contain one.
int32_t CUTF16CharEncoding::getTerminatedByteLength(const uint8_t* data) const {
    int32_t n = 0;
    while (data[n] != 0 || data[n + 1] != 0) n += 2;
    return n;
}

// Like the UTF-8 walk but steps whole units, keeping two-byte alignment from offset 0.
int32_t CUTF16CharEncoding::getByteOffsetOfChar(const uint8_t* data, int32_t len, int32_t n) const {
    if (n < 0) return -1;
    int32_t q = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t c, next;
        while ((next = utf16DecodeAt(c, data, len, q)) == -1) {
            q += 2;
            if (q >= len) return -1;
        }
        q = next;
    }
    return q;
}

int32_t CUTF16CharEncoding::findValidPosition(const uint8_t* data, int32_t len, int32_t pos) const {
    // Steps by 2 from pos, so alignment follows the pos given.
    int32_t c;
    for (int32_t q = pos < 0 ? 0 : pos; q < len; q += 2)
        if (utf16DecodeAt(c, data, len, q) != -1) return q;
    return -1;
}

int32_t CUTF16CharEncoding::decodeCharAt(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    return utf16DecodeAt(c, data, len, pos);
}

int32_t CUTF16CharEncoding::decodeNextChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    // Lenient forward scan in whole units from pos.
    for (int32_t q = pos < 0 ? 0 : pos; q < len; q += 2) {
        int32_t next = utf16DecodeAt(c, data, len, q);
        if (next != -1) return next;
    }
    return -1;
}

int32_t CUTF16CharEncoding::getPreviousPosition(const uint8_t* data, int32_t len, int32_t pos) const {
    // A low unit with a high unit before it resolves to the pair's start, while a lone low unit is
    // skipped. Any other unit, including a lone high one, is a start.
    if (pos > len) pos = len;
    for (int32_t q = pos - 2; q >= 0; q -= 2) {
        uint32_t u = unitAt(data, q);
        if (isLowSurrogate(u)) {
            if (q >= 2 && isHighSurrogate(unitAt(data, q - 2))) return q - 2;
            continue;
        }
        return q;
    }
    return -1;
}

int32_t CUTF16CharEncoding::decodeCharBefore(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    // Looks only at the unit or pair right before pos; a low unit without a high unit before it
    // fails rather than being skipped.
    if (pos > len) pos = len;
    if (pos < 2) return -1;
    uint32_t u = unitAt(data, pos - 2);
    if (isLowSurrogate(u)) {
        if (pos < 4) return -1;
        uint32_t high = unitAt(data, pos - 4);
        if (!isHighSurrogate(high)) return -1;
        c = int32_t(0x10000 + ((high & 0x3FF) << 10 | (u & 0x3FF)));
        return pos - 4;
    }
    c = int32_t(u);
    return pos - 2;
}

int32_t CUTF16CharEncoding::decodePreviousChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    if (pos > len) pos = len;
    // Steps back one unit at a time until a strict decode succeeds.
    for (int32_t q = pos - 2; q >= 0; q -= 2) {
        if (utf16DecodeAt(c, data, len, q) != -1) return q;
    }
    return -1;
}

// ---- UTF-32 --------------------------------------------------------------

int32_t CUTF32CharEncoding::encodeChar(int32_t c, uint8_t* buffer, int32_t len, int32_t pos) const {
    // Any int is written as four little-endian bytes, with no range check: 0x1F600 becomes 00 F6
    // 01 00.
    if (pos < 0 || len - pos < 4) return pos;
    uint32_t v = uint32_t(c);
    buffer[pos] = uint8_t(v);
    buffer[pos + 1] = uint8_t(v >> 8);
    buffer[pos + 2] = uint8_t(v >> 16);
    buffer[pos + 3] = uint8_t(v >> 24);
    return pos + 4;
}

int32_t CUTF32CharEncoding::getCharSizeAt(const uint8_t*, int32_t len, int32_t pos) const {
    return pos >= 0 && len - pos >= 4 ? 4 : -1;
}

// Trailing bytes short of a full unit are not counted: len 10 from pos 0 gives 2.
int32_t CUTF32CharEncoding::countChars(const uint8_t*, int32_t len, int32_t pos) const {
    if (pos < 0) pos = 0;
    return len > pos ? (len - pos) / 4 : 0;
}

int32_t CUTF32CharEncoding::getTerminatedByteLength(const uint8_t* data) const {
    // Stops at the first all-zero word at a multiple of four, which must exist.
    int32_t n = 0;
    while (word32At(data, n) != 0) n += 4;
    return n;
}

int32_t CUTF32CharEncoding::getByteOffsetOfChar(const uint8_t*, int32_t len, int32_t n) const {
    return byteOffsetOfChar(len, n, 4);
}

int32_t CUTF32CharEncoding::findValidPosition(const uint8_t*, int32_t len, int32_t pos) const {
    // Any offset with four bytes left is a valid start.
    return pos >= 0 && len - pos >= 4 ? pos : -1;
}

int32_t CUTF32CharEncoding::decodeCharAt(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    // Every four bytes decode, so the strict and lenient forms are the same.
    return decodeNextChar(c, data, len, pos);
}

int32_t CUTF32CharEncoding::decodeNextChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    if (pos < 0 || len - pos < 4) return -1;
    c = int32_t(word32At(data, pos));
    return pos + 4;
}

int32_t CUTF32CharEncoding::getPreviousPosition(const uint8_t*, int32_t len, int32_t pos) const {
    if (pos > len) pos = len;
    // Steps back exactly four bytes; pos 3 or less has no character before it.
    return pos > 3 ? pos - 4 : -1;
}

int32_t CUTF32CharEncoding::decodeCharBefore(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    return decodePreviousChar(c, data, len, pos);
}

int32_t CUTF32CharEncoding::decodePreviousChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    if (pos > len) pos = len;
    if (pos < 4) return -1;
    c = int32_t(word32At(data, pos - 4));
    return pos - 4;
}

// ---- Latin-1 -------------------------------------------------------------

int32_t CLatin1CharEncoding::encodeChar(int32_t c, uint8_t* buffer, int32_t len, int32_t pos) const {
    if (pos < 0 || len - pos < 1) return pos;
    // Every character takes one byte, which is why getEncodedSize is always 1.
    buffer[pos] = (c >= 0 && c < 256) ? uint8_t(c) : uint8_t('?');
    return pos + 1;
}

int32_t CLatin1CharEncoding::getCharSizeAt(const uint8_t*, int32_t len, int32_t pos) const {
    return pos >= 0 && pos < len ? 1 : -1;
}

int32_t CLatin1CharEncoding::countChars(const uint8_t*, int32_t len, int32_t pos) const {
    // One character per byte from pos to the end.
    if (pos < 0) pos = 0;
    return len > pos ? len - pos : 0;
}

int32_t CLatin1CharEncoding::getByteOffsetOfChar(const uint8_t*, int32_t len, int32_t n) const {
    return byteOffsetOfChar(len, n, 1);
}

int32_t CLatin1CharEncoding::findValidPosition(const uint8_t*, int32_t len, int32_t pos) const {
    return pos >= 0 && pos < len ? pos : -1;
}

int32_t CLatin1CharEncoding::decodeCharAt(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    return decodeNextChar(c, data, len, pos);
}

int32_t CLatin1CharEncoding::decodeNextChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    if (pos < 0 || pos >= len) return -1;
    // The byte value is the code point.
    c = data[pos];
    return pos + 1;
}

int32_t CLatin1CharEncoding::getPreviousPosition(const uint8_t*, int32_t len, int32_t pos) const {
    if (pos > len) pos = len;
    // The character before pos starts one byte earlier.
    return pos > 0 ? pos - 1 : -1;
}

int32_t CLatin1CharEncoding::decodeCharBefore(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    return decodePreviousChar(c, data, len, pos);
}

int32_t CLatin1CharEncoding::decodePreviousChar(int32_t& c, const uint8_t* data, int32_t len, int32_t pos) const {
    if (pos > len) pos = len;
    // Nothing lies before offset 0.
    if (pos <= 0) return -1;
    c = data[pos - 1];
    return pos - 1;
}

// ---- free conversions ----------------------------------------------------

int32_t transcodeUTF8ToUTF16(const uint8_t* data, int32_t len, uint8_t* out, int32_t& chars) {
    int32_t written = 0;
    chars = 0;
    // written advances even when out is null, so measuring and writing share one loop. For C3 A9,
    // the output is E9 00, with written 2 and chars 1.
    auto put = [&](uint32_t unit) {
        if (out) {
            out[written] = uint8_t(unit & 0xFF);
            out[written + 1] = uint8_t(unit >> 8);
        }
        written += 2;
    };
    for (int32_t pos = 0; pos < len;) {
        uint8_t b = data[pos];
        if (b < 0x80) {
            put(b);
            ++chars;
            ++pos;
            continue;
        }
        int32_t c;
        int32_t next = utf8DecodeAt(c, data, len, pos);
        // The undecodable byte is skipped alone and the next byte is tried.
        if (next == -1) {
            ++pos;
            continue;
        }
        pos = next;
        // Surrogate values decoded from UTF-8 (ED A0 80 is 0xD800) are dropped, since UTF-16
        // cannot hold them.
        if (utf16Size(c) == 0) continue;
        if (c > 0xFFFF) {
            put(0xD800 | uint32_t(c - 0x10000) >> 10);
            put(0xDC00 | (uint32_t(c) & 0x3FF));
        } else {
            put(uint32_t(c));
        }
        ++chars;
    }
    return written;
}

int32_t transcodeUTF16ToUTF8(const uint8_t* data, int32_t len, uint8_t* out, int32_t& chars) {
    int32_t written = 0;
    chars = 0;
    // A trailing odd byte is never read, because a full unit must remain.
    for (int32_t pos = 0; len - pos >= 2;) {
        uint32_t u = unitAt(data, pos);
        int32_t c = int32_t(u);
        if (isHighSurrogate(u) || isLowSurrogate(u)) {
            // Unpaired surrogates are skipped unit by unit; a valid pair is one character.
            int32_t next = utf16DecodeAt(c, data, len, pos);
            if (next == -1) {
                pos += 2;
                continue;
            }
            pos = next;
        } else {
            pos += 2;
        }
        ++chars;
        // c here is a non-surrogate value up to 0x10FFFF, so size is 1-4. 3D D8 00 DE becomes F0
        // 9F 98 80, with written 4.
        int32_t size = utf8Size(c);
        if (out) putUTF8(out + written, c, size);
        written += size;
    }
    return written;
}

// Mirrors the lead ranges of utf8DecodeAt but checks no continuation bytes: 0xE2 gives 3 and 0x9F
// gives -1.
int utf8SequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC0) return -1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    return -1;
}

namespace {

template <class Decode, class Size, class Encode>
int32_t transcode(const uint8_t* src, int32_t srcLen, Decode decode, Size size, Encode encode, uint8_t* out) {
    int32_t total = 0;
    int32_t pos = 0;
    int32_t c;
    while ((pos = decode(c, src, srcLen, pos)) != -1) {
        int32_t s = size(c);
        // A character with size 0 is skipped: nothing is written and total does not move.
        if (s > 0 && out) encode(c, out, total + s, total);
        total += s;
    }
    return total;
}

}  // namespace

char* wideToUTF8(const char16_t* text, int32_t byteLength, int32_t* outLength) {
    CUTF16CharEncoding utf16;
    CUTF8CharEncoding utf8;
    auto* src = reinterpret_cast<const uint8_t*>(text);
    // -1 measures up to the first zero unit.
    if (byteLength == -1) byteLength = utf16.getTerminatedByteLength(src);
    auto decode = [&](int32_t& c, const uint8_t* d, int32_t l, int32_t p) { return utf16.decodeNextChar(c, d, l, p); };
    auto encode = [&](int32_t c, uint8_t* b, int32_t l, int32_t p) { return utf8.encodeChar(c, b, l, p); };
    // The first pass only measures; the second writes into a buffer one byte larger, for the NUL.
    int32_t size = transcode(src, byteLength, decode, utf8Size, encode, nullptr);
    auto* out = new char[size + 1];
    transcode(src, byteLength, decode, utf8Size, encode, reinterpret_cast<uint8_t*>(out));
    out[size] = 0;
    if (outLength) *outLength = size;
    return out;
}

std::string wideToUTF8StdString(const std::u16string& text) {
    int32_t size = 0;
    // Passes the byte count, twice the unit count; the copy leaves out the terminator, and the
    // buffer is freed with delete[].
    char* buffer = wideToUTF8(text.data(), int32_t(text.size() * 2), &size);
    std::string result(buffer, size);
    delete[] buffer;
    return result;
}

char16_t* utf8ToWide(const char* text, int32_t byteLength, int32_t* outByteLength) {
    CUTF16CharEncoding utf16;
    CUTF8CharEncoding utf8;
    auto* src = reinterpret_cast<const uint8_t*>(text);
    // -1 measures up to the first zero byte.
    if (byteLength == -1) byteLength = int32_t(std::strlen(text));
    auto decode = [&](int32_t& c, const uint8_t* d, int32_t l, int32_t p) { return utf8.decodeNextChar(c, d, l, p); };
    auto encode = [&](int32_t c, uint8_t* b, int32_t l, int32_t p) { return utf16.encodeChar(c, b, l, p); };
    int32_t size = transcode(src, byteLength, decode, utf16Size, encode, nullptr);
    // size is in bytes, so size / 2 units plus one zero unit.
    auto* out = new char16_t[size / 2 + 1];
    transcode(src, byteLength, decode, utf16Size, encode, reinterpret_cast<uint8_t*>(out));
    out[size / 2] = 0;
    if (outByteLength) *outByteLength = size;
    return out;
}

std::u16string utf8ToWideStdString(const std::string& text) {
    int32_t size = 0;
    char16_t* buffer = utf8ToWide(text.data(), int32_t(text.size()), &size);
    // size / 2 units, without the terminator.
    std::u16string result(buffer, size / 2);
    delete[] buffer;
    return result;
}

int32_t wideIndexOfUTF8Offset(const char16_t* text, int32_t length, int32_t utf8Bytes) {
    // A zero offset maps to index 0 even for empty text.
    if (utf8Bytes == 0) return 0;
    int32_t sum = 0;
    int32_t i = 0;
    while (i < length) {
        char32_t u = text[i];
        int32_t units = 1;
        int32_t c = int32_t(u);
        // A valid pair is one character of four UTF-8 bytes spanning two units; any other unit,
        // including a lone surrogate, counts by its own utf8Size.
        if (isHighSurrogate(u) && i + 1 < length && isLowSurrogate(text[i + 1])) {
            c = int32_t(0x10000 + ((u & 0x3FF) << 10 | (text[i + 1] & 0x3FF)));
            units = 2;
        }
        sum += utf8Size(c);
        i += units;
        // For "Aé😀": utf8Bytes 3 gives index 2, after é. utf8Bytes 2 falls inside é (sum jumps
        // from 1 to 3) and gives -1.
        if (sum == utf8Bytes) return i;
        if (sum > utf8Bytes) return -1;
    }
    return -1;
}

}  // namespace vexa
