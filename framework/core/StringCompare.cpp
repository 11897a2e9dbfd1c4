#include "framework/core/CString.h"
#include "framework/core/UnicodeTables.h"

namespace vexa {

namespace {

using Position = IString::Position;
using CharCursor = CString::CharCursor;

// The receiver from `start` against `text` over at most n characters; with
// `prefix` a text that runs out first counts as equal.
int32_t regionCompare(const CString& self, Position start, CharCursor& text, int32_t n, bool prefix, bool fold) {
    CharCursor mine(self, start);
    int32_t i = 0;
    while (n == -1 || i < n) {
        if (!text.step()) break;
        if (!mine.step()) return -1;
        ++i;
        int32_t s = mine.current();
        int32_t t = text.current();
        if (s != t && fold) {
            s = toLowerChar(s);
            t = toLowerChar(t);
        }
        if (s != t) return uint32_t(s) < uint32_t(t) ? -1 : 1;
    }
    if (n != -1 && i >= n) return 0;
    if (prefix) return 0;
    return mine.step() ? 1 : 0;
}

}  // namespace

int32_t CString::compare(S text, Position start, int32_t n) const {
    CharCursor t(text);
    return regionCompare(*this, start, t, n, false, false);
}

int32_t CString::compare(S text, int32_t start, int32_t n) const {
    return compare(text, positionAt(start), n);
}

IString::Position CString::find(S text, Position start) const {
    int32_t m = text.length();
    if (start.isEnd()) return text.isEmpty() ? start : end;
    if (charCount - start.characterIndex < m) return end;
    if (m == 0) return start;
    CharCursor candidates(*this, start);
    CharCursor pattern(text);
    while (candidates.step()) {
        Position candidate = candidates.currentPosition();
        if (regionCompare(*this, candidate, pattern, -1, true, false) == 0) return candidate;
        pattern.seek(pattern.start);
        if (charCount - candidate.characterIndex < m) break;
    }
    return end;
}

IString::Position CString::find(S text, int32_t start) const {
    return find(text, positionAt(start));
}

IString::Str CString::replaceAll(S from, S to) const {
    if (from.isEmpty()) return Str(const_cast<CString*>(this));
    P<IString> result(const_cast<CString*>(this));
    P<IString> done = slice(begin, begin);
    Position at = begin;
    bool any = false;
    for (;;) {
        Position found = find(from, at);
        if (found.isEnd()) break;
        any = true;
        done = done->append(*slice(at, found))->append(to);
        at = advance(found, from.length());
        if (at.isEnd()) break;
    }
    if (!any) return result;
    if (!at.isEnd()) done = done->append(*slice(at, end));
    return done;
}

}  // namespace vexa
