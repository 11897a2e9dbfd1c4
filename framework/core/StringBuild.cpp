// Building new text from the receiver: inserting and replacing a range,
// tokenizing and trimming.
#include <cstring>

#include "framework/core/StringCore.h"

namespace vexa {

using namespace stringcore;

// ---- engines -----------------------------------------------------------------

IString::Str CString::replaceRangeCore(Position start, int32_t n, TextArg& text) const {
    // Builds a new string from the receiver's bytes before the range, the encoded text and the
    // bytes after the range, then adds a terminator. endOfText is a concrete end position, used so
    // that the byte arithmetic below never sees the end marker.
    const Position endOfText{charCount, byteLength};
    // The range is kept inside the string, so that no byte outside it is read.
    start = checkedStart(*this, start);
    // An end-marker start, including an out-of-range start that checkedStart turned into end,
    // becomes the real end position, so its index and offset can take part in subtraction.
    if (start.isEnd()) start = endOfText;
    // A count of -1 means up to the end. Other negative counts become 0, and longer counts are cut
    // to what remains. With 10 characters, start at 7 and n of 5, n becomes 3.
    if (n == -1) n = charCount - start.characterIndex;
    if (n < 0) n = 0;
    if (n > charCount - start.characterIndex) n = charCount - start.characterIndex;
    Position stop = advance(start, n);
    // If advance reports the end marker or runs past the last character, the stop becomes the
    // concrete end.
    if (stop.isEnd() || stop.characterIndex > charCount) stop = endOfText;

    int32_t textBytes = 0;
    int32_t textChars = 0;
    // canEncodeAll counts only the characters this encoding can write. If any cannot be written
    // and the receiver is not UTF-8 already, the whole operation moves to a UTF-8 copy.
    if (!canEncodeAll(text.cursor, textBytes, textChars) && encoding->getTypeCode() != CUTF8CharEncoding::typeCode) {
        // Redone on a UTF-8 copy; the position is taken again there, because
        // its byte offset differs in the new encoding.
        P<IString> utf8 = toUTF8Copy(*this);
        auto& copy = dynamic_cast<const CString&>(*utf8);
        // The already clamped n still fits, because the copy has the same character count. The
        // copy's UTF-8 type code stops this branch from recursing again.
        return copy.replaceRangeCore(copy.positionAt(start.characterIndex), n, text);
    }
    // What UTF-8 cannot hold either (values beyond U+10FFFF) is no character
    // and is left out.

    const int32_t t = encoding->getEncodedSize(0);
    // Prefix bytes plus suffix bytes plus inserted bytes plus the terminator are checked together,
    // then t is taken off again. For a 4-byte prefix, a stop at byte 6 of 10, 3 inserted bytes and
    // t of 1, the check sees 12 and size is 11.
    const int32_t size =
        checkedByteSize(int64_t(start.byteOffset) + (byteLength - stop.byteOffset) + textBytes + t) - t;
    auto* buffer = new uint8_t[size_t(size) + size_t(t)];
    std::memcpy(buffer, data, size_t(start.byteOffset));
    // The text is encoded straight after the prefix. The returned offset is where the suffix
    // begins.
    int32_t offset = writeCursor(text.cursor, buffer, size, start.byteOffset);
    std::memcpy(buffer + offset, data + stop.byteOffset, size_t(byteLength - stop.byteOffset));
    // The terminator goes into the t bytes after size, so the buffer stays NUL-terminated without
    // counting the terminator in its length.
    encoding->encodeChar(0, buffer + size, t, 0);
    // Characters that could not be encoded are left out of textChars. Replacing 3 of 10 characters
    // with 2 gives 9.
    const int32_t chars = charCount + textChars - (stop.characterIndex - start.characterIndex);
    // The new buffer is handed to createAdoptedString together with its byte size, character count
    // and the receiver's encoding.
    return createAdoptedString(buffer, size, chars, true, encoding.get());
}

IString::Str CString::nextTokenCore(Position& position, Pattern& pattern, int32_t* member) const {
    // The member is set to -1 first, so it stays -1 when nothing is returned or the last token ran
    // to the end without a separator.
    if (member) *member = -1;
    // A cursor already at end means the previous call handed out the last token.
    if (position.isEnd()) return nullptr;
    Position from = checkedStart(*this, position);
    if (from.isEnd()) {
        // A cursor outside the string has nothing left to hand out.
        position = end;
        return nullptr;
    }
    // Patterns never match empty text, so an empty separator hands out the
    // rest as one token instead of empty tokens without end.
    Match m = pattern.next(*this, from);
    if (!m.found()) {
        position = end;
        return slice(from, end);
    }
    // The cursor moves past the separator, so the separator is in neither token.
    position = m.end;
    if (member) *member = m.member;
    return slice(from, m.at);
}

namespace {

// The empty result of a trim that removes everything: nothing to view, so no
// slice keeps the receiver alive.
IString::Str emptyTrimResult() {
    // The static one-byte zero buffer is referenced, not copied, and outlives every string that
    // refers to it. Its byte and character counts are 0.
    static const char empty[1] = {0};
    return makeObject<CString>(empty, 0, 0, false, get<CLatin1CharEncoding>().get(), CString::reference);
}

}  // namespace

// Trims characters equal to c, or, when set is non-null, characters in the set, from either or
// both ends; exact false folds case. The result is a slice from the first kept character to just
// past the last one.
IString::Str CString::trimCore(const CharSetMembers* set, int32_t c, bool trimStart, bool trimEnd, bool exact) const {
    // With a set, c is not consulted at all.
    auto removed = [&](int32_t x) { return set ? set->indexOf(x, !exact) >= 0 : sameChar(x, c, !exact); };
    Position from = begin;
    if (trimStart) {
        CharCursor cursor(*this);
        bool kept = false;
        // The forward scan stops at the first character that is kept. If none is kept, everything
        // goes and the empty result is returned, even when the end would also be trimmed.
        while (cursor.step()) {
            if (!removed(cursor.current())) {
                from = cursor.currentPosition();
                kept = true;
                break;
            }
        }
        if (!kept) return emptyTrimResult();
    }
    Position to = end;
    if (trimEnd) {
        Position last = end;
        // A backward scan stops at the last kept character. Without one, a forward walk from from
        // remembers every kept character, which costs a full pass over the rest.
        if (canReadBackward()) {
            CharCursor cursor(*this, end);
            cursor.setBackward();
            while (cursor.step()) {
                if (!removed(cursor.current())) {
                    last = cursor.currentPosition();
                    break;
                }
            }
        } else {
            // Characters before `from` are removed anyway.
            CharCursor cursor(*this, from);
            while (cursor.step())
                if (!removed(cursor.current())) last = cursor.currentPosition();
        }
        // No kept character was found from the end, so nothing is left.
        if (last.isEnd()) return emptyTrimResult();
        // to lies one past the last kept character. For "  ab " trimming ' ', from is index 2,
        // last is 3, to is 4, and the slice is "ab".
        to = advance(last, 1);
    }
    return slice(from, to);
}

// ---- append, prepend, replaceRange -------------------------------------------

IString::Str CString::append(W text) const {
    // Appending replaces zero characters at the end marker, which replaceRangeCore turns into the
    // concrete end. Prepending does the same at begin.
    TextArg t = TextArg::of(text);
    return replaceRangeCore(end, 0, t);
}
IString::Str CString::append(N text) const {
    TextArg t = TextArg::of(text);
    return replaceRangeCore(end, 0, t);
}
IString::Str CString::append(S text) const {
    TextArg t = TextArg::of(text);
    return replaceRangeCore(end, 0, t);
}
IString::Str CString::prepend(W text) const {
    TextArg t = TextArg::of(text);
    return replaceRangeCore(begin, 0, t);
}
IString::Str CString::prepend(N text) const {
    TextArg t = TextArg::of(text);
    return replaceRangeCore(begin, 0, t);
}
IString::Str CString::prepend(S text) const {
    TextArg t = TextArg::of(text);
    return replaceRangeCore(begin, 0, t);
}
IString::Str CString::replaceRange(Position start, int32_t n, W text) const {
    TextArg t = TextArg::of(text);
    return replaceRangeCore(start, n, t);
}
// The index forms turn the character index into a position with positionAt and then take the
// position path.
IString::Str CString::replaceRange(int32_t start, int32_t n, W text) const {
    return replaceRange(positionAt(start), n, text);
}
IString::Str CString::replaceRange(Position start, int32_t n, N text) const {
    TextArg t = TextArg::of(text);
    return replaceRangeCore(start, n, t);
}
IString::Str CString::replaceRange(int32_t start, int32_t n, N text) const {
    return replaceRange(positionAt(start), n, text);
}
IString::Str CString::replaceRange(Position start, int32_t n, S text) const {
    TextArg t = TextArg::of(text);
    return replaceRangeCore(start, n, t);
}
IString::Str CString::replaceRange(int32_t start, int32_t n, S text) const {
    return replaceRange(positionAt(start), n, text);
}

// ---- tokenizer steps ---------------------------------------------------------

IString::Str CString::nextToken(Position& position, W separator) const {
    // The single-text and single-character separators are case-sensitive here and give no member
    // index, so the member pointer is null.
    TextPattern pattern(TextArg::of(separator), false);
    return nextTokenCore(position, pattern, nullptr);
}
IString::Str CString::nextToken(Position& position, N separator) const {
    TextPattern pattern(TextArg::of(separator), false);
    return nextTokenCore(position, pattern, nullptr);
}
IString::Str CString::nextToken(Position& position, S separator) const {
    TextPattern pattern(TextArg::of(separator), false);
    return nextTokenCore(position, pattern, nullptr);
}
IString::Str CString::nextToken(Position& position, int32_t separator) const {
    CharPattern pattern(separator, false);
    return nextTokenCore(position, pattern, nullptr);
}
// These ignore-case forms differ from nextToken only in the flag handed to the pattern.
IString::Str CString::nextTokenIgnoreCase(Position& position, W separator) const {
    TextPattern pattern(TextArg::of(separator), true);
    return nextTokenCore(position, pattern, nullptr);
}
IString::Str CString::nextTokenIgnoreCase(Position& position, N separator) const {
    TextPattern pattern(TextArg::of(separator), true);
    return nextTokenCore(position, pattern, nullptr);
}
IString::Str CString::nextTokenIgnoreCase(Position& position, S separator) const {
    TextPattern pattern(TextArg::of(separator), true);
    return nextTokenCore(position, pattern, nullptr);
}
IString::Str CString::nextTokenIgnoreCase(Position& position, int32_t separator) const {
    CharPattern pattern(separator, true);
    return nextTokenCore(position, pattern, nullptr);
}

namespace {

// Tokenizes at whichever list element comes first. match receives that element's list index, or -1
// when the token ran to the end. Empty elements are skipped by ListPattern.
template <class List>
IString::Str tokenAtList(const CString& self, IString::Position& position, const List& list, int32_t* match,
                         bool ignoreCase) {
    TextListArg elements(list);
    ListPattern pattern(elements, ignoreCase);
    return self.nextTokenCore(position, pattern, match);
}

// Tokenizes at the first character from the set. match receives its position in the set.
template <class Set>
IString::Str tokenAtSet(const CString& self, IString::Position& position, const Set& set, int32_t* match,
                        bool ignoreCase) {
    CharSetMembers members(set);
    SetPattern pattern(members, ignoreCase);
    return self.nextTokenCore(position, pattern, match);
}

}  // namespace

IString::Str CString::nextTokenAtAny(Position& position, const WTextList& list, int32_t* match) const {
    return tokenAtList(*this, position, list, match, false);
}
IString::Str CString::nextTokenAtAny(Position& position, const NTextList& list, int32_t* match) const {
    return tokenAtList(*this, position, list, match, false);
}
IString::Str CString::nextTokenAtAny(Position& position, const STextList& list, int32_t* match) const {
    return tokenAtList(*this, position, list, match, false);
}
IString::Str CString::nextTokenAtAny(Position& position, const WCharSet& set, int32_t* match) const {
    return tokenAtSet(*this, position, set, match, false);
}
IString::Str CString::nextTokenAtAny(Position& position, const NCharSet& set, int32_t* match) const {
    return tokenAtSet(*this, position, set, match, false);
}
IString::Str CString::nextTokenAtAny(Position& position, const UCharSet& set, int32_t* match) const {
    return tokenAtSet(*this, position, set, match, false);
}
IString::Str CString::nextTokenAtAnyIgnoreCase(Position& position, const WTextList& list, int32_t* match) const {
    return tokenAtList(*this, position, list, match, true);
}
IString::Str CString::nextTokenAtAnyIgnoreCase(Position& position, const NTextList& list, int32_t* match) const {
    return tokenAtList(*this, position, list, match, true);
}
IString::Str CString::nextTokenAtAnyIgnoreCase(Position& position, const STextList& list, int32_t* match) const {
    return tokenAtList(*this, position, list, match, true);
}
IString::Str CString::nextTokenAtAnyIgnoreCase(Position& position, const WCharSet& set, int32_t* match) const {
    return tokenAtSet(*this, position, set, match, true);
}
IString::Str CString::nextTokenAtAnyIgnoreCase(Position& position, const NCharSet& set, int32_t* match) const {
    return tokenAtSet(*this, position, set, match, true);
}
IString::Str CString::nextTokenAtAnyIgnoreCase(Position& position, const UCharSet& set, int32_t* match) const {
    return tokenAtSet(*this, position, set, match, true);
}

// ---- trims -------------------------------------------------------------------

IString::Str CString::trim(int32_t c) const {
    // The exact argument is the opposite of ignoring case, so the IgnoreCase forms pass false.
    return trimCore(nullptr, c, true, true, true);
}
IString::Str CString::trimIgnoreCase(int32_t c) const {
    return trimCore(nullptr, c, true, true, false);
}
IString::Str CString::trimStart(int32_t c) const {
    return trimCore(nullptr, c, true, false, true);
}
IString::Str CString::trimStartIgnoreCase(int32_t c) const {
    return trimCore(nullptr, c, true, false, false);
}
IString::Str CString::trimEnd(int32_t c) const {
    return trimCore(nullptr, c, false, true, true);
}
IString::Str CString::trimEndIgnoreCase(int32_t c) const {
    return trimCore(nullptr, c, false, true, false);
}

namespace {

// The set replaces the single character, so c is passed as 0 and never read.
template <class Set>
IString::Str trimSet(const CString& self, const Set& set, bool start, bool end, bool exact) {
    CharSetMembers members(set);
    return self.trimCore(&members, 0, start, end, exact);
}

}  // namespace

IString::Str CString::trimAny(const WCharSet& set) const {
    return trimSet(*this, set, true, true, true);
}
IString::Str CString::trimAny(const NCharSet& set) const {
    return trimSet(*this, set, true, true, true);
}
IString::Str CString::trimAny(const UCharSet& set) const {
    return trimSet(*this, set, true, true, true);
}
IString::Str CString::trimAnyIgnoreCase(const WCharSet& set) const {
    return trimSet(*this, set, true, true, false);
}
IString::Str CString::trimAnyIgnoreCase(const NCharSet& set) const {
    return trimSet(*this, set, true, true, false);
}
IString::Str CString::trimAnyIgnoreCase(const UCharSet& set) const {
    return trimSet(*this, set, true, true, false);
}
IString::Str CString::trimStartAny(const WCharSet& set) const {
    return trimSet(*this, set, true, false, true);
}
IString::Str CString::trimStartAny(const NCharSet& set) const {
    return trimSet(*this, set, true, false, true);
}
IString::Str CString::trimStartAny(const UCharSet& set) const {
    return trimSet(*this, set, true, false, true);
}
IString::Str CString::trimStartAnyIgnoreCase(const WCharSet& set) const {
    return trimSet(*this, set, true, false, false);
}
IString::Str CString::trimStartAnyIgnoreCase(const NCharSet& set) const {
    return trimSet(*this, set, true, false, false);
}
IString::Str CString::trimStartAnyIgnoreCase(const UCharSet& set) const {
    return trimSet(*this, set, true, false, false);
}
IString::Str CString::trimEndAny(const WCharSet& set) const {
    return trimSet(*this, set, false, true, true);
}
IString::Str CString::trimEndAny(const NCharSet& set) const {
    return trimSet(*this, set, false, true, true);
}
IString::Str CString::trimEndAny(const UCharSet& set) const {
    return trimSet(*this, set, false, true, true);
}
IString::Str CString::trimEndAnyIgnoreCase(const WCharSet& set) const {
    return trimSet(*this, set, false, true, false);
}
IString::Str CString::trimEndAnyIgnoreCase(const NCharSet& set) const {
    return trimSet(*this, set, false, true, false);
}
IString::Str CString::trimEndAnyIgnoreCase(const UCharSet& set) const {
    return trimSet(*this, set, false, true, false);
}

}  // namespace vexa
