/*
 * Turns a byte stream or a String into a buffer of UTF-16 units that the parsing steps read
 * through the index `next`. `ensure` refills on demand: it drops consumed units, adding them to
 * `bufferStart`, then calls `readBlock`, which puts carried bytes before a read of up to 64 KiB
 * and decodes the whole by the chosen form. In text forms a NUL ends the input for good. When the
 * stream runs dry, `endOfBytes` settles the bytes still carried and marks the input ended, so
 * every later `ensure` fails once the buffer is used up.
 */
#include "framework/services/ParserBase.h"

#include <algorithm>
#include <cstring>

#include "framework/core/Errors.h"
#include "framework/core/StringFormat.h"
#include "framework/core/URIErrors.h"
#include "framework/core/UnicodeTables.h"
#include "framework/services/StreamManager.h"

namespace vexa {

namespace {

// Bytes requested from the stream per refill.
constexpr int32_t blockBytes = 64 * 1024;

// One unit as a String, for the error messages.
String unitText(char16_t c) {
    return String::fromWCharText(&c, 1);
}

}  // namespace

CParserBase::CParserBase() = default;
CParserBase::~CParserBase() = default;

void CParserBase::setInput(IInStream* stream, ETextForm textForm) {
    input = stream;
    form = textForm;
    // A null stream leaves nothing to read, so `ensure` serves only units already buffered.
    textEnded = streamEnded = !stream;
    carry.clear();
    units.clear();
    next = 0;
    bufferStart = 0;
}

void CParserBase::setInputText(const String& text) {
    // The input is first marked ended, so the units set next are all `ensure` will ever see.
    setInput(nullptr);
    units = text.toU16();
    // `find` gives npos when there is no NUL, and the min then keeps the whole text.
    units.resize(std::min(units.size(), units.find(u'\0')));
}

bool CParserBase::ensure(size_t n) {
    // For example, 10 units buffered with `next` at 8 and n 3 leave only 2 ahead, so more are
    // read.
    while (units.size() - next < n) {
        if (textEnded) return false;
        // Consumed units are dropped before a refill so the buffer does not hold the whole input;
        // `bufferStart` absorbs them so `getPosition` is unchanged.
        if (next > 0) {
            bufferStart += int64_t(next) * 2;
            units.erase(0, next);
            next = 0;
        }
        // A block that decodes to no unit, such as one that is all carried bytes, just loops for
        // another read.
        if (!readBlock()) endOfBytes();
    }
    return true;
}

// The bytes of a character split by the block's end are put before the new
// block, so that every decoder sees whole characters but at the stream's end.
bool CParserBase::readBlock() {
    if (streamEnded) return false;
    size_t kept = carry.size();
    block.resize(kept + blockBytes);
    // The carried partial character goes first, so the decoder sees it joined to its remaining
    // bytes.
    std::copy(carry.begin(), carry.end(), block.begin());
    carry.clear();
    // An ended stream gives 0 here without being read.
    int32_t count = input->isEnd() ? 0 : readForCopy(*input, block.data() + kept, blockBytes, nullptr);
    if (count == 0) {
        // The carry is put back so `endOfBytes` can judge the bytes left over.
        carry.assign(block.begin(), block.begin() + std::ptrdiff_t(kept));
        streamEnded = true;
        return false;
    }
    size_t textStart = units.size();
    decodeBlock(block.data(), kept + size_t(count));
    if (form != ETextForm::units) {
        // Only the units added by this block are searched; earlier ones were checked already.
        size_t nul = units.find(u'\0', textStart);
        if (nul != std::u16string::npos) {
            units.resize(nul);
            textEnded = true;
        }
    }
    return true;
}

void CParserBase::endOfBytes() {
    // In utf8Only, bytes left at the end are a cut sequence.
    if (form == ETextForm::utf8Only && !carry.empty()) throw CNotUTF8();
    // A unit's lone byte in the stream of units is no character and goes; in
    // a text it shows where something was.
    if (form != ETextForm::units && !carry.empty() && !textEnded) units.push_back(u'\uFFFD');
    carry.clear();
    textEnded = streamEnded = true;
}

void CParserBase::checkRestOfInput() {
    // Only utf8Only can reject bytes, so other forms need no check.
    if (form != ETextForm::utf8Only) return;
    // The units after the text are of no use; only their bytes are checked.
    std::u16string kept;
    // The parse state is set aside; each block decodes into an emptied buffer, so a NUL stops
    // nothing and only the bytes are checked, then everything is restored.
    kept.swap(units);
    size_t keptNext = next;
    while (readBlock()) units.clear();
    endOfBytes();
    units.swap(kept);
    next = keptNext;
}

void CParserBase::decodeBlock(const uint8_t* data, size_t size) {
    switch (form) {
        case ETextForm::units: {
            // An odd last byte waits in the carry; for example, 5 bytes give 2 units and 1 carried
            // byte.
            size_t even = size & ~size_t(1);
            for (size_t i = 0; i < even; i += 2) units.push_back(char16_t(data[i] | data[i + 1] << 8));
            carry.assign(data + even, data + size);
            return;
        }
        case ETextForm::utf16LittleEndian:
        case ETextForm::utf16BigEndian:
            decodeUTF16(data, size);
            return;
        case ETextForm::utf8:
        case ETextForm::utf8Only:
            decodeUTF8(data, size);
            return;
        case ETextForm::latin1:
            // Each byte value is taken as the code point it equals.
            units.append(data, data + size);
            return;
        case ETextForm::codePage: {
            // Built once by decoding each byte alone in the code page; the appended U+FFFD stands
            // in when a byte decodes to nothing, and index 0 stays NUL.
            static const std::u16string table = [] {
                std::u16string all(256, u'\0');
                for (int b = 1; b < 256; ++b) {
                    char byte = char(b);
                    all[size_t(b)] = String::fromCPText(&byte, 1).toU16().append(1, u'\uFFFD')[0];
                }
                return all;
            }();
            for (size_t i = 0; i < size; ++i) units.push_back(table[data[i]]);
            return;
        }
    }
}

// A half of a surrogate pair without its other half is no character. A high
// half at the block's end waits for the next block to find its partner.
void CParserBase::decodeUTF16(const uint8_t* data, size_t size) {
    bool big = form == ETextForm::utf16BigEndian;
    auto unitAt = [&](size_t i) {
        return char16_t(big ? data[i] << 8 | data[i + 1] : data[i + 1] << 8 | data[i]);
    };
    size_t count = size / 2;
    size_t i = 0;
    for (; i < count; ++i) {
        char16_t u = unitAt(2 * i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // For example, 7 bytes hold 3 units; a high half at unit 2 stops the loop, and bytes 4
            // to 6 are carried.
            if (i + 1 == count) break;
            char16_t low = unitAt(2 * i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                units.push_back(u);
                units.push_back(low);
                ++i;
                continue;
            }
            // The unit after an unpaired high half is decoded on its own in the next round.
            u = 0xFFFD;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        units.push_back(u);
    }
    // The carry also takes an odd last byte.
    carry.assign(data + 2 * i, data + size);
}

// Invalid sequences as the validity check of whole texts judges them: no
// overlong forms, no surrogates, nothing beyond U+10FFFF.
void CParserBase::decodeUTF8(const uint8_t* data, size_t size) {
    size_t i = 0;
    while (i < size) {
        uint8_t b = data[i];
        if (b < 0x80) {
            units.push_back(b);
            ++i;
            continue;
        }
        // Continuation bytes and bytes from F8 up start no sequence and get length 0.
        size_t length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        uint32_t c = length == 2 ? b & 0x1Fu : length == 3 ? b & 0x0Fu : b & 0x07u;
        size_t k = 1;
        // Gathers continuation bytes while they last and the block has them.
        for (; length && k < length && i + k < size && (data[i + k] & 0xC0) == 0x80; ++k)
            c = c << 6 | (data[i + k] & 0x3Fu);
        if (length && k < length && i + k == size) break;  // the rest comes with the next block
        // The smallest code point each length may carry; C0 80 decodes to 0, below 0x80, so it is
        // rejected.
        static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (length == 0 || k < length || c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            if (form == ETextForm::utf8Only) throw CNotUTF8();
            units.push_back(u'\uFFFD');
            // Only the lead byte is dropped; the bytes after it are examined afresh, so each stray
            // continuation byte gives its own U+FFFD.
            ++i;
            continue;
        }
        if (c < 0x10000) {
            units.push_back(char16_t(c));
        } else {
            // For example, U+1F600 gives 0xF600 after subtracting, so the pair D83D, DE00.
            units.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        i += length;
    }
    carry.assign(data + i, data + size);
}

int64_t CParserBase::getPosition() const {
    // Counts two bytes for each unit consumed.
    return bufferStart + int64_t(next) * 2;
}

bool CParserBase::hasMore() {
    return ensure(1);
}

char16_t CParserBase::peekChar() {
    // At the end this raises a parse error, while `readChar` raises CEndOfStreamError.
    if (!ensure(1)) throw CParseError(String("unexpected end of stream"));
    return units[next];
}

char16_t CParserBase::readChar() {
    if (!ensure(1)) throw CEndOfStreamError();
    return units[next++];
}

int32_t CParserBase::readChars(char16_t* out, int32_t n) {
    // The result is not needed: the count below takes what is buffered, fewer than n at the end.
    ensure(size_t(n));
    auto count = int32_t(std::min(size_t(n), units.size() - next));
    std::memcpy(out, units.data() + next, size_t(count) * sizeof(char16_t));
    next += size_t(count);
    return count;
}

void CParserBase::advance(int32_t n) {
    if (n <= 0) return;
    if (!ensure(size_t(n))) {
        // At the end the buffered units are consumed before the error is raised.
        next = units.size();
        throw CEndOfStreamError();
    }
    next += size_t(n);
}

char16_t CParserBase::expectChar(char16_t c) {
    if (!ensure(1)) throw CParseError(String("unexspected end of stream"));
    // The unit is consumed even when it does not match.
    char16_t found = units[next++];
    if (found == c) return found;
    CStringFormat message(String("Expected char '%s' not found at postion %d - found '%s'"));
    // The position reported is the one after the wrong unit.
    message.doString(unitText(c)).doInt(getPosition(), true).doString(unitText(found));
    throw CParseError(message.getResult());
}

char16_t CParserBase::expectCharEitherCase(char16_t c) {
    char16_t found = peekChar();
    auto upper = char16_t(toUpperChar(c));
    auto lower = char16_t(toLowerChar(c));
    // For example, c 'e' accepts 'E' or 'e'; any other unit reaches `expectChar(c)`, which reports
    // c as expected.
    if (found == upper) return expectChar(upper);
    if (found == lower) return expectChar(lower);
    return expectChar(c);
}

void CParserBase::skipBlanks() {
    while (ensure(1)) {
        char16_t c = units[next];
        if (c != u'\t' && c != u'\n' && c != u'\r' && c != u' ') return;
        ++next;
    }
    // The input ending among blanks is an error, not a stop.
    throw CParseError(String("end of stream found while advancing ignored chars"));
}

int32_t CParserBase::digitValue(char16_t c, bool required) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (required) throw CParseError(String("not a number value"));
    return -1;
}

bool CParserBase::isNextZero() {
    return ensure(1) && units[next] == u'0';
}

bool CParserBase::isNextDigit() {
    return ensure(1) && units[next] >= u'0' && units[next] <= u'9';
}

bool CParserBase::isNextNonZeroDigit() {
    return ensure(1) && units[next] >= u'1' && units[next] <= u'9';
}

}  // namespace vexa
