// Searching forward and backward, and counting occurrences.
#include "framework/core/StringCore.h"

namespace vexa {

using namespace stringcore;

namespace {

// Stores the match's element index through `member` when the caller asked for it (a null pointer
// skips the store) and returns only the start position.
Position found(const Match& m, int32_t* member) {
    if (member) *member = m.member;
    return m.at;
}

Position findFirstOfList(const CString& self, const TextListArg& list, Position start, bool ignoreCase,
                         int32_t* member) {
    // Forward search for whichever list element occurs first from `start`; the element's index in
    // the list comes back through `member`.
    return found(findAnyTextCore(self, list, start, ignoreCase, false), member);
}

Position findFirstOfSet(const CString& self, const CharSetMembers& set, Position start, bool ignoreCase,
                        int32_t* member) {
    // Forward search for the first character from `start` that belongs to the set; its index in
    // the set comes back through `member`.
    return found(findSetCore(self, set, start, ignoreCase), member);
}

// Only the character index of a limit counts: it is the greatest index at
// which an occurrence may begin.
Match findLastTextCore(const CString& self, TextArg text, Position limit, bool ignoreCase) {
    const int32_t n = self.length();
    const int32_t m = text.length();
    // Greatest start at which the whole text still fits. For example, a 10-character string and a
    // 3-character text give 7; a limit of 5 lowers it to 5, while a limit of 9 leaves 7.
    int32_t last = n - m;
    if (!limit.isEnd() && limit.characterIndex < last) last = limit.characterIndex;
    // Either the text is longer than the string or the limit is negative, so no occurrence is
    // possible and the empty Match reports not found.
    if (last < 0) return {};
    if (m == 0) {
        // An empty text matches at `last` itself. When that equals the string's length, the end
        // position is built from the character and byte lengths rather than looked up with
        // positionAt.
        Position at = last == n ? Position{n, self.getByteLength()} : self.positionAt(last);
        // Nothing is consumed, so the match starts and ends at the same position.
        return Match{at, at, -1};
    }
    // Forward searches, each one character after the previous match so that
    // overlapping occurrences are seen.
    Match best;
    // `best` stays not found when the very first search fails.
    Position from = IString::begin;
    for (;;) {
        // Passing `last` bounds the search so that no occurrence starting beyond the limit is
        // returned. Trace for "aa" in "aaaa": last is 2, matches come at 0, 1 and 2, and the loop
        // stops at 2.
        Match match = findTextCore(self, text, from, ignoreCase, last);
        if (!match.found()) break;
        best = match;
        // No occurrence can start later than `last`, so searching on would find nothing better.
        if (match.at.characterIndex == last) break;
        // Advancing by one character, not to match.end, keeps overlaps. For "aa" in "aaa" (last
        // 1), jumping to the end at 2 would miss the occurrence at 1 and wrongly report 0.
        from = self.advance(match.at, 1);
    }
    return best;
}

// The last character up to the limit for which `memberOf` gives an index.
template <class MemberOf>
Match findLastCharCore(const CString& self, Position limit, MemberOf memberOf) {
    const int32_t n = self.length();
    // A limit at or past the last character means the whole string is searched.
    const bool unlimited = limit.isEnd() || limit.characterIndex >= n;
    // A negative limit that is not the end marker leaves no character to examine.
    if (!unlimited && limit.characterIndex < 0) return {};
    if (self.canReadBackward()) {
        // The backward scan starts just past the last character, so its first step lands on that
        // character.
        Position from{n, self.getByteLength()};
        if (!unlimited) {
            // A limit with a byte offset outside the string is located again.
            Position checked = checkedStart(self, limit);
            // `from` is set one character after the limit, so the backward cursor's first step
            // lands on the limit character itself. When checkedStart gives the end marker, that
            // position is looked up by index instead.
            from = checked.isEnd() ? self.positionAt(limit.characterIndex + 1) : self.advance(checked, 1);
            // Past the last character, the end position is rebuilt from the lengths, matching the
            // unlimited case.
            if (from.isEnd()) from = Position{n, self.getByteLength()};
        }
        CharCursor cursor(self, from);
        cursor.setBackward();
        // The first hit met going backward is the last one at or before the limit, so the scan can
        // stop there.
        while (cursor.step()) {
            int32_t member = memberOf(cursor.current());
            // -2 is the callback's "not a member" answer; any other value, including -1, is a hit
            // and becomes the member. The end is left as IString::end because the callers here
            // read only the start.
            if (member != -2) return Match{cursor.currentPosition(), IString::end, member};
        }
        return {};
    }
    // The system code page reads forward only.
    Match last;
    CharCursor cursor(self);
    // Every character from the beginning is visited, and each hit overwrites `last`, so the final
    // hit before passing the limit is the one kept.
    while (cursor.step()) {
        Position at = cursor.currentPosition();
        // Stops at the first character beyond the limit; a character exactly at the limit is still
        // tested.
        if (!unlimited && at.characterIndex > limit.characterIndex) break;
        int32_t member = memberOf(cursor.current());
        if (member != -2) last = Match{at, IString::end, member};
    }
    return last;
}

Position findLastChar(const CString& self, int32_t c, Position limit, bool ignoreCase) {
    // The callback answers -1 for an equal character and -2 otherwise, so a hit always carries
    // member -1.
    return findLastCharCore(self, limit, [&](int32_t x) { return sameChar(x, c, ignoreCase) ? -1 : -2; }).at;
}

Position findLastOfSet(const CString& self, const CharSetMembers& set, Position limit, bool ignoreCase,
                       int32_t* member) {
    // An empty set can contain nothing, so the string is not scanned at all.
    if (set.size() == 0) return found(Match{}, member);
    return found(findLastCharCore(self, limit,
                                  [&](int32_t x) {
                                      // Set indexes start at 0, so a miss is mapped to -2 instead
                                      // of being passed on as a negative index.
                                      int32_t i = set.indexOf(x, ignoreCase);
                                      return i < 0 ? -2 : i;
                                  }),
                 member);
}

Position findLastOfList(const CString& self, const TextListArg& list, Position limit, bool ignoreCase,
                        int32_t* member) {
    Match best;
    // Each present element gets its own backward search, so the cost grows with the list length.
    // For example, with {"ab", "b"} in "xab", "ab" starts at 1 and "b" at 2, so "b" wins with
    // member 1.
    for (int32_t i = 0; i < list.size(); ++i) {
        // Absent elements are skipped but keep their slot, so `member` still refers to the
        // caller's list position.
        if (!list.isPresent(i)) continue;
        Match m = findLastTextCore(self, list.element(i), limit, ignoreCase);
        // Only a strictly later match replaces: on a tie the earlier element wins.
        if (m.found() && (!best.found() || m.at.characterIndex > best.at.characterIndex)) {
            best = m;
            // The core search knows only the text, so the element index is filled in here.
            best.member = i;
        }
    }
    return found(best, member);
}

int32_t countCore(const CString& self, Pattern& pattern) {
    int32_t count = 0;
    Position from = IString::begin;
    // Each search resumes at the previous match's end, so occurrences do not overlap: "aa" in
    // "aaaa" counts 2, with matches at 0 and 2.
    for (Match m; (m = pattern.next(self, from)).found(); from = m.end) ++count;
    return count;
}

int32_t countText(const CString& self, TextArg text, bool ignoreCase) {
    // The pattern carries the text and the case mode; countCore drives it from the beginning of
    // the string.
    TextPattern pattern(text, ignoreCase);
    return countCore(self, pattern);
}

int32_t countChar(const CString& self, int32_t c, bool ignoreCase) {
    int32_t count = 0;
    CharCursor cursor(self);
    // Every character is compared on its own; no pattern object is needed for a single character.
    while (cursor.step())
        if (sameChar(cursor.current(), c, ignoreCase)) ++count;
    return count;
}

int32_t countList(const CString& self, const TextListArg& list, bool ignoreCase) {
    // List matches go through the same resume-at-end loop, so each matched element consumes its
    // length before the next search begins.
    ListPattern pattern(list, ignoreCase);
    return countCore(self, pattern);
}

int32_t countSet(const CString& self, const CharSetMembers& set, bool ignoreCase) {
    int32_t count = 0;
    CharCursor cursor(self);
    // Each character position counts at most once, since only whether indexOf finds any member is
    // checked.
    while (cursor.step())
        if (set.indexOf(cursor.current(), ignoreCase) >= 0) ++count;
    return count;
}

}  // namespace

// ---- find --------------------------------------------------------------------

IString::Position CString::find(int32_t c, Position start) const {
    // Case-sensitive character search from `start`; only the Match's position is returned.
    return findCharCore(*this, c, start, false).at;
}
IString::Position CString::find(int32_t c, int32_t start) const {
    // The index forms turn the index into a full position with positionAt and then delegate to the
    // Position form.
    return find(c, positionAt(start));
}
IString::Position CString::find(W text, Position start) const {
    // Each text kind is wrapped in a TextArg, so the W, N and S overloads all share findTextCore.
    TextArg t = TextArg::of(text);
    return findTextCore(*this, t, start, false).at;
}
IString::Position CString::find(W text, int32_t start) const {
    return find(text, positionAt(start));
}
IString::Position CString::find(N text, Position start) const {
    TextArg t = TextArg::of(text);
    return findTextCore(*this, t, start, false).at;
}
IString::Position CString::find(N text, int32_t start) const {
    return find(text, positionAt(start));
}
IString::Position CString::find(S text, Position start) const {
    TextArg t = TextArg::of(text);
    return findTextCore(*this, t, start, false).at;
}
IString::Position CString::find(S text, int32_t start) const {
    return find(text, positionAt(start));
}
IString::Position CString::findIgnoreCase(int32_t c, Position start) const {
    // Same search as find, with case ignored in the comparison.
    return findCharCore(*this, c, start, true).at;
}
IString::Position CString::findIgnoreCase(int32_t c, int32_t start) const {
    return findIgnoreCase(c, positionAt(start));
}
IString::Position CString::findIgnoreCase(W text, Position start) const {
    TextArg t = TextArg::of(text);
    return findTextCore(*this, t, start, true).at;
}
IString::Position CString::findIgnoreCase(W text, int32_t start) const {
    return findIgnoreCase(text, positionAt(start));
}
IString::Position CString::findIgnoreCase(N text, Position start) const {
    TextArg t = TextArg::of(text);
    return findTextCore(*this, t, start, true).at;
}
IString::Position CString::findIgnoreCase(N text, int32_t start) const {
    return findIgnoreCase(text, positionAt(start));
}
IString::Position CString::findIgnoreCase(S text, Position start) const {
    TextArg t = TextArg::of(text);
    return findTextCore(*this, t, start, true).at;
}
IString::Position CString::findIgnoreCase(S text, int32_t start) const {
    return findIgnoreCase(text, positionAt(start));
}

// ---- findFirstOf -------------------------------------------------------------

IString::Position CString::findFirstOf(const WTextList& list, Position start, int32_t* match) const {
    // The list is wrapped in a TextListArg; the search is case-sensitive, and the matched element
    // index goes to `match` when it is not null.
    return findFirstOfList(*this, TextListArg(list), start, false, match);
}
IString::Position CString::findFirstOf(const WTextList& list, int32_t start, int32_t* match) const {
    return findFirstOf(list, positionAt(start), match);
}
IString::Position CString::findFirstOf(const NTextList& list, Position start, int32_t* match) const {
    return findFirstOfList(*this, TextListArg(list), start, false, match);
}
IString::Position CString::findFirstOf(const NTextList& list, int32_t start, int32_t* match) const {
    return findFirstOf(list, positionAt(start), match);
}
IString::Position CString::findFirstOf(const STextList& list, Position start, int32_t* match) const {
    return findFirstOfList(*this, TextListArg(list), start, false, match);
}
IString::Position CString::findFirstOf(const STextList& list, int32_t start, int32_t* match) const {
    return findFirstOf(list, positionAt(start), match);
}
IString::Position CString::findFirstOf(const WCharSet& set, Position start, int32_t* match) const {
    // CharSetMembers gives the three set kinds one interface for findSetCore.
    return findFirstOfSet(*this, CharSetMembers(set), start, false, match);
}
IString::Position CString::findFirstOf(const WCharSet& set, int32_t start, int32_t* match) const {
    return findFirstOf(set, positionAt(start), match);
}
IString::Position CString::findFirstOf(const NCharSet& set, Position start, int32_t* match) const {
    return findFirstOfSet(*this, CharSetMembers(set), start, false, match);
}
IString::Position CString::findFirstOf(const NCharSet& set, int32_t start, int32_t* match) const {
    return findFirstOf(set, positionAt(start), match);
}
IString::Position CString::findFirstOf(const UCharSet& set, Position start, int32_t* match) const {
    return findFirstOfSet(*this, CharSetMembers(set), start, false, match);
}
IString::Position CString::findFirstOf(const UCharSet& set, int32_t start, int32_t* match) const {
    return findFirstOf(set, positionAt(start), match);
}
IString::Position CString::findFirstOfIgnoreCase(const WTextList& list, Position start, int32_t* match) const {
    return findFirstOfList(*this, TextListArg(list), start, true, match);
}
IString::Position CString::findFirstOfIgnoreCase(const WTextList& list, int32_t start, int32_t* match) const {
    return findFirstOfIgnoreCase(list, positionAt(start), match);
}
IString::Position CString::findFirstOfIgnoreCase(const NTextList& list, Position start, int32_t* match) const {
    return findFirstOfList(*this, TextListArg(list), start, true, match);
}
IString::Position CString::findFirstOfIgnoreCase(const NTextList& list, int32_t start, int32_t* match) const {
    return findFirstOfIgnoreCase(list, positionAt(start), match);
}
IString::Position CString::findFirstOfIgnoreCase(const STextList& list, Position start, int32_t* match) const {
    return findFirstOfList(*this, TextListArg(list), start, true, match);
}
IString::Position CString::findFirstOfIgnoreCase(const STextList& list, int32_t start, int32_t* match) const {
    return findFirstOfIgnoreCase(list, positionAt(start), match);
}
IString::Position CString::findFirstOfIgnoreCase(const WCharSet& set, Position start, int32_t* match) const {
    return findFirstOfSet(*this, CharSetMembers(set), start, true, match);
}
IString::Position CString::findFirstOfIgnoreCase(const WCharSet& set, int32_t start, int32_t* match) const {
    return findFirstOfIgnoreCase(set, positionAt(start), match);
}
IString::Position CString::findFirstOfIgnoreCase(const NCharSet& set, Position start, int32_t* match) const {
    return findFirstOfSet(*this, CharSetMembers(set), start, true, match);
}
IString::Position CString::findFirstOfIgnoreCase(const NCharSet& set, int32_t start, int32_t* match) const {
    return findFirstOfIgnoreCase(set, positionAt(start), match);
}
IString::Position CString::findFirstOfIgnoreCase(const UCharSet& set, Position start, int32_t* match) const {
    return findFirstOfSet(*this, CharSetMembers(set), start, true, match);
}
IString::Position CString::findFirstOfIgnoreCase(const UCharSet& set, int32_t start, int32_t* match) const {
    return findFirstOfIgnoreCase(set, positionAt(start), match);
}

// ---- findLast ----------------------------------------------------------------
// The index forms pass only the index: a limit needs no byte offset.

IString::Position CString::findLast(W text, Position start) const {
    // The Position's byte offset is not read on this path; only its character index limits where
    // an occurrence may begin.
    return findLastTextCore(*this, TextArg::of(text), start, false).at;
}
IString::Position CString::findLast(W text, int32_t start) const {
    // -1 is carried in both fields and any other index gets byte offset 0, which findLastTextCore
    // never reads, so no positionAt lookup is needed.
    return findLast(text, Position{start, start == -1 ? -1 : 0});
}
IString::Position CString::findLast(N text, Position start) const {
    return findLastTextCore(*this, TextArg::of(text), start, false).at;
}
IString::Position CString::findLast(N text, int32_t start) const {
    return findLast(text, Position{start, start == -1 ? -1 : 0});
}
IString::Position CString::findLast(S text, Position start) const {
    return findLastTextCore(*this, TextArg::of(text), start, false).at;
}
IString::Position CString::findLast(S text, int32_t start) const {
    return findLast(text, Position{start, start == -1 ? -1 : 0});
}
IString::Position CString::findLast(int32_t c, Position start) const {
    // Character forms go to findLastCharCore, which does read the limit's byte offset through
    // checkedStart.
    return findLastChar(*this, c, start, false);
}
IString::Position CString::findLast(int32_t c, int32_t start) const {
    // Unlike the text forms, this one goes through positionAt, because the character search needs
    // a real byte offset for the limit.
    return findLast(c, positionAt(start));
}
IString::Position CString::findLastIgnoreCase(W text, Position start) const {
    return findLastTextCore(*this, TextArg::of(text), start, true).at;
}
IString::Position CString::findLastIgnoreCase(W text, int32_t start) const {
    return findLastIgnoreCase(text, Position{start, start == -1 ? -1 : 0});
}
IString::Position CString::findLastIgnoreCase(N text, Position start) const {
    return findLastTextCore(*this, TextArg::of(text), start, true).at;
}
IString::Position CString::findLastIgnoreCase(N text, int32_t start) const {
    return findLastIgnoreCase(text, Position{start, start == -1 ? -1 : 0});
}
IString::Position CString::findLastIgnoreCase(S text, Position start) const {
    return findLastTextCore(*this, TextArg::of(text), start, true).at;
}
IString::Position CString::findLastIgnoreCase(S text, int32_t start) const {
    return findLastIgnoreCase(text, Position{start, start == -1 ? -1 : 0});
}
IString::Position CString::findLastIgnoreCase(int32_t c, Position start) const {
    return findLastChar(*this, c, start, true);
}
IString::Position CString::findLastIgnoreCase(int32_t c, int32_t start) const {
    return findLastIgnoreCase(c, positionAt(start));
}

// ---- findLastOf --------------------------------------------------------------

IString::Position CString::findLastOf(const WTextList& list, Position start, int32_t* match) const {
    // Each list element is searched back from the limit, and the latest start wins, with ties
    // going to the earlier element.
    return findLastOfList(*this, TextListArg(list), start, false, match);
}
IString::Position CString::findLastOf(const WTextList& list, int32_t start, int32_t* match) const {
    // Built like the text forms of findLast, since findLastOfList passes the limit only to
    // findLastTextCore.
    return findLastOf(list, Position{start, start == -1 ? -1 : 0}, match);
}
IString::Position CString::findLastOf(const NTextList& list, Position start, int32_t* match) const {
    return findLastOfList(*this, TextListArg(list), start, false, match);
}
IString::Position CString::findLastOf(const NTextList& list, int32_t start, int32_t* match) const {
    return findLastOf(list, Position{start, start == -1 ? -1 : 0}, match);
}
IString::Position CString::findLastOf(const STextList& list, Position start, int32_t* match) const {
    return findLastOfList(*this, TextListArg(list), start, false, match);
}
IString::Position CString::findLastOf(const STextList& list, int32_t start, int32_t* match) const {
    return findLastOf(list, Position{start, start == -1 ? -1 : 0}, match);
}
IString::Position CString::findLastOf(const WCharSet& set, Position start, int32_t* match) const {
    // Set forms scan characters, backward where the string allows it, through findLastCharCore.
    return findLastOfSet(*this, CharSetMembers(set), start, false, match);
}
IString::Position CString::findLastOf(const WCharSet& set, int32_t start, int32_t* match) const {
    // positionAt is used here because findLastCharCore reads the byte offset of the limit.
    return findLastOf(set, positionAt(start), match);
}
IString::Position CString::findLastOf(const NCharSet& set, Position start, int32_t* match) const {
    return findLastOfSet(*this, CharSetMembers(set), start, false, match);
}
IString::Position CString::findLastOf(const NCharSet& set, int32_t start, int32_t* match) const {
    return findLastOf(set, positionAt(start), match);
}
IString::Position CString::findLastOf(const UCharSet& set, Position start, int32_t* match) const {
    return findLastOfSet(*this, CharSetMembers(set), start, false, match);
}
IString::Position CString::findLastOf(const UCharSet& set, int32_t start, int32_t* match) const {
    return findLastOf(set, positionAt(start), match);
}
IString::Position CString::findLastOfIgnoreCase(const WTextList& list, Position start, int32_t* match) const {
    return findLastOfList(*this, TextListArg(list), start, true, match);
}
IString::Position CString::findLastOfIgnoreCase(const WTextList& list, int32_t start, int32_t* match) const {
    return findLastOfIgnoreCase(list, Position{start, start == -1 ? -1 : 0}, match);
}
IString::Position CString::findLastOfIgnoreCase(const NTextList& list, Position start, int32_t* match) const {
    return findLastOfList(*this, TextListArg(list), start, true, match);
}
IString::Position CString::findLastOfIgnoreCase(const NTextList& list, int32_t start, int32_t* match) const {
    return findLastOfIgnoreCase(list, Position{start, start == -1 ? -1 : 0}, match);
}
IString::Position CString::findLastOfIgnoreCase(const STextList& list, Position start, int32_t* match) const {
    return findLastOfList(*this, TextListArg(list), start, true, match);
}
IString::Position CString::findLastOfIgnoreCase(const STextList& list, int32_t start, int32_t* match) const {
    return findLastOfIgnoreCase(list, Position{start, start == -1 ? -1 : 0}, match);
}
IString::Position CString::findLastOfIgnoreCase(const WCharSet& set, Position start, int32_t* match) const {
    return findLastOfSet(*this, CharSetMembers(set), start, true, match);
}
IString::Position CString::findLastOfIgnoreCase(const WCharSet& set, int32_t start, int32_t* match) const {
    return findLastOfIgnoreCase(set, positionAt(start), match);
}
IString::Position CString::findLastOfIgnoreCase(const NCharSet& set, Position start, int32_t* match) const {
    return findLastOfSet(*this, CharSetMembers(set), start, true, match);
}
IString::Position CString::findLastOfIgnoreCase(const NCharSet& set, int32_t start, int32_t* match) const {
    return findLastOfIgnoreCase(set, positionAt(start), match);
}
IString::Position CString::findLastOfIgnoreCase(const UCharSet& set, Position start, int32_t* match) const {
    return findLastOfSet(*this, CharSetMembers(set), start, true, match);
}
IString::Position CString::findLastOfIgnoreCase(const UCharSet& set, int32_t start, int32_t* match) const {
    return findLastOfIgnoreCase(set, positionAt(start), match);
}

// ---- count -------------------------------------------------------------------
// An empty search text counts 0: it would match everywhere without moving on.

int32_t CString::count(W text) const {
    // Counts non-overlapping occurrences of the text, case-sensitively.
    return countText(*this, TextArg::of(text), false);
}
int32_t CString::count(N text) const {
    return countText(*this, TextArg::of(text), false);
}
int32_t CString::count(S text) const {
    return countText(*this, TextArg::of(text), false);
}
int32_t CString::count(int32_t c) const {
    // Counts each character equal to c, walking the whole string once.
    return countChar(*this, c, false);
}
int32_t CString::countIgnoreCase(W text) const {
    return countText(*this, TextArg::of(text), true);
}
int32_t CString::countIgnoreCase(N text) const {
    return countText(*this, TextArg::of(text), true);
}
int32_t CString::countIgnoreCase(S text) const {
    return countText(*this, TextArg::of(text), true);
}
int32_t CString::countIgnoreCase(int32_t c) const {
    return countChar(*this, c, true);
}
int32_t CString::countOf(const WTextList& list) const {
    // Counts non-overlapping matches of any list element, with each search resuming after the
    // previous match.
    return countList(*this, TextListArg(list), false);
}
int32_t CString::countOf(const NTextList& list) const {
    return countList(*this, TextListArg(list), false);
}
int32_t CString::countOf(const STextList& list) const {
    return countList(*this, TextListArg(list), false);
}
int32_t CString::countOf(const WCharSet& set) const {
    // Counts the characters that belong to the set.
    return countSet(*this, CharSetMembers(set), false);
}
int32_t CString::countOf(const NCharSet& set) const {
    return countSet(*this, CharSetMembers(set), false);
}
int32_t CString::countOf(const UCharSet& set) const {
    return countSet(*this, CharSetMembers(set), false);
}
int32_t CString::countOfIgnoreCase(const WTextList& list) const {
    return countList(*this, TextListArg(list), true);
}
int32_t CString::countOfIgnoreCase(const NTextList& list) const {
    return countList(*this, TextListArg(list), true);
}
int32_t CString::countOfIgnoreCase(const STextList& list) const {
    return countList(*this, TextListArg(list), true);
}
int32_t CString::countOfIgnoreCase(const WCharSet& set) const {
    return countSet(*this, CharSetMembers(set), true);
}
int32_t CString::countOfIgnoreCase(const NCharSet& set) const {
    return countSet(*this, CharSetMembers(set), true);
}
int32_t CString::countOfIgnoreCase(const UCharSet& set) const {
    return countSet(*this, CharSetMembers(set), true);
}

}  // namespace vexa
