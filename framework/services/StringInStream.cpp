/*
 * Builds in-memory input streams from text, and splits text into lines. Each CStringInStream
 * constructor works out a byte count and passes it to hold, which copies the bytes into a memory
 * block behind the memory stream that serves every read.
 */
#include "framework/services/StringInStream.h"

#include <bit>
#include <cstring>
#include <vector>

#include "framework/core/Errors.h"

namespace vexa {

namespace {

// Counts the units before the first zero unit, so the text must have one.
int32_t unitsUpToNul(const char16_t* text) {
    int32_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

}  // namespace

CStringInStream::CStringInStream(const char* text) {
    // A null pointer gives an empty stream instead of raising.
    hold(text, text ? int32_t(std::strlen(text)) : 0);
}

CStringInStream::CStringInStream(const char16_t* text) : CStringInStream(text, text ? unitsUpToNul(text) : 0) {}

CStringInStream::CStringInStream(const char16_t* text, int32_t count) {
    if (count < 0) throw CInvalidArgError(String("count"), String("CStringInStream::CStringInStream"));
    // Little-endian memory already holds the units low byte first. Elsewhere each unit is split by
    // hand; for example, 0x20AC becomes the bytes 0xAC, 0x20.
    if constexpr (std::endian::native == std::endian::little) {
        hold(text, count * 2);
    } else {
        std::vector<uint8_t> bytes(size_t(count) * 2);
        for (int32_t i = 0; i < count; ++i) {
            bytes[size_t(i) * 2] = uint8_t(text[i] & 0xFF);
            bytes[size_t(i) * 2 + 1] = uint8_t(text[i] >> 8);
        }
        hold(bytes.data(), count * 2);
    }
}

void CStringInStream::hold(const void* bytes, int32_t byteCount) {
    // With a zero count no source pointer is passed.
    stream = createMemoryIOStream(createMemoryBlock(byteCount, byteCount > 0 ? bytes : nullptr).get());
}

P<IInStream> createStringInStream(const String& text) {
    String wide = toWCharString(text);
    P<IInStream> stream;
    return createObjectAs<CStringInStream>(stream, static_cast<const char16_t*>(wide->getData()),
                                           wide->getByteLength() / 2);
}

CStringLineTokenizerEnum::CStringLineTokenizerEnum(const String& text) {
    // Assigning from c_str() stops at the first NUL, so text after it is never split.
    std::u16string all = text.replaceAll(u"\r", u"").toU16();
    buffer.assign(all.c_str());
}

bool CStringLineTokenizerEnum::hasMoreElements() const {
    return readPosition < buffer.size();
}

String CStringLineTokenizerEnum::nextToken() {
    if (!hasMoreElements()) return String();
    size_t end = buffer.find(u'\n', readPosition);
    if (end == std::u16string::npos) end = buffer.size();
    size_t begin = readPosition;
    // Steps over the line feed. On a last line without one, the position lands on the end.
    readPosition = end < buffer.size() ? end + 1 : end;
    // An empty line gives the same empty String that comes at the end, so callers tell the two
    // apart with hasMoreElements.
    if (end == begin) return String();
    return String::fromWCharText(buffer.data() + begin, int32_t(end - begin));
}

}  // namespace vexa
