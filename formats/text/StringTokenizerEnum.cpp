/*
 * Cuts a UTF-16 copy of the text at each delimiter on demand; one read position moves past each
 * token and its delimiter, and markers save and restore it, the first made at construction for
 * reset.
 */
#include "formats/text/StringTokenizerEnum.h"

namespace plv {

CStringTokenizerEnum::CStringTokenizerEnum(const vexa::String& text, char16_t delimiter)
    : text(text.toU16()), delimiter(delimiter), startMarker(createMarker()) {}

vexa::String CStringTokenizerEnum::nextToken() {
    return vexa::String::fromU16(nextTokenView());
}

std::u16string_view CStringTokenizerEnum::nextTokenView() {
    if (position >= text.size()) return {};
    const size_t start = position;
    const size_t end = text.find(delimiter, start);
    // With no delimiter left the rest is the last token, e.g. "a b": "a" leaves position 2, then
    // "b" moves it to 3, the end.
    if (end == std::u16string::npos) {
        position = text.size();
        return std::u16string_view(text).substr(start);
    }
    position = end + 1;
    return std::u16string_view(text).substr(start, end - start);
}

vexa::P<CStringTokenizerEnum::CMarker> CStringTokenizerEnum::createMarker() const {
    return vexa::makeObject<CMarker>(position);
}

void CStringTokenizerEnum::setMarker(const CMarker* marker) {
    // A position beyond the text is clamped to its end; a null marker changes nothing.
    if (marker) position = marker->getPosition() <= text.size() ? marker->getPosition() : text.size();
}

}  // namespace plv
