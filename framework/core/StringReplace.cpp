// Replacing every match of a text, a character, a text list or a character set.
#include <cstring>

#include "framework/core/StringCore.h"

namespace vexa {

using namespace stringcore;

// Works in two passes over the same pattern: the first measures, the second writes; the pattern
// must yield identical matches both times or the computed size will not fit what is written.
IString::Str CString::replaceEngine(Pattern& pattern, const Replacement& replacement) const {
    int64_t matchedBytes = 0;
    int64_t matchedChars = 0;
    int64_t matches = 0;
    Position from = begin;
    // Each search resumes at the previous match's end, so matches never overlap; in "aaa" searched
    // for "aa", only the first two characters count.
    for (Match m; (m = pattern.next(*this, from)).found(); from = m.end) {
        matchedBytes += m.end.byteOffset - m.at.byteOffset;
        matchedChars += m.end.characterIndex - m.at.characterIndex;
        ++matches;
    }
    // With no match the receiver itself is wrapped and returned, so no copy is made.
    if (matches == 0) return Str(const_cast<CString*>(this));

    int32_t size = 0;
    int32_t chars = 0;
    bool encodable;
    // For text, canEncodeAll fills size and chars for the replacement in this encoding; for a
    // single character, a size of zero marks it as not encodable.
    if (replacement.text) {
        encodable = canEncodeAll(replacement.text->cursor, size, chars);
    } else {
        size = encoding->getEncodedSize(replacement.character);
        chars = size > 0 ? 1 : 0;
        encodable = size > 0;
    }
    // When the replacement does not fit a non-UTF-8 encoding, the receiver is converted to UTF-8
    // and the whole operation restarts there, rerunning the pattern on the copy.
    if (!encodable && encoding->getTypeCode() != CUTF8CharEncoding::typeCode) {
        P<IString> utf8 = toUTF8Copy(*this);
        return dynamic_cast<const CString&>(*utf8).replaceEngine(pattern, replacement);
    }
    // What UTF-8 cannot hold either (values beyond U+10FFFF) is no character
    // and is left out of the replacement.

    const int32_t t = encoding->getEncodedSize(0);
    // The terminator width t is added before the check and removed after it, so the check also
    // covers the full allocation; for 10 bytes, two 3-byte matches, a 1-byte replacement and t=1:
    // 10-6+2+1=7, so newSize=6.
    const int32_t newSize = checkedByteSize(int64_t(byteLength) - matchedBytes + matches * size + t) - t;
    const auto newChars = int32_t(charCount - matchedChars + matches * chars);
    // The buffer holds newSize content bytes plus t terminator bytes, and is handed to
    // createAdoptedString at the end.
    auto* buffer = new uint8_t[size_t(newSize) + size_t(t)];
    // Bytes between matches are copied as they are, so that only the matched
    // characters are re-encoded.
    int32_t copied = 0;
    int32_t out = 0;
    from = begin;
    for (Match m; (m = pattern.next(*this, from)).found(); from = m.end) {
        // gap is the run of unmatched bytes since the last match's end, copied before the
        // replacement is encoded.
        const int32_t gap = m.at.byteOffset - copied;
        std::memcpy(buffer + out, data + copied, size_t(gap));
        out += gap;
        if (replacement.text)
            out = writeCursor(replacement.text->cursor, buffer, newSize, out);
        else
            out = encoding->encodeChar(replacement.character, buffer, newSize, out);
        copied = m.end.byteOffset;
    }
    // Copies the tail after the last match, then writes the encoded terminator into the t bytes
    // reserved past newSize.
    std::memcpy(buffer + out, data + copied, size_t(byteLength - copied));
    encoding->encodeChar(0, buffer + newSize, t, 0);
    return createAdoptedString(buffer, newSize, newChars, true, encoding.get());
}

namespace {

// Each helper builds the pattern kind for its argument and hands it to replaceEngine with one
// Replacement.
IString::Str replaceText(const CString& self, TextArg from, TextArg to, bool ignoreCase) {
    TextPattern pattern(from, ignoreCase);
    return self.replaceEngine(pattern, Replacement::of(to));
}

IString::Str replaceChar(const CString& self, int32_t from, int32_t to, bool ignoreCase) {
    CharPattern pattern(from, ignoreCase);
    return self.replaceEngine(pattern, Replacement::of(to));
}

// Text lists are wrapped as TextListArg so ListPattern can match any element.
template <class List>
IString::Str replaceList(const CString& self, const List& list, TextArg to, bool ignoreCase) {
    TextListArg elements(list);
    ListPattern pattern(elements, ignoreCase);
    return self.replaceEngine(pattern, Replacement::of(to));
}

// Set members are wrapped so SetPattern can test each character for membership.
template <class Set>
IString::Str replaceSet(const CString& self, const Set& set, const Replacement& to, bool ignoreCase) {
    CharSetMembers members(set);
    SetPattern pattern(members, ignoreCase);
    return self.replaceEngine(pattern, to);
}

// A text replacement is turned into TextArg, then forwarded to the Replacement-taking overload
// above.
template <class Set>
IString::Str replaceSet(const CString& self, const Set& set, const IString& to, bool ignoreCase) {
    TextArg text = TextArg::of(to);
    return replaceSet(self, set, Replacement::of(text), ignoreCase);
}

}  // namespace

// An empty search text or list element matches nothing, so the receiver comes
// back unchanged instead of the search looping on the spot.

IString::Str CString::replaceAll(W from, W to) const {
    return replaceText(*this, TextArg::of(from), TextArg::of(to), false);
}
IString::Str CString::replaceAll(N from, N to) const {
    return replaceText(*this, TextArg::of(from), TextArg::of(to), false);
}
IString::Str CString::replaceAll(S from, S to) const {
    return replaceText(*this, TextArg::of(from), TextArg::of(to), false);
}
// A single character is replaced through CharPattern, with to encoded as one character.
IString::Str CString::replaceAll(int32_t from, int32_t to) const {
    return replaceChar(*this, from, to, false);
}
IString::Str CString::replaceAllIgnoreCase(W from, W to) const {
    return replaceText(*this, TextArg::of(from), TextArg::of(to), true);
}
IString::Str CString::replaceAllIgnoreCase(N from, N to) const {
    return replaceText(*this, TextArg::of(from), TextArg::of(to), true);
}
IString::Str CString::replaceAllIgnoreCase(S from, S to) const {
    return replaceText(*this, TextArg::of(from), TextArg::of(to), true);
}
IString::Str CString::replaceAllIgnoreCase(int32_t from, int32_t to) const {
    return replaceChar(*this, from, to, true);
}

IString::Str CString::replaceAllOf(const WTextList& list, W to) const {
    return replaceList(*this, list, TextArg::of(to), false);
}
IString::Str CString::replaceAllOf(const NTextList& list, N to) const {
    return replaceList(*this, list, TextArg::of(to), false);
}
IString::Str CString::replaceAllOf(const STextList& list, S to) const {
    return replaceList(*this, list, TextArg::of(to), false);
}
// Set with text replacement: each matching character becomes the whole replacement text.
IString::Str CString::replaceAllOf(const WCharSet& set, S to) const {
    return replaceSet(*this, set, to, false);
}
IString::Str CString::replaceAllOf(const NCharSet& set, S to) const {
    return replaceSet(*this, set, to, false);
}
IString::Str CString::replaceAllOf(const UCharSet& set, S to) const {
    return replaceSet(*this, set, to, false);
}
// Set with character replacement: each matching character becomes the single character to.
IString::Str CString::replaceAllOf(const WCharSet& set, int32_t to) const {
    return replaceSet(*this, set, Replacement::of(to), false);
}
IString::Str CString::replaceAllOf(const NCharSet& set, int32_t to) const {
    return replaceSet(*this, set, Replacement::of(to), false);
}
IString::Str CString::replaceAllOf(const UCharSet& set, int32_t to) const {
    return replaceSet(*this, set, Replacement::of(to), false);
}
IString::Str CString::replaceAllOfIgnoreCase(const WTextList& list, W to) const {
    return replaceList(*this, list, TextArg::of(to), true);
}
IString::Str CString::replaceAllOfIgnoreCase(const NTextList& list, N to) const {
    return replaceList(*this, list, TextArg::of(to), true);
}
IString::Str CString::replaceAllOfIgnoreCase(const STextList& list, S to) const {
    return replaceList(*this, list, TextArg::of(to), true);
}
IString::Str CString::replaceAllOfIgnoreCase(const WCharSet& set, S to) const {
    return replaceSet(*this, set, to, true);
}
IString::Str CString::replaceAllOfIgnoreCase(const NCharSet& set, S to) const {
    return replaceSet(*this, set, to, true);
}
IString::Str CString::replaceAllOfIgnoreCase(const UCharSet& set, S to) const {
    return replaceSet(*this, set, to, true);
}
IString::Str CString::replaceAllOfIgnoreCase(const WCharSet& set, int32_t to) const {
    return replaceSet(*this, set, Replacement::of(to), true);
}
IString::Str CString::replaceAllOfIgnoreCase(const NCharSet& set, int32_t to) const {
    return replaceSet(*this, set, Replacement::of(to), true);
}
IString::Str CString::replaceAllOfIgnoreCase(const UCharSet& set, int32_t to) const {
    return replaceSet(*this, set, Replacement::of(to), true);
}

}  // namespace vexa
