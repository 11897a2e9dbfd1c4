/*
 * Implements a text object that holds encoded bytes together with their encoding, a character
 * count, a null-termination flag and an ownership flag. CharCursor decodes a text or a raw array
 * in windows of up to windowSize characters, forward or backward. It records the byte offset of
 * each character, so positions inside the current window need no decoding again. Construction
 * either keeps the caller's bytes or copies them with a terminator appended. Conversion to another
 * encoding, case mapping and hashing walk the characters through a cursor, and slices point into
 * their parent's bytes.
 */
#include "framework/core/CString.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <typeinfo>

#include "framework/core/Errors.h"
#include "framework/core/String.h"
#include "framework/core/StringCore.h"
#include "framework/core/UnicodeTables.h"

namespace vexa {

namespace {

// Plain pointers to the encodings, as CharCursor stores them; no reference is held.
const ICharEncoding* utf16Encoding() {
    return get<CUTF16CharEncoding>().get();
}
const ICharEncoding* latin1Encoding() {
    return get<CLatin1CharEncoding>().get();
}
const ICharEncoding* utf32Encoding() {
    return get<CUTF32CharEncoding>().get();
}

// Counts the UTF-16 units before the first zero unit; a null pointer counts as 0.
int32_t wideLength(const char16_t* text) {
    int32_t n = 0;
    if (text)
        while (text[n]) ++n;
    return n;
}

}  // namespace

// ---- cursor --------------------------------------------------------------

CString::CharCursor::CharCursor(const IString& text, Position start, int32_t knownCount)
    : data(static_cast<const uint8_t*>(text.getData())),
      byteLength(text.getByteLength()),
      // The text keeps its encoding alive, and the cursor never outlives the text.
      encoding(text.getEncoding().get()),
      start(start),
      total(knownCount == -2 ? text.length() : knownCount) {
    // A knownCount of -2 asks the text for its length, while -1 leaves the count unknown until it
    // is counted. seek fills no window; it only places the cursor and sets the countdown.
    seek(start);
}

CString::CharCursor::CharCursor(const uint8_t* data, int32_t byteLength, const ICharEncoding* encoding, int32_t total,
                                Position start)
    : data(data), byteLength(byteLength), encoding(encoding), start(start), total(total) {
    seek(start);
}

// The count stays -1 and is worked out only when needed. A null pointer reads as a static empty
// string.
CString::CharCursor CString::CharCursor::overWide(const char16_t* text, Position start) {
    static const char16_t empty[1] = {0};
    if (!text) text = empty;
    return CharCursor(reinterpret_cast<const uint8_t*>(text), wideLength(text) * 2, utf16Encoding(), -1, start);
}

// Latin-1 uses one byte per character, so the byte length doubles as the known character count.
CString::CharCursor CString::CharCursor::overNarrow(const char* text, Position start) {
    if (!text) text = "";
    auto n = int32_t(std::strlen(text));
    return CharCursor(reinterpret_cast<const uint8_t*>(text), n, latin1Encoding(), n, start);
}

// A count of -1 means the units end with a zero. Any other negative count is raised to 0, so -5
// reads no units.
CString::CharCursor CString::CharCursor::overSet(const WCharSet& set) {
    if (!set.units) return overWide(nullptr);
    int32_t units = set.count == -1 ? wideLength(set.units) : std::max(set.count, 0);
    return CharCursor(reinterpret_cast<const uint8_t*>(set.units), units * 2, utf16Encoding(), -1);
}

CString::CharCursor CString::CharCursor::overSet(const NCharSet& set) {
    if (!set.units) return overNarrow(nullptr);
    int32_t n = set.count == -1 ? int32_t(std::strlen(set.units)) : std::max(set.count, 0);
    return CharCursor(reinterpret_cast<const uint8_t*>(set.units), n, latin1Encoding(), n);
}

// Every count below -1 becomes -1, which means scanning for a zero unit. Each UTF-32 unit takes
// four bytes and is one character, so the total is known at once.
CString::CharCursor CString::CharCursor::overSet(const UCharSet& set) {
    if (!set.units) return overNarrow(nullptr);
    int32_t n = std::max(set.count, -1);
    if (n == -1) {
        n = 0;
        while (set.units[n]) ++n;
    }
    return CharCursor(reinterpret_cast<const uint8_t*>(set.units), n * 4, utf32Encoding(), n);
}

// Counts lazily from the start position and adds the characters before it. A start at character 5
// with 3 characters after it gives 8.
int32_t CString::CharCursor::totalCount() {
    if (total == -1) {
        if (start.isEnd())
            total = encoding->countChars(data, byteLength, 0);
        else
            total = encoding->countChars(data, byteLength, start.byteOffset) + start.characterIndex;
    }
    return total;
}

// Reuses the current forward window when it already holds p. For example, nextIndex 20 and fill 8
// mean the window covers characters 12 to 19; seeking 15 gives k 3 and index 2, so the next step
// lands on 15. Otherwise the window is cleared, and left becomes the number of characters still to
// walk in this direction (-1 when unknown).
void CString::CharCursor::seek(Position p) {
    if (p.isEnd()) p = Position{totalCount(), byteLength};
    if (forward && fill > 0) {
        int32_t k = p.characterIndex - (nextIndex - fill);
        if (k >= 0 && k < fill) {
            index = k - 1;
            return;
        }
    }
    nextIndex = p.characterIndex;
    nextOffset = p.byteOffset;
    fill = 0;
    index = -1;
    offsets[0] = p.byteOffset;
    codes[0] = 0;
    if (forward)
        left = total == -1 ? -1 : total - p.characterIndex;
    else
        left = p.characterIndex;
}

// Decoding stops when the countdown is used up, when the offset falls outside the bytes, or when
// the edge in the walking direction has been reached.
bool CString::CharCursor::refill() {
    // At the end the window is kept, so that seeking back into it (to rescan a
    // search text) needs no decoding.
    if (left != -1 && left < 1) return false;
    if (nextOffset < 0 || nextOffset > byteLength) return false;
    if (forward ? nextOffset == byteLength : nextOffset == 0) return false;
    fill = 0;
    index = 0;
    int32_t n = left;
    // The window size is min(left, windowSize), or the full window when the count is unknown.
    if (left == -1 || left > windowSize - 1) n = windowSize;
    int32_t decoded = 0;
    if (forward) {
        nextOffset = encoding->decodeChars(codes, n, decoded, data, byteLength, nextOffset, offsets);
        nextIndex += decoded;
    } else {
        // A backward window decodes characters from nextOffset toward the start, and nextIndex
        // drops by the number decoded.
        nextOffset = encoding->decodeCharsBackward(codes, n, decoded, data, byteLength, nextOffset, offsets);
        nextIndex -= decoded;
    }
    fill = decoded;
    if (left != -1) left -= decoded;
    return decoded > 0;
}

// Moves one character on, and decodes the next window when the current one is used up. After a
// failed step, index equals fill, so currentPosition reports end.
bool CString::CharCursor::step() {
    ++index;
    if (index >= fill) {
        if (!refill()) {
            index = fill;
            // Once an argument text has been walked to its end its length is known.
            if (forward && total == -1) total = nextIndex;
            return false;
        }
        // Stores where the window stops, one slot past its last character.
        offsets[fill] = nextOffset;
    }
    return true;
}

// The number of characters between the start and the end the walk heads for. In a backward walk
// that is the start's own index.
int32_t CString::CharCursor::remaining() {
    if (totalCount() == -1) return -1;
    if (forward) return start.isEnd() ? 0 : total - start.characterIndex;
    return start.isEnd() ? total : start.characterIndex;
}

// Undoes the window arithmetic. Forward, when nextIndex is 10 after decoding 4, index 0 is
// character 6. Backward, when nextIndex is 6 after decoding 4 down from 10, index 0 is character
// 9.
IString::Position CString::CharCursor::currentPosition() const {
    if (index >= fill || index < 0) return IString::end;
    int32_t ci = forward ? nextIndex - fill + index : nextIndex + fill - 1 - index;
    return Position{ci, offsets[index]};
}

// ---- construction --------------------------------------------------------

CString::CString(const void* data, int32_t byteLength, int32_t charCount, bool nullTerminated, ICharEncoding* encoding,
                 StorageMode mode) {
    init(data, byteLength, charCount, nullTerminated, encoding, mode);
}

// A length of -1 means the text is measured up to its terminator. Adopt and reference keep the
// caller's bytes, and only adopt makes the destructor free them. Every other mode copies the bytes
// and appends the encoded zero character, whose size depends on the encoding. A count of -1 is
// counted from the stored bytes.
void CString::init(const void* text, int32_t length, int32_t count, bool terminated, ICharEncoding* enc,
                   StorageMode mode) {
    auto* bytes = static_cast<const uint8_t*>(text);
    if (length == -1) length = enc->getTerminatedByteLength(bytes);
    if (mode == adopt || mode == reference) {
        data = bytes;
        byteLength = length;
        ownsData = mode == adopt;
        nullTerminated = terminated;
    } else {
        int32_t t = enc->getEncodedSize(0);
        auto* buffer = new uint8_t[size_t(length) + size_t(t)];
        if (length > 0) std::memcpy(buffer, bytes, size_t(length));
        enc->encodeChar(0, buffer + length, t, 0);
        data = buffer;
        byteLength = length;
        nullTerminated = true;
        ownsData = true;
    }
    encoding = enc;
    charCount = count == -1 ? enc->countChars(data, byteLength, 0) : count;
}

// The fast path needs the source to be a CString. The first call to transcode, with no buffer,
// only measures the bytes and characters; the second call writes them.
CString::CString(const IString& source, ICharEncoding* target) {
    // UTF-8 and UTF-16, the forms nearly every text takes, convert in one
    // plain loop each way.
    if (const auto* plain = dynamic_cast<const CString*>(&source)) {
        uint32_t from = plain->encodingRef().getTypeCode();
        uint32_t to = target->getTypeCode();
        auto* transcode = from == CUTF8CharEncoding::typeCode && to == CUTF16CharEncoding::typeCode
                              ? &transcodeUTF8ToUTF16
                          : from == CUTF16CharEncoding::typeCode && to == CUTF8CharEncoding::typeCode
                              ? &transcodeUTF16ToUTF8
                              : nullptr;
        if (transcode) {
            int32_t chars = 0;
            int32_t total = transcode(plain->bytes(), plain->getByteLength(), nullptr, chars);
            int32_t t = target->getEncodedSize(0);
            auto* buffer = new uint8_t[size_t(total) + size_t(t)];
            transcode(plain->bytes(), plain->getByteLength(), buffer, chars);
            // UTF-8 and UTF-16 both write the zero character as zero bytes, so clearing t bytes
            // terminates the text.
            std::memset(buffer + total, 0, size_t(t));
            data = buffer;
            byteLength = total;
            nullTerminated = true;
            ownsData = true;
            encoding = target;
            charCount = chars;
            return;
        }
    }
    // The general path makes two passes. The first sums the encoded sizes, skipping characters
    // that the target reports as size 0; the second encodes into a buffer of exactly that size.
    int32_t total = 0;
    int32_t chars = 0;
    {
        CharCursor cursor(source);
        while (cursor.step()) {
            int32_t s = target->getEncodedSize(cursor.current());
            if (s > 0) {
                total += s;
                ++chars;
            }
        }
    }
    int32_t t = target->getEncodedSize(0);
    auto* buffer = new uint8_t[size_t(total) + size_t(t)];
    int32_t offset = 0;
    CharCursor cursor(source);
    while (cursor.step()) offset = target->encodeChar(cursor.current(), buffer, total, offset);
    target->encodeChar(0, buffer + total, t, 0);
    data = buffer;
    byteLength = total;
    nullTerminated = true;
    ownsData = true;
    encoding = target;
    charCount = chars;
}

// Only adopted or copied bytes are freed; referenced bytes belong to someone else.
CString::~CString() {
    if (ownsData && data) delete[] data;
}

P<IString> createAdoptedString(uint8_t* buffer, int32_t byteLength, int32_t charCount, bool nullTerminated,
                               ICharEncoding* encoding, CString::StorageMode mode) {
    return makeObject<CString>(buffer, byteLength, charCount, nullTerminated, encoding, mode);
}

namespace {

// The characters follow the object: one allocation per text instead of two,
// which for a file of many short texts is much of the memory they take.
class CInlineString final : public CString {
public:
    // Reference mode leaves ownsData false, so the destructor never frees the trailing bytes; they
    // go away with the object's own memory.
    CInlineString(const uint8_t* storage, int32_t byteLength, int32_t charCount, ICharEncoding* encoding) {
        init(storage, byteLength, charCount, true, encoding, reference);
    }
    // The object was made by createStringCopy with room for its characters.
    static void operator delete(void* memory) { ::operator delete(memory); }
};

}  // namespace

// Makes one block holding the object, then the bytes, then the terminator. For example, 10 UTF-16
// bytes with a 2-byte terminator need sizeof(CInlineString) + 12.
P<IString> createStringCopy(const void* text, int32_t byteLength, int32_t charCount, ICharEncoding* encoding) {
    const auto* bytes = static_cast<const uint8_t*>(text);
    if (byteLength == -1) byteLength = encoding->getTerminatedByteLength(bytes);
    const int32_t t = encoding->getEncodedSize(0);
    void* memory = ::operator new(sizeof(CInlineString) + size_t(byteLength) + size_t(t));
    auto* storage = static_cast<uint8_t*>(memory) + sizeof(CInlineString);
    if (byteLength > 0) std::memcpy(storage, bytes, size_t(byteLength));
    encoding->encodeChar(0, storage + byteLength, t, 0);
    P<CInlineString> made;
    try {
        made.attach(new (memory) CInlineString(storage, byteLength, charCount, encoding));
    } catch (...) {
        ::operator delete(memory);
        throw;
    }
    return P<IString>(std::move(made));
}

P<IString> createStringCopyIn(const IString& source, ICharEncoding* encoding) {
    // A null encoding means UTF-8.
    if (!encoding) encoding = get<CUTF8CharEncoding>().get();
    return makeObject<CString>(source, encoding);
}

P<IString> toUTF8Copy(const IString& source) {
    return createStringCopyIn(source, nullptr);
}

CStringSlice::CStringSlice(const uint8_t* bytes, int32_t length, int32_t count, ICharEncoding* enc, const IString* src)
    : source(src) {
    // The slice is not null-terminated, and it reads the bytes of src directly.
    init(bytes, length, count, false, enc, reference);
}

CStringSlice::~CStringSlice() = default;

// ---- positions and characters -------------------------------------------

int32_t CString::compareTo(IBase* other) const {
    // A non-string is ordered by comparing type names, and this path never returns 0, even when
    // the names match.
    if (auto* text = interfaceCast<IString>(other)) return compare(*text, 0, -1);
    std::string mine = typeNameOf(this);
    std::string theirs = typeNameOf(other);
    return mine < theirs ? -1 : 1;
}

// Index -1 stands for the end; any other index is turned into a byte offset by the encoding.
IString::Position CString::positionAt(int32_t index) const {
    if (index == -1) return end;
    return Position{index, encoding->getByteOffsetOfChar(data, byteLength, index)};
}

IString::Position CString::advance(Position p, int32_t n) const {
    if (p.isEnd() || p.byteOffset < 0) return end;
    int32_t t = p.characterIndex + n;
    // A negative step is measured from the start of the text, with the result clamped at 0: from
    // character 3, a step of -5 gives character 0.
    if (n < 0) return positionAt(t < 0 ? 0 : t);
    if (n == 0) return p;
    if (p.byteOffset > byteLength) return end;
    // Walks n characters from p's byte offset. Character 2 at byte 4, with n 3, gives character 5
    // at byte 4 plus the offset found.
    int32_t offset = encoding->getByteOffsetOfChar(data + p.byteOffset, byteLength - p.byteOffset, n);
    // Past the end no position exists; the end sentinel stops every caller's walk.
    if (offset == -1) return end;
    return Position{t, p.byteOffset + offset};
}

bool CString::canReadBackward() const {
    return encoding->canReadBackward();
}

int32_t CString::nextChar(Position& p) const {
    // At the end, or when the position is invalid, returns 0 and leaves p as it was.
    if (p.characterIndex >= charCount || p.characterIndex < 0 || p.byteOffset < 0) return 0;
    int32_t c = 0;
    int32_t next = encoding->decodeNextChar(c, data, byteLength, p.byteOffset);
    if (next == -1) return 0;
    p = Position{p.characterIndex + 1, next};
    return c;
}

// Character 0 has nothing before it. An end position is first resolved to the last place, and a
// failed decode resets p to the beginning.
int32_t CString::previousChar(Position& p) const {
    if (p.characterIndex == 0) return 0;
    if (!encoding->canReadBackward()) throw CMethodNotImplementedError(String());
    if (p.isEnd()) p = Position{charCount, byteLength};
    int32_t c = 0;
    int32_t start = encoding->decodePreviousChar(c, data, byteLength, p.byteOffset);
    if (start == -1) {
        p = begin;
        return 0;
    }
    p = Position{p.characterIndex - 1, start};
    return c;
}

int32_t CString::charAt(int32_t index) const {
    return charAt(positionAt(index));
}

// Only a negative byte offset is rejected; the charAtInRange overloads also check the character
// index.
int32_t CString::charAt(Position p) const {
    if (p.byteOffset < 0) return 0;
    int32_t c = 0;
    return encoding->decodeNextChar(c, data, byteLength, p.byteOffset) == -1 ? 0 : c;
}

int32_t CString::charAtInRange(int32_t index) const {
    if (index < 0 || index >= charCount) return 0;
    return charAtInRange(positionAt(index));
}

int32_t CString::charAtInRange(Position p) const {
    if (p.characterIndex < 0 || p.characterIndex >= charCount) return 0;
    return charAt(p);
}

// The hash works on decoded characters, so the same characters give the same hash in any encoding.
// Masking keeps it non-negative: "ab" gives 97 and then 882.
int32_t CString::hashCode() const {
    uint32_t h = 0;
    CharCursor cursor(*this);
    while (cursor.step()) {
        h = (h << 3) ^ (h >> 2) ^ uint32_t(cursor.current());
        h &= 0x7FFFFFFF;
    }
    return int32_t(h);
}

// ---- slicing ---------------------------------------------------------------

IString::Str CString::slice(Position from, Position to) const {
    // End positions become concrete ones. A reversed range is clamped: from byte 4 to byte 2
    // becomes 4 to 4, with a count of 0.
    if (to.isEnd()) to = Position{charCount, byteLength};
    if (from.isEnd()) from = Position{charCount, byteLength};
    int32_t count = to.characterIndex - from.characterIndex;
    // A range outside the text would let the slice read foreign memory; clamp
    // it and count what is really there.
    if (from.byteOffset < 0 || from.byteOffset > byteLength || to.byteOffset < from.byteOffset ||
        to.byteOffset > byteLength) {
        from.byteOffset = std::min(std::max(from.byteOffset, 0), byteLength);
        to.byteOffset = std::min(std::max(to.byteOffset, from.byteOffset), byteLength);
        count = encoding->countChars(data + from.byteOffset, to.byteOffset - from.byteOffset, 0);
    }
    return makeObject<CStringSlice>(data + from.byteOffset, to.byteOffset - from.byteOffset, count, encoding.get(),
                                    this);
}

// Either index may be -1, meaning the end.
IString::Str CString::slice(int32_t from, int32_t to) const {
    return slice(positionAt(from), positionAt(to));
}

// ---- case, type and storage ------------------------------------------------

IString::Str CString::mapCaseCore(int32_t (*map)(int32_t)) const {
    // Empty or unchanged text returns itself. The first pass sums sizes in 64 bits and notes
    // whether any mapped character cannot be encoded.
    if (charCount == 0) return Str(const_cast<CString*>(this));
    int64_t total = 0;
    bool changed = false;
    bool encodable = true;
    {
        CharCursor cursor(*this);
        while (cursor.step()) {
            int32_t c = cursor.current();
            int32_t mapped = map(c);
            changed |= mapped != c;
            int32_t size = encoding->getEncodedSize(mapped);
            encodable &= size > 0;
            total += size;
        }
    }
    if (!changed) return Str(const_cast<CString*>(this));
    if (!encodable && encoding->getTypeCode() != CUTF8CharEncoding::typeCode) {
        // The code page cannot write back every character it reads (nor the
        // other case of some of them); a UTF-8 result keeps them all.
        P<IString> utf8 = toUTF8Copy(*this);
        return dynamic_cast<const CString&>(*utf8).mapCaseCore(map);
    }
    // The second pass writes the mapped characters. written counts only characters that produced
    // bytes, which becomes the new character count.
    int32_t t = encoding->getEncodedSize(0);
    int32_t size = stringcore::checkedByteSize(total + t) - t;
    auto* buffer = new uint8_t[size_t(size) + size_t(t)];
    int32_t offset = 0;
    int32_t written = 0;
    CharCursor cursor(*this);
    while (cursor.step()) {
        int32_t next = encoding->encodeChar(map(cursor.current()), buffer, size, offset);
        if (next != offset) ++written;
        offset = next;
    }
    // The terminator goes at the final offset, inside the t bytes reserved past size.
    encoding->encodeChar(0, buffer, size + t, offset);
    return createAdoptedString(buffer, offset, written, true, encoding.get());
}

IString::Str CString::toLowerCase() const {
    return mapCaseCore(&toLowerChar);
}
IString::Str CString::toUpperCase() const {
    return mapCaseCore(&toUpperChar);
}

bool CString::isNull() const {
    return false;
}
uint32_t CString::getType() const {
    return encoding->getTypeCode();
}
bool CString::isType(uint32_t typeCode) const {
    return getType() == typeCode;
}
P<ICharEncoding> CString::getEncoding() const {
    return encoding;
}

// Text that is already terminated returns itself; otherwise copy mode appends the terminator.
IString::Str CString::terminatedCopy() const {
    if (nullTerminated) return Str(const_cast<CString*>(this));
    return makeObject<CString>(data, byteLength, charCount, false, encoding.get(), copy);
}

}  // namespace vexa
