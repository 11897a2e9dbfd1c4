/*
 * Carries out the base64 streams declared in the header. The decoder fills a memory stream of
 * decoded bytes through refill, which copies source text into a pooled buffer, cuts it at the
 * first zero byte and decodes it in place. read and skip drain that stream and refill it when it
 * runs dry. The encoder gathers written bytes in a memory stream and encodes them all in flush,
 * which writes the text, a zero byte, and then flushes the target. The destructor flushes whatever
 * no flush has encoded yet.
 */
#include "framework/services/Base64Stream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/Log.h"

namespace vexa {

namespace {

// The smallest capacity of each buffer, 1 MiB. Larger requests get larger buffers.
constexpr int32_t bufferBytes = 1024 * 1024;
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Marks bytes outside the alphabet, which the decoder skips.
constexpr int8_t noDigit = -1;

// Built at compile time. Each alphabet character maps to its index 0 to 63 and every other byte
// maps to noDigit.
constexpr std::array<int8_t, 256> digitValues() {
    std::array<int8_t, 256> values{};
    values.fill(noDigit);
    for (int8_t i = 0; i < 64; ++i) values[uint8_t(alphabet[i])] = i;
    return values;
}
constexpr std::array<int8_t, 256> digits = digitValues();

// Reserves `capacity` bytes, then sets the size to zero, so the stream starts empty with its room
// already allocated.
P<CMemoryIOStream> emptyStreamFrom(IMemoryManager& memory, int32_t capacity) {
    P<IMemoryBlock> block = memory.allocate(capacity);
    block->setSize(0);
    return createMemoryIOStream(block.get());
}

// Decodes in place (the bytes never outrun the characters they come from) and
// returns the number of bytes. Every four digits give three bytes; a last
// group of two or three digits gives one or two, a lone digit nothing.
int32_t decodeInPlace(uint8_t* text, int32_t length) {
    uint32_t bits = 0;
    int32_t bitCount = 0;
    int32_t out = 0;
    for (int32_t i = 0; i < length; ++i) {
        int8_t value = digits[text[i]];
        if (value == noDigit) continue;
        // Keeps the low 24 bits. At most 13 bits are pending here (7 left over plus 6 new), so
        // nothing still needed is lost. For example, the first digit leaves 6 bits and no byte;
        // the second makes 12, emits 8 and keeps 4; the third makes 10 and keeps 2; the fourth
        // makes 8 and keeps 0. Four digits thus give three bytes.
        bits = ((bits << 6) | uint32_t(value)) & 0xFFFFFF;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            text[out++] = uint8_t(bits >> bitCount);
        }
    }
    return out;
}

}  // namespace

// ---- decoding ------------------------------------------------------------------------

CBase64InStream::CBase64InStream(IInStream* stream, IMemoryManager* manager) : source(stream), memory(manager) {
    if (!source) throw CInvalidArgError(String("source"), String("CBase64InStream::CBase64InStream"));
    // Without a manager, the stream creates one and holds it through `memory`.
    if (!memory) memory = createMemoryManager();
    decoded = emptyStreamFrom(*memory, bufferBytes);
}

bool CBase64InStream::isEnd() {
    // True only once the decoded bytes are used up and the source holds no more text.
    return decoded->isEnd() && source->isEnd();
}

bool CBase64InStream::hasDecoded(int64_t wanted) {
    // Refills only when the decoded buffer is empty, so bytes already decoded are read first.
    if (!decoded->isEnd()) return true;
    if (source->isEnd()) return false;
    refill(wanted);
    return !decoded->isEnd();
}

void CBase64InStream::refill(int64_t wanted) {
    decoded->clear();
    // Takes at least 1 MiB and at most the int32 range. For example, a wanted size of 100 still
    // gets 1 MiB.
    int32_t capacity = int32_t(std::clamp<int64_t>(wanted, bufferBytes, std::numeric_limits<int32_t>::max()));
    P<CMemoryIOStream> text = emptyStreamFrom(*memory, capacity);
    text->writeFrom(source.get(), nullptr, 1024, nullptr);
    P<IMemoryBlock> block = text->getMemoryBlock();
    uint8_t* bytes = block->getData();
    int32_t length = block->getSize();
    // The encoder ends its text with a zero byte.
    if (length > 0) {
        // Anything after the first zero byte is dropped. For example, 10 bytes with a zero at
        // index 6 leave 6 characters to decode.
        if (const void* zero = std::memchr(bytes, 0, size_t(length)))
            length = int32_t(static_cast<const uint8_t*>(zero) - bytes);
    }
    int32_t n = decodeInPlace(bytes, length);
    decoded->write(bytes, n);
    // Rewinds so that the next read starts at the first decoded byte.
    decoded->seek(0);
}

int32_t CBase64InStream::read(void* buffer, int32_t count) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t total = 0;
    while (total < count && hasDecoded(count - total)) total += decoded->read(bytes + total, count - total);
    delivered += total;
    return total;
}

int64_t CBase64InStream::skip(int64_t count) {
    int64_t total = 0;
    while (total < count && hasDecoded(count - total)) total += decoded->skip(count - total);
    delivered += total;
    return total;
}

void CBase64InStream::readExact(void* buffer, int32_t count) {
    // A negative count is expected to read nothing, so only a shortfall below max(count, 0)
    // throws.
    if (read(buffer, count) != std::max(count, 0)) throw CEndOfStreamError();
}

void CBase64InStream::skipExact(int64_t count) {
    if (skip(count) != std::max<int64_t>(count, 0)) throw CEndOfStreamError();
}

// ---- encoding ------------------------------------------------------------------------

CBase64OutStream::CBase64OutStream(IOutStream* stream, IMemoryManager* manager) : target(stream), memory(manager) {
    if (!target) throw CInvalidArgError(String("target"), String("CBase64OutStream::CBase64OutStream"));
    if (!memory) memory = createMemoryManager();
    raw = emptyStreamFrom(*memory, bufferBytes);
}

CBase64OutStream::~CBase64OutStream() {
    // Skips the flush when an earlier flush already wrote the text and nothing new was written.
    // Otherwise even an empty stream writes its lone zero byte.
    if (flushedOnce && raw->size() == 0) return;
    // An error must not leave a destructor; the target is gone or refuses, and
    // the text is lost either way.
    try {
        // A closed target cannot take the text, so the flush is skipped.
        if (!target->isClosed()) flush();
    } catch (const CException& error) {
        logException(String("vexa::CBase64OutStream"), error);
    } catch (const std::exception& error) {
        logError(String("vexa::CBase64OutStream"), String::fromUTF8(error.what()));
    }
}

void CBase64OutStream::write(const void* data, int32_t count) {
    raw->write(data, count);
}

int32_t CBase64OutStream::writeSome(const void* data, int32_t count) {
    raw->write(data, count);
    return count;
}

void CBase64OutStream::flush() {
    P<IMemoryBlock> block = raw->getMemoryBlock();
    int32_t n = block->getSize();
    if (flushedOnce && n == 0) return;
    const uint8_t* in = block->getData();
    // Rounds n * 8 / 6 up without padding. For example, n = 4 gives (32 + 5) / 6 = 6 digits: four
    // for the first three bytes and two for the last. The extra char below holds the zero byte.
    // int64 keeps n * 8 from overflowing.
    int64_t textLength = (int64_t(n) * 8 + 5) / 6;
    std::unique_ptr<char[]> text(new char[size_t(textLength) + 1]);
    char* out = text.get();
    int32_t i = 0;
    // Packs each three bytes into a 24-bit group and emits its four 6-bit indices, high bits
    // first.
    for (; i + 3 <= n; i += 3) {
        uint32_t group = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        *out++ = alphabet[group >> 18];
        *out++ = alphabet[(group >> 12) & 63];
        *out++ = alphabet[(group >> 6) & 63];
        *out++ = alphabet[group & 63];
    }
    // A leftover byte gives two digits: its top 6 bits, then its low 2 bits shifted left by 4. Two
    // leftover bytes give three digits, the last carrying the low 4 bits of the second byte
    // shifted left by 2.
    if (n - i == 1) {
        *out++ = alphabet[in[i] >> 2];
        *out++ = alphabet[(in[i] & 3) << 4];
    } else if (n - i == 2) {
        *out++ = alphabet[in[i] >> 2];
        *out++ = alphabet[((in[i] & 3) << 4) | (in[i + 1] >> 4)];
        *out++ = alphabet[(in[i + 1] & 15) << 2];
    }
    *out++ = 0;
    // The length includes the zero byte, which marks where the text ends for the decoder.
    target->write(text.get(), int32_t(out - text.get()));
    // Empties the buffer so a later flush encodes only bytes written after this one.
    raw->clear();
    flushedOnce = true;
    target->flush();
}

}  // namespace vexa
