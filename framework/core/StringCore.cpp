/*
 * Underlies the CString operations with shared helpers. TextArg, TextListArg and CharSetMembers
 * turn wide, narrow, string and list arguments into CharCursor walks with a known or lazily
 * counted length. The search cores start from a position that checkedStart has vetted, and each
 * returns a Match with its range and element index. The pattern classes wrap those cores for the
 * tokenizer. The CString helpers measure and then write a cursor through the receiver's encoding.
 * A TextArg's cursor advances as it is read, so every core rewinds it before a fresh pass.
 */
#include "framework/core/StringCore.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "framework/core/StringClasses.h"

namespace vexa {

namespace stringcore {

// ---- argument adaptors -------------------------------------------------------

TextArg TextArg::of(IString::W text) {
    // A wide C text carries no length up front; -1 leaves it to be counted only if length() is
    // ever asked.
    return TextArg{CharCursor::overWide(text), -1};
}

TextArg TextArg::of(IString::N text) {
    // The narrow cursor already knows its total, so that count becomes the known length.
    CharCursor cursor = CharCursor::overNarrow(text);
    return TextArg{cursor, cursor.total};
}

// A string argument knows its length, which lets the searches reject a text too long for the rest
// of the receiver before decoding anything.
TextArg TextArg::of(const IString& text) {
    return TextArg{CharCursor(text), text.length()};
}

// The count is cached in knownLength, so a later call costs nothing and the quick length checks in
// the search cores become possible.
int32_t TextArg::length() {
    if (knownLength == -1) knownLength = cursor.totalCount();
    return knownLength;
}

namespace {

// The element count of a list: a null-terminated one is counted here, never
// written back.
int32_t countItems(const void* const* items, int32_t count) {
    // A null list is empty, and a count of -1 counts entries up to the first null one. Any other
    // negative count gives 0.
    if (!items) return 0;
    if (count == -1)
        for (count = 0; items[count];) ++count;
    return count < 0 ? 0 : count;
}

}  // namespace

TextListArg::TextListArg(const IString::WTextList& list)
    : kind(wide), items(reinterpret_cast<const void* const*>(list.items)), count(countItems(items, list.count)) {}

TextListArg::TextListArg(const IString::NTextList& list)
    : kind(narrow), items(reinterpret_cast<const void* const*>(list.items)), count(countItems(items, list.count)) {}

TextListArg::TextListArg(const IString::STextList& list)
    : kind(string), items(reinterpret_cast<const void* const*>(list.items)), count(countItems(items, list.count)) {}

// A counted list may hold null entries; callers check this before element(), which would otherwise
// dereference them.
bool TextListArg::isPresent(int32_t i) const {
    return items[i] != nullptr;
}

// The kind fixed in the constructor decides how the untyped entry is read back.
TextArg TextListArg::element(int32_t i) const {
    switch (kind) {
        case wide:
            return TextArg::of(static_cast<const char16_t*>(items[i]));
        case narrow:
            return TextArg::of(static_cast<const char*>(items[i]));
        default:
            return TextArg::of(*static_cast<const IString*>(items[i]));
    }
}

CharSetMembers::CharSetMembers(const IString::WCharSet& set) {
    collect(CharCursor::overSet(set));
}
CharSetMembers::CharSetMembers(const IString::NCharSet& set) {
    collect(CharCursor::overSet(set));
}
CharSetMembers::CharSetMembers(const IString::UCharSet& set) {
    collect(CharCursor::overSet(set));
}

// Members keep their order and any duplicates, so indexOf reports the first position of a
// character.
void CharSetMembers::collect(CharCursor cursor) {
    while (cursor.step()) members.push_back(cursor.current());
}

// The exact pass runs before the folded one, so an exact member wins over an earlier member that
// only matches after folding. With set {'A','a'}, c 'a' and ignoreCase, the result is 1, not 0.
int32_t CharSetMembers::indexOf(int32_t c, bool ignoreCase) const {
    const int32_t n = int32_t(members.size());
    for (int32_t i = 0; i < n; ++i)
        if (members[i] == c) return i;
    if (!ignoreCase) return -1;
    const int32_t folded = toLowerChar(c);
    for (int32_t i = 0; i < n; ++i)
        if (toLowerChar(members[i]) == folded) return i;
    return -1;
}

// ---- search cores ------------------------------------------------------------

Position checkedStart(const CString& self, Position start) {
    // The end marker passes through unchanged. An index or byte offset outside the receiver also
    // becomes end, so every caller treats it as nothing to search. Whether index and offset
    // describe the same character is not checked.
    if (start.isEnd()) return start;
    if (start.characterIndex < 0 || start.characterIndex > self.length() || start.byteOffset < 0 ||
        start.byteOffset > self.getByteLength())
        return IString::end;
    return start;
}

// Tries each candidate character from start in turn. A candidate whose first character matches is
// probed further until the text runs out (a match) or a character differs.
Match findTextCore(const CString& self, TextArg& text, Position start, bool ignoreCase, int32_t lastStart) {
    start = checkedStart(self, start);
    if (start.isEnd()) return {};
    const int32_t n = self.length();
    const int32_t m = text.knownLength;
    // A text of known length longer than what is left cannot match anywhere.
    if (m != -1 && n - start.characterIndex < m) return {};
    text.rewind();
    // An empty text matches at the start with an empty range.
    if (!text.cursor.step()) return Match{start, start, -1};
    const int32_t first = text.cursor.current();
    const int32_t firstFolded = ignoreCase ? toLowerChar(first) : first;
    // Candidates past this index are not tried. With 10 characters and a known length of 3, the
    // last candidate is index 7.
    const int32_t lastCandidate = m == -1 ? lastStart : std::min(lastStart, n - m);

    CharCursor candidates(self, start);
    while (candidates.step()) {
        if (candidates.currentIndex() > lastCandidate) break;
        const int32_t c = candidates.current();
        // Only a candidate matching the text's first character, folded when ignoring case, gets
        // probed.
        if (c != first && (!ignoreCase || toLowerChar(c) != firstFolded)) continue;
        const Position candidate = candidates.currentPosition();
        // A copy of the cursor continues from the candidate without decoding
        // the receiver again.
        CharCursor probe = candidates;
        text.rewind();
        text.cursor.step();
        for (;;) {
            // The text ran out with every character equal, so the match ends just after the
            // probe's current character.
            if (!text.cursor.step()) return Match{candidate, probe.positionAfterCurrent(), -1};
            // The receiver ran out: no later candidate has room for the text.
            if (!probe.step()) return {};
            if (!sameChar(probe.current(), text.cursor.current(), ignoreCase)) break;
        }
    }
    return {};
}

// Returns the first character equal to c, folded when asked, as a one-character match with member
// -1.
Match findCharCore(const CString& self, int32_t c, Position start, bool ignoreCase) {
    start = checkedStart(self, start);
    if (start.isEnd()) return {};
    CharCursor cursor(self, start);
    while (cursor.step())
        if (sameChar(cursor.current(), c, ignoreCase))
            return Match{cursor.currentPosition(), cursor.positionAfterCurrent(), -1};
    return {};
}

// An empty set never matches. The member index names the set position of the character found.
Match findSetCore(const CString& self, const CharSetMembers& set, Position start, bool ignoreCase) {
    start = checkedStart(self, start);
    if (start.isEnd() || set.size() == 0) return {};
    CharCursor cursor(self, start);
    while (cursor.step()) {
        int32_t member = set.indexOf(cursor.current(), ignoreCase);
        if (member >= 0) return Match{cursor.currentPosition(), cursor.positionAfterCurrent(), member};
    }
    return {};
}

// Finds the earliest place where any list element matches. On a tie at one place, the element
// earlier in the list wins, and its original list index is reported.
Match findAnyTextCore(const CString& self, const TextListArg& list, Position start, bool ignoreCase, bool skipEmpty) {
    start = checkedStart(self, start);
    if (start.isEnd()) return {};

    struct Element {
        TextArg text;
        int32_t index;
        int32_t first;
        bool empty;
        // Set once the receiver proved too short for the element.
        bool exhausted;
    };
    std::vector<Element> elements;
    elements.reserve(size_t(list.size()));
    for (int32_t i = 0; i < list.size(); ++i) {
        // Null entries are skipped, but later elements keep their list index i, so a reported
        // member still indexes the caller's list.
        if (!list.isPresent(i)) continue;
        TextArg text = list.element(i);
        // Reading the first character here leaves the cursor one step in. Each probe below rewinds
        // and steps past that character again.
        bool empty = !text.cursor.step();
        if (empty && skipEmpty) continue;
        elements.push_back(Element{text, i, empty ? 0 : text.cursor.current(), empty, false});
    }
    if (elements.empty()) return {};

    // One pass over the candidates, trying every element at each in list
    // order: the first hit is the earliest match, and on a tie the earlier
    // element, without searching the receiver once per element.
    const int32_t n = self.length();
    CharCursor candidates(self, start);
    bool more = candidates.step();
    Position candidate = more ? candidates.currentPosition() : start;
    for (;;) {
        for (Element& e : elements) {
            // An empty element, kept only when skipEmpty is false, matches at once at the current
            // candidate with an empty range.
            if (e.empty) return Match{candidate, candidate, e.index};
            if (!more || e.exhausted) continue;
            // Once too few characters remain for an element of known length, it is marked and
            // never tried again.
            if (e.text.knownLength != -1 && n - candidate.characterIndex < e.text.knownLength) {
                e.exhausted = true;
                continue;
            }
            if (!sameChar(candidates.current(), e.first, ignoreCase)) continue;
            CharCursor probe = candidates;
            e.text.rewind();
            e.text.cursor.step();
            for (;;) {
                if (!e.text.cursor.step()) return Match{candidate, probe.positionAfterCurrent(), e.index};
                if (!probe.step()) {
                    e.exhausted = true;
                    break;
                }
                if (!sameChar(probe.current(), e.text.cursor.current(), ignoreCase)) break;
            }
        }
        // The search stops when no candidate is left, after the last one has been tried against
        // every element.
        if (!more || !(more = candidates.step())) break;
        candidate = candidates.currentPosition();
    }
    return {};
}

// ---- patterns ----------------------------------------------------------------

Match TextPattern::next(const CString& self, Position from) {
    // findTextCore gives an empty text an empty match; that is turned into no match here.
    Match m = findTextCore(self, text, from, ignoreCase);
    // An empty text would match again at the same place for ever.
    if (m.found() && m.at == m.end) return {};
    return m;
}

// The single-separator pattern simply finds the next equal character.
Match CharPattern::next(const CString& self, Position from) {
    return findCharCore(self, c, from, ignoreCase);
}

// Empty list elements are skipped, so a list pattern, like the text pattern, never hands the
// tokenizer an empty match.
Match ListPattern::next(const CString& self, Position from) {
    return findAnyTextCore(self, list, from, ignoreCase, true);
}

Match SetPattern::next(const CString& self, Position from) {
    return findSetCore(self, set, from, ignoreCase);
}

// Negative sizes and sizes beyond INT32_MAX throw std::bad_alloc rather than wrap around in the
// int32_t buffer arithmetic.
int32_t checkedByteSize(int64_t size) {
    if (size < 0 || size > INT32_MAX) throw std::bad_alloc();
    return int32_t(size);
}

}  // namespace stringcore

// ---- writing through the receiver's encoding ---------------------------------

bool CString::canEncodeAll(CharCursor& cursor, int32_t& bytes, int32_t& chars) const {
    // Sums only what can be written, so that a caller with no better encoding
    // to turn to knows the size of what it will write.
    int64_t total = 0;
    // An encoded size of 0 marks a character the encoding cannot hold. It is counted in neither
    // bytes nor chars.
    int32_t count = 0;
    bool all = true;
    // The cursor is rewound first because it may already have been walked, for example by a length
    // count.
    cursor.seek(cursor.start);
    while (cursor.step()) {
        int32_t size = encoding->getEncodedSize(cursor.current());
        if (size == 0) {
            all = false;
            continue;
        }
        total += size;
        ++count;
    }
    // The 64-bit total is checked before narrowing, so a huge insertion throws instead of
    // overflowing.
    bytes = stringcore::checkedByteSize(total);
    chars = count;
    return all;
}

int32_t CString::writeCursor(CharCursor& cursor, uint8_t* buffer, int32_t length, int32_t offset) const {
    // Writes from offset onward and returns the offset just past the last byte written. The buffer
    // must hold the size that canEncodeAll reported.
    cursor.seek(cursor.start);
    while (cursor.step()) offset = encoding->encodeChar(cursor.current(), buffer, length, offset);
    return offset;
}

// ---- wide C texts ------------------------------------------------------------

namespace {

// A null text reads as empty. A text that ends first sorts first, and differing units compare as
// unsigned 16-bit values after folding.
template <class Fold>
int32_t compareWideUnits(const char16_t* a, const char16_t* b, Fold fold) {
    static const char16_t empty[1] = {0};
    if (!a) a = empty;
    if (!b) b = empty;
    for (;; ++a, ++b) {
        if (*a == 0) return *b == 0 ? 0 : -1;
        if (*b == 0) return 1;
        uint16_t x = fold(*a);
        uint16_t y = fold(*b);
        if (x != y) return x < y ? -1 : 1;
    }
}

}  // namespace

// Each UTF-16 unit is folded on its own, so only characters that fit in one unit change case.
int32_t compareWideTextIgnoreCase(const char16_t* a, const char16_t* b) {
    // Unit by unit: surrogates are folded (not at all) on their own.
    return compareWideUnits(a, b, [](char16_t u) { return uint16_t(toLowerChar(u)); });
}

// Only A to Z are folded, by adding 32 to reach the lowercase letters; every other unit compares
// as it is.
int32_t compareWideTextIgnoreAsciiCase(const char16_t* a, const char16_t* b) {
    return compareWideUnits(a, b, [](char16_t u) { return uint16_t(u >= u'A' && u <= u'Z' ? u + 32 : u); });
}

}  // namespace vexa
