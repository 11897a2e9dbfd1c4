/*
 * Walks a UTF-16 copy of the text, cut at its first NUL, from `readPosition` to the next
 * delimiter; each nextToken moves past that delimiter. countTokens counts on a fresh tokenizer, so
 * reading state stays untouched.
 */
#include "framework/core/StringTokenizerEnum.h"

namespace vexa {

CStringTokenizerEnum::CStringTokenizerEnum(const String& text, char16_t delimiter)
    : delimiter(delimiter), source(text), buffer(text.toU16()) {
    size_t nul = buffer.find(u'\0');
    if (nul != std::u16string::npos) buffer.resize(nul);
}

bool CStringTokenizerEnum::hasMoreElements() const {
    return readPosition < buffer.size();
}

String CStringTokenizerEnum::nextToken() {
    if (!hasMoreElements()) return String(null);
    size_t end = buffer.find(delimiter, readPosition);
    if (end == std::u16string::npos) end = buffer.size();
    size_t start = readPosition;
    // A trailing delimiter is consumed, so "a," yields "a" and then hasMoreElements is false.
    readPosition = end < buffer.size() ? end + 1 : end;
    if (end == start) return String(null);
    return String::fromWCharText(buffer.data() + start, int32_t(end - start));
}

int32_t CStringTokenizerEnum::countTokens() const {
    CStringTokenizerEnum counter(source, delimiter);
    int32_t n = 0;
    while (counter.hasMoreElements()) {
        counter.nextToken();
        ++n;
    }
    return n;
}

}  // namespace vexa
