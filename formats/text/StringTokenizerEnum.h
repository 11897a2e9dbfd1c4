// A single-character tokenizer whose read position can be saved and restored,
// so that a text can be scanned again from a remembered token.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "framework/core/Create.h"
#include "framework/core/String.h"

namespace plv {

// Tokens: the text cut at every delimiter. Two delimiters in a row give an
// empty token between them and a leading delimiter an empty first token; the
// end of the text ends the enumeration, so a trailing delimiter gives no empty
// last token and an empty text gives none at all.
class CStringTokenizerEnum : public vexa::CObject {
public:
    // A read position of the tokenizer that made it; meaningless for any other.
    class CMarker : public vexa::CObject {
    public:
        explicit CMarker(size_t position) : position(position) {}
        size_t getPosition() const { return position; }

    private:
        size_t position;
    };

    CStringTokenizerEnum(const vexa::String& text, char16_t delimiter);

    bool hasMoreElements() const { return position < text.size(); }
    // The empty string at the end of the text.
    vexa::String nextToken();
    // The same token as a view into the tokenizer's own copy of the text,
    // valid while the tokenizer lives; for scans that compare many tokens.
    std::u16string_view nextTokenView();

    vexa::P<CMarker> createMarker() const;
    void setMarker(const CMarker* marker);
    // Starts the enumeration again.
    void reset() { setMarker(startMarker.get()); }

private:
    std::u16string text;
    char16_t delimiter;
    size_t position = 0;
    vexa::P<CMarker> startMarker;
};

}  // namespace plv
