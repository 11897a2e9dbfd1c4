// Comparing the receiver with texts: code-point order, matching at a place,
// and the locale's collation.
#include <cstring>
#include <cwchar>
#include <string>

#include "framework/core/StringClasses.h"
#include "framework/core/StringCore.h"

namespace vexa {

using namespace stringcore;

namespace {

// The receiver from `start` against `text` over at most n characters; with
// `prefix` a text that runs out first counts as equal.
int32_t regionCompare(const CString& self, Position start, TextArg text, int32_t n, bool prefix, bool ignoreCase) {
    // Walks the receiver from the checked start and the text together, one code point each. The
    // first pair that differs decides, as unsigned values. The result is -1, 0 or 1.
    CharCursor mine(self, checkedStart(self, start));
    int32_t i = 0;
    // An n of -1 means no limit; otherwise at most n characters are compared.
    while (n == -1 || i < n) {
        // The text running out ends the loop. The receiver running out first makes it the smaller,
        // -1.
        if (!text.cursor.step()) break;
        if (!mine.step()) return -1;
        ++i;
        int32_t s = mine.current();
        int32_t t = text.cursor.current();
        // Case is folded only for pairs that already differ, so equal characters skip toLowerChar.
        if (s != t && ignoreCase) {
            s = toLowerChar(s);
            t = toLowerChar(t);
        }
        if (s != t) return uint32_t(s) < uint32_t(t) ? -1 : 1;
    }
    // n characters compared equal give 0, whatever follows on either side.
    if (n != -1 && i >= n) return 0;
    if (prefix) return 0;
    // Without prefix, a receiver with characters left is the greater. "abc" against "ab" gives 1,
    // while with prefix it gives 0.
    return mine.step() ? 1 : 0;
}

// With n of -1, the rest of the receiver must equal the whole text, because regionCompare runs
// without prefix. A known text length longer than the rest rejects at once.
bool regionMatchesCore(const CString& self, Position start, TextArg text, int32_t n, bool ignoreCase) {
    start = checkedStart(self, start);
    if (n == -1 && text.knownLength != -1) {
        // An end start leaves no characters.
        int32_t rest = start.isEnd() ? 0 : self.length() - start.characterIndex;
        if (rest < text.knownLength) return false;
    }
    return regionCompare(self, start, text, n, false, ignoreCase) == 0;
}

bool endsWithCore(const CString& self, TextArg text, bool ignoreCase) {
    // The text's length may be counted here by walking its cursor, hence the rewind below.
    int32_t m = text.length();
    if (m > self.length()) return false;
    text.rewind();
    // Only the last m characters are compared. For "hello" and "lo", the comparison starts at
    // index 3 and runs over 2 characters.
    return regionCompare(self, self.positionAt(self.length() - m), text, m, false, ignoreCase) == 0;
}

// Collation works on the C library's wide characters, so the texts are
// decoded into them here, at the boundary.
std::wstring toWideChars(CharCursor cursor, bool lower) {
    // Each code point becomes one wchar_t, lowered first when case is ignored.
    std::wstring out;
    while (cursor.step()) {
        int32_t c = cursor.current();
        out.push_back(wchar_t(lower ? toLowerChar(c) : c));
    }
    return out;
}

int32_t collateCore(const CString& self, CharCursor text, bool ignoreCase) {
    std::wstring a = toWideChars(CharCursor(self), ignoreCase);
    std::wstring b = toWideChars(text, ignoreCase);
    // std::wcscoll orders by the C library's current collation locale; its result is reduced to
    // -1, 0 or 1.
    int r = std::wcscoll(a.c_str(), b.c_str());
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Narrow text is collated as the system code page reads it, not as Latin-1.
CharCursor codePageCursor(const char* text) {
    // A null narrow text collates as the empty text.
    if (!text) text = "";
    auto n = int32_t(std::strlen(text));
    return CharCursor(reinterpret_cast<const uint8_t*>(text), n, get<CCPCharEncoding>().get(), n);
}

}  // namespace

// ---- compare -----------------------------------------------------------------

int32_t CString::compare(W text, Position start, int32_t n) const {
    // A full comparison: with n of -1, a receiver longer than an equal text compares as greater.
    return regionCompare(*this, start, TextArg::of(text), n, false, false);
}
// The index forms convert through positionAt, as elsewhere.
int32_t CString::compare(W text, int32_t start, int32_t n) const {
    return compare(text, positionAt(start), n);
}
int32_t CString::compare(N text, Position start, int32_t n) const {
    return regionCompare(*this, start, TextArg::of(text), n, false, false);
}
int32_t CString::compare(N text, int32_t start, int32_t n) const {
    return compare(text, positionAt(start), n);
}
int32_t CString::compare(S text, Position start, int32_t n) const {
    return regionCompare(*this, start, TextArg::of(text), n, false, false);
}
int32_t CString::compare(S text, int32_t start, int32_t n) const {
    return compare(text, positionAt(start), n);
}
int32_t CString::compareIgnoreCase(W text, Position start, int32_t n) const {
    return regionCompare(*this, start, TextArg::of(text), n, false, true);
}
int32_t CString::compareIgnoreCase(W text, int32_t start, int32_t n) const {
    return compareIgnoreCase(text, positionAt(start), n);
}
int32_t CString::compareIgnoreCase(N text, Position start, int32_t n) const {
    return regionCompare(*this, start, TextArg::of(text), n, false, true);
}
int32_t CString::compareIgnoreCase(N text, int32_t start, int32_t n) const {
    return compareIgnoreCase(text, positionAt(start), n);
}
int32_t CString::compareIgnoreCase(S text, Position start, int32_t n) const {
    return regionCompare(*this, start, TextArg::of(text), n, false, true);
}
int32_t CString::compareIgnoreCase(S text, int32_t start, int32_t n) const {
    return compareIgnoreCase(text, positionAt(start), n);
}

// ---- collate -----------------------------------------------------------------

int32_t CString::collate(W text) const {
    // A wide text is read as UTF-16, a narrow one through the system code page, and a string
    // through its own cursor.
    return collateCore(*this, CharCursor::overWide(text), false);
}
int32_t CString::collate(N text) const {
    return collateCore(*this, codePageCursor(text), false);
}
int32_t CString::collate(S text) const {
    return collateCore(*this, CharCursor(text), false);
}
int32_t CString::collateIgnoreCase(W text) const {
    return collateCore(*this, CharCursor::overWide(text), true);
}
int32_t CString::collateIgnoreCase(N text) const {
    return collateCore(*this, codePageCursor(text), true);
}
int32_t CString::collateIgnoreCase(S text) const {
    return collateCore(*this, CharCursor(text), true);
}

// ---- regionMatches -----------------------------------------------------------

bool CString::regionMatches(W text, Position start, int32_t n) const {
    // The Position forms go to regionMatchesCore; the index forms convert through positionAt
    // first.
    return regionMatchesCore(*this, start, TextArg::of(text), n, false);
}
bool CString::regionMatches(W text, int32_t start, int32_t n) const {
    return regionMatches(text, positionAt(start), n);
}
bool CString::regionMatches(N text, Position start, int32_t n) const {
    return regionMatchesCore(*this, start, TextArg::of(text), n, false);
}
bool CString::regionMatches(N text, int32_t start, int32_t n) const {
    return regionMatches(text, positionAt(start), n);
}
bool CString::regionMatches(S text, Position start, int32_t n) const {
    return regionMatchesCore(*this, start, TextArg::of(text), n, false);
}
bool CString::regionMatches(S text, int32_t start, int32_t n) const {
    return regionMatches(text, positionAt(start), n);
}
bool CString::regionMatchesIgnoreCase(W text, Position start, int32_t n) const {
    return regionMatchesCore(*this, start, TextArg::of(text), n, true);
}
bool CString::regionMatchesIgnoreCase(W text, int32_t start, int32_t n) const {
    return regionMatchesIgnoreCase(text, positionAt(start), n);
}
bool CString::regionMatchesIgnoreCase(N text, Position start, int32_t n) const {
    return regionMatchesCore(*this, start, TextArg::of(text), n, true);
}
bool CString::regionMatchesIgnoreCase(N text, int32_t start, int32_t n) const {
    return regionMatchesIgnoreCase(text, positionAt(start), n);
}
bool CString::regionMatchesIgnoreCase(S text, Position start, int32_t n) const {
    return regionMatchesCore(*this, start, TextArg::of(text), n, true);
}
bool CString::regionMatchesIgnoreCase(S text, int32_t start, int32_t n) const {
    return regionMatchesIgnoreCase(text, positionAt(start), n);
}

// ---- startsWith / endsWith ---------------------------------------------------

bool CString::startsWith(W text, Position start) const {
    // prefix true and n of -1 accept any receiver that continues the whole text from start, so an
    // empty text always starts it.
    return regionCompare(*this, start, TextArg::of(text), -1, true, false) == 0;
}
bool CString::startsWith(W text, int32_t start) const {
    return startsWith(text, positionAt(start));
}
bool CString::startsWith(N text, Position start) const {
    return regionCompare(*this, start, TextArg::of(text), -1, true, false) == 0;
}
bool CString::startsWith(N text, int32_t start) const {
    return startsWith(text, positionAt(start));
}
bool CString::startsWith(S text, Position start) const {
    return regionCompare(*this, start, TextArg::of(text), -1, true, false) == 0;
}
bool CString::startsWith(S text, int32_t start) const {
    return startsWith(text, positionAt(start));
}
bool CString::startsWithIgnoreCase(W text, Position start) const {
    return regionCompare(*this, start, TextArg::of(text), -1, true, true) == 0;
}
bool CString::startsWithIgnoreCase(W text, int32_t start) const {
    return startsWithIgnoreCase(text, positionAt(start));
}
bool CString::startsWithIgnoreCase(N text, Position start) const {
    return regionCompare(*this, start, TextArg::of(text), -1, true, true) == 0;
}
bool CString::startsWithIgnoreCase(N text, int32_t start) const {
    return startsWithIgnoreCase(text, positionAt(start));
}
bool CString::startsWithIgnoreCase(S text, Position start) const {
    return regionCompare(*this, start, TextArg::of(text), -1, true, true) == 0;
}
bool CString::startsWithIgnoreCase(S text, int32_t start) const {
    return startsWithIgnoreCase(text, positionAt(start));
}

// Each form builds a TextArg from the text and asks endsWithCore; the IgnoreCase forms fold case.
bool CString::endsWith(W text) const {
    return endsWithCore(*this, TextArg::of(text), false);
}
bool CString::endsWith(N text) const {
    return endsWithCore(*this, TextArg::of(text), false);
}
bool CString::endsWith(S text) const {
    return endsWithCore(*this, TextArg::of(text), false);
}
bool CString::endsWithIgnoreCase(W text) const {
    return endsWithCore(*this, TextArg::of(text), true);
}
bool CString::endsWithIgnoreCase(N text) const {
    return endsWithCore(*this, TextArg::of(text), true);
}
bool CString::endsWithIgnoreCase(S text) const {
    return endsWithCore(*this, TextArg::of(text), true);
}

}  // namespace vexa
