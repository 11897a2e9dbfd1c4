// Splits a text at one delimiter character, token by token.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/String.h"

namespace vexa {

// Not an enumeration interface despite its name. The text ends at its first
// NUL character.
class CStringTokenizerEnum : public CObject {
public:
    CStringTokenizerEnum(const String& text, char16_t delimiter);

    bool hasMoreElements() const;
    // The text up to the next delimiter or the end; an empty token (two
    // delimiters in a row) is the null string, as is a call at the end.
    String nextToken();
    // The number of tokens of the whole text, whatever has been read.
    int32_t countTokens() const;

private:
    char16_t delimiter;
    String source;
    std::u16string buffer;
    size_t readPosition = 0;
};

}  // namespace vexa
